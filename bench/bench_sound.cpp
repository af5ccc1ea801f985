// The per-buffer paths of the sound devices on the fake device, from the
// device's completion of a buffer to the buffer's return to the device:
// the recorder (pause detector and hand-over to the sink) and the player
// (release, report and refill). Both must stay far below the 30 ms of audio
// a speech buffer holds.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "audio/Player.h"
#include "audio/Recorder.h"
#include "audio/WaveFormatRecord.h"
#include "platform/fileaudio/FakeAudio.h"
#include "audio/SoundFlowInterfaces.h"

namespace {

class NullSink : public ISoundFlowRec {
public:
    void Begin() override {}
    void Chunk(const i16* samples, u32 count) override { benchmark::DoNotOptimize(samples[count - 1]); }
    void End() override {}
};

// Speech without end: 240 values of the default format per fill.
class EndlessFeeder : public IFeederPlayShow {
public:
    bool Start() override { return true; }
    bool Fill(const WaveFormatRecord** format, u32* count, i16* buffer, u32 maximum) override {
        u32 n = std::min<u32>(240, maximum);
        for (u32 i = 0; i < n; ++i)
            buffer[i] = static_cast<i16>(i * 37);
        *format = EnsureDefaultWaveFormat();
        *count = n;
        return true;
    }
    void Advance(u32) override {}
    void Stop() override {}
};

void BM_RecorderPerBuffer(benchmark::State& state) {
    pel::fake::Reset();
    recorderFirstBuffer = false;
    NullSink sink;
    PauseDetector detector;
    ThreadWaveInDevice* r = CreateRecorder(&sink, EnsureDefaultWaveFormat(), nullptr, &detector);
    r->thread.Resume();
    r->Start();
    size_t adds = 8;
    auto speech = [](u8* d, size_t n) {
        for (size_t i = 0; i < n; ++i)
            d[i] = static_cast<u8>(i * 13);
    };
    for (auto _ : state) {
        pel::fake::DeliverBuffers(1, speech);
        pel::fake::WaitForCalls("waveInAddBuffer", ++adds);
    }
    delete r;
}
BENCHMARK(BM_RecorderPerBuffer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlayerRefillPerBuffer(benchmark::State& state) {
    pel::fake::Reset();
    EndlessFeeder feeder;
    ThreadWaveOutDevice* p = CreatePlayer(&feeder, nullptr);
    size_t writes = 16;
    pel::fake::WaitForCalls("waveOutWrite", writes);
    for (auto _ : state) {
        pel::fake::FinishPlayed(1);
        pel::fake::WaitForCalls("waveOutWrite", ++writes);
    }
    delete p;
}
BENCHMARK(BM_PlayerRefillPerBuffer)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
