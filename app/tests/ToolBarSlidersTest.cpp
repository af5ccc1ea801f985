// The tool bar's two sliders: their ranges and first values, a knob moved
// while nothing plays, the values written back, and the level displays.
#include <algorithm>
#include <memory>

#include "ToolBarFixture.h"
#include "audio/MixerRoutes.h"
#include "foundation/RegistryValues.h"
#include "platform/core/RegistryStore.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/Headless.h"
#include "widgets/IActivated.h"

namespace {

namespace hl = pel::headless;

// A card whose playing route spans 0 to 65535 and whose recording route
// spans 0 to 1000.
struct Card {
    // The id AddControl returned for the PCM source's volume; the tests read the fake mixer's
    // values through it and build the expected write's detail from it.
    DWORD waveOutVolume = 0;
};

// Seeds the PCM volume with {100, 200}, values no slider position here produces, so a later check
// can tell whether anything was written to it.
Card BuildCard() {
    pel::MixerModel& m = pel::fake::SetUpMixer();
    Card c;
    DWORD speakers = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master");
    DWORD waveIn = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Capture");
    DWORD waveOut = m.AddSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "PCM");
    DWORD mic = m.AddSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic");
    m.AddControl(speakers, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    m.AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 1000, 100, "Volume");
    m.AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 0, 0, 0, "Source",
                 {pel::MixerListItem(mic, "Mic")});
    c.waveOutVolume = m.AddControl(waveOut, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    m.AddControl(mic, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 1000, 100, "Volume");
    pel::fake::SetMixerValues(c.waveOutVolume, {100, 200});
    return c;
}

// Packs the three values as 32-bit words, lowest byte first, 12 bytes in all; Record(300, 0, 1000)
// begins 0x2C 0x01 0x00 0x00, since 300 is 0x12C.
std::string Record(u32 volume, u32 minimum, u32 maximum) {
    std::string b;
    for (u32 v : {volume, minimum, maximum})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>(v >> (8 * i)));
    return b;
}

class ToolBarSlidersTest : public ToolBarTest {
protected:
    // Drops the tool bar before the routes and then the base fixture, the same order each case of
    // the first test resets in.
    void TearDown() override {
        DropToolBar();
        routes.reset();
        ToolBarTest::TearDown();
    }
    // Drags a slider's knob up by dy pixels (down for a negative dy).
    void DragKnob(PotentiometerLTal& slider, i32 dy) {
        const Rectl& k = slider.Knob();
        // The press lands on the knob's centre; the pointer then moves by dy with y falling as it
        // goes up, so a dy of 10 ends 10 pixels higher.
        const i32 x = (slider.left + slider.right) / 2, y = (k.top + k.bottom) / 2;
        hl::MouseMove(hwnd, x, y);
        hl::MouseDown(hwnd, x, y);
        hl::MouseMove(hwnd, x, y - dy);
        hl::MouseUp(hwnd, x, y - dy);
        // Pump lets the slider handle the queued mouse messages before PointAway takes the pointer
        // off it.
        hl::Pump();
        PointAway();
    }
    // Stays null when no card is built; a MixerRoutes is only made after BuildCard.
    std::unique_ptr<MixerRoutes> routes;
};

TEST_F(ToolBarSlidersTest, RangesComeFromTheRoutesAndValuesFromTheRecords) {
    struct Case {
        const char* name;
        bool card;
        // v1 holds the recording level's record and v2 the volume's: in the third case v1's 300 of
        // 1000 comes back as the recording value.
        std::string v1, v2;  // stored records; empty: none
        i32 volumeMax, volume, volumeKnobBottom;
        i32 recordingMax, recording, recordingKnobBottom;
    } cases[] = {
        // Travel 93 - 5 - 5 - 7 = 76; the knob's bottom stands the value's
        // share of it above 88.
        {"no card: empty spans run 0 to 65535 from 0", false, "", "", 65535, 0, 88, 65535, 0, 88},
        // 70 %: 45874 of 65535 puts it 53 up, 700 of 1000 too.
        {"no records: 70 %", true, "", "", 65535, 45874, 35, 1000, 700, 35},
        // 300 of 1000: 22 up; the full volume: 76 up.
        {"stored records", true, Record(300, 0, 1000), Record(65535, 0, 65535), 65535, 65535, 12, 1000, 300, 66},
    };
    // Open runs once; each case builds its own panel on the same window.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dropped tool bar writes v1 and v2, as the last test shows, so the registry is
        // replaced after the drop and before the seeding, or a case would read the records the
        // previous case left.
        DropToolBar();
        routes.reset();
        pel::fake::Reset();
        pel::UseMemoryRegistry();
        const char home[] = "/tmp";
        // sizeof home is 5, so the stored string keeps its terminating zero.
        pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, home, sizeof home);
        if (!c.v1.empty())
            pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "v1", REG_BINARY, c.v1.data(), 12);
        if (!c.v2.empty())
            pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "v2", REG_BINARY, c.v2.data(), 12);
        // Without a card no routes exist, which gives the first case's 0 to 65535 spans with both
        // values at 0 and both knobs at the bottom, 88.
        if (c.card) {
            BuildCard();
            routes = std::make_unique<MixerRoutes>();
        }
        // The panel is 93 pixels high, the figure the travel in the cases starts from.
        panel = std::make_unique<ButtonsPanel>(*bar, *tips, *window, *gc, *root, Rectl(0, 0, kWidth, 93), *keyboard);
        root->AddChild(panel.get());
        ButtonsPanel& p = *panel;
        EXPECT_EQ(p.volume.Minimum(), 0);
        EXPECT_EQ(p.volume.Maximum(), c.volumeMax);
        EXPECT_EQ(p.volume.value, c.volume);
        EXPECT_EQ(p.volume.Knob().bottom, c.volumeKnobBottom);
        EXPECT_EQ(p.recordingLevel.Maximum(), c.recordingMax);
        EXPECT_EQ(p.recordingLevel.value, c.recording);
        EXPECT_EQ(p.recordingLevel.Knob().bottom, c.recordingKnobBottom);
        // Both knobs lie in their own slider.
        EXPECT_EQ(p.volume.Knob().left, 0);
        EXPECT_EQ(p.recordingLevel.Knob().left, 29);
        // Building the panel makes its two sliders the global play and record level indicators;
        // the last test sees both cleared when the tool bar goes.
        EXPECT_EQ(playLevelIndicator, static_cast<ISignalIndicator*>(&p.volume));
        EXPECT_EQ(recordLevelIndicator, static_cast<ISignalIndicator*>(&p.recordingLevel));
    }
    // No case, not even the one without a card, raises a requirement code.
    EXPECT_EQ(requirements.Codes(), std::vector<std::string>{});
}

TEST_F(ToolBarSlidersTest, AKnobMovedWhileIdleReachesTheMixerWithTheFirstBuffer) {
    Card card = BuildCard();
    routes = std::make_unique<MixerRoutes>();
    Open();
    bar->realTransport = true;
    bar->ResetDeviceStates();
    CaretToFirstSound();
    // Baseline of the mixer writes made so far, so that only writes caused by the drag would show.
    const size_t writes = pel::fake::CountCalls("mixerSetControlDetails");
    // 70 % stands 53 of 76 pixels up; 10 more give 63 x 65535 / 76 = 54325.
    DragKnob(panel->volume, 10);
    EXPECT_EQ(panel->volume.value, 54325);
    // While idle the drag changes only the slider: no write reaches the mixer and the PCM control
    // still holds the seeded pair.
    EXPECT_EQ(pel::fake::CountCalls("mixerSetControlDetails"), writes);
    EXPECT_EQ(pel::fake::MixerValues(card.waveOutVolume), (std::vector<DWORD>{100, 200}));

    // Calls logged before the click are skipped by the search below.
    const size_t before = pel::fake::Calls().size();
    ClickOn(panel->play);
    ASSERT_EQ(bar->TransportState(), IViewModelHost::kPlaying);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 1));
    const std::vector<pel::fake::Call> log = pel::fake::Calls();
    // The expected detail is the control's id followed by 54325 for each of the two channels.
    const std::string applied = std::to_string(card.waveOutVolume) + " 54325 54325";
    // Returns the index of the first matching call after the click, or log.size() when there is
    // none, so a missing mixer write can never come before the buffer and fails the comparison.
    auto at = [&](const std::string& name, const std::string& detail) {
        for (size_t i = before; i < log.size(); ++i)
            if (log[i].name == name && (detail.empty() || log[i].detail == detail))
                return i;
        return log.size();
    };
    EXPECT_LT(at("mixerSetControlDetails", applied), at("waveOutWrite", ""));
    EXPECT_EQ(panel->play.state, 5);  // on, the pointer over it
    bar->StopPlayback();
}

TEST_F(ToolBarSlidersTest, AListOpenedWhilePlayingDarkensBothLevelDisplays) {
    Open();
    ButtonsPanel& p = *panel;
    bar->pretendPlaying = true;
    p.volume.ShowLevel(100);
    p.recordingLevel.ShowLevel(100);
    // Level 100 lights the rows from 88 - 85 x 100 / 127 + 1 = 23 down; the
    // meters' lines run from x 16 to 19 and 40 to 43.
    EXPECT_EQ(p.volume.LevelRow(), 23);
    // Row 60 lies below row 23, so it is lit: the play meter in one colour, the record meter in
    // the other.
    EXPECT_EQ(Pixel(17, 60), 0x00FF00u);
    EXPECT_EQ(Pixel(41, 60), 0x0000FFu);
    ClickOn(p.zoom);
    ASSERT_NE(p.zoom.popup, nullptr);
    // Opening the zoom list brings both smoothed levels to 0 and paints both meters black at the
    // same points.
    EXPECT_EQ(p.volume.SmoothedLevel(), 0);
    EXPECT_EQ(p.recordingLevel.SmoothedLevel(), 0);
    EXPECT_EQ(Pixel(17, 60), 0x000000u);
    EXPECT_EQ(Pixel(41, 60), 0x000000u);
    p.zoom.CloseList();
    DumpPng("toolbar_levels_dark");
}

TEST_F(ToolBarSlidersTest, DestructionWritesTheRecordingLevelThenTheVolume) {
    Open();
    // No card: both run 0 to 65535 from 0. 20 pixels up give
    // 20 x 65535 / 76 = 17246, 38 give 38 x 65535 / 76 = 32767.
    DragKnob(panel->volume, 20);
    DragKnob(panel->recordingLevel, 38);
    ASSERT_EQ(panel->volume.value, 17246);
    ASSERT_EQ(panel->recordingLevel.value, 32767);
    std::vector<std::string> written;
    // The observer collects the name of each registry write, in order.
    pel::SetRegistryWriteObserver([&](const std::string& name) { written.push_back(name); });
    DropToolBar();
    // Unhooked right after the drop, so writes made later during teardown never reach a lambda
    // bound to this test's local vector.
    pel::SetRegistryWriteObserver(nullptr);
    // The recording level's record is written before the volume's, once each.
    EXPECT_EQ(written, (std::vector<std::string>{"v1", "v2"}));
    for (auto [name, value] : {std::pair<const char*, u32>{"v1", 32767}, {"v2", 17246}}) {
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, name, &type, &data));
        // Each record is 12 bytes, the size Record builds.
        ASSERT_EQ(data.size(), 12u);
        EXPECT_EQ(DecodeVolumeRecord(data.data()).volume, value) << name;
    }
    // Dropping the tool bar clears both level indicators and the global tool bar.
    EXPECT_EQ(playLevelIndicator, nullptr);
    EXPECT_EQ(recordLevelIndicator, nullptr);
    EXPECT_EQ(globalToolBar, nullptr);
}

}  // namespace
