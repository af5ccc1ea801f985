// The mixer of the file device: the speakers ("Master") with the wave-out
// source ("PCM") under them, two channels each, each line with a volume
// (0 to 65535) and a mute switch. It starts at full volume and unmuted, as a
// card left at its loudest: what the editor's volume control sets while it
// plays is what the file hears, and what is played without it stays as it
// was written.
#pragma once

#include <mutex>
#include <vector>

#include "platform/core/MixerModel.h"

namespace pel {

class FileMixer : public MixerModel {
public:
    static constexpr DWORD kFull = 65535;

    FileMixer();

    // Scales interleaved 16-bit samples of a stream with that many channels
    // in place, by both lines' volumes of each channel (a mono stream by the
    // left channel's); a muted line silences them.
    void Scale(i16* samples, size_t count, WORD channels) const;

protected:
    bool ReadValues(const MixerControlEntry& control, std::vector<DWORD>& values) override;
    bool WriteValues(const MixerControlEntry& control, const std::vector<DWORD>& values) override;

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<DWORD>> values_;  // by control id
    DWORD speakersVolume_ = 0, speakersMute_ = 0, waveOutVolume_ = 0, waveOutMute_ = 0;
};

}  // namespace pel
