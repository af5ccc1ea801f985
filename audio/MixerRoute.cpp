/*
 * Implements the input-selection lists, line switches and routes declared in MixerRoute.h on the
 * Windows mixer API. Each list or switch object examines its line's controls once in its
 * constructor and records a status; its later calls do nothing unless that status is 0. A route's
 * Engage selects the source in the destination's MUX and MIXER lists, switches both lines on and
 * applies the stored volume levels; the lists and switches save the values they overwrite, and
 * RestoreState writes those back before restoring the volumes. Saved arrays belong to the list or
 * switch object and are freed on restore or destruction.
 */
#include "audio/MixerRoute.h"

#include <new>

#include "foundation/Requirement.h"

// Both start null; MixerRoutes points them at its own routes while it lives and clears them when
// it is destroyed.
IMixer_Route* recordingRoute = nullptr;
IMixer_Route* playingRoute = nullptr;

namespace {

// All the controls of a line, or null when reading them failed.
MIXERCONTROLA* ReadAllControls(HMIXEROBJ mixer, DWORD lineId, DWORD count, const char* code) {
    // Value-initialised so unfilled fields are zero; a failed allocation goes to Requirement with
    // the caller's code and then yields null.
    MIXERCONTROLA* controls = new (std::nothrow) MIXERCONTROLA[count]();
    Requirement(controls != nullptr, code);
    if (!controls)
        return nullptr;
    MIXERLINECONTROLSA query{};
    query.cbStruct = sizeof query;
    query.dwLineID = lineId;
    query.cControls = count;
    query.cbmxctrl = sizeof(MIXERCONTROLA);
    query.pamxctrl = controls;
    // On failure the array is freed here, so a caller that gets null owns nothing.
    if (mixerGetLineControlsA(mixer, &query, MIXER_GETLINECONTROLSF_ALL) != MMSYSERR_NOERROR) {
        delete[] controls;
        return nullptr;
    }
    return controls;
}

// Reads or writes channels x items values of a control.
bool Values(HMIXEROBJ mixer, u32 id, u32 channels, u32 items, u32* values, bool write) {
    // Each value is one DWORD, so values must hold channels × items entries, or channels entries
    // when items is 0; a stereo, non-uniform control of 3 items needs 6.
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = id;
    d.cChannels = channels;
    d.cMultipleItems = items;
    d.cbDetails = sizeof(DWORD);
    d.paDetails = values;
    MMRESULT r = write ? mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE)
                       : mixerGetControlDetailsA(mixer, &d, MIXER_GETCONTROLDETAILSF_VALUE);
    return r == MMSYSERR_NOERROR;
}

bool ReadValues(HMIXEROBJ mixer, u32 id, u32 channels, u32 items, u32* values) {
    return Values(mixer, id, channels, items, values, false);
}

bool WriteValues(HMIXEROBJ mixer, u32 id, u32 channels, u32 items, u32* values) {
    return Values(mixer, id, channels, items, values, true);
}

// Switch and Restore both pick controls with this test, so the k-th saved array always belongs to
// the k-th switched control.
bool IsSwitched(u32 type) {
    return type == MIXERCONTROL_CONTROLTYPE_MUTE || type == MIXERCONTROL_CONTROLTYPE_SINGLESELECT;
}

// A uniform control has one value for all channels.
u32 ChannelsOf(DWORD lineChannels, u32 flags) { return (flags & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : lineChannels; }

// Items of a multiple-item control, 0 for a control of one item.
u32 ItemsOf(const MIXERCONTROLA& c) { return (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? c.cMultipleItems : 0; }

}  // namespace

// ---------------------------------------------------------------- list control

Mixer_LineListContr::Mixer_LineListContr(const MixerLine* dst, const MixerLine* src, u32 type)
    : destination(dst), source(src), status(15), controlId(0), controlType(0), controlFlags(0), itemCount(0),
      sourceItem(-1), saved(nullptr) {
    // Status stays 15 when either line is missing or not ready.
    if (!dst || !src || dst->status != 0 || src->status != 0)
        return;
    if (dst->cControls == 0) {
        status = 1;
        return;
    }
    MIXERCONTROLA* controls = ReadAllControls(Mixer(), dst->dwLineID, dst->cControls, "MDLLC_0");
    if (!controls) {
        status = 2;
        return;
    }
    for (DWORD i = 0; i < dst->cControls; ++i) {
        const MIXERCONTROLA& c = controls[i];
        // Each control of another type sets status 5; the loop stops only at a match whose source
        // is found (0) or a match with too few items (3), so otherwise the final status is the one
        // set by the last control examined.
        if (c.dwControlType != type) {
            status = 5;
            continue;
        }
        // These are kept from the matching control even when the checks below then fail.
        controlId = c.dwControlID;
        controlType = c.dwControlType;
        controlFlags = c.fdwControl;
        itemCount = c.cMultipleItems;
        // A list needs the MULTIPLE flag and at least two items to choose between.
        if (!(c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) || c.cMultipleItems < 2) {
            status = 3;
            break;
        }
        // For MUX and MIXER controls each item's list text carries in dwParam1 the line ID of the
        // source it selects, which is how the source's item is found.
        auto* texts = new (std::nothrow) MIXERCONTROLDETAILS_LISTTEXTA[itemCount]();
        Requirement(texts != nullptr, "MDLLC_1");
        MIXERCONTROLDETAILS d{};
        d.cbStruct = sizeof d;
        d.dwControlID = controlId;
        d.cChannels = 1;
        d.cMultipleItems = itemCount;
        d.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXTA);
        d.paDetails = texts;
        // Stays 4 when the text read fails or no item carries the source's line ID.
        status = 4;
        if (texts && mixerGetControlDetailsA(Mixer(), &d, MIXER_GETCONTROLDETAILSF_LISTTEXT) == MMSYSERR_NOERROR) {
            for (u32 k = 0; k < itemCount; ++k)
                if (texts[k].dwParam1 == src->dwLineID) {
                    sourceItem = static_cast<i32>(k);
                    status = 0;
                    break;
                }
        }
        delete[] texts;
        if (status == 0)
            break;
    }
    delete[] controls;
}

// Frees values saved by a SelectSource that was never followed by Restore.
Mixer_LineListContr::~Mixer_LineListContr() { delete[] saved; }

// A uniform list has one set of item values; otherwise there is one set per destination channel.
u32 Mixer_LineListContr::Channels() const { return ChannelsOf(destination->cChannels, controlFlags); }

void Mixer_LineListContr::SelectSource() {
    if (status != 0)
        return;
    u32 channels = Channels();
    u32 count = itemCount * channels;
    // A second SelectSource without Restore saves whatever the mixer then holds, which after the
    // first call is already the selected state.
    delete[] saved;
    saved = new (std::nothrow) u32[count]();
    Requirement(saved != nullptr, "MDLLC_4");
    // When the read fails nothing is saved, so Restore will do nothing, yet the selection below is
    // still written.
    if (saved && !ReadValues(Mixer(), controlId, channels, itemCount, saved)) {
        delete[] saved;
        saved = nullptr;
    }
    // For 2 channels, 3 items and sourceItem 1 the values become {0,1,0, 0,1,0}.
    u32* values = new (std::nothrow) u32[count]();
    Requirement(values != nullptr, "MDLLC_2");
    if (!values)
        return;
    // Items of the first channel, then of the second, and so on.
    for (u32 ch = 0; ch < channels; ++ch)
        for (u32 item = 0; item < itemCount; ++item)
            values[ch * itemCount + item] = static_cast<i32>(item) == sourceItem ? 1 : 0;
    WriteValues(Mixer(), controlId, channels, itemCount, values);
    delete[] values;
}

// Dropping the values after writing makes a second Restore a no-op.
void Mixer_LineListContr::Restore() {
    if (status != 0 || !saved)
        return;
    WriteValues(Mixer(), controlId, Channels(), itemCount, saved);
    delete[] saved;
    saved = nullptr;
}

// ---------------------------------------------------------------- switch control

Mixer_LineSwitchContr::Mixer_LineSwitchContr(const MixerLine* l)
    : line(l), savedCount(0), saved(nullptr), status(15) {
    if (!line || line->status != 0)
        return;
    if (line->cControls == 0) {
        status = 1;
        return;
    }
    MIXERCONTROLA* controls = ReadAllControls(Mixer(), line->dwLineID, line->cControls, "MLSwC_1");
    if (!controls) {
        status = 2;
        return;
    }
    // Controls without items are skipped; an on/off, mute or single-select control that has items
    // sets 2, 3 or 4 and stops the scan, so the object is ready only when none of those has items.
    status = 0;
    for (DWORD i = 0; i < line->cControls; ++i) {
        const MIXERCONTROLA& c = controls[i];
        if (c.cMultipleItems == 0)
            continue;
        if (c.dwControlType == MIXERCONTROL_CONTROLTYPE_ONOFF)
            status = 2;
        else if (c.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE)
            status = 3;
        else if (c.dwControlType == MIXERCONTROL_CONTROLTYPE_SINGLESELECT)
            status = 4;
        if (status != 0)
            break;
    }
    delete[] controls;
}

Mixer_LineSwitchContr::~Mixer_LineSwitchContr() { DropSaved(); }

// Some saved entries may be null; resetting the count makes a later Restore find nothing.
void Mixer_LineSwitchContr::DropSaved() {
    for (u32 i = 0; i < savedCount; ++i)
        delete[] saved[i];
    delete[] saved;
    saved = nullptr;
    savedCount = 0;
}

namespace {

// The line as the mixer now describes it, with all its controls; null when
// either read failed.
MIXERCONTROLA* ReadLineAgain(HMIXEROBJ mixer, const MixerLine* line, MIXERLINEA& now) {
    // Fetched afresh by line ID so the control and channel counts used below are the mixer's
    // current ones, not those cached when the line was looked up; a line with no controls also
    // gives null.
    now = MIXERLINEA{};
    now.cbStruct = sizeof now;
    now.dwLineID = line->dwLineID;
    if (mixerGetLineInfoA(mixer, &now, MIXER_GETLINEINFOF_LINEID) != MMSYSERR_NOERROR || now.cControls == 0)
        return nullptr;
    return ReadAllControls(mixer, now.dwLineID, now.cControls, "MLSC_1");
}

}  // namespace

void Mixer_LineSwitchContr::Switch(bool on) {
    if (status != 0)
        return;
    MIXERLINEA now;
    MIXERCONTROLA* controls = ReadLineAgain(Mixer(), line, now);
    if (!controls)
        return;
    Requirement(saved == nullptr, "MLSC_11");
    DropSaved();  // an engage without a restore in between saves anew
    u32 count = 0;
    // Counted first to size the saved array; with no switched control nothing is saved and Restore
    // does nothing.
    for (DWORD i = 0; i < now.cControls; ++i)
        count += IsSwitched(controls[i].dwControlType);
    if (count == 0) {
        delete[] controls;
        return;
    }
    saved = new u32*[count]();
    savedCount = count;
    u32 k = 0;
    for (DWORD i = 0; i < now.cControls; ++i) {
        const MIXERCONTROLA& c = controls[i];
        if (!IsSwitched(c.dwControlType))
            continue;
        // For on = true a mute control gets 0 (unmuted) and every single-select item gets 1; for
        // on = false the reverse.
        u32 value = c.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE ? !on : on;
        u32 channels = ChannelsOf(now.cChannels, c.fdwControl);
        u32 items = ItemsOf(c);
        // A stereo, non-uniform single-select control of 4 items needs 8 values; a uniform mute
        // control needs 1.
        u32 n = channels * (items ? items : 1);
        u32* values = new (std::nothrow) u32[n];
        Requirement(values != nullptr, items ? "VO_1" : "VO_2");
        u32* before = new (std::nothrow) u32[n]();
        Requirement(before != nullptr, items ? "VO_5" : "VO_6");
        // A failed read leaves this control's slot null, so Restore skips it while keeping the
        // slots aligned.
        if (before && !ReadValues(Mixer(), c.dwControlID, channels, items, before)) {
            delete[] before;
            before = nullptr;
        }
        saved[k++] = before;
        if (values) {
            for (u32 j = 0; j < n; ++j)
                values[j] = value;
            WriteValues(Mixer(), c.dwControlID, channels, items, values);
        }
        delete[] values;
    }
    delete[] controls;
}

void Mixer_LineSwitchContr::Restore() {
    if (status != 0 || !saved)
        return;
    MIXERLINEA now;
    MIXERCONTROLA* controls = ReadLineAgain(Mixer(), line, now);
    if (!controls)
        return;  // the saved state stays for a later restore
    u32 k = 0;
    // Pairs the k-th switched control found now with saved[k], by position only, and stops after
    // savedCount.
    for (DWORD i = 0; i < now.cControls && k < savedCount; ++i) {
        const MIXERCONTROLA& c = controls[i];
        if (!IsSwitched(c.dwControlType))
            continue;
        if (saved[k]) {
            WriteValues(Mixer(), c.dwControlID, ChannelsOf(now.cChannels, c.fdwControl), ItemsOf(c), saved[k]);
        }
        ++k;
    }
    delete[] controls;
    // Dropped even when a write failed, so each Switch is restored at most once.
    DropSaved();
}

// ---------------------------------------------------------------- route

Mixer_Route::Mixer_Route(MixerDevice* device, MixerLine* dst, MixerLine* src)
    : mixer(device), destination(dst), source(src), muxList(dst, src, MIXERCONTROL_CONTROLTYPE_MUX),
      mixerList(dst, src, MIXERCONTROL_CONTROLTYPE_MIXER), destinationSwitches(dst), sourceSwitches(src),
      destinationVolume(dst), sourceVolume(src), pair(&destinationVolume, &sourceVolume) {
    // pair is declared after the two volume controls, so they exist before its constructor reads
    // their status and bounds. Every part's status is shifted into its own place and ORed, so
    // status is 0 only when all parts are 0; a source volume with status 3 alone gives 0x30000000.
    status = mixer->status | (dst->status << 4) | (src->status << 6) | (muxList.status << 8) |
             (mixerList.status << 12) | (destinationSwitches.status << 16) | (sourceSwitches.status << 20) |
             (destinationVolume.status << 24) | (sourceVolume.status << 28);
}

// Only the volumes are saved here; the lists and switches save their values in Engage.
void Mixer_Route::SaveState() {
    destinationVolume.SaveState();
    sourceVolume.SaveState();
}

void Mixer_Route::SetVolume(u32 level) {
    destinationVolume.SetVolume(level);
    sourceVolume.SetVolume(level);
}

void Mixer_Route::ApplyStored() {
    destinationVolume.ApplyStored();
    sourceVolume.ApplyStored();
}

// Parts with nothing saved or not ready skip their restore.
void Mixer_Route::RestoreState() {
    muxList.Restore();
    mixerList.Restore();
    destinationSwitches.Restore();
    sourceSwitches.Restore();
    destinationVolume.RestoreState();
    sourceVolume.RestoreState();
}

// Always reports true; parts that are not ready do nothing, and the volumes get the levels last
// given to StoreLevel, offset by each control's minimum through the pair.
bool Mixer_Route::Engage() {
    muxList.SelectSource();
    mixerList.SelectSource();
    destinationSwitches.Switch(true);
    sourceSwitches.Switch(true);
    destinationVolume.ApplyStored();
    sourceVolume.ApplyStored();
    return true;
}
