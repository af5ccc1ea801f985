// The player on the fake device: how the feeder's sound reaches the device,
// how a change of format reopens it, what is reported, and the order of
// everything at destruction and at failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "audio/MixerRoute.h"
#include "audio/Player.h"
#include "audio/WaveFormatRecord.h"
#include "audio/tests/SoundBoxRecorder.h"
#include "audio/tests/SoundTestDoubles.h"
#include "win/user.h"

namespace {

using Part = ScriptedFeeder::Part;

// Makes n identical parts, each a format and a value count. In the tests below each part becomes
// one written buffer of count × 2 bytes, so 240 values give 480 and 4000 give 8000.
std::vector<Part> Fills(const WaveFormatRecord* f, u32 count, size_t n) { return std::vector<Part>(n, {f, count}); }

std::vector<Part> Join(std::vector<std::vector<Part>> runs) {
    std::vector<Part> all;
    for (auto& r : runs)
        all.insert(all.end(), r.begin(), r.end());
    return all;
}

// The details of every logged call of the name, in order.
std::vector<std::string> Details(const std::string& name) {
    std::vector<std::string> d;
    for (const pel::fake::Call& c : pel::fake::Calls())
        if (c.name == name)
            d.push_back(c.detail);
    return d;
}

// Forwards to a real route and notes, when the route is restored, whether
// the player's thread had ended by then.
class ObservedRoute : public IMixer_Route {
public:
    explicit ObservedRoute(Mixer_Route& route) : real(route) {}
    bool IsOk() const override { return real.IsOk(); }
    u32 GetStatus() const override { return real.GetStatus(); }
    void StoreLevel(u32 v) override { real.StoreLevel(v); }
    void SaveState() override { real.SaveState(); }
    void SetVolume(u32 v) override { real.SetVolume(v); }
    void ApplyStored() override { real.ApplyStored(); }
    // The handle is null until the test sets it; GetExitCodeThread then fails and 0 is kept. Once
    // the handle is set, the code is STILL_ACTIVE while the player thread runs and the thread's
    // exit value after it has returned.
    void RestoreState() override {
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        exitCodeAtRestore = code;
        pel::fake::Note("route restored");
        real.RestoreState();
    }
    u32 GetMin() const override { return real.GetMin(); }
    u32 GetMax() const override { return real.GetMax(); }
    bool Engage() override { return real.Engage(); }

    // A reference to the wrapped route, which must outlive this object.
    Mixer_Route& real;
    HANDLE thread = nullptr;
    DWORD exitCodeAtRestore = 0;
};

class Player : public ::testing::Test {
protected:
    // playingRoute is a global the player uses at destruction. It is cleared before and after each
    // test, so a route local to one test never reaches another.
    void SetUp() override {
        pel::fake::Reset();
        playingRoute = nullptr;
    }
    void TearDown() override { playingRoute = nullptr; }

    // The default format opens as 8000 Hz, mono and 16 bits, which is the first waveOutOpen detail
    // in these tests.
    const WaveFormatRecord* celp = EnsureDefaultWaveFormat();
    WaveFormatRecord mp3{1, 2, 44100, 176400, 4, 16, 0};
    // This record has the default's parameters but is a separate record. Played after the mp3 run,
    // it must bring a third open in the default parameters.
    WaveFormatRecord celpTwin{1, 1, 8000, 16000, 2, 16, 0};  // equal content, another record
    // The player registers itself in pot.device while it exists and clears it on destruction.
    PotentiometerValue pot;
    SoundBoxRecorder boxes;
};

TEST_F(Player, ARunOfSpeechGoesOutIn240ValueBuffersWithAtMost16Outstanding) {
    ScriptedFeeder feeder(Fills(celp, 240, 40));
    ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pot.device, static_cast<DeviceWithPotentControl*>(p));
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 16));
    size_t finished = 0;
    // Each pass completes up to five played buffers and waits until the feeder has been told of
    // them. The player must then have refilled to 16 outstanding, capped at 40, so after the first
    // pass there are 21 writes.
    while (finished < 40) {
        size_t n = pel::fake::FinishPlayed(5);
        ASSERT_GT(n, 0u);
        finished += n;
        ASSERT_TRUE(feeder.WaitAdvanced(finished));
        ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", std::min<size_t>(40, finished + 16)));
    }
    EXPECT_EQ(feeder.Advanced(), std::vector<u32>(40, 240));
    EXPECT_EQ(Details("waveOutOpen"), std::vector<std::string>{"8000 1 16"});
    EXPECT_EQ(Details("waveOutWrite"), std::vector<std::string>(40, "480"));
    EXPECT_EQ(pel::fake::MaxOutstanding(), 16u);
    std::vector<i16> written = pel::fake::WrittenSamples();
    ASSERT_EQ(written.size(), 40u * 240u);
    // The written values must run 0, 1, 2 and on over all 9600, so buffers reached the device in
    // feed order with none lost or repeated.
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], static_cast<i16>(i));
    EXPECT_EQ(p->LastResult(), MMSYSERR_NOERROR);
    delete p;
    EXPECT_EQ(pot.device, nullptr);
    EXPECT_EQ(feeder.Advanced().size(), 40u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Player, AChangeOfFormatPlaysOutTheOldOneBeforeTheDeviceIsReopened) {
    ScriptedFeeder feeder(Join({Fills(celp, 240, 5), Fills(&mp3, 4000, 3), Fills(&celpTwin, 240, 2)}));
    ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 5));
    // Four of the five default buffers have played, but the fifth is still out, so the device must
    // not yet be reopened for the mp3 format.
    ASSERT_EQ(pel::fake::FinishPlayed(4), 4u);
    ASSERT_TRUE(feeder.WaitAdvanced(4));
    EXPECT_EQ(pel::fake::CountCalls("waveOutOpen"), 1u);  // one old buffer is still out
    // Once the last default buffer returns, the device reopens at 44100 Hz stereo and the three
    // mp3 buffers go out as writes 6 to 8.
    ASSERT_EQ(pel::fake::FinishPlayed(1), 1u);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 8));
    ASSERT_EQ(pel::fake::FinishPlayed(3), 3u);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 10));
    ASSERT_EQ(pel::fake::FinishPlayed(2), 2u);
    ASSERT_TRUE(feeder.WaitAdvanced(10));
    delete p;

    EXPECT_EQ(Details("waveOutOpen"), (std::vector<std::string>{"8000 1 16", "44100 2 16", "8000 1 16"}));
    // Between two opens every write is in the open format, and every buffer
    // of the old format came back before the next open.
    std::vector<pel::fake::Call> log = pel::fake::Calls();
    // LogIndex finds the first matching call from the given index on, so open2 and open3 are the
    // second and third opens.
    size_t open2 = LogIndex(log, "waveOutOpen", LogIndex(log, "waveOutOpen") + 1);
    size_t open3 = LogIndex(log, "waveOutOpen", open2 + 1);
    ASSERT_LT(open3, log.size());
    auto count = [&](const std::string& name, const std::string& detail, size_t from, size_t to) {
        return std::count_if(log.begin() + from, log.begin() + to,
                             [&](const pel::fake::Call& c) { return c.name == name && c.detail == detail; });
    };
    // Each section's buffers must be both written and unprepared before the next open.
    EXPECT_EQ(count("waveOutWrite", "480", 0, open2), 5);
    EXPECT_EQ(count("waveOutUnprepareHeader", "480", 0, open2), 5);
    EXPECT_EQ(count("waveOutWrite", "8000", open2, open3), 3);
    EXPECT_EQ(count("waveOutUnprepareHeader", "8000", open2, open3), 3);
    EXPECT_EQ(count("waveOutWrite", "480", open2, open3), 0);
    EXPECT_EQ(count("waveOutWrite", "480", open3, log.size()), 2);
    EXPECT_EQ(feeder.Advanced(), (std::vector<u32>{240, 240, 240, 240, 240, 4000, 4000, 4000, 240, 240}));
}

TEST_F(Player, DestructionStopsReportingAndRunsInItsOrder) {
    // The fake mixer has a speaker destination with a two-channel wave-out source carrying mute
    // and volume controls. The starting values, mute on and volume 100 and 200, must come back
    // after destruction.
    pel::MixerModel& m = pel::fake::SetUpMixer();
    DWORD speakers = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master");
    DWORD waveOut = m.AddSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "PCM");
    DWORD mute = m.AddControl(waveOut, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, 1, 0, "Mute");
    DWORD volume = m.AddControl(waveOut, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 100, "Volume");
    pel::fake::SetMixerValues(mute, {1, 1});
    pel::fake::SetMixerValues(volume, {100, 200});
    MixerDevice device;
    MixerLine_Dst_Speakers dst(&device);
    MixerLine_Src_WaveOut src(&device, &dst);
    Mixer_Route route(&device, &dst, &src);
    ObservedRoute observed(route);
    playingRoute = &observed;
    // While playing, the route turns mute off and sets both channels to this pot value.
    pot.value = 5000;

    std::vector<Part> fills;
    // Counts of 100, 101 and so on make each report traceable to its own buffer.
    for (u32 i = 0; i < 30; ++i)
        fills.push_back({celp, 100 + i});
    ScriptedFeeder feeder(fills);
    ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot);
    EXPECT_EQ(pel::fake::MixerValues(mute), (std::vector<DWORD>{0, 0}));
    EXPECT_EQ(pel::fake::MixerValues(volume), (std::vector<DWORD>{5000, 5000}));
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 16));
    ASSERT_EQ(pel::fake::FinishPlayed(3), 3u);
    ASSERT_TRUE(feeder.WaitAdvanced(3));
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 19));
    // Handing over the player thread lets the route and the feeder record whether it had ended
    // when they were called.
    observed.thread = p->thread.handle;
    feeder.player = p->thread.handle;
    // At this point 19 buffers are written and 3 reported. Destruction must reset the device, stop
    // the feeder, restore the route after the thread has ended, and then close.
    delete p;

    EXPECT_EQ(feeder.Advanced(), (std::vector<u32>{100, 101, 102}));  // none of the 16 the reset returned
    EXPECT_EQ(pel::fake::MixerValues(mute), (std::vector<DWORD>{1, 1}));
    EXPECT_EQ(pel::fake::MixerValues(volume), (std::vector<DWORD>{100, 200}));
    std::vector<pel::fake::Call> log = pel::fake::Calls();
    size_t reset = LogIndex(log, "waveOutReset");
    size_t stop = LogIndex(log, "feeder stop");
    size_t restored = LogIndex(log, "route restored");
    size_t close = LogIndex(log, "waveOutClose");
    EXPECT_LT(reset, stop);
    EXPECT_LT(stop, restored);
    // Every buffer, whether played or returned by the reset, is unprepared before the route is
    // restored, so the 19 unprepares match the 19 writes.
    EXPECT_LT(LastLogIndex(log, "waveOutUnprepareHeader"), restored);
    EXPECT_EQ(observed.exitCodeAtRestore, ThreadWaveOutDevice::kKind);  // the thread had ended
    // No report of a played buffer can follow the feeder's stop.
    EXPECT_EQ(feeder.playerExitCodeAtStop, ThreadWaveOutDevice::kKind) << "the feeder was stopped while the player "
                                                                          "thread still ran";
    // The mixer values are written back after the route restore, and the device closes after that.
    EXPECT_LT(restored, LogIndex(log, "mixerSetControlDetails", restored));
    EXPECT_LT(restored, close);
    EXPECT_LT(close, log.size());
    EXPECT_EQ(pel::fake::CountCalls("waveOutUnprepareHeader"), 19u);
    EXPECT_EQ(pel::fake::PlaybackQueued(), 0u);
}

TEST_F(Player, DeviceFailuresArePostedToTheGuiThreadWithTheirTexts) {
    const std::string busy =
        "Another application is playing audio.\nPlease, stop playing with this other application and then try "
        "Pelmaret again.";
    // The expected texts for these codes come from the system, not from the player.
    char noMemory[164], error[164];
    waveOutGetErrorTextA(MMSYSERR_NOMEM, noMemory, sizeof noMemory);
    waveOutGetErrorTextA(MMSYSERR_ERROR, error, sizeof error);
    struct Case {
        const char* call;
        MMRESULT code;
        const char* caption;
        std::string text;
    } cases[] = {
        {"waveOutOpen", MMSYSERR_ALLOCATED, "Player_m4", busy},
        {"waveOutOpen", MMSYSERR_NOMEM, "Player_m4", noMemory},
        {"waveOutPrepareHeader", MMSYSERR_ALLOCATED, "Player_m4", busy},
        {"waveOutWrite", MMSYSERR_ERROR, "Player_m4. ", error},
    };
    for (const Case& c : cases) {
        pel::fake::Reset();
        SoundBoxRecorder caseBoxes;
        // Each case makes the named call fail with its code. The busy text replaces the system one
        // for MMSYSERR_ALLOCATED, and only the waveOutWrite failure uses the caption with a
        // trailing period.
        pel::fake::FailNext(c.call, c.code, 100);
        ScriptedFeeder feeder(Fills(celp, 240, 40));
        ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot);
        ASSERT_NE(p, nullptr);
        // The failure surfaces as exactly one box, marked as posted, and no buffer is reported
        // played.
        ASSERT_TRUE(caseBoxes.WaitFor(1)) << c.call;
        EXPECT_EQ(p->LastResult(), c.code) << c.call;
        delete p;  // the controller stops playback when the box arrives
        std::vector<SoundBoxRecorder::Box> shown = caseBoxes.Shown();
        ASSERT_EQ(shown.size(), 1u) << c.call;
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_TRUE(shown[0].posted) << c.call;
        EXPECT_TRUE(feeder.Advanced().empty());
    }
}

// A window that receives the players' end notices.
class NoticeWindow {
public:
    // The notice's wParam carries its tag and its lParam the reason.
    static constexpr UINT kMessage = WM_APP + 7;
    NoticeWindow() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PlayerNoticeTest";
        RegisterClassExA(&wc);
        // A 1 × 1 popup that is never shown, used only as the target for posted notices.
        hwnd = CreateWindowExA(0, "PlayerNoticeTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    ~NoticeWindow() { DestroyWindow(hwnd); }
    // The notices waiting, as (tag, why) pairs, taken.
    std::vector<std::pair<WPARAM, LPARAM>> Take() {
        std::vector<std::pair<WPARAM, LPARAM>> got;
        MSG m;
        // Only this window's notice messages are removed; any others stay queued.
        while (PeekMessageA(&m, hwnd, kMessage, kMessage, PM_REMOVE))
            got.emplace_back(m.wParam, m.lParam);
        return got;
    }
    PlaybackEndNotice Notice(WPARAM tag) { return PlaybackEndNotice{hwnd, kMessage, tag}; }
    HWND hwnd;
};

TEST_F(Player, TheEndOfTheSoundIsPostedOnceWhenItsLastBufferHasBeenPlayed) {
    NoticeWindow w;
    using Notices = std::vector<std::pair<WPARAM, LPARAM>>;
    {
        ScriptedFeeder feeder(Fills(celp, 240, 3));
        const PlaybackEndNotice notice = w.Notice(41);
        ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot, &notice);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->WaitStarted());
        ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 3));
        ASSERT_EQ(pel::fake::FinishPlayed(2), 2u);
        ASSERT_TRUE(feeder.WaitAdvanced(2));
        // Two of the three buffers have played, so there is no notice yet.
        EXPECT_EQ(w.Take(), Notices{});  // one buffer still plays
        ASSERT_EQ(pel::fake::FinishPlayed(1), 1u);
        ASSERT_TRUE(feeder.WaitAdvanced(3));
        // The notice follows the last report on the same wake.
        Notices got;
        // The notice is posted from the player thread, so it is polled for, for up to about two
        // seconds.
        for (int i = 0; i < 1000 && got.empty(); ++i) {
            got = w.Take();
            if (got.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(got, (Notices{{41, PlaybackEndNotice::kPlayedOut}}));
        // Later wakes post nothing more.
        SetEvent(p->wakeEvent);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(w.Take(), Notices{});
        delete p;
    }
    {
        // A device that fails to open: reported at the start and posted.
        pel::fake::Reset();
        SoundBoxRecorder caseBoxes;
        pel::fake::FailNext("waveOutOpen", MMSYSERR_ALLOCATED, 100);
        ScriptedFeeder feeder(Fills(celp, 240, 3));
        const PlaybackEndNotice notice = w.Notice(42);
        ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot, &notice);
        ASSERT_NE(p, nullptr);
        // WaitStarted reports false when the open fails. By then the device-failed notice is
        // already queued, so it is taken without polling.
        EXPECT_FALSE(p->WaitStarted());
        EXPECT_EQ(w.Take(), (Notices{{42, PlaybackEndNotice::kDeviceFailed}}));
        delete p;
        EXPECT_EQ(caseBoxes.Shown().size(), 1u);
    }
    {
        // Stopped before the end: nothing is posted.
        pel::fake::Reset();
        ScriptedFeeder feeder(Fills(celp, 240, 3));
        const PlaybackEndNotice notice = w.Notice(43);
        ThreadWaveOutDevice* p = CreatePlayer(&feeder, &pot, &notice);
        ASSERT_TRUE(p->WaitStarted());
        ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 3));
        // Deleting the player while its buffers are still out ends playback without a played-out
        // notice.
        delete p;
        EXPECT_EQ(w.Take(), Notices{});
    }
}

TEST_F(Player, NoDeviceOrNothingToPlayGivesNoPlayer) {
    // An empty feeder gives no player and shows no box.
    ScriptedFeeder silent({}, false);
    EXPECT_EQ(CreatePlayer(&silent, &pot), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    // With the fake's device counts set to 1 and 0, creation fails. A box is shown directly rather
    // than posted, and pot is never given a device.
    pel::fake::SetDeviceCounts(1, 0);
    ScriptedFeeder feeder(Fills(celp, 240, 1));
    EXPECT_EQ(CreatePlayer(&feeder, &pot), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Player");
    EXPECT_EQ(boxes.Shown()[0].text, "No sound card installed !");
    EXPECT_FALSE(boxes.Shown()[0].posted);
    EXPECT_EQ(pot.device, nullptr);
}

}  // namespace
