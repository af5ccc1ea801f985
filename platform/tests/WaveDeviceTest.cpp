// The wave-in and wave-out contract on the fake device: buffers come back in
// order with WHDR_DONE and one report each, a stop returns the partly filled
// buffer with its byte count, resets return everything, and bad calls fail
// with their codes without touching the queue.
#include <gtest/gtest.h>

#include <mutex>
#include <numeric>
#include <vector>

#include "platform/fileaudio/FakeAudio.h"
#include "platform/tests/WaveTestSupport.h"
#include "win/mmsystem.h"

namespace {

// Records the callback's messages and the headers they carry.
struct Reports {
    // The callback can run on the device's thread while the test reads, so both sides take this
    // lock.
    std::mutex mutex;
    std::vector<std::pair<UINT, DWORD_PTR>> got;

    // instance carries the Reports pointer passed as Me(); p1 is the header pointer that the data
    // and done messages carry.
    static void Proc(HANDLE, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR) {
        auto* self = reinterpret_cast<Reports*>(instance);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->got.push_back({msg, p1});
    }
    // Returns a copy taken under the lock, in the order the messages arrived.
    std::vector<DWORD_PTR> Headers(UINT msg) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<DWORD_PTR> h;
        for (auto& [m, p] : got)
            if (m == msg)
                h.push_back(p);
        return h;
    }
};

struct Buffers {
    std::vector<std::vector<i16>> data;
    std::vector<WAVEHDR> hdr;
    // n buffers of 16-bit samples. Each header points at its own vector, with the length in bytes
    // (samples × 2). The vectors are never resized, so the pointers stay valid.
    Buffers(size_t n, size_t samples) : data(n, std::vector<i16>(samples)), hdr(n) {
        for (size_t i = 0; i < n; ++i) {
            hdr[i] = WAVEHDR{};
            hdr[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
            hdr[i].dwBufferLength = static_cast<DWORD>(samples * 2);
        }
    }
};

class WaveDevice : public ::testing::Test {
protected:
    // Clears the fake device's state before each test.
    void SetUp() override { pel::fake::Reset(); }
    Reports reports;
    // Cb and Me are the callback and instance arguments used for CALLBACK_FUNCTION opens.
    DWORD_PTR Cb() { return reinterpret_cast<DWORD_PTR>(&Reports::Proc); }
    DWORD_PTR Me() { return reinterpret_cast<DWORD_PTR>(&reports); }
};

TEST_F(WaveDevice, CapturedBuffersComeBackInOrderWithTheirBytes) {
    WAVEFORMATEX f = Pcm(8000, 1);
    HWAVEIN in = nullptr;
    ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, Cb(), Me(), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    Buffers b(3, 240);
    for (WAVEHDR& h : b.hdr) {
        ASSERT_EQ(waveInPrepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(in, &h, sizeof h), MMSYSERR_NOERROR);
        // Once prepared and added, a header carries both the prepared and the in-queue flag.
        EXPECT_EQ(h.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    }
    // Nothing is captured before the start.
    EXPECT_EQ(pel::fake::DeliverBuffers(1, [](u8*, size_t) {}), 0u);
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);

    i16 next = 0;
    // n is in bytes, so n/2 samples are written. next carries over between calls, so buffer 1
    // starts where buffer 0 ended, at 240.
    auto ramp = [&](u8* d, size_t n) {
        for (size_t i = 0; i < n / 2; ++i)
            reinterpret_cast<i16*>(d)[i] = next++;
    };
    EXPECT_EQ(pel::fake::DeliverBuffers(2, ramp), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(b.hdr[i].dwFlags, WHDR_PREPARED | WHDR_DONE);
        // 480 bytes = 240 samples × 2.
        EXPECT_EQ(b.hdr[i].dwBytesRecorded, 480u);
        EXPECT_EQ(b.data[i][0], i * 240);
        EXPECT_EQ(b.data[i][239], i * 240 + 239);
    }
    EXPECT_EQ(b.hdr[2].dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    // A stop returns the partly filled buffer with its count.
    i16 partial[50];
    std::iota(partial, partial + 50, 1000);
    // 50 samples are 100 bytes, less than the buffer's 480, so the buffer stays queued without
    // WHDR_DONE until the stop.
    EXPECT_EQ(pel::fake::DeliverBytes(partial, sizeof partial), sizeof partial);
    EXPECT_EQ(b.hdr[2].dwFlags & WHDR_DONE, 0u);
    ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
    EXPECT_EQ(b.hdr[2].dwFlags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(b.hdr[2].dwBytesRecorded, 100u);
    // iota from 1000 puts 1049 in the 50th sample.
    EXPECT_EQ(b.data[2][49], 1049);
    // One WIM_DATA per buffer, in queue order, including the partial one returned by the stop.
    EXPECT_EQ(reports.Headers(WIM_DATA),
              (std::vector<DWORD_PTR>{reinterpret_cast<DWORD_PTR>(&b.hdr[0]), reinterpret_cast<DWORD_PTR>(&b.hdr[1]),
                                      reinterpret_cast<DWORD_PTR>(&b.hdr[2])}));
    EXPECT_EQ(reports.Headers(WIM_OPEN).size(), 1u);

    for (WAVEHDR& h : b.hdr)
        EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    EXPECT_EQ(reports.Headers(WIM_CLOSE).size(), 1u);
    EXPECT_EQ(waveInStart(in), MMSYSERR_INVALHANDLE);  // the handle is gone
}

TEST_F(WaveDevice, StopWithAnEmptyHeadAndResetReturnEveryQueuedBuffer) {
    WAVEFORMATEX f = Pcm(8000, 1);
    HWAVEIN in = nullptr;
    // Opens device 0 directly, where the previous test used WAVE_MAPPER.
    ASSERT_EQ(waveInOpen(&in, 0, &f, Cb(), Me(), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    Buffers b(2, 240);
    for (WAVEHDR& h : b.hdr) {
        waveInPrepareHeader(in, &h, sizeof h);
        waveInAddBuffer(in, &h, sizeof h);
    }
    waveInStart(in);
    // The head buffer holds no data, so the stop returns nothing and both buffers stay queued.
    EXPECT_EQ(waveInStop(in), MMSYSERR_NOERROR);
    EXPECT_TRUE(reports.Headers(WIM_DATA).empty());  // nothing recorded, nothing returned
    // Queued buffers keep the device from closing and from being unprepared.
    EXPECT_EQ(waveInClose(in), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(in, &b.hdr[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // The reset returns both queued buffers, marked done with 0 bytes recorded.
    EXPECT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    EXPECT_EQ(reports.Headers(WIM_DATA).size(), 2u);
    for (WAVEHDR& h : b.hdr) {
        EXPECT_EQ(h.dwFlags, WHDR_PREPARED | WHDR_DONE);
        EXPECT_EQ(h.dwBytesRecorded, 0u);
        waveInUnprepareHeader(in, &h, sizeof h);
    }
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
}

TEST_F(WaveDevice, PlayedBuffersFinishInOrderAndResetReturnsTheRest) {
    WAVEFORMATEX f = Pcm(44100, 2);
    HWAVEOUT out = nullptr;
    ASSERT_EQ(waveOutOpen(&out, 0, &f, Cb(), Me(), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    // Buffer i holds i×100 to i×100+99, so the four together are 0 to 399 in order.
    Buffers b(4, 100);
    for (size_t i = 0; i < b.hdr.size(); ++i) {
        std::iota(b.data[i].begin(), b.data[i].end(), static_cast<i16>(i * 100));
        ASSERT_EQ(waveOutPrepareHeader(out, &b.hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(out, &b.hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    // Writing a buffer that is still queued is refused.
    EXPECT_EQ(waveOutWrite(out, &b.hdr[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    // All four buffers were queued at once.
    EXPECT_EQ(pel::fake::MaxOutstanding(), 4u);
    // Completes only the head buffer; the rest stay queued.
    EXPECT_EQ(pel::fake::FinishPlayed(1), 1u);
    EXPECT_EQ(b.hdr[0].dwFlags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_EQ(b.hdr[1].dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    // The reset returns the three remaining buffers, so the done count reaches 4 in queue order.
    EXPECT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(reports.Headers(WOM_DONE).size(), 4u);
    EXPECT_EQ(reports.Headers(WOM_DONE)[1], reinterpret_cast<DWORD_PTR>(&b.hdr[1]));
    std::vector<i16> all(400);
    std::iota(all.begin(), all.end(), 0);
    // The test expects the fake to have received all 400 samples in order, including those of the
    // buffers the reset returned.
    EXPECT_EQ(pel::fake::WrittenSamples(), all);
    // Nothing remains to finish after the reset.
    EXPECT_EQ(pel::fake::FinishPlayed(5), 0u);
    for (WAVEHDR& h : b.hdr)
        EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    // Restart is expected to succeed on a device that was never paused.
    EXPECT_EQ(waveOutRestart(out), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(WaveDevice, OpensAreCheckedAndRefusedWithTheirCodes) {
    // ins sets both the input and output device counts; each case expects both opens to fail or
    // succeed with the same code.
    struct Case {
        const char* what;
        UINT ins, device;
        WAVEFORMATEX format;
        bool nullFormat;
        DWORD flags;
        MMRESULT expected;
    } cases[] = {
        {"no device", 0, WAVE_MAPPER, Pcm(8000, 1), false, CALLBACK_NULL, MMSYSERR_NODRIVER},
        {"device out of range", 1, 1, Pcm(8000, 1), false, CALLBACK_NULL, MMSYSERR_BADDEVICEID},
        {"no format", 1, 0, Pcm(8000, 1), true, CALLBACK_NULL, MMSYSERR_INVALPARAM},
        {"8 bits", 1, 0, [] { WAVEFORMATEX f = Pcm(8000, 1); f.wBitsPerSample = 8; f.nBlockAlign = 1; return f; }(),
         false, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"not PCM", 1, 0, [] { WAVEFORMATEX f = Pcm(8000, 1); f.wFormatTag = 0x55; return f; }(), false,
         CALLBACK_NULL, WAVERR_BADFORMAT},
        {"6 channels", 1, 0, Pcm(8000, 6), false, CALLBACK_NULL, WAVERR_BADFORMAT},
        {"window callback", 1, 0, Pcm(8000, 1), false, CALLBACK_WINDOW, MMSYSERR_INVALFLAG},
        {"query only", 1, 0, Pcm(22050, 2), false, WAVE_FORMAT_QUERY, MMSYSERR_NOERROR},
    };
    for (const Case& c : cases) {
        pel::fake::Reset();
        pel::fake::SetDeviceCounts(c.ins, c.ins);
        // Both handles start non-null, so the null checks below prove each open wrote nullptr. The
        // query case returns success and still yields no handle.
        HWAVEIN in = reinterpret_cast<HWAVEIN>(this);
        HWAVEOUT out = reinterpret_cast<HWAVEOUT>(this);
        EXPECT_EQ(waveInOpen(&in, c.device, c.nullFormat ? nullptr : &c.format, 0, 0, c.flags), c.expected) << c.what;
        EXPECT_EQ(waveOutOpen(&out, c.device, c.nullFormat ? nullptr : &c.format, 0, 0, c.flags), c.expected) << c.what;
        EXPECT_EQ(in, nullptr) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        // No case may leave a capture or playback device open.
        EXPECT_FALSE(pel::fake::CaptureOpen()) << c.what;
        EXPECT_FALSE(pel::fake::PlaybackOpen()) << c.what;
    }
}

TEST_F(WaveDevice, BadHandlesAndHeadersAreRefused) {
    // The fixture's address is not a handle the fake gave out, so it serves as an unknown handle.
    HWAVEIN bogusIn = reinterpret_cast<HWAVEIN>(this);
    HWAVEOUT bogusOut = reinterpret_cast<HWAVEOUT>(this);
    Buffers b(1, 10);
    EXPECT_EQ(waveInAddBuffer(bogusIn, &b.hdr[0], sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInStart(nullptr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutWrite(bogusOut, &b.hdr[0], sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutClose(nullptr), MMSYSERR_INVALHANDLE);

    WAVEFORMATEX f = Pcm(8000, 1);
    HWAVEIN in = nullptr;
    HWAVEOUT out = nullptr;
    ASSERT_EQ(waveInOpen(&in, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutOpen(&out, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // A header that was never prepared is refused by both add and write.
    EXPECT_EQ(waveInAddBuffer(in, &b.hdr[0], sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutWrite(out, &b.hdr[0], sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    // A size one byte short of WAVEHDR is refused.
    EXPECT_EQ(waveInPrepareHeader(in, &b.hdr[0], sizeof(WAVEHDR) - 1), MMSYSERR_INVALPARAM);
    WAVEHDR empty{};
    // A zeroed header, with no data pointer and zero length, is refused by prepare.
    EXPECT_EQ(waveOutPrepareHeader(out, &empty, sizeof empty), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(WaveDevice, InjectedFailuresAreReturnedAndLogged) {
    WAVEFORMATEX f = Pcm(8000, 1);
    struct Case {
        const char* call;
        MMRESULT code;
    } cases[] = {{"waveInOpen", MMSYSERR_ALLOCATED},       {"waveInPrepareHeader", MMSYSERR_NOMEM},
                 {"waveInAddBuffer", MMSYSERR_ERROR},       {"waveOutOpen", MMSYSERR_ALLOCATED},
                 {"waveOutPrepareHeader", MMSYSERR_NOMEM}, {"waveOutWrite", MMSYSERR_ERROR}};
    for (const Case& c : cases) {
        pel::fake::Reset();
        // The next call of the named function fails with the given code. After that, the same
        // steps are repeated and must succeed.
        pel::fake::FailNext(c.call, c.code);
        Buffers b(1, 240);
        WAVEHDR& h = b.hdr[0];
        MMRESULT first = 0, second = 0;
        if (std::string(c.call).starts_with("waveIn")) {
            HWAVEIN in = nullptr;
            MMRESULT o = waveInOpen(&in, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
            // Each step runs only if the previous one returned 0, so the chain stops at the
            // injected failure and first holds that code.
            MMRESULT p = o ? o : waveInPrepareHeader(in, &h, sizeof h);
            MMRESULT a = p ? p : waveInAddBuffer(in, &h, sizeof h);
            first = a;
            // The failure is used up: the same steps now succeed.
            if (!in)
                waveInOpen(&in, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL);
            waveInPrepareHeader(in, &h, sizeof h);
            // second is 0 if the header is already queued; otherwise it is the result of adding it
            // now.
            second = (h.dwFlags & WHDR_INQUEUE) ? 0 : waveInAddBuffer(in, &h, sizeof h);
            // The reset takes the header off the queue before unprepare and close, since queued
            // buffers make both fail.
            waveInReset(in);
            waveInUnprepareHeader(in, &h, sizeof h);
            waveInClose(in);
        } else {
            HWAVEOUT out = nullptr;
            MMRESULT o = waveOutOpen(&out, 0, &f, 0, 0, CALLBACK_NULL);
            MMRESULT p = o ? o : waveOutPrepareHeader(out, &h, sizeof h);
            first = p ? p : waveOutWrite(out, &h, sizeof h);
            if (!out)
                waveOutOpen(&out, 0, &f, 0, 0, CALLBACK_NULL);
            waveOutPrepareHeader(out, &h, sizeof h);
            second = (h.dwFlags & WHDR_INQUEUE) ? 0 : waveOutWrite(out, &h, sizeof h);
            waveOutReset(out);
            waveOutUnprepareHeader(out, &h, sizeof h);
            waveOutClose(out);
        }
        EXPECT_EQ(first, c.code) << c.call;
        EXPECT_EQ(second, MMSYSERR_NOERROR) << c.call;
        std::vector<pel::fake::Call> log = pel::fake::Calls();
        // The first non-zero result in the call log must be the injected failure.
        auto failed = std::find_if(log.begin(), log.end(), [&](const pel::fake::Call& e) { return e.result != 0; });
        ASSERT_NE(failed, log.end()) << c.call;
        EXPECT_EQ(failed->name, c.call);
        EXPECT_EQ(failed->result, c.code);
        // The named function is called exactly twice: the failing call and its retry.
        EXPECT_EQ(pel::fake::CountCalls(c.call), 2u) << c.call;
    }
}

TEST(WaveErrorText, KnownCodesHaveTextsAndUnknownOnesAreRefused) {
    char text[MAXERRORLENGTH];
    // Known codes yield their text and success.
    EXPECT_EQ(waveOutGetErrorTextA(MMSYSERR_ALLOCATED, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The sound device is already in use by another program.");
    char tiny[8];
    EXPECT_EQ(waveOutGetErrorTextA(WAVERR_BADFORMAT, tiny, sizeof tiny), MMSYSERR_NOERROR);
    // An 8-byte buffer holds 7 characters and the terminator.
    EXPECT_EQ(std::string(tiny).size(), 7u);  // cut to the room given, terminated
    // An unknown code returns MMSYSERR_BADERRNUM, and a null buffer returns MMSYSERR_INVALPARAM.
    EXPECT_EQ(waveOutGetErrorTextA(999, text, sizeof text), MMSYSERR_BADERRNUM);
    EXPECT_EQ(waveInGetErrorTextA(MMSYSERR_NOERROR, nullptr, 10), MMSYSERR_INVALPARAM);
}

}  // namespace
