// The recorder on the fake device: what reaches the sink, in what order, and
// what happens at the device when recording starts, stops and fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "audio/MixerRoute.h"
#include "audio/Recorder.h"
#include "audio/WaveFormatRecord.h"
#include "audio/tests/SoundBoxRecorder.h"
#include "audio/tests/SoundTestDoubles.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Each test starts from a reset fake, with recorderFirstBuffer cleared and no recordingRoute, so
// the recorder sees neither a first buffer to drop nor a route left over from another test.
class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        pel::fake::Reset();
        recorderFirstBuffer = false;
        recordingRoute = nullptr;
    }
    // The route set in a test is a local object in that test, so the pointer is cleared before the
    // object is gone.
    void TearDown() override { recordingRoute = nullptr; }

    // Returns the recorder even when opening failed (or null when none was made); only a recorder
    // whose open reported no error is resumed and started, so tests check the result themselves.
    ThreadWaveInDevice* Make() {
        NewDevice();
        ThreadWaveInDevice* r = CreateRecorder(&sink, EnsureDefaultWaveFormat(), &pot, &detector);
        if (r && r->LastResult() == MMSYSERR_NOERROR) {
            r->thread.Resume();
            EXPECT_TRUE(r->Start());
        }
        return r;
    }
    // Delivers k buffers of samples made by `gen` from the running sample
    // number, at most the 8 the device holds at a time, and waits until the
    // recorder has collected them.
    template <typename Gen>
    void Deliver(size_t k, Gen gen) {
        for (size_t left = k; left > 0;) {
            size_t batch = std::min<size_t>(left, 8);
            // n is the buffer's size in bytes, so it holds n/2 samples; each one is also appended
            // to `delivered`, which lets Buffer(i) rebuild exactly what the device captured.
            size_t done = pel::fake::DeliverBuffers(batch, [&](u8* d, size_t n) {
                i16* s = reinterpret_cast<i16*>(d);
                for (size_t i = 0; i < n / 2; ++i) {
                    s[i] = gen(next);
                    delivered.push_back(s[i]);
                    ++next;
                }
            });
            // Fewer buffers filled than asked means the recorder had not queued that many.
            ASSERT_EQ(done, batch);
            left -= batch;
            // Waiting after each batch lets the recorder queue all its buffers again before the
            // next batch, so Deliver(21) runs as batches of 8, 8 and 5.
            WaitCollected();
        }
    }
    // Waits until the recorder has put every buffer delivered to its device back.
    void WaitCollected() {
        // Expected calls: 8 queued when the device opened plus one per buffer delivered to it;
        // buffers before deviceFirst went to an earlier device whose calls were cleared by a
        // reset. Example: 3 buffers on the first device and 3 more on the second give 8 + 6 - 3 =
        // 11.
        ASSERT_TRUE(pel::fake::WaitForCalls("waveInAddBuffer", 8 + delivered.size() / 240 - deviceFirst));
    }
    void NewDevice() { deviceFirst = delivered.size() / 240; }
    // Buffers are 240 samples in these tests and are numbered across every device of the test.
    std::vector<i16> Buffer(size_t index) {
        return std::vector<i16>(delivered.begin() + index * 240, delivered.begin() + (index + 1) * 240);
    }

    // Sweeps the full range in steps of 97, with wrap-around in the unsigned arithmetic undone by
    // the 16-bit cast: n = 1 gives -19903, n = 300 gives 9100; values above 512 come often enough
    // that no pause is detected.
    static i16 Loud(size_t n) { return static_cast<i16>((n * 97) % 40000 - 20000); }

    RecordingSink sink;
    PotentiometerValue pot;
    PauseDetector detector;
    // Its handlers are installed for the whole test, so any box shown by the recorder appears in
    // Shown().
    SoundBoxRecorder boxes;
    std::vector<i16> delivered;
    // The running sample number passed to the generators; it continues across devices.
    size_t next = 0;
    // The first buffer delivered to the device open now.
    size_t deviceFirst = 0;
};

TEST_F(Recorder, HandsOverEveryBufferInOrderAcrossTheRingAndQueuesItAgain) {
    ThreadWaveInDevice* r = Make();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pot.device, static_cast<DeviceWithPotentControl*>(r));
    EXPECT_EQ(pel::fake::CountCalls("waveInAddBuffer"), 8u);
    for (int round = 0; round < 3; ++round) {  // 21 buffers: the ring wraps twice
        Deliver(7, Loud);
    }
    ASSERT_TRUE(sink.WaitChunks(21));
    ASSERT_TRUE(r->Stop());
    delete r;
    // Deleting the recorder detaches it from the potentiometer.
    EXPECT_EQ(pot.device, nullptr);
    std::vector<std::vector<i16>> chunks = sink.Chunks();
    ASSERT_EQ(chunks.size(), 21u);
    for (size_t i = 0; i < chunks.size(); ++i)
        EXPECT_EQ(chunks[i], Buffer(i)) << i;
    std::vector<std::string> events = sink.Events();
    EXPECT_EQ(events.front(), "begin");
    EXPECT_EQ(events.back(), "end");
    EXPECT_EQ(std::count(events.begin(), events.end(), "chunk"), 21);
    // Each of the 21 buffers was queued again exactly once after the first 8.
    EXPECT_EQ(pel::fake::CountCalls("waveInAddBuffer"), 8u + 21u);
    EXPECT_EQ(pel::fake::CountCalls("waveInOpen"), 1u);
    EXPECT_EQ(pel::fake::CountCalls("waveInClose"), 1u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Recorder, OnlyTheVeryFirstBufferAfterProgramStartIsDropped) {
    // Shared with the recorder, which drops a buffer while this is set and then clears it.
    recorderFirstBuffer = true;  // as at program start
    for (size_t expected : {2u, 3u}) {
        ThreadWaveInDevice* r = Make();
        ASSERT_NE(r, nullptr);
        size_t first = delivered.size() / 240;
        Deliver(3, Loud);
        delete r;
        std::vector<std::vector<i16>> chunks = sink.Chunks();
        // The fixture's sink keeps the chunks of both devices, so each round checks the last ones.
        // Round one: 2 chunks, compared with Buffer(1) and Buffer(2); round two: 5 chunks, chunks
        // 2 to 4 against Buffer(3) to Buffer(5).
        size_t before = chunks.size() - expected;
        for (size_t i = 0; i < expected; ++i)
            EXPECT_EQ(chunks[before + i], Buffer(first + 3 - expected + i));
        // Clears the fake's call log so the next device's waveInAddBuffer count starts from zero.
        pel::fake::Reset();
    }
    EXPECT_EQ(sink.Chunks().size(), 5u);
    EXPECT_FALSE(recorderFirstBuffer);
}

TEST_F(Recorder, APauseDropsBuffersUntilASampleAbove512) {
    struct Case {
        const char* what;
        size_t buffers;
        i16 (*sample)(size_t n);
        std::vector<size_t> handed;  // indices of the buffers the sink receives
    } cases[] = {
        {"silence, then one loud sample in buffer 105", 108,
         [](size_t n) -> i16 { return n == 105 * 240 + 100 ? 513 : (n % 2 ? -30000 : 0); }, {}},
        {"half-waves that never pass 512", 102, [](size_t n) -> i16 { return n % 2 ? 512 : -20000; }, {}},
    };
    // 100 buffers are 24000 quiet samples, which is not yet a pause; only the 24001st quiet sample
    // starts one.
    for (size_t i = 0; i < 100; ++i) {
        cases[0].handed.push_back(i);
        cases[1].handed.push_back(i);
    }
    // Buffer 105 holds the 513 and is handed whole; 106 and 107 are quiet again but the count
    // restarted.
    cases[0].handed.insert(cases[0].handed.end(), {105, 106, 107});
    for (const Case& c : cases) {
        RecordingSink caseSink;
        // Each case numbers its samples from 0, so Buffer(i) and the generators' n agree.
        delivered.clear();
        next = 0;
        pel::fake::Reset();
        NewDevice();
        // Had this count survived the opening, the pause would begin 5000 samples sooner and fewer
        // than 100 buffers would reach the sink.
        detector.quietSamples = 5000;  // opening resets the detector
        ThreadWaveInDevice* r = CreateRecorder(&caseSink, EnsureDefaultWaveFormat(), &pot, &detector);
        r->thread.Resume();
        r->Start();
        Deliver(c.buffers, c.sample);
        delete r;
        std::vector<std::vector<i16>> chunks = caseSink.Chunks();
        ASSERT_EQ(chunks.size(), c.handed.size()) << c.what;
        for (size_t i = 0; i < chunks.size(); ++i)
            EXPECT_EQ(chunks[i], Buffer(c.handed[i])) << c.what << " " << i;
    }
}

TEST_F(Recorder, ThePartBufferOfAStopReachesTheSinkWithSilenceAfterItsSamples) {
    ThreadWaveInDevice* r = Make();
    // Buffer 8 reuses a ring buffer that holds Loud samples, so stale audio would show in the tail
    // of the part buffer.
    Deliver(8, Loud);  // every ring buffer now holds old audio
    std::vector<i16> part(100, 1234);
    ASSERT_EQ(pel::fake::DeliverBytes(part.data(), 200), 200u);
    ASSERT_TRUE(r->Stop());
    // 8 queued at opening plus 9 given back: the 8 full buffers and the part buffer.
    ASSERT_TRUE(pel::fake::WaitForCalls("waveInAddBuffer", 8 + 9));
    delete r;
    std::vector<std::vector<i16>> chunks = sink.Chunks();
    ASSERT_EQ(chunks.size(), 9u);
    std::vector<i16> expected(240, 0);
    std::fill(expected.begin(), expected.begin() + 100, 1234);
    EXPECT_EQ(chunks[8], expected);
}

TEST_F(Recorder, EveryBufferRecordedBeforeTheStopReachesTheSinkThoughTheThreadLagsBehind) {
    ThreadWaveInDevice* r = Make();
    sink.CloseGate();
    // Delivered by hand because Deliver waits for re-queued buffers, which cannot come while the
    // thread is held at the gate.
    ASSERT_EQ(pel::fake::DeliverBuffers(3, [&](u8* d, size_t n) {
                  i16* s = reinterpret_cast<i16*>(d);
                  for (size_t i = 0; i < n / 2; ++i)
                      delivered.push_back(s[i] = Loud(next++));
              }),
              3u);
    std::vector<i16> part(100, 1234);
    ASSERT_EQ(pel::fake::DeliverBytes(part.data(), 200), 200u);
    ASSERT_TRUE(sink.WaitInChunk());
    // The recording is stopped while the thread is still inside the sink
    // with the first buffer: the device gives back the part buffer, and the
    // destruction asks the thread to end and waits for it.
    ASSERT_TRUE(r->Stop());
    std::thread destroyer([r] { delete r; });
    // The gate opens only once the stop is requested, so when the thread leaves the sink it
    // already sees the request and queues no buffer again.
    while (!r->IsStopRequested())
        std::this_thread::yield();
    sink.OpenGate();
    destroyer.join();
    std::vector<std::vector<i16>> chunks = sink.Chunks();
    ASSERT_EQ(chunks.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(chunks[i], Buffer(i)) << i;
    std::vector<i16> partWithSilence(240, 0);
    std::fill(partWithSilence.begin(), partWithSilence.begin() + 100, 1234);
    EXPECT_EQ(chunks[3], partWithSilence);
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"begin", "chunk", "chunk", "chunk", "chunk", "end"}));
    // After the stop request no buffer went back to the device.
    EXPECT_EQ(pel::fake::CountCalls("waveInAddBuffer"), 8u);
}

TEST_F(Recorder, TheRouteIsEngagedWhileRecordingAndRestoredBeforeTheSinkEnds) {
    pel::MixerModel& m = pel::fake::SetUpMixer();
    DWORD waveIn = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 1, "Capture");
    DWORD line = m.AddSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_LINE, 1, "Line");
    DWORD mic = m.AddSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic");
    DWORD volume = m.AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 100, "Volume");
    DWORD mux = m.AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, "Source",
                             {pel::MixerListItem(line, "Line"), pel::MixerListItem(mic, "Mic")});
    // The Line source selected and volume 900: the state the route must restore.
    pel::fake::SetMixerValues(mux, {1, 0});
    pel::fake::SetMixerValues(volume, {900});
    MixerDevice device;
    MixerLine_Dst_WaveIn in(&device);
    MixerLine_Src_Micr micLine(&device, &in);
    Mixer_Route route(&device, &in, &micLine);
    recordingRoute = &route;
    // Recording applies this value to the capture volume.
    pot.value = 400;

    ThreadWaveInDevice* r = Make();
    EXPECT_EQ(pel::fake::MixerValues(mux), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(pel::fake::MixerValues(volume), (std::vector<DWORD>{400}));
    pot.device->SetVolume(600);  // the user moves the slider
    EXPECT_EQ(pel::fake::MixerValues(volume), (std::vector<DWORD>{600}));
    delete r;
    EXPECT_EQ(pel::fake::MixerValues(mux), (std::vector<DWORD>{1, 0}));
    EXPECT_EQ(pel::fake::MixerValues(volume), (std::vector<DWORD>{900}));
    std::vector<pel::fake::Call> log = pel::fake::Calls();
    // LogIndex gives the log's size when absent, so this assertion checks that the sink ended at
    // all.
    size_t end = LogIndex(log, "sink end");
    ASSERT_LT(end, log.size());
    EXPECT_LT(LastLogIndex(log, "mixerSetControlDetails"), end);
    // Restoring the mixer comes after the device stops and before the sink ends, and closing comes
    // after the sink ends.
    EXPECT_LT(LogIndex(log, "waveInStop"), LastLogIndex(log, "mixerSetControlDetails"));
    EXPECT_LT(end, LogIndex(log, "waveInClose"));
}

TEST_F(Recorder, DeviceFailuresShowTheirBoxesOrReportAndCarryOn) {
    const std::string m1 =
        "Another application is recording audio.\nPlease, stop recording with this other application and then try "
        "to record with Pelmaret again.";
    const std::string m2 =
        "Another application is working with sound.\nPlease, quit this other application and then try to record "
        "with Pelmaret again";
    struct Case {
        const char* call;
        MMRESULT code;
        const char* caption;  // null: no box
        std::string text;
        const char* requirement;  // null: none
        bool records;
    } cases[] = {
        {"waveInOpen", MMSYSERR_ALLOCATED, "Recorder_m1", m1, nullptr, false},
        {"waveInOpen", MMSYSERR_NODRIVER, "Recorder_m2", m2, nullptr, false},
        {"waveInPrepareHeader", MMSYSERR_NOMEM, nullptr, "", "error WI4 ", true},
        {"waveInAddBuffer", MMSYSERR_ERROR, nullptr, "", "error WI5 ", true},
    };
    for (const Case& c : cases) {
        pel::fake::Reset();
        // SoundBoxRecorder keeps its list in statics, so constructing this one clears the boxes
        // shown earlier and each case sees only its own.
        SoundBoxRecorder caseBoxes;
        RequirementRecorder requirements;
        RecordingSink caseSink;
        // Only the next call of that name fails; later calls succeed.
        pel::fake::FailNext(c.call, c.code);
        ThreadWaveInDevice* r = CreateRecorder(&caseSink, EnsureDefaultWaveFormat(), &pot, &detector);
        ASSERT_NE(r, nullptr) << c.call;
        std::vector<SoundBoxRecorder::Box> shown = caseBoxes.Shown();
        if (c.caption) {
            ASSERT_EQ(shown.size(), 1u) << c.call;
            EXPECT_EQ(shown[0].caption, c.caption);
            EXPECT_EQ(shown[0].text, c.text);
            EXPECT_FALSE(shown[0].posted);
            EXPECT_EQ(r->LastResult(), c.code);  // the controller deletes it
            EXPECT_EQ(pel::fake::CountCalls("waveInAddBuffer"), 0u);
        } else {
            EXPECT_TRUE(shown.empty()) << c.call;
            EXPECT_TRUE(requirements.Fired(c.requirement)) << c.call;
            r->thread.Resume();
            r->Start();
            // The other buffers still record.
            ASSERT_EQ(pel::fake::DeliverBuffers(2, [](u8* d, size_t n) { std::fill(d, d + n, 0x40); }), 2u);
            EXPECT_TRUE(caseSink.WaitChunks(2)) << c.call;
        }
        delete r;
    }
}

TEST_F(Recorder, StartReportsTheRealResultAndNoDeviceGivesNoRecorder) {
    ThreadWaveInDevice* r = CreateRecorder(&sink, EnsureDefaultWaveFormat(), &pot, &detector);
    pel::fake::FailNext("waveInStart", MMSYSERR_NOMEM);
    EXPECT_FALSE(r->Start());
    EXPECT_EQ(r->LastResult(), MMSYSERR_NOMEM);
    // LastResult follows each Start: the failed one leaves the error, the next success clears it.
    EXPECT_TRUE(r->Start());
    EXPECT_EQ(r->LastResult(), MMSYSERR_NOERROR);
    delete r;  // never resumed: nothing to stop

    pel::fake::Reset();
    // With these device counts CreateRecorder gives up before opening: no waveInOpen, no sink
    // event, just one box.
    pel::fake::SetDeviceCounts(0, 1);
    RecordingSink unused;
    EXPECT_EQ(CreateRecorder(&unused, EnsureDefaultWaveFormat(), &pot, &detector), nullptr);
    EXPECT_TRUE(unused.Events().empty());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Recorder");
    EXPECT_EQ(boxes.Shown()[0].text, "No sound card installed !");
    EXPECT_EQ(pel::fake::CountCalls("waveInOpen"), 0u);
}

TEST(PauseDetector, CountsQuietSamplesUntilOneAbove512) {
    PauseDetector d;
    std::vector<i16> quiet(24000, 512);
    d.Feed(quiet.data(), static_cast<u32>(quiet.size()));
    EXPECT_FALSE(d.PauseDetected());  // 24000 itself is no pause
    i16 negative = -32768;
    // Only samples above 512 count as loud, so the most negative value is quiet and makes 24001
    // quiet samples, a pause.
    d.Feed(&negative, 1);
    EXPECT_TRUE(d.PauseDetected());
    i16 loud = 513;
    d.Feed(&loud, 1);
    EXPECT_FALSE(d.PauseDetected());
    EXPECT_EQ(d.quietSamples, 0);
    d.quietSamples = 0x7FFFFFFF;  // held at the top, never wrapped
    d.Feed(quiet.data(), 10);
    EXPECT_TRUE(d.PauseDetected());
    d.Reset();
    EXPECT_EQ(d.quietSamples, 0);
}

}  // namespace
