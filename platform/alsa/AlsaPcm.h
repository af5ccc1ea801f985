// Capture and playback on ALSA's "default" PCM, S16_LE interleaved.
#pragma once

#include <memory>

#include "platform/core/WaveStreams.h"

namespace pel {

// Whether the "default" PCM of the direction exists (it may be busy).
bool AlsaPcmPresent(bool capture);
// Opens the "default" PCM; MMSYSERR_ALLOCATED when another program holds it.
MMRESULT OpenAlsaCapture(const WAVEFORMATEX& format, std::unique_ptr<CaptureSource>& out);
MMRESULT OpenAlsaPlayback(const WAVEFORMATEX& format, std::unique_ptr<PlaybackSink>& out);
// Keeps alsa-lib from printing its own error lines.
void QuietAlsa();

}  // namespace pel
