// Speech codec per frame on real speech: encoder and decoder times (median
// and 99th percentile, in microseconds per 240-sample frame) with the
// segmental SNR of the round trip beside them. Targets on a Release build:
// encoder median <= 150 us and p99 <= 1000 us, decoder <= 20 us.
#include "audio/Codec_LP48_9sh.h"
#include "audio/SegmentalSnr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Joins the raw 16-bit samples of every speech file that opens beside the audio tests; a file that
// fails to open is skipped, so with neither file the result is empty and both benchmarks skip.
std::vector<i16> LoadSpeech()
{
    std::vector<i16> pcm;
    const std::filesystem::path data = std::filesystem::path(__FILE__).parent_path().parent_path() / "audio/tests/data";
    for (const char* name : {"speech_low.raw", "speech_high.raw"}) {
        FILE* f = std::fopen((data / name).c_str(), "rb");
        if (!f)
            continue;
        i16 buffer[4096];
        size_t n;
        // Reads in 4096-sample chunks until fread returns 0, at the end of the file or on an
        // error.
        while ((n = std::fread(buffer, sizeof(i16), 4096, f)) > 0)
            pcm.insert(pcm.end(), buffer, buffer + n);
        std::fclose(f);
    }
    // Drops any partial last frame so every frame index is in range; with 240-sample frames, 1000
    // samples become 960.
    pcm.resize(pcm.size() / Lp48Frame::kSamples * Lp48Frame::kSamples);
    return pcm;
}

const std::vector<i16>& Speech()
{
    // Loaded once, on first use, and shared by both benchmarks.
    static const std::vector<i16> pcm = LoadSpeech();
    return pcm;
}

void ReportTimes(benchmark::State& state, std::vector<double>& us)
{
    // With no iterations timed, no counters are set.
    if (us.empty())
        return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // The 99th percentile is the element at size*99/100, held below size; for 50 times that is 49,
    // the largest, and for 1000 times it is 990.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
}

double Microseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_EncodeFrame(benchmark::State& state)
{
    const std::vector<i16>& pcm = Speech();
    const size_t frames = pcm.size() / Lp48Frame::kSamples;
    if (frames == 0) {
        state.SkipWithError("speech fixtures not found");
        return;
    }
    auto codec = std::make_unique<Codec_LP48_9sh>();
    std::vector<double> us;
    size_t k = 0;
    u16 words[Lp48Frame::kWords];
    // Each call is timed on its own to feed the percentiles; k wraps to the first frame after the
    // last, so any iteration count works.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        codec->CompressFrame(words, &pcm[k * Lp48Frame::kSamples]);
        us.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(words);
        k = (k + 1) % frames;
    }
    ReportTimes(state, us);
    state.counters["segsnr_db"] = RoundTripSnr(pcm);
}

void BM_DecodeFrame(benchmark::State& state)
{
    const std::vector<i16>& pcm = Speech();
    const size_t frames = pcm.size() / Lp48Frame::kSamples;
    if (frames == 0) {
        state.SkipWithError("speech fixtures not found");
        return;
    }
    auto encoder = std::make_unique<Codec_LP48_9sh>();
    // Every frame is encoded before timing, so only decoding is measured; a second codec object
    // does the decoding.
    std::vector<u16> coded(frames * Lp48Frame::kWords);
    for (size_t k = 0; k < frames; ++k)
        encoder->CompressFrame(&coded[k * Lp48Frame::kWords], &pcm[k * Lp48Frame::kSamples]);

    auto codec = std::make_unique<Codec_LP48_9sh>();
    std::vector<double> us;
    size_t k = 0;
    i16 samples[Lp48Frame::kSamples];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        codec->DecompressFrame(samples, &coded[k * Lp48Frame::kWords]);
        us.push_back(Microseconds(std::chrono::steady_clock::now() - start));
        benchmark::DoNotOptimize(samples);
        k = (k + 1) % frames;
    }
    ReportTimes(state, us);
    state.counters["segsnr_db"] = RoundTripSnr(pcm);
}

} // namespace

BENCHMARK(BM_EncodeFrame);
BENCHMARK(BM_DecodeFrame);
