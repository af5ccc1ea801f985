// The mixer over ALSA simple elements of the "default" card:
//   speakers (destination)  <- Master        wave-out (source) <- PCM
//   wave-in  (destination)  <- Capture       microphone (source) <- Mic
// with the capture source enumeration as the wave-in destination's MUX.
// Volumes keep ALSA's own steps (bounds 0 .. max - min), so that what is
// written reads back exactly; a switch that is on reads as not muted.
#pragma once

#include <memory>

#include "platform/core/MixerModel.h"

namespace pel {

bool AlsaMixerPresent();
MMRESULT OpenAlsaMixer(std::shared_ptr<MixerModel>& out);

}  // namespace pel
