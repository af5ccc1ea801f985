// Sound blocks of a ten-minute recording (20 000 LP48 blocks): building their
// envelopes from the recorded samples and merging them to the levels 0 and 4
// of the horizontal zoom, and decoding every block with its envelope as the
// player's feeder does. Times are per whole recording.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/CodecSet.h"
#include "document/BlQK_LP48.h"

namespace {

constexpr int kBlocks = 20000;

struct Recording {
    CodecSet codecs;
    std::vector<i16> samples;
    std::vector<std::unique_ptr<BlQK_LP48>> blocks;

    Recording() : samples(240 * kBlocks) {
        codecSet = &codecs;
        // A tone whose loudness changes every block, with some noise.
        u32 seed = 1;
        for (size_t i = 0; i < samples.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            const double loud = 2000 + 9000 * std::fabs(std::sin(double(i / 240) * 0.37));
            samples[i] = static_cast<i16>(loud * std::sin(double(i) * 0.39) + double(seed >> 20) - 2048);
        }
        for (int b = 0; b < kBlocks; ++b) blocks.push_back(std::make_unique<BlQK_LP48>(&samples[240 * b], 240, nullptr));
    }
};

Recording& TheRecording() {
    static Recording r;
    return r;
}

void BM_BuildAndMergeEnvelopes(benchmark::State& state) {
    Recording& r = TheRecording();
    const i8 level = static_cast<i8>(state.range(0));
    for (auto _ : state) {
        for (int b = 0; b < kBlocks; ++b) {
            WaveEnvelope& e = r.blocks[b]->envelope.envelope;
            e.BuildFromSamples(240, &r.samples[240 * b], true);
            e.SetLevel(level);
            benchmark::DoNotOptimize(e.levelPoints);
            e.SetLevel(-1);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_BuildAndMergeEnvelopes)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_DecodeAllBlocks(benchmark::State& state) {
    Recording& r = TheRecording();
    i16 buffer[240];
    for (auto _ : state) {
        for (auto& b : r.blocks) {
            const WaveFormatRecord* f = nullptr;
            u16 n = 0;
            b->DecodeWithEnvelope(&f, buffer, &n);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_DecodeAllBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
