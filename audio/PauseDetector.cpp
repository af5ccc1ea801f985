#include "audio/PauseDetector.h"

#include <limits>

void PauseDetector::Feed(const i16* samples, u32 count) {
    i32 quiet = quietSamples;
    for (u32 i = 0; i < count; ++i) {
        if (samples[i] > kLoudSample)
            quiet = 0;
        else if (quiet < std::numeric_limits<i32>::max())
            ++quiet;  // held at the top after days of silence
    }
    quietSamples = quiet;
}
