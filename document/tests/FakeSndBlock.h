// A sound block without an element: its samples are given by the test, its
// previous block is set by the test.
#pragma once

#include <vector>

#include "audio/WaveFormatRecord.h"
#include "document/WaveEnvelope.h"

// Implements ISndBlock from a sample vector. Decode copies every sample into the caller's buffer
// under the default wave format and counts calls in decodes. DecodeWithEnvelope also builds env
// from the decoded samples, and the extrema and group queries forward to env.
class FakeSndBlock : public ISndBlock {
public:
    WaveEnvelope env{this};
    // The block returned as the previous one, left null unless the test links blocks.
    FakeSndBlock* prev = nullptr;
    std::vector<i16> samples;
    int decodes = 0;

    explicit FakeSndBlock(std::vector<i16> s = std::vector<i16>(240, 0)) : samples(std::move(s)) {}
    virtual ~FakeSndBlock() = default;

    i32 GetSampleCount() override { return static_cast<i32>(samples.size()); }
    bool DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) override {
        Decode(format, buffer, count);
        env.BuildFromSamples(*count, buffer);
        return true;
    }
    bool Decode(const WaveFormatRecord** format, i16* buffer, u16* count) override {
        ++decodes;
        *format = EnsureDefaultWaveFormat();
        for (size_t i = 0; i < samples.size(); ++i) buffer[i] = samples[i];
        *count = static_cast<u16>(samples.size());
        return true;
    }
    // Fixed at 240, the same count the default constructor fills with zeros.
    i32 GetMaxSamples() override { return 240; }
    EnvelopePair GetExtrema() override { return env.GetExtrema(); }
    void AddExtremaToGroup(const EnvelopePair* pair) override { env.AddExtremaToGroup(pair); }
    ISndBlock* GetPrevBlock() override { return prev; }
    bool HasEnvelopePoints() override { return env.Points() != 0; }
    bool IsGroupIncomplete() override { return env.IsGroupIncomplete(); }
};
