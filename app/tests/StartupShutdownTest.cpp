// The editor's start-up and end, its main window procedure and its
// workbench, run as the program runs them (the start-up of the program in
// the test's process, on the headless display and the fake sound devices).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "TestDocumentFile.h"
#include "TestShell.h"
#include "app/ControllerA.h"
#include "app/Preferences.h"
#include "app/UnsavedWork.h"
#include "app/WindowPlacementRecord.h"
#include "audio/CodecSet.h"
#include "audio/MixerRoute.h"
#include "document/BlQK.h"
#include "document/DefaultStyles.h"
#include "document/FileQK.h"
#include "document/StyleTables.h"
#include "editing/IToolBarValues.h"
#include "editing/UndoStack.h"
#include "foundation/CursorSet.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/ScopedEnv.h"
#include "foundation/testsupport/StandInPrograms.h"
#include "foundation/testsupport/TempDir.h"
#include "graphics/Backgrounds.h"
#include "graphics/LookSet.h"
#include "platform/core/AudioBackend.h"
#include "platform/core/RegistryStore.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/Headless.h"
#include "view/CaretA.h"
#include "view/ViewList.h"
#include "win/mmsystem.h"

namespace {

namespace hl = pel::headless;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::SetDesktopSize(800, 600);
        hl::ClearModal();
        pel::fake::Reset();
        hl::SetKeyState(VK_CONTROL, false);
        hl::SetKeyState(VK_LBUTTON, false);
        DropQuitMessage();
    }
    void TearDown() override {
        hl::ClearModal();
        hl::SetKeyState(VK_CONTROL, false);
        hl::SetKeyState(VK_LBUTTON, false);
    }
    // A document of text with a paragraph of sound blocks, written as name.
    std::string Document(const char* name, int paragraphs = 4) {
        const std::string path = dir.File(name);
        TestDocumentContent content;
        content.paragraphs = paragraphs;
        EXPECT_TRUE(WriteTestDocument(path, content));
        return path;
    }
    TempDir dir;
};

bool ClassRegistered(const char* name) {
    HWND h = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (!h)
        return false;
    DestroyWindow(h);
    return true;
}

TEST_F(StartupTest, StartUpPublishesItsObjectsBeforeTheWindowAndShutDownWithdrawsThem) {
    {
        EditorProcess process;
        EXPECT_NE(documentLock, nullptr);
        EXPECT_NE(codecSet, nullptr);
        EXPECT_NE(globalStyleTables, nullptr);
        const char home[] = "/tmp";
        pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, home, sizeof home);
        ASSERT_TRUE(process.Prepare(""));
        // Before the main window: the cursors, the popup classes, the
        // preferences, the mixer's routes.
        EXPECT_EQ(process.MainHandle(), nullptr);
        EXPECT_NE(cursorSet, nullptr);
        EXPECT_NE(preferences, nullptr);
        EXPECT_NE(recordingRoute, nullptr);
        EXPECT_NE(playingRoute, nullptr);
        for (const char* name : {"mtw_00", "lcn18572", "WCTA_00"})
            EXPECT_TRUE(ClassRegistered(name)) << name;
        ASSERT_TRUE(process.OpenMainWindow());
        for (const void* p : std::initializer_list<const void*>{workBench, globalControllerA, globalController, viewList,
                                                                sharedPixmap, sharedGrCont, defaultStyles, lookSet,
                                                                backgroundSet, globalCaret})
            EXPECT_NE(p, nullptr);
        hl::CloseRequest(process.MainHandle());
        EXPECT_EQ(process.RunMessageLoop(), 0);
        for (const void* p : std::initializer_list<const void*>{workBench, globalControllerA, globalController, viewList,
                                                                sharedPixmap, sharedGrCont, defaultStyles, lookSet,
                                                                backgroundSet, globalCaret})
            EXPECT_EQ(p, nullptr);
    }
    for (const void* p : std::initializer_list<const void*>{documentLock, codecSet, globalStyleTables, cursorSet,
                                                            preferences, recordingRoute, playingRoute})
        EXPECT_EQ(p, nullptr);
}

// One start each, as the command line asks.
TEST_F(StartupTest, TheCommandLineOpensAndPlaysOrOnlyOpensOrSends) {
    const std::string doc = Document("voice.pmt");
    const std::string helpFolder = dir.File("h");
    std::filesystem::create_directory(helpFolder);
    std::filesystem::copy_file(doc, helpFolder + "/help.pmt");
    std::filesystem::copy_file(doc, helpFolder + "/Help.pmt");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool window;
        bool playing;
        const char* title;
        int elements;  // of the document shown; 0: not looked at
    } const cases[] = {
        {"a document: opened and played", {doc}, true, true, " Kestrovale Pelmaret 2", 0},
        {"in double quotes", {"\"" + doc + "\""}, true, true, " Kestrovale Pelmaret 2", 0},
        {"the help document: opened, not played", {helpFolder + "/help.pmt"}, true, false, "Pelmaret Help", 0},
        {"Help.pmt is not the help document", {helpFolder + "/Help.pmt"}, true, true, " Kestrovale Pelmaret 2", 0},
        {"a missing file: empty and silent", {dir.File("none.pmt")}, true, false, " Kestrovale Pelmaret 2", 4},
        {"two names are one missing name", {doc, doc}, true, false, " Kestrovale Pelmaret 2", 4},
        {"-s alone is a document name", {"-s"}, true, false, " Kestrovale Pelmaret 2", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        std::vector<char*> argv{const_cast<char*>("pelmaret")};
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            argv.push_back(a.data());
        const CommandLine line = ParseCommandLine(int(argv.size()), argv.data());
        EXPECT_FALSE(line.sendMode);
        TestShell shell(line.fileName);
        ASSERT_EQ(shell.Started(), c.window);
        char title[64] = {};
        GetWindowTextA(shell.Handle(), title, sizeof title);
        EXPECT_STREQ(title, c.title);
        EXPECT_EQ(shell.Bench().controller.TransportState(),
                  c.playing ? IViewModelHost::kPlaying : IViewModelHost::kIdle);
        EXPECT_TRUE(hl::ModalLog().empty());
        if (c.elements) {
            int n = 0;
            for (BlQK* e = shell.Bench().file.first; e; e = e->next)
                ++n;
            EXPECT_EQ(n, c.elements);
        }
        EXPECT_EQ(shell.CloseAndRun(), 0);
    }
}

TEST_F(StartupTest, SendModeShowsNoWindowAndReadsNoPreferences) {
    const std::string doc = Document("voice.pmt");
    StandInPrograms programs({"xdg-email"}, StandInPrograms::Path::Only);
    std::string program = "pelmaret", s = "-s", file = doc;
    char* argv[] = {program.data(), s.data(), file.data(), nullptr};
    const CommandLine line = ParseCommandLine(3, argv);
    EXPECT_TRUE(line.sendMode);
    EXPECT_EQ(line.fileName, doc);
    // No home folder is stored: reading the preferences would ask for one.
    EXPECT_EQ(RunPelmaret(3, argv), 0);
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(preferences, nullptr);
    ASSERT_EQ(programs.Calls().size(), 1u);
    EXPECT_EQ(programs.Calls()[0].back(), doc);
}

TEST_F(StartupTest, WithoutAHomeFolderTheEditorEndsWithExitCode1BeforeAnyWindow) {
    EditorProcess process;
    hl::PushAnswer(0);  // the home-folder dialog is left with Cancel
    EXPECT_FALSE(process.Prepare(""));
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_TRUE(hl::ModalLog()[0].dialog);
    EXPECT_EQ(process.MainHandle(), nullptr);
    EXPECT_EQ(cursorSet, nullptr);
    std::string program = "pelmaret";
    char* argv[] = {program.data(), nullptr};
    hl::PushAnswer(0);
    EXPECT_EQ(RunPelmaret(1, argv), 1);
}

TEST_F(StartupTest, APlainCloseSavesThePlacementAndEndsWith0AWindowDestroyedOtherwiseWith6) {
    {
        TestShell shell;
        ASSERT_TRUE(shell.Started());
        EXPECT_TRUE(GetWindowLongA(shell.Handle(), GWL_STYLE) & WS_MAXIMIZE);
        DWORD type = 0;
        std::vector<BYTE> stored;
        EXPECT_FALSE(pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "winPl", &type, &stored));
        EXPECT_EQ(shell.CloseAndRun(), 0);
        ASSERT_TRUE(pel::PeekRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "winPl", &type, &stored));
        EXPECT_EQ(type, DWORD(REG_BINARY));
        EXPECT_EQ(stored.size(), 44u);
    }
    {
        // Alt+F4 reaches the close path through the system close command.
        TestShell shell;
        ASSERT_TRUE(shell.Started());
        SetFocus(shell.Handle());
        hl::KeyDown(VK_MENU);
        hl::KeyPress(VK_F4);
        hl::KeyUp(VK_MENU);
        hl::Pump();
        EXPECT_EQ(workBench, nullptr);
        EXPECT_EQ(shell.Process().RunMessageLoop(), 0);
    }
    TestShell shell;
    ASSERT_TRUE(shell.Started());
    DestroyWindow(shell.Handle());
    EXPECT_EQ(workBench, nullptr);
    EXPECT_EQ(shell.Process().RunMessageLoop(), 6);
}

TEST_F(StartupTest, TheWorkbenchStacksToolBarViewAndStatusBarAndLaysOutAsTheWindowChanges) {
    TestShell shell(Document("voice.pmt", 30));
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    RECT client;
    GetClientRect(shell.Handle(), &client);
    // Top to bottom: the tool bar (93), the view, the status bar (16); the
    // tool bar is the one published.
    ASSERT_NE(b.toolBar, nullptr);
    EXPECT_EQ(globalToolBar, static_cast<IToolBarValues*>(b.toolBar.get()));
    std::vector<Frame*> children;
    for (auto* n = b.root.first; n; n = n->next)
        children.push_back(n->item);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], static_cast<Frame*>(b.toolBar.get()));
    EXPECT_EQ(children[1], static_cast<Frame*>(b.view.get()));
    EXPECT_EQ(children[2], static_cast<Frame*>(&b.statusBar));
    const std::vector<i32> edges = {b.toolBar->left,  b.toolBar->top,     b.toolBar->bottom, b.toolBar->right,
                                    b.view->top,      b.view->bottom,     b.statusBar.top,   b.statusBar.bottom,
                                    b.statusBar.right};
    EXPECT_EQ(edges, (std::vector<i32>{0, 0, 93, client.right, 93, client.bottom - 16, client.bottom - 16,
                                       client.bottom, client.right}));

    // Playing, a resize by one pixel stops the player and starts another.
    // (Players are told apart by their serials: a new one may be allocated
    // where the old one was.)
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    ASSERT_NE(b.controller.Player(), nullptr);
    const WPARAM player = b.controller.PlayerSerial();
    RECT w;
    GetWindowRect(shell.Handle(), &w);
    ShowWindow(shell.Handle(), SW_RESTORE);
    GetWindowRect(shell.Handle(), &w);
    const WPARAM afterRestore = b.controller.PlayerSerial();
    MoveWindow(shell.Handle(), w.left, w.top, w.right - w.left + 1, w.bottom - w.top, TRUE);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    EXPECT_NE(b.controller.Player(), nullptr);
    EXPECT_GT(b.controller.PlayerSerial(), afterRestore);
    EXPECT_GT(b.controller.PlayerSerial(), player);
    b.controller.StopTransport();

    // A client area of 100 pixels or less either way changes nothing.
    auto edges4 = [](const Rectl& r) { return std::vector<i32>{r.left, r.top, r.right, r.bottom}; };
    const std::vector<i32> before = edges4(b.root);
    MoveWindow(shell.Handle(), w.left, w.top, 400, 90, TRUE);
    EXPECT_EQ(edges4(b.root), before);
    // A frame drag lays out once, at its end.
    SendMessageA(shell.Handle(), WM_ENTERSIZEMOVE, 0, 0);
    MoveWindow(shell.Handle(), w.left, w.top, 500, 400, TRUE);
    MoveWindow(shell.Handle(), w.left, w.top, 520, 420, TRUE);
    EXPECT_EQ(edges4(b.root), before);
    SendMessageA(shell.Handle(), WM_EXITSIZEMOVE, 0, 0);
    GetClientRect(shell.Handle(), &client);
    EXPECT_EQ(b.root.right, client.right);
    EXPECT_EQ(b.root.bottom, client.bottom);
    EXPECT_EQ(b.statusBar.bottom, client.bottom);
    EXPECT_EQ(b.toolBar->right, client.right);
    EXPECT_EQ(b.toolBar->bottom, 93);

    // Once the window is gone, so is the published tool bar.
    EXPECT_EQ(shell.CloseAndRun(), 0);
    EXPECT_EQ(workBench, nullptr);
    EXPECT_EQ(globalToolBar, nullptr);
}

TEST_F(StartupTest, TheMouseReachesTheWidgetsPairedAndTheWheelScrollsByWholeNotches) {
    TestShell shell(Document("help.pmt", 60));
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    HWND h = shell.Handle();
    const i32 y = b.view->PaneRect().top + 5;
    // Pressed outside the window, moved in with the button held, released:
    // the view gets a press first and selects what the drag covers.
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, y));
    SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, y));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(300, y));
    EXPECT_TRUE(b.model.SelectionExists());
    EXPECT_EQ(mainWindowInput.leftButtonDown, 0);
    // Released outside: the next move without the button brings the release.
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
    EXPECT_EQ(mainWindowInput.leftButtonDown, 1);
    SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(40, y));
    EXPECT_EQ(mainWindowInput.leftButtonDown, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    // The wheel: 120 a notch, 3 lines of 10 pixels a notch, a page with Ctrl.
    const i32 page = b.view->PaneHeight() - 1;
    struct Turn {
        const char* name;
        std::vector<i16> deltas;
        bool ctrl;
        i32 moved;  // pixels down
    } const turns[] = {
        {"three of 40 down: one notch", {-40, -40, -40}, false, 30},
        {"two of 40 down: nothing yet", {-40, -40}, false, 0},
        {"one of 240 down: two notches", {-240}, false, 60},
        {"with Ctrl one notch up: a page up", {120}, true, -page},
        // 100 left over and a turn of 32700 would wrap a 16-bit remainder
        // into a turn down.
        {"a huge turn up stays a turn up", {100, 32700}, false, -100000},
    };
    b.view->ScrollToY(3 * page);
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.name);
        if (t.deltas.size() != 2 || t.deltas[0] != -40)
            mainWindowInput.wheelRemainder = 0;
        hl::SetKeyState(VK_CONTROL, t.ctrl);
        const i32 start = b.view->OffsetY();
        for (i16 d : t.deltas)
            SendMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(t.ctrl ? MK_CONTROL : 0, u16(d)), MAKELPARAM(50, y));
        const i32 expected = std::max(0, start + t.moved);
        EXPECT_EQ(b.view->OffsetY(), expected);
    }
    hl::SetKeyState(VK_CONTROL, false);
}

TEST_F(StartupTest, DroppedFilesOpenOneAtATimeAndTheBandTakesDataDropsAndIgnoresThem) {
    const std::string second = Document("second.pmt", 2);
    TestShell shell;
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    b.OnDroppedFiles({second, second, second}, 50, 300);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].text, "One file at a time, please.");
    EXPECT_STREQ(b.file.name.Text(), "");
    // On the status bar: opened as the document, not played.
    hl::ClearModal();
    RECT client;
    GetClientRect(shell.Handle(), &client);
    b.OnDroppedFiles({second}, 50, client.bottom - 5);
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(b.file.state, Loaded);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
    // Data dragged over the tool bar may be dropped and is taken by nothing.
    EXPECT_TRUE(b.CanDrop(50, 40));
    EXPECT_FALSE(b.Drop(50, 40, reinterpret_cast<IDataObject*>(&b)));
}

TEST_F(StartupTest, ContextMenuCommandsReachTheControllerAndStopWhileIdleDoesNothing) {
    TestShell shell(Document("help.pmt"));
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    SendMessageA(shell.Handle(), WM_COMMAND, 137, 0);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
    EXPECT_TRUE(hl::ModalLog().empty());
    SendMessageA(shell.Handle(), WM_COMMAND, 138, 0);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    SendMessageA(shell.Handle(), WM_COMMAND, 137, 0);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
    SendMessageA(shell.Handle(), WM_COMMAND, 139, 0);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kRecording);
    // Closing while recording ends the recording before the window goes.
    EXPECT_EQ(shell.CloseAndRun(), 0);
    EXPECT_EQ(workBench, nullptr);
}

TEST_F(StartupTest, WithoutASoundCardF11AndF8ShowTheirMessageOverTheWindowAndStayIdle) {
    pel::fake::SetDeviceCounts(0, 0);
    TestShell shell(Document("help.pmt"));
    ASSERT_TRUE(shell.Started());
    const struct {
        WPARAM key;
        const char* caption;
    } cases[] = {{VK_F11, "Player"}, {VK_F8, "Recorder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        hl::ClearModal();
        SendMessageA(shell.Handle(), WM_KEYDOWN, c.key, 0);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].caption, c.caption);
        EXPECT_EQ(hl::ModalLog()[0].text, "No sound card installed !");
        EXPECT_EQ(hl::ModalLog()[0].owner, shell.Handle());
        EXPECT_EQ(shell.Bench().controller.TransportState(), IViewModelHost::kIdle);
    }
}

// The sound card through ALSA on a machine without one (alsa-lib reads a
// configuration without a device): the document named on the command line
// is played only when it holds sound, so only then does the start say that
// there is no card; F11 and the Play button still say it for any document.
TEST_F(StartupTest, WithoutASoundCardOnlyAStartThatHasSoundToPlaySaysSo) {
    ASSERT_TRUE(WriteWholeFile(dir.File("alsa.conf"), "# no card\n"));
    ScopedEnv alsa("ALSA_CONFIG_PATH", dir.File("alsa.conf").c_str());
    struct RealSound {
        RealSound() : before(pel::ReplaceAudioBackend(pel::MakeAlsaBackend())) {}
        ~RealSound() { pel::ReplaceAudioBackend(std::move(before)); }
        std::unique_ptr<pel::AudioBackend> before;
    } realSound;
    ASSERT_EQ(waveOutGetNumDevs(), 0u);

    ASSERT_TRUE(WriteWholeFile(dir.File("notes.txt"), "Shopping list\nbread, milk\n"));
    // Past the size from which a document is read and laid out in pieces:
    // its playback waits for the whole document.
    std::string longText;
    while (longText.size() < 600 * 1024)
        longText += "A line of a long text without any sound in it at all.\n";
    ASSERT_TRUE(WriteWholeFile(dir.File("long.txt"), longText));
    TestDocumentContent silent;
    silent.soundAfter = -1;
    silent.tableAndPicture = true;
    ASSERT_TRUE(WriteTestDocument(dir.File("table.pmt"), silent));
    ASSERT_TRUE(WriteWholeFile(dir.File("damaged.pmt"), "not a document at all"));
    TestDocumentContent longVoice;
    longVoice.paragraphs = 3000;
    longVoice.soundAfter = 2998;
    ASSERT_TRUE(WriteTestDocument(dir.File("longvoice.pmt"), longVoice));
    ASSERT_GT(std::filesystem::file_size(dir.File("longvoice.pmt")), 512u * 1024);
    const std::string noCard = "Player: No sound card installed !";
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> atStart;  // the boxes of the start, "caption: text"
    } const cases[] = {
        {"a plain text", dir.File("notes.txt"), {}},
        {"a long text read in pieces", dir.File("long.txt"), {}},
        {"a document of text, a table and a picture", dir.File("table.pmt"), {}},
        {"a document that cannot be read", dir.File("damaged.pmt"), {std::string(programTitle) + ": Wrong file"}},
        {"a document with sound", Document("voice.pmt"), {noCard}},
        {"a long document with sound at its end", dir.File("longvoice.pmt"), {noCard}},
    };
    auto boxes = [] {
        std::vector<std::string> shown;
        for (const hl::ModalRecord& r : hl::ModalLog())
            shown.push_back(r.caption + ": " + r.text);
        hl::ClearModal();
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        TestShell shell(c.file);
        ASSERT_TRUE(shell.Started());
        // The start is over once the document is whole.
        shell.Bench().FinishPendingWork();
        hl::Pump();
        EXPECT_EQ(boxes(), c.atStart);
        ControllerA& controller = shell.Bench().controller;
        EXPECT_FALSE(controller.PlaybackWaiting());
        EXPECT_EQ(controller.TransportState(), IViewModelHost::kIdle);
        // A person's F11 and Play button ask for the card whatever the
        // document holds.
        SendMessageA(shell.Handle(), WM_KEYDOWN, VK_F11, 0);
        EXPECT_EQ(boxes(), std::vector<std::string>{noCard}) << "F11";
        SendMessageA(shell.Handle(), WM_COMMAND, 138, 0);
        EXPECT_EQ(boxes(), std::vector<std::string>{noCard}) << "Play";
        EXPECT_EQ(controller.TransportState(), IViewModelHost::kIdle);
        EXPECT_EQ(shell.CloseAndRun(), 0);
    }
}

TEST_F(StartupTest, F10StopsPlayingAndRecordingWhileKeysHeldWithAltStayTheSystems) {
    TestShell shell(Document("voice.pmt", 30));
    ASSERT_TRUE(shell.Started());
    SetFocus(shell.Handle());
    ControllerA& controller = shell.Bench().controller;
    const struct {
        const char* what;
        WPARAM command;
    } cases[] = {{"playing", 138}, {"recording", 139}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageA(shell.Handle(), WM_COMMAND, c.command, 0);
        ASSERT_NE(controller.TransportState(), IViewModelHost::kIdle);
        // The display sends F10 as a system key.
        hl::KeyPress(VK_F10);
        hl::Pump();
        EXPECT_EQ(controller.TransportState(), IViewModelHost::kIdle);
    }
    // F11 plays, but not while Alt is held.
    hl::KeyDown(VK_MENU);
    hl::KeyPress(VK_F11);
    hl::KeyUp(VK_MENU);
    hl::Pump();
    EXPECT_EQ(controller.TransportState(), IViewModelHost::kIdle);
    EXPECT_EQ(shell.CloseAndRun(), 0);
}

// The messages of a start after trouble: recovery files are named once
// each (with their folder), damaged settings once, with where the old file
// was kept.
TEST_F(StartupTest, AStartNamesRecoveredDocumentsAndDamagedSettingsOnce) {
    // Folders named in any script: the messages name them in their letters.
    ScopedEnv state("XDG_STATE_HOME", dir.File("Zustand Grüße Привет").c_str());
    const std::string kept = dir.File("Zustand Grüße Привет/pelmaret/recovered");
    auto messages = [] {
        std::vector<std::string> texts;
        for (const hl::ModalRecord& r : hl::ModalLog())
            texts.push_back(r.text);
        hl::ClearModal();
        return texts;
    };
    EXPECT_EQ(RecoveryFolder(), kept);
    TellAboutRecoveredDocuments(nullptr);
    EXPECT_TRUE(messages().empty());
    ASSERT_TRUE(std::filesystem::create_directories(kept));
    for (const char* name : {"b_2025-01-02_03-04-05.pmt", "a_2025-01-02_03-04-05.pmt", ".hidden.pmt", "notes.txt"})
        ASSERT_TRUE(WriteWholeFile(kept + "/" + name, "QK"));
    const std::string both = "When Pelmaret was last ended from outside, it kept unsaved changes in:\n\n" + kept +
                             "/a_2025-01-02_03-04-05.pmt\n" + kept +
                             "/b_2025-01-02_03-04-05.pmt\n\nOpen them to go on with your work.";
    TellAboutRecoveredDocuments(nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{both});
    TellAboutRecoveredDocuments(nullptr);
    EXPECT_TRUE(messages().empty());
    ASSERT_TRUE(WriteWholeFile(kept + "/c_2025-01-02_03-04-06.pmt", "QK"));
    TellAboutRecoveredDocuments(nullptr);
    const std::vector<std::string> third = messages();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NE(third[0].find(kept + "/c_2025-01-02_03-04-06.pmt\n"), std::string::npos) << third[0];
    EXPECT_EQ(third[0].find("a_2025"), std::string::npos) << third[0];

    const std::string config = dir.File("設定 Ελληνικά 𝄞");
    ASSERT_TRUE(std::filesystem::create_directories(config));
    ASSERT_TRUE(WriteWholeFile(config + "/user.reg", "not settings at all"));
    pel::UseRegistryFolder(config);
    TellAboutDamagedSettings();
    EXPECT_EQ(messages(), std::vector<std::string>{"The settings were damaged, so they were reset.\nThe damaged "
                                                   "settings were kept in:\n\n" +
                                                   config + "/user.reg.damaged\n"});
    EXPECT_EQ(ReadWholeFile(config + "/user.reg.damaged"), "not settings at all");
    TellAboutDamagedSettings();
    EXPECT_TRUE(messages().empty());
    pel::UseMemoryRegistry();
}

// A recovery file is named after the document and the time, never over an
// earlier one, and holds the document.
TEST_F(StartupTest, RecoveryFilesAreNamedAfterTheDocumentAndNeverReplaceAnother) {
    ScopedEnv state("XDG_STATE_HOME", dir.File("state").c_str());
    TestShell shell(Document("letter.pmt", 1));
    ASSERT_TRUE(shell.Started());
    FileQK& file = *shell.Bench().controller.GetFile();
    std::vector<std::string> paths;
    std::string failure;
    for (int i = 0; i < 2; ++i)
        paths.push_back(WriteRecoveryFile(file, &failure));
    file.name.Assign("");
    paths.push_back(WriteRecoveryFile(file, &failure));
    const std::string folder = RecoveryFolder() + "/";
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const std::string stem = i < 2 ? "letter_" : "untitled_";
        EXPECT_EQ(paths[i].rfind(folder + stem, 0), 0u);
        // letter_YYYY-MM-DD_HH-MM-SS.pmt, a second one of the same second
        // with "_2".
        EXPECT_GE(paths[i].size(), folder.size() + stem.size() + 19 + 4);
        EXPECT_EQ(ReadStoredDocument(paths[i]).words, ReadStoredDocument(dir.File("letter.pmt")).words);
    }
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
    EXPECT_EQ(shell.CloseAndRun(), 0);
}

// Recovery files kept under a state folder far beyond 260 bytes (Cyrillic,
// two bytes a letter), of documents named up to the longest a name may be:
// the file is written (its name giving up the end of the document's name,
// at a whole letter, for the time), found again at the next start and named
// whole. A state folder the system refuses (beyond 4095 bytes) is told with
// the system's reason.
TEST_F(StartupTest, RecoveryFilesUnderLongPathsAreKeptFoundAgainAndNamedWhole) {
    TestShell shell(Document("letter.pmt", 1));
    ASSERT_TRUE(shell.Started());
    FileQK& file = *shell.Bench().controller.GetFile();
    const std::regex stamp("_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\\.pmt");
    const struct Case {
        size_t state;  // bytes of XDG_STATE_HOME
        size_t stem;   // bytes of the document's name without ".pmt"
    } cases[] = {{300, 6}, {1000, 6}, {300, 251}, {1000, 240}};
    // Read back once all are written: reading a document file puts its own
    // style tables in place of the running document's.
    std::vector<std::unique_ptr<TempDir>> places;
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " / " + std::to_string(c.stem));
        hl::ClearModal();
        places.push_back(std::make_unique<TempDir>());
        const std::string state = MakeLongCyrillicFolder(places.back()->Path(), c.state);
        ASSERT_EQ(state.size(), c.state);
        ScopedEnv env("XDG_STATE_HOME", state.c_str());
        const std::string stem = LongCyrillicName(c.stem);
        file.name.Assign((dir.Path() + "/" + stem + ".pmt").c_str());
        std::string failure;
        const std::string path = WriteRecoveryFile(file, &failure);
        ASSERT_FALSE(path.empty()) << failure;
        const std::string folder = state + "/pelmaret/recovered/";
        ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
        const std::string name = path.substr(folder.size());
        // The time's 24 bytes end it; before them the document's name, or
        // as much of it as leaves the whole within 255 bytes, less a
        // letter's first byte that a cut would have left alone.
        ASSERT_GT(name.size(), 24u);
        EXPECT_TRUE(std::regex_match(name.substr(name.size() - 24), stamp)) << name;
        const std::string start = name.substr(0, name.size() - 24);
        EXPECT_EQ(stem.rfind(start, 0), 0u) << name;
        EXPECT_LE(name.size(), 255u);
        EXPECT_GE(start.size(), std::min(stem.size(), size_t(255 - 24 - 1)));
        kept.push_back(path);

        TellAboutRecoveredDocuments(nullptr);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].text,
                  "When Pelmaret was last ended from outside, it kept unsaved changes in:\n\n" + path +
                      "\n\nOpen them to go on with your work.");
    }

    for (const std::string& path : kept)
        EXPECT_EQ(ReadStoredDocument(path).words, ReadStoredDocument(dir.File("letter.pmt")).words) << path;

    const std::string beyond = LongCyrillicPath(dir.Path(), 4200);
    ScopedEnv env("XDG_STATE_HOME", beyond.c_str());
    std::string failure;
    EXPECT_EQ(WriteRecoveryFile(file, &failure), "");
    EXPECT_EQ(failure, "the folder " + beyond + "/pelmaret/recovered cannot be made: The file name or path is too long.");
    file.name.Assign(dir.File("letter.pmt").c_str());
    EXPECT_EQ(shell.CloseAndRun(), 0);
}

// The display lost and a termination signal at once both keep the work: it
// is written once, to one recovery file. (Once per process: no other test
// here keeps the work.)
TEST_F(StartupTest, TheWorkKeptTwiceAtOnceIsWrittenOnce) {
    ScopedEnv state("XDG_STATE_HOME", dir.File("state").c_str());
    TestShell shell(Document("letter.pmt", 1));
    ASSERT_TRUE(shell.Started());
    SetFocus(shell.Handle());
    hl::Type("a");
    hl::Pump();
    ASSERT_FALSE(shell.Bench().controller.GetUndoStack()->AtSavedPosition());
    std::thread displayLost(KeepUnsavedWork), signalled(KeepUnsavedWork);
    displayLost.join();
    signalled.join();
    const std::string folder = RecoveryFolder();
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    // Back to the file: the close asks nothing.
    hl::KeyDown(VK_CONTROL);
    hl::KeyPress('Z');
    hl::KeyUp(VK_CONTROL);
    hl::Pump();
    EXPECT_EQ(shell.CloseAndRun(), 0);
}

}  // namespace
