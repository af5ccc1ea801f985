/*
 * Builds a mixer model with a two-channel speakers destination and a PCM wave-out source under it,
 * each with a volume and a mute control, and keeps every control's values in a table indexed by
 * control id. The model base class reads and writes those values through ReadValues and
 * WriteValues. Scale reads the same table to derive a gain for each channel and applies it to the
 * samples. All three hold the same mutex, so a volume change made while samples are scaled is seen
 * whole or not at all.
 */
#include "platform/fileaudio/FileMixer.h"

#include <algorithm>

namespace pel {

FileMixer::FileMixer() {
    SetName("Sound file mixer");
    const DWORD speakers = AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master");
    const DWORD waveOut = AddSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "PCM");
    speakersVolume_ = AddControl(speakers, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, kFull, kFull, "Volume");
    speakersMute_ = AddControl(speakers, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
    waveOutVolume_ = AddControl(waveOut, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, kFull, kFull, "Volume");
    waveOutMute_ = AddControl(waveOut, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
    // The loop ends when Control returns null, so position k of values_ holds the values of
    // Control(k).
    for (DWORD id = 0; const MixerControlEntry* c = Control(id); ++id) {
        const bool volume = c->info.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME;
        // Each control gets ValueCount() entries: volumes start at kFull and mutes at 0, which is
        // unmuted.
        values_.emplace_back(c->ValueCount(), volume ? kFull : 0);
    }
}

bool FileMixer::ReadValues(const MixerControlEntry& control, std::vector<DWORD>& values) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<DWORD>& stored = values_.at(control.info.dwControlID);
    // Only as many values as both vectors hold are copied; extra entries in the caller's vector
    // are left as they were, and an unknown id makes at() throw.
    std::copy(stored.begin(), stored.begin() + std::min(stored.size(), values.size()), values.begin());
    return true;
}

bool FileMixer::WriteValues(const MixerControlEntry& control, const std::vector<DWORD>& values) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DWORD>& stored = values_.at(control.info.dwControlID);
    // Extra incoming values are dropped, and stored entries past the incoming count keep their old
    // values.
    std::copy(values.begin(), values.begin() + std::min(stored.size(), values.size()), stored.begin());
    return true;
}

void FileMixer::Scale(i16* samples, size_t count, WORD channels) const {
    // Unity gain is both volumes at full: 65535 * 65535 = 4294836225, which needs 64 bits.
    constexpr i64 kScale = i64{kFull} * kFull;
    i64 gain[2];
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (size_t ch = 0; ch < 2; ++ch) {
            // A mute on either line silences that channel.
            const bool muted = values_[speakersMute_][ch] || values_[waveOutMute_][ch];
            // The gain is the product of both lines' volumes: speakers at 32768 with wave-out at
            // 65535 gives about half of kScale, so samples come out at about half their size.
            gain[ch] = muted ? 0 : i64{values_[speakersVolume_][ch]} * values_[waveOutVolume_][ch];
        }
    }
    // With both channels at unity the samples are already right, so they are not touched.
    if (gain[0] == kScale && gain[1] == kScale)
        return;
    // A channel count of 0 is treated as mono.
    const size_t step = channels > 1 ? channels : 1;
    for (size_t i = 0; i < count; ++i) {
        // Sample i belongs to channel i % step. The first channel takes the left gain and every
        // later channel takes the right one: in a stereo stream sample 3 is right, and in a mono
        // stream every sample is left.
        const i64 g = gain[std::min<size_t>(i % step, 1)];
        // The product fits in 64 bits: 32768 * 4294836225 is about 1.4e14.
        const i64 v = i64{samples[i]} * g;
        // Rounded to the nearest value, halves away from 0.
        samples[i] = static_cast<i16>((v + (v < 0 ? -kScale / 2 : kScale / 2)) / kScale);
    }
}

}  // namespace pel
