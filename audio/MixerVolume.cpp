/*
 * Reads and writes the volume control of a mixer line and drives two such controls as one. Each
 * control looks up its line's volume control once and records its bounds; SetVolume writes the
 * same value to every channel, while SaveState and RestoreState keep one value per channel. The
 * pair turns a level counted from 0 into each control's own range by adding its minimum, and
 * passes the other calls on to both controls.
 */
#include "audio/MixerVolume.h"

#include <algorithm>
#include <vector>

Mixer_LineVolContr::Mixer_LineVolContr(const MixerLine* l)
    : line(l), status(15), controlId(0), minimum(0), maximum(0), steps(0), controlType(0), controlFlags(0),
      savedValue(0), storedLevel(0) {
    if (!line || line->status != 0)
        return;
    MIXERCONTROLA control{};
    MIXERLINECONTROLSA query{};
    query.cbStruct = sizeof query;
    query.dwLineID = line->dwLineID;
    query.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    query.cControls = 1;
    query.cbmxctrl = sizeof control;
    query.pamxctrl = &control;
    // ONEBYTYPE asks for the line's single volume control by type, filling the one struct.
    if (mixerGetLineControlsA(line->mixer->Object(), &query, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR) {
        status = 2;
        return;
    }
    if (control.fdwControl & MIXERCONTROL_CONTROLF_DISABLED) {
        status = 3;
        return;
    }
    controlId = control.dwControlID;
    minimum = control.Bounds.dwMinimum;
    maximum = control.Bounds.dwMaximum;
    steps = control.Metrics.cSteps;
    controlType = control.dwControlType;
    controlFlags = control.fdwControl;
    // Inverted bounds still keep the fields above but mark the control not ready.
    status = maximum < minimum ? 4 : 0;
}

// values must hold one DWORD per line channel; the result is not checked.
void Mixer_LineVolContr::Write(const std::vector<DWORD>& values) {
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = controlId;
    d.cChannels = line->cChannels;
    d.cbDetails = sizeof(DWORD);
    d.paDetails = const_cast<DWORD*>(values.data());
    mixerSetControlDetails(line->mixer->Object(), &d, MIXER_SETCONTROLDETAILSF_VALUE);
}

void Mixer_LineVolContr::SetVolume(u32 v) {
    // Out-of-range levels are dropped, not clamped.
    if (!IsOk() || v < minimum || v > maximum)
        return;
    Write(std::vector<DWORD>(line->cChannels, v));
}

std::vector<DWORD> Mixer_LineVolContr::GetChannelVolumes() const {
    if (!IsOk() || line->cChannels == 0)
        return {};
    std::vector<DWORD> values(line->cChannels, 0);
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = controlId;
    d.cChannels = line->cChannels;
    d.cbDetails = sizeof(DWORD);
    d.paDetails = values.data();
    if (mixerGetControlDetailsA(line->mixer->Object(), &d, MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
        return {};
    return values;
}

u32 Mixer_LineVolContr::GetVolume() const {
    if (!IsOk())
        return 0;
    std::vector<DWORD> values = GetChannelVolumes();
    return values.empty() ? 0xFFFFFFFFu : values[0];
}

void Mixer_LineVolContr::SaveState() {
    savedChannels = GetChannelVolumes();
    savedValue = !IsOk() ? 0 : savedChannels.empty() ? 0xFFFFFFFFu : savedChannels[0];
}

void Mixer_LineVolContr::RestoreState() {
    // The per-channel values are written only when some were saved and all lie within the bounds;
    // otherwise SetVolume(savedValue) runs, which drops the 0xFFFFFFFF left by a failed read
    // unless the maximum is 0xFFFFFFFF.
    bool inRange = !savedChannels.empty();
    for (DWORD v : savedChannels)
        inRange = inRange && v >= minimum && v <= maximum;
    if (IsOk() && inRange)
        Write(savedChannels);
    else
        SetVolume(savedValue);
}

namespace {

// A control's range; a control whose maximum is below its minimum has none.
u32 Range(const Mixer_LineVolContr* c) { return c->maximum >= c->minimum ? c->maximum - c->minimum : 0; }

void StoreClamped(Mixer_LineVolContr* c, u32 v) {
    // Minimum 100 and level 50 store 150; minimum 0, maximum 65535 and level 70000 store 65535.
    u64 sum = static_cast<u64>(c->minimum) + v;  // no wrap for large levels
    c->StoreLevel(sum >= c->maximum ? c->maximum : static_cast<u32>(sum));
}

}  // namespace

// The first control's status sits in the low four bits and the second's from bit 4; range is what
// GetMax reports.
Mixer_LineVolContrPair::Mixer_LineVolContrPair(Mixer_LineVolContr* a, Mixer_LineVolContr* b)
    : first(a), second(b), status(a->status | (b->status << 4)), range(std::max(Range(a), Range(b))), level(0) {}

void Mixer_LineVolContrPair::StoreLevel(u32 v) {
    StoreClamped(first, v);
    StoreClamped(second, v);
    level = v;
}

void Mixer_LineVolContrPair::SaveState() {
    first->SaveState();
    second->SaveState();
}

void Mixer_LineVolContrPair::SetVolume(u32 v) {
    first->SetVolume(v);
    second->SetVolume(v);
}

void Mixer_LineVolContrPair::ApplyStored() {
    first->ApplyStored();
    second->ApplyStored();
}

void Mixer_LineVolContrPair::RestoreState() {
    first->RestoreState();
    second->RestoreState();
}
