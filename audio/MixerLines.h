// The mixer device that start-up opens and the mixer lines looked up on it by
// component type. Every object keeps a status code instead of failing; an
// object that is not ready (status other than 0) makes no mixer call.
#pragma once

#include "win/mmsystem.h"

class MixerDevice {
public:
    // Status: 0 ready, 1 no mixer device, 3 mixerOpen failed, 4
    // mixerGetDevCapsA failed (the mixer is closed again), 15 not set up.
    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    u32 numDevices;
    HMIXER handle;
    MIXERCAPSA caps;
    u32 status;

    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(handle); }
};

// One line of the mixer. Status: 0 found, 1 the mixer query failed, 15 not
// found or not set up.
class MixerLine : public MIXERLINEA {
public:
    virtual ~MixerLine() = default;
    virtual bool IsDestination() const = 0;

    MixerDevice* mixer;
    u32 status;

protected:
    explicit MixerLine(MixerDevice* device);
};

// A destination line found by its component type.
class MixerLine_Dst : public MixerLine {
public:
    MixerLine_Dst(MixerDevice* device, u32 componentType);
    bool IsDestination() const override { return true; }
};

// The first source line of a destination with the component type.
class MixerLine_Src : public MixerLine {
public:
    MixerLine_Src(MixerDevice* device, const MixerLine* destination, u32 componentType);
    bool IsDestination() const override { return false; }
};

class MixerLine_Dst_WaveIn : public MixerLine_Dst {
public:
    explicit MixerLine_Dst_WaveIn(MixerDevice* device) : MixerLine_Dst(device, MIXERLINE_COMPONENTTYPE_DST_WAVEIN) {}
};

class MixerLine_Dst_Speakers : public MixerLine_Dst {
public:
    explicit MixerLine_Dst_Speakers(MixerDevice* device)
        : MixerLine_Dst(device, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS) {}
};

class MixerLine_Src_Micr : public MixerLine_Src {
public:
    MixerLine_Src_Micr(MixerDevice* device, const MixerLine* destination)
        : MixerLine_Src(device, destination, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE) {}
};

class MixerLine_Src_WaveOut : public MixerLine_Src {
public:
    MixerLine_Src_WaveOut(MixerDevice* device, const MixerLine* destination)
        : MixerLine_Src(device, destination, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT) {}
};
