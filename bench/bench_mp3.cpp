// MP3 import and playback decoding on a 3-minute 44.1 kHz stereo file at
// 128 kbit/s, made at start by tools/make-mp3-fixtures.sh (sox and lame):
//   ProbeAndDecodeFrameByFrame  the import: probe, then every frame read by
//                               our frame reader with a raw copy and decoded
//   DecodeStoredFramesInOrder   playback of the stored frames, in order
//   DecodeStoredFramesSkipping  playback after a jump at every 8th frame
//                               (four earlier frames fed first each time)
//   Libmpg123WholeFile          libmpg123 alone, reading the file itself
// Each reports frames per second of real time.
#include "audio/AudioFileProbe.h"
#include "audio/Mp3Decoder.h"
#include "bench/LongMp3File.h"
#include "foundation/FileStreams.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using benchfiles::LongMp3File;

struct Stored {
    std::vector<std::unique_ptr<u32[]>> raws;
    std::vector<Mp3StoredFrame> frames;
};

// Imports the file; the frame count, or 0 when the probe or the first frame
// failed.
u32 Import(const std::string& path, Mp3Decoder& decoder, Stored* keep) {
    FileBinRd file(path.c_str());
    AudioFileInfo info(file);
    if (!info.probed || !decoder.OpenStream(&file))
        return 0;
    static i16 out[Mp3Decoder::kMaxFrameBytes / 2];
    u32 frames = 0;
    for (;;) {
        u32* raw = nullptr;
        u16 rawSize = 0;
        if (decoder.DecodeFrame(&file, out, &raw, &rawSize) == 0) {
            delete[] raw;
            break;
        }
        ++frames;
        if (keep) {
            keep->raws.emplace_back(raw);
            keep->frames.push_back({raw, (rawSize + 7u) / 4u});
        } else {
            delete[] raw;
        }
    }
    return frames;
}

void Report(benchmark::State& state, u64 frames) {
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["realtime_factor"] =
        benchmark::Counter(double(frames) * 1152.0 / 44100.0, benchmark::Counter::kIsRate);
}

void BM_ProbeAndDecodeFrameByFrame(benchmark::State& state) {
    const std::string& path = LongMp3File();
    if (path.empty()) {
        state.SkipWithError("could not make the MP3 file (sox and lame)");
        return;
    }
    Mp3Decoder decoder;
    u64 frames = 0;
    for (auto _ : state) {
        const u32 n = Import(path, decoder, nullptr);
        if (n == 0) {
            state.SkipWithError("import failed");
            return;
        }
        frames += n;
    }
    Report(state, frames);
}

void DecodeStored(benchmark::State& state, u32 jumpEvery) {
    const std::string& path = LongMp3File();
    Mp3Decoder decoder;
    Stored stored;
    if (path.empty() || Import(path, decoder, &stored) == 0) {
        state.SkipWithError("could not import the MP3 file");
        return;
    }
    static i16 out[Mp3Decoder::kMaxFrameBytes / 2];
    u64 frames = 0;
    for (auto _ : state) {
        const size_t count = stored.frames.size();
        for (size_t i = 0; i < count; ++i) {
            // A jump: the frame fed last is not the one before this one.
            const size_t at = jumpEvery && i % jumpEvery == 0 ? (i * 7919) % count : i;
            const u32 earlier = u32(std::min<size_t>(at, 4));
            benchmark::DoNotOptimize(decoder.DecodeFromMemory(stored.frames.data() + at - earlier, earlier,
                                                              stored.frames[at].words,
                                                              stored.frames[at].wordCount, out));
        }
        frames += count;
    }
    Report(state, frames);
}

void BM_DecodeStoredFramesInOrder(benchmark::State& state) { DecodeStored(state, 0); }
void BM_DecodeStoredFramesSkipping(benchmark::State& state) { DecodeStored(state, 8); }

void BM_Libmpg123WholeFile(benchmark::State& state) {
    const std::string& path = LongMp3File();
    if (path.empty()) {
        state.SkipWithError("could not make the MP3 file (sox and lame)");
        return;
    }
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    mpg123_param(h, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0.0);
    u64 frames = 0;
    for (auto _ : state) {
        if (mpg123_open(h, path.c_str()) != MPG123_OK) {
            state.SkipWithError("libmpg123 could not open the file");
            break;
        }
        off_t num = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        int rc;
        while ((rc = mpg123_decode_frame(h, &num, &audio, &bytes)) == MPG123_OK || rc == MPG123_NEW_FORMAT)
            if (rc == MPG123_OK)
                ++frames;
        mpg123_close(h);
    }
    mpg123_delete(h);
    Report(state, frames);
}

}  // namespace

BENCHMARK(BM_ProbeAndDecodeFrameByFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeStoredFramesInOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeStoredFramesSkipping)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Libmpg123WholeFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
