// Wave-out over a sink that reports what it has not yet played: a buffer is
// done only once it has been heard, buffers finish in order, and a reset
// drops what the sink still holds.
#include <gtest/gtest.h>

#include "platform/core/WaveStreams.h"
#include "platform/tests/WaveTestSupport.h"

namespace {

// A sink that takes every write at once and plays it out when the test says.
class ScriptedSink : public pel::PlaybackSink {
public:
    bool Write(const void*, size_t bytes, const std::atomic<bool>&) override {
        std::lock_guard<std::mutex> lock(m);
        written += bytes;
        pending += bytes;
        cv.notify_all();
        return true;
    }
    size_t Pending() override {
        std::lock_guard<std::mutex> lock(m);
        return pending;
    }
    void Drop() override {
        std::lock_guard<std::mutex> lock(m);
        pending = 0;
        ++drops;
        cv.notify_all();
    }
    void Play(size_t bytes) {
        std::lock_guard<std::mutex> lock(m);
        pending -= std::min(bytes, pending);
    }
    bool WaitWritten(size_t bytes) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return written >= bytes; });
    }
    bool WaitDrops(int n) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return drops >= n; });
    }

    std::mutex m;
    std::condition_variable cv;
    size_t written = 0, pending = 0;
    int drops = 0;
};

TEST(WaveStream, ABufferIsDoneOnlyOnceItHasBeenPlayed) {
    auto owned = std::make_unique<ScriptedSink>();
    ScriptedSink& sink = *owned;
    ReturnedBuffers back;
    WAVEFORMATEX f = Pcm(8000, 1);
    pel::WaveOutStream out(f, pel::WaveCallback(nullptr, back.Callback(), back.Instance(), CALLBACK_FUNCTION),
                           std::move(owned));
    std::vector<i16> data(300);
    WAVEHDR h[3];
    for (WAVEHDR& x : h) {
        x = WAVEHDR{reinterpret_cast<LPSTR>(data.data()), 200, 0, 0, 0, 0, nullptr, 0};
        ASSERT_EQ(pel::WaveStream::Prepare(&x, sizeof x), MMSYSERR_NOERROR);
        ASSERT_EQ(out.Write(&x, sizeof x), MMSYSERR_NOERROR);
    }
    ASSERT_TRUE(sink.WaitWritten(600));
    EXPECT_EQ(out.Queued(), 3u);  // written, not yet heard
    sink.Play(250);               // the first buffer and part of the second
    ASSERT_TRUE(back.WaitFor(1));
    EXPECT_EQ(h[0].dwFlags & WHDR_DONE, WHDR_DONE);
    EXPECT_EQ(h[1].dwFlags & WHDR_DONE, 0u);
    EXPECT_EQ(out.Queued(), 2u);
    EXPECT_EQ(out.Reset(), MMSYSERR_NOERROR);  // the rest comes back at once
    EXPECT_TRUE(back.WaitFor(3));
    EXPECT_EQ(h[2].dwFlags, WHDR_PREPARED | WHDR_DONE);
    ASSERT_TRUE(sink.WaitDrops(1));
    EXPECT_EQ(out.Close(), MMSYSERR_NOERROR);
}

}  // namespace
