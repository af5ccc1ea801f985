// The tool bar in the main window: it answers the view's questions and
// follows the style at the caret as keys move it, a Bold from the menus
// shows on its toggle, its sliders reach the mixer only through a player,
// and a popup opened while playing darkens both level displays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestDocumentFile.h"
#include "TestShell.h"
#include "app/menus/MenuTables.h"
#include "document/BlQK.h"
#include "foundation/StringA.h"
#include "foundation/testsupport/TempDir.h"
#include "widgets/IActivated.h"
#include "widgets/MenuTable.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Surface.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

class ToolBarInWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::SetDesktopSize(800, 600);
        hl::ClearModal();
        pel::fake::Reset();
    }
    void TearDown() override {
        for (int vk : {VK_CONTROL, VK_SHIFT})
            hl::SetKeyState(vk, false);
        hl::ClearModal();
    }
    // Named help.pmt, the document opens without playing.
    std::string Help() {
        const std::string path = dir.File("help.pmt");
        TestDocumentContent content;
        EXPECT_TRUE(WriteTestDocument(path, content));
        return path;
    }
    void Key(int vk, bool control = false, bool shift = false) {
        hl::SetKeyState(VK_CONTROL, control);
        hl::SetKeyState(VK_SHIFT, shift);
        SendMessageA(window, WM_KEYDOWN, WPARAM(vk), 0);
        hl::SetKeyState(VK_CONTROL, false);
        hl::SetKeyState(VK_SHIFT, false);
        hl::Pump();
    }
    // A menu item's code as the menus hand it over: staged, then run by the
    // window's post.
    static void MenuItem(WorkBench& b, HWND h, u32 code) {
        b.controller.StageMenuCommand(code);
        SendMessageA(h, WM_RUN_PENDING_MENU_COMMAND, 0, 0);
        hl::Pump();
    }
    static void ClickOn(HWND h, const Frame& f) {
        const i32 x = (f.left + f.right) / 2, y = (f.top + f.bottom) / 2;
        hl::MouseMove(h, x, y);
        hl::Click(h, x, y);
        hl::Pump();
    }
    TempDir dir;
    HWND window = nullptr;
};

TEST_F(ToolBarInWindowTest, TheViewAsksTheToolBarAndTheToolBarFollowsTheCaretsStyle) {
    TestShell shell(Help());
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    ButtonsPanel& bar = *b.toolBar;
    window = shell.Handle();
    ASSERT_NE(b.model.host, nullptr);
    EXPECT_EQ(b.model.host->GetZoomIndex(), 32);
    EXPECT_STREQ(bar.zoom.Text(), "100%");
    // The bar's sunken border: its bottom line is white from the corner
    // pixel to the right edge, under the lists of the last row too.
    hl::Pump();
    pel::Surface picture;
    ASSERT_TRUE(hl::PresentedImage(window, picture));
    int notWhite = 0;
    for (i32 x = 1; x < bar.right; ++x)
        notWhite += picture.Row(bar.bottom - 1)[x] != pel::PixelFromColorref(0xFFFFFF);
    EXPECT_EQ(notWhite, 0);

    // The first five characters become 12-point bold, through the size list
    // and the menus' Bold. The document's own text is 14 points, not bold.
    Key(VK_HOME, true);
    for (int i = 0; i < 5; ++i)
        Key(VK_RIGHT, false, true);
    ASSERT_TRUE(b.model.SelectionExists());
    bar.fontHeight.SetText(StringA("12"), bar.fontHeight.value);
    MenuItem(b, shell.Handle(), 103);
    MenuItem(b, shell.Handle(), 25);
    EXPECT_TRUE(static_cast<ContrBold&>(b.controller).IsOn());
    EXPECT_EQ(bar.bold.on, 1);

    // Moving the caret shows the style it stands in and runs no command.
    const u32 done = b.controller.GetUndoStack()->DoneCount();
    struct Move {
        const char* name;
        int vk;
        bool control;
        int rights;
        const char* height;
        bool bold;
    } moves[] = {
        {"to the end, plain text", VK_END, true, 0, "14", false},
        {"into the first word", VK_HOME, true, 2, "12", true},
        {"down a line, plain again", VK_DOWN, false, 0, "14", false},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        Key(m.vk, m.control);
        for (int i = 0; i < m.rights; ++i)
            Key(VK_RIGHT);
        EXPECT_STREQ(bar.fontHeight.Text(), m.height);
        EXPECT_EQ(static_cast<ContrBold&>(b.controller).IsOn(), m.bold);
        EXPECT_EQ(bar.bold.on != 0, m.bold);
    }
    EXPECT_EQ(b.controller.GetUndoStack()->DoneCount(), done);

    // With no selection the menus' Bold switches the toggle on, and what is
    // typed next is bold.
    Key(VK_END, true);
    ASSERT_FALSE(b.model.SelectionExists());
    MenuItem(b, shell.Handle(), 25);
    EXPECT_EQ(bar.bold.on, 1);
    SendMessageA(window, WM_CHAR, 'x', 0);
    hl::Pump();
    Key(VK_LEFT);
    Key(VK_RIGHT);
    EXPECT_EQ(bar.bold.on, 1);
    EXPECT_STREQ(bar.fontHeight.Text(), "14");
}

// A card whose playing route (a wave-out volume of 0 to 65535) the mixer
// reports, with the control's id.
DWORD BuildCard() {
    pel::MixerModel& m = pel::fake::SetUpMixer();
    const DWORD speakers = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Master");
    const DWORD waveIn = m.AddDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Capture");
    const DWORD waveOut = m.AddSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 2, "PCM");
    const DWORD mic = m.AddSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic");
    m.AddControl(speakers, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    m.AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 1000, 100, "Volume");
    m.AddControl(waveIn, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM, 0, 0, 0, "Source",
                 {pel::MixerListItem(mic, "Mic")});
    const DWORD volume = m.AddControl(waveOut, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 65535, 65535, "Volume");
    m.AddControl(mic, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 1000, 100, "Volume");
    pel::fake::SetMixerValues(volume, {100, 200});
    return volume;
}

TEST_F(ToolBarInWindowTest, TheVolumeReachesTheMixerWithPlaybackAndAPopupDarkensTheLevels) {
    const DWORD volume = BuildCard();
    TestShell shell(Help());
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    ButtonsPanel& bar = *b.toolBar;
    const HWND h = shell.Handle();
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);

    // No stored volume: 70 % of the 76-pixel travel stands 53 up; dragged 10
    // more, 63 x 65535 / 76 = 54325. Nothing reaches the mixer while idle.
    const size_t writes = pel::fake::CountCalls("mixerSetControlDetails");
    const Rectl& k = bar.volume.Knob();
    const i32 x = (bar.volume.left + bar.volume.right) / 2, y = (k.top + k.bottom) / 2;
    hl::MouseMove(h, x, y);
    hl::MouseDown(h, x, y);
    hl::MouseMove(h, x, y - 10);
    hl::MouseUp(h, x, y - 10);
    hl::Pump();
    EXPECT_EQ(bar.volume.value, 54325);
    EXPECT_EQ(pel::fake::CountCalls("mixerSetControlDetails"), writes);
    EXPECT_EQ(pel::fake::MixerValues(volume), (std::vector<DWORD>{100, 200}));

    // Play sets the volume before the first buffer goes out.
    const size_t before = pel::fake::Calls().size();
    ClickOn(h, bar.play);
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveOutWrite", 1));
    const std::vector<pel::fake::Call> log = pel::fake::Calls();
    auto at = [&](const std::string& name, const std::string& detail) {
        for (size_t i = before; i < log.size(); ++i)
            if (log[i].name == name && (detail.empty() || log[i].detail == detail))
                return i;
        return log.size();
    };
    EXPECT_LT(at("mixerSetControlDetails", std::to_string(volume) + " 54325 54325"), at("waveOutWrite", ""));

    // Both meters lit, a list opened while playing shows them dark.
    bar.volume.ShowLevel(100);
    bar.recordingLevel.ShowLevel(100);
    ASSERT_GT(bar.volume.SmoothedLevel(), 0);
    ClickOn(h, bar.zoom);
    ASSERT_TRUE(bar.zoom.IsOpen());
    EXPECT_EQ(bar.volume.SmoothedLevel(), 0);
    EXPECT_EQ(bar.recordingLevel.SmoothedLevel(), 0);
    bar.zoom.CloseList();
    b.controller.StopPlayback();

    // Once the window is gone, no level display is left published.
    EXPECT_EQ(shell.CloseAndRun(), 0);
    EXPECT_EQ(playLevelIndicator, nullptr);
    EXPECT_EQ(recordLevelIndicator, nullptr);
}

// The pixels of a frame of the window as the window shows it.
pel::Surface FrameImage(HWND h, const Frame& f) {
    hl::Pump();
    pel::Surface whole, part;
    if (!hl::PresentedImage(h, whole))
        return part;
    part.Resize(f.right - f.left, f.bottom - f.top);
    for (i32 y = f.top; y < f.bottom; ++y)
        for (i32 x = f.left; x < f.right; ++x)
            part.Row(y - f.top)[x - f.left] = whole.Row(y)[x];
    return part;
}

// The Save button is drawn as File, Save reads: enabled only while the
// document differs from what it was opened or saved as, from the first
// picture on, whatever the document went through.
TEST_F(ToolBarInWindowTest, TheSaveButtonShowsTheStateOfFileSave) {
    enum Step { Type, Undo, Redo, Save, New };
    struct Case {
        const char* name;
        bool document;  // started with one, else empty
        std::vector<Step> steps;
        bool enabled;
    } const cases[] = {
        {"an empty start", false, {}, false},
        {"an empty start typed into", false, {Type}, true},
        {"...and undone", false, {Type, Undo}, false},
        {"...and redone", false, {Type, Undo, Redo}, true},
        {"...saved", false, {Type, Save}, false},
        {"...and New", false, {Type, New}, false},
        {"a document opened", true, {}, false},
        {"a document typed into", true, {Type}, true},
        {"...and undone", true, {Type, Undo}, false},
        {"...saved", true, {Type, Save}, false},
        {"...saved and typed into", true, {Type, Save, Type}, true},
        {"...saved, typed into and undone to what was saved", true, {Type, Save, Type, Undo}, false},
        {"...undone from what was saved", true, {Type, Save, Undo}, true},
        {"a document and New", true, {New}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        hl::ClearFileDialogs();
        const std::string typedName = dir.File("typed.pmt");
        std::remove(typedName.c_str());
        // A document of text alone: nothing for the start to play.
        const std::string opened = dir.File("opened.pmt");
        TestDocumentContent text;
        text.soundAfter = -1;
        ASSERT_TRUE(WriteTestDocument(opened, text));
        TestShell shell(c.document ? opened : "");
        ASSERT_TRUE(shell.Started());
        WorkBench& b = shell.Bench();
        ButtonsPanel& bar = *b.toolBar;
        const HWND h = shell.Handle();
        for (Step step : c.steps) {
            switch (step) {
            case Type:
                SendMessageA(h, WM_CHAR, 'x', 0);
                hl::Pump();
                break;
            case Undo:
                MenuItem(b, h, 17);
                break;
            case Redo:
                MenuItem(b, h, 18);
                break;
            case Save:
                // The untitled document asks for a name.
                hl::PushFileDialogAnswer(typedName);
                MenuItem(b, h, 11);
                break;
            case New:
                hl::PushAnswer(IDNO);  // changes dropped, when asked
                MenuItem(b, h, 8);
                break;
            }
        }
        const pel::Surface shown = FrameImage(h, bar.save);
        ASSERT_GT(shown.width, 0);

        // File, Save as the menu shows it when opened.
        const Frame& title = bar.titles[MenuTitle::File];
        hl::MouseMove(h, (title.left + title.right) / 2, (title.top + title.bottom) / 2);
        hl::Pump();
        auto* file = dynamic_cast<MenuTableAFile*>(bar.titles[MenuTitle::File].table);
        ASSERT_NE(file, nullptr);
        const bool menuEnabled = file->fileSave.state != 0;
        EXPECT_EQ(menuEnabled, c.enabled);
        hl::KeyPress(VK_ESCAPE);
        hl::Pump();

        // The same button drawn greyed and drawn enabled.
        Dev_DisEn_andIndsList& save = *b.controller.SaveDevice();
        const bool was = save.IsEnabled();
        save.Disable();
        const pel::Surface greyed = FrameImage(h, bar.save);
        save.Enable();
        const pel::Surface enabled = FrameImage(h, bar.save);
        if (!was)
            save.Disable();
        ASSERT_NE(greyed.pixels, enabled.pixels);
        EXPECT_EQ(shown.pixels, c.enabled ? enabled.pixels : greyed.pixels)
            << "the button is drawn " << (shown.pixels == enabled.pixels ? "enabled" : "greyed");
        hl::PushAnswer(IDNO);  // changes dropped at the end, when asked
    }
}

}  // namespace
