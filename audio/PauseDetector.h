// Detects a pause of the speaker: more than 3 seconds (24000 samples at
// 8000 Hz) without a sample above 512.
#pragma once

#include "win/types.h"

class IPauseDetector {
public:
    virtual ~IPauseDetector() = default;
    virtual bool PauseDetected() const = 0;
    virtual void Feed(const i16* samples, u32 count) = 0;
    virtual void Reset() = 0;
};

class PauseDetector : public IPauseDetector {
public:
    static constexpr i32 kPauseSamples = 24000;
    static constexpr i16 kLoudSample = 512;

    bool PauseDetected() const override { return quietSamples > kPauseSamples; }
    // A sample above 512 ends the quiet run; every other one, negative ones
    // included, lengthens it.
    void Feed(const i16* samples, u32 count) override;
    void Reset() override { quietSamples = 0; }

    i32 quietSamples = 0;
};
