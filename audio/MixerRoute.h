// A mixer route: one source line into one destination line, whose volumes
// move as one. Engaging saves the user's input selection and switches,
// selects the source and switches the lines on; restoring puts everything
// back. The editor has two: recording (microphone into wave-in) and playing
// (wave-out into the speakers).
#pragma once

#include <vector>

#include "audio/MixerVolume.h"

// An input-selection list of a destination (its MUX or MIXER control).
// Status: 0 ready, 1 the destination has no controls, 2 reading them failed,
// 3 the control has fewer than 2 items, 4 the source is not among its items,
// 5 no control of the type, 15 a line is not ready.
class Mixer_LineListContr {
public:
    Mixer_LineListContr(const MixerLine* destination, const MixerLine* source, u32 controlType);
    ~Mixer_LineListContr();
    Mixer_LineListContr(const Mixer_LineListContr&) = delete;
    Mixer_LineListContr& operator=(const Mixer_LineListContr&) = delete;

    // Saves the current values and selects the source's item alone.
    void SelectSource();
    // Writes the saved values back and drops them.
    void Restore();

    const MixerLine* destination;
    const MixerLine* source;
    u32 status;
    u32 controlId;
    u32 controlType;
    u32 controlFlags;
    u32 itemCount;
    i32 sourceItem;
    u32* saved;

private:
    u32 Channels() const;
    HMIXEROBJ Mixer() const { return destination->mixer->Object(); }
};

// The mute and single-select switches of one line. Status: 0 ready, 1 the
// line has no controls, 2 reading them failed or it has an on/off control
// with items, 3 a mute control with items, 4 a single-select control with
// items, 15 the line is not ready.
class Mixer_LineSwitchContr {
public:
    explicit Mixer_LineSwitchContr(const MixerLine* line);
    ~Mixer_LineSwitchContr();
    Mixer_LineSwitchContr(const Mixer_LineSwitchContr&) = delete;
    Mixer_LineSwitchContr& operator=(const Mixer_LineSwitchContr&) = delete;

    // Saves every mute and single-select control and sets it: a mute control
    // to !on, every item of a single-select control to on.
    void Switch(bool on);
    void Restore();

    const MixerLine* line;
    u32 savedCount;
    u32** saved;
    u32 status;

private:
    void DropSaved();
    HMIXEROBJ Mixer() const { return line->mixer->Object(); }
};

class IMixer_Route : public IMixer_LineVolContr {
public:
    virtual bool Engage() = 0;
};

class Mixer_Route : public IMixer_Route {
public:
    Mixer_Route(MixerDevice* device, MixerLine* destination, MixerLine* source);

    bool IsOk() const override { return status == 0; }
    u32 GetStatus() const override { return status; }
    void StoreLevel(u32 level) override { pair.StoreLevel(level); }
    void SaveState() override;
    void SetVolume(u32 level) override;
    void ApplyStored() override;
    void RestoreState() override;
    u32 GetMin() const override { return 0; }
    u32 GetMax() const override { return pair.GetMax(); }
    bool Engage() override;

    MixerDevice* mixer;
    MixerLine* destination;
    MixerLine* source;
    Mixer_LineListContr muxList;
    Mixer_LineListContr mixerList;
    Mixer_LineSwitchContr destinationSwitches;
    Mixer_LineSwitchContr sourceSwitches;
    Mixer_LineVolContr destinationVolume;
    Mixer_LineVolContr sourceVolume;
    Mixer_LineVolContrPair pair;
    u32 status;
};

// The two routes, built at start-up: recording (wave-in destination,
// microphone source) and playing (speakers destination, wave-out source).
extern IMixer_Route* recordingRoute;
extern IMixer_Route* playingRoute;
