// Volume controls of mixer lines: one line's control, and a pair of them
// driven as one.
#pragma once

#include <vector>

#include "audio/MixerLines.h"

class IMixer_LineVolContr {
public:
    virtual ~IMixer_LineVolContr() = default;
    virtual bool IsOk() const = 0;
    virtual u32 GetStatus() const = 0;
    virtual void StoreLevel(u32 level) = 0;
    virtual void SaveState() = 0;
    virtual void SetVolume(u32 level) = 0;
    virtual void ApplyStored() = 0;
    virtual void RestoreState() = 0;
    virtual u32 GetMin() const = 0;
    virtual u32 GetMax() const = 0;
};

// The volume control of one line. Status: 0 ready, 2 the control query
// failed, 3 the control is disabled, 4 its maximum is below its minimum, 15
// not set up (also when the line was not found).
class Mixer_LineVolContr : public IMixer_LineVolContr {
public:
    explicit Mixer_LineVolContr(const MixerLine* line);

    bool IsOk() const override { return status == 0; }
    u32 GetStatus() const override { return status; }
    // The level to apply later; not checked against the bounds.
    void StoreLevel(u32 level) override { storedLevel = level; }
    // Saves the volume of every channel (the first is the saved value).
    void SaveState() override;
    // One value per channel of the line; nothing when outside the bounds.
    void SetVolume(u32 level) override;
    void ApplyStored() override { SetVolume(storedLevel); }
    // Puts every channel's saved volume back.
    void RestoreState() override;
    u32 GetMin() const override { return minimum; }
    u32 GetMax() const override { return maximum; }
    // The first channel's volume; 0 when not ready, 0xFFFFFFFF when the read failed.
    u32 GetVolume() const;
    // Every channel's volume; empty when not ready or the read failed.
    std::vector<DWORD> GetChannelVolumes() const;

    const MixerLine* line;
    u32 status;
    u32 controlId;
    u32 minimum;
    u32 maximum;
    u32 steps;
    u32 controlType;
    u32 controlFlags;
    u32 savedValue;
    u32 storedLevel;
    // The saved volume of each channel, so that a balance between them
    // survives recording and playing.
    std::vector<DWORD> savedChannels;

private:
    void Write(const std::vector<DWORD>& values);
};

// Two volume controls (a destination's and a source's) driven as one. The
// pair does not own them.
class Mixer_LineVolContrPair : public IMixer_LineVolContr {
public:
    Mixer_LineVolContrPair(Mixer_LineVolContr* first, Mixer_LineVolContr* second);

    bool IsOk() const override { return first->IsOk() || second->IsOk(); }
    u32 GetStatus() const override { return status; }
    // Each control stores its minimum + level, at most its maximum.
    void StoreLevel(u32 level) override;
    void SaveState() override;
    void SetVolume(u32 level) override;
    void ApplyStored() override;
    void RestoreState() override;
    u32 GetMin() const override { return 0; }
    // The larger of the two controls' ranges.
    u32 GetMax() const override { return range; }

    Mixer_LineVolContr* first;
    Mixer_LineVolContr* second;
    u32 status;
    u32 range;
    u32 level;
};
