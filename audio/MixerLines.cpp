/*
 * Wraps the first audio mixer device and its lines. MixerDevice opens and queries the device,
 * leaving a status code. MixerLine_Dst looks up a destination line by component type.
 * MixerLine_Src scans that destination's source connections for one of a given type. Each object's
 * status is 0 on success and stays 15 if its lookup never ran.
 */
#include "audio/MixerLines.h"

#include <cstring>

#include "audio/SoundMessages.h"
#include "foundation/ProcessObjects.h"

// Status is 1 with no device, 3 if opening fails, 4 if the capability query fails, and 0 on
// success.
MixerDevice::MixerDevice() : numDevices(0), handle(nullptr), caps{}, status(15) {
    numDevices = mixerGetNumDevs();
    if (numDevices == 0) {
        status = 1;
        return;
    }
    if (mixerOpen(&handle, 0, 0, 0, 0) != MMSYSERR_NOERROR) {
        handle = nullptr;
        status = 3;
        return;
    }
    if (mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(handle), &caps, sizeof caps) != MMSYSERR_NOERROR) {
        // Clearing handle keeps the destructor from closing it again.
        mixerClose(handle);
        handle = nullptr;
        status = 4;
        return;
    }
    status = 0;
}

MixerDevice::~MixerDevice() {
    if (handle)
        mixerClose(handle);
}

MixerLine::MixerLine(MixerDevice* device) : MIXERLINEA{}, mixer(device), status(15) {}

MixerLine_Dst::MixerLine_Dst(MixerDevice* device, u32 componentType) : MixerLine(device) {
    if (!mixer || !mixer->handle)
        return;
    cbStruct = sizeof(MIXERLINEA);
    dwComponentType = componentType;
    status = mixerGetLineInfoA(mixer->Object(), this, MIXER_GETLINEINFOF_COMPONENTTYPE) == MMSYSERR_NOERROR ? 0 : 1;
}

MixerLine_Src::MixerLine_Src(MixerDevice* device, const MixerLine* destination, u32 componentType)
    : MixerLine(device) {
    // Needs a destination that was found and has connections; otherwise status stays 15.
    if (!mixer || !mixer->handle || !destination || destination->status != 0 || destination->cConnections == 0)
        return;
    for (DWORD i = 0; i < destination->cConnections; ++i) {
        MIXERLINEA& line = *this;
        // Each query overwrites the struct, so it is cleared and re-addressed before every source.
        line = MIXERLINEA{};
        cbStruct = sizeof(MIXERLINEA);
        dwDestination = destination->dwDestination;
        dwSource = i;
        if (mixerGetLineInfoA(mixer->Object(), this, MIXER_GETLINEINFOF_SOURCE) != MMSYSERR_NOERROR) {
            ShowSoundBox(programTitle, "mixerGetLineInfo failed");
            status = 1;
            return;
        }
        // The first source of the wanted type wins. If none matches, status stays 15 and the
        // struct holds the last source queried.
        if (dwComponentType == componentType) {
            status = 0;
            return;
        }
    }
}
