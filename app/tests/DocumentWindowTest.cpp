// The main window showing a document named on the command line: it is read,
// laid out into the view between the tool bar and the status bar,
// scrolled by the keys, and a click places the caret; a file that cannot be
// read is reported and the empty document shown. Set PELMARET_APP_PNG to a folder to get the window
// as document_window.png there, with the document as doc.pmt.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TestDocumentFile.h"
#include "TestShell.h"
#include "audio/CodecSet.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_WordW.h"
#include "document/WaveFormatTable.h"
#include "document/ISndBlock.h"
#include "platform/core/AudioBackend.h"
#include "platform/fileaudio/WavFile.h"
#include <algorithm>
#include <array>
#include <vector>
#include "view/IScrLine.h"
#include "widgets/ScrollBars.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// A document of `paragraphs` paragraphs of words, the third one followed by
// a paragraph of 30 sound blocks.
void WriteDocument(const std::string& path, int paragraphs) {
    TestDocumentContent content;
    content.paragraphs = paragraphs;
    ASSERT_TRUE(WriteTestDocument(path, content));
}

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::SetDesktopSize(800, 600);
        hl::ClearModal();
        hl::SetKeyState(VK_CONTROL, false);
    }
    void TearDown() override {
        hl::SetKeyState(VK_CONTROL, false);
        hl::ClearModal();
    }
    TempDir dir;
};

int CountColour(const pel::Surface& s, const Rectl& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.Row(y)[x] == pel::PixelFromColorref(c);
    return n;
}

TEST_F(DocumentWindowTest, TheNamedDocumentIsShownScrolledByKeysAndTakesTheCaretOnAClick) {
    const std::string path = dir.File("doc.pmt");
    WriteDocument(path, 40);
    TestShell main(path);
    ASSERT_TRUE(main.Started());
    hl::Pump();
    WorkBench* doc = &main.Bench();
    EXPECT_EQ(doc->file.state, Loaded);
    EXPECT_TRUE(hl::ModalLog().empty());
    doc->controller.StopTransport();
    RECT client;
    GetClientRect(main.Handle(), &client);
    ScrollViewA& view = *doc->view;
    // Between the tool bar (93 high) and the status bar (16), less the bars.
    EXPECT_EQ(view.PaneRect().top, 93);
    EXPECT_EQ(view.PaneRect().right, client.right - 16);
    EXPECT_EQ(view.PaneRect().bottom, client.bottom - 16 - 16);
    EXPECT_EQ(doc->model.WrapWidth(), client.right - 16);
    ASSERT_TRUE(doc->model.LaidOut());
    EXPECT_GT(doc->model.height, 2 * view.PaneHeight());

    pel::Surface s;
    ASSERT_TRUE(hl::PresentedImage(main.Handle(), s));
    if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
        hl::WritePng(s, (std::string(folder) + "/document_window.png").c_str());
        std::filesystem::copy_file(path, std::string(folder) + "/doc.pmt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The page is white with ink on it, the caret green at the start.
    const Rectl pane = view.PaneRect();
    EXPECT_GT(CountColour(s, pane, RGB(255, 255, 255)), pane.Width() * pane.Height() / 2);
    EXPECT_GT(CountColour(s, pane, RGB(0, 0, 0)), 500);
    EXPECT_GT(CountColour(s, pane, RGB(0, 255, 0)), 20);

    // Page Down scrolls by the pane less one pixel; Ctrl+Up scrolls one
    // step back, Page Up to the top.
    SendMessageA(main.Handle(), WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(view.OffsetY(), view.PaneHeight() - 1);
    hl::SetKeyState(VK_CONTROL, true);
    SendMessageA(main.Handle(), WM_KEYDOWN, VK_UP, 0);
    hl::SetKeyState(VK_CONTROL, false);
    EXPECT_EQ(view.OffsetY(), view.PaneHeight() - 11);
    SendMessageA(main.Handle(), WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(view.OffsetY(), 0);

    // The document's end and start, by F12 and F9 or with Ctrl, bring the
    // caret into view, and it shows there.
    const struct {
        const char* what;
        WPARAM key;
        bool ctrl;
        bool atEnd;
    } ends[] = {{"F12", VK_F12, false, true},
                {"F9", VK_F9, false, false},
                {"Ctrl+End", VK_END, true, true},
                {"Ctrl+Home", VK_HOME, true, false}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        hl::SetKeyState(VK_CONTROL, e.ctrl);
        SendMessageA(main.Handle(), WM_KEYDOWN, e.key, 0);
        hl::SetKeyState(VK_CONTROL, false);
        hl::Pump();
        const Rectl bar = doc->model.CaretRect();
        EXPECT_EQ(view.OffsetY() > 0, e.atEnd);
        EXPECT_GE(bar.top, view.OffsetY());
        EXPECT_LE(bar.bottom, view.OffsetY() + view.PaneHeight());
        ASSERT_TRUE(hl::PresentedImage(main.Handle(), s));
        const i32 x = pane.left + bar.left - view.OffsetX() + 1, y = pane.top + bar.top - view.OffsetY() + bar.Height() / 2;
        EXPECT_EQ(s.Row(y)[x], pel::PixelFromColorref(RGB(0, 255, 0))) << "no caret at " << x << "," << y;
    }

    // A click on the second line puts the caret there.
    const i32 lineY =
        view.PaneRect().top + doc->model.FirstLine()->next->Height() / 2 + doc->model.FirstLine()->Height();
    const u32 before = doc->model.caret.position.Ordinal();
    const LPARAM at = MAKELPARAM(200, lineY);
    SendMessageA(main.Handle(), WM_MOUSEMOVE, 0, at);
    SendMessageA(main.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(main.Handle(), WM_LBUTTONUP, 0, at);
    EXPECT_GT(doc->model.caret.position.Ordinal(), before);
    EXPECT_EQ(doc->model.caret.position.Line(), doc->model.FirstLine()->next);

    // Ctrl+N: the empty document shows with its caret at the start, as
    // tall as a line of typed text.
    const i32 textLine = doc->model.FirstLine()->Height();
    hl::SetKeyState(VK_CONTROL, true);
    SendMessageA(main.Handle(), WM_KEYDOWN, 'N', 0);
    SendMessageA(main.Handle(), WM_CHAR, 14, 0);
    SendMessageA(main.Handle(), WM_KEYUP, 'N', 0);
    hl::SetKeyState(VK_CONTROL, false);
    hl::Pump();
    EXPECT_TRUE(doc->file.name.IsEmpty());
    EXPECT_EQ(view.OffsetY(), 0);
    ASSERT_NE(doc->model.FirstLine(), nullptr);
    EXPECT_EQ(doc->model.FirstLine()->next, nullptr);
    EXPECT_FALSE(doc->model.caret.Hidden());
    const Rectl bar = doc->model.CaretRect();
    EXPECT_EQ(bar.Height(), textLine);
    ASSERT_TRUE(hl::PresentedImage(main.Handle(), s));
    EXPECT_EQ(CountColour(s, Rectl(pane.left + bar.left, pane.top + bar.top, pane.left + bar.right, pane.top + bar.bottom),
                          RGB(0, 255, 0)),
              bar.Width() * bar.Height())
        << "no caret after Ctrl+N";
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(s, (std::string(folder) + "/new_document.png").c_str());
}

TEST_F(DocumentWindowTest, ADoubleClickOnASoundBlockPlaysWithTheCaretFollowing) {
    const std::string path = dir.File("doc.pmt");
    WriteDocument(path, 4);
    // The process chose its sound backend when something first reached the
    // sound devices (the tool bar's sliders read the mixer): the file one is
    // put in place here and the one before comes back at the end.
    setenv("PELMARET_AUDIO_OUT", dir.File("out.wav").c_str(), 1);
    struct FileSound {
        std::unique_ptr<pel::AudioBackend> before = pel::ReplaceAudioBackend(pel::MakeFileAudioBackend());
        const char* pace = std::getenv("PELMARET_AUDIO_PACE");
        std::string paceBefore = pace ? pace : "";
        ~FileSound() {
            pel::ReplaceAudioBackend(std::move(before));
            if (pace)
                setenv("PELMARET_AUDIO_PACE", paceBefore.c_str(), 1);
            else
                unsetenv("PELMARET_AUDIO_PACE");
            unsetenv("PELMARET_AUDIO_OUT");
        }
    } fileSound;
    // Named help.pmt, the document is shown and not played at start-up.
    const std::string help = dir.File("help.pmt");
    std::filesystem::rename(path, help);
    TestShell main(help);
    ASSERT_TRUE(main.Started());
    hl::Pump();
    WorkBench* doc = &main.Bench();
    ASSERT_EQ(doc->controller.TransportState(), IViewModelHost::kIdle);
    // The volume control at its top: the file gets the sound as decoded.
    doc->toolBar->volume.value = doc->toolBar->volume.Maximum();
    const i32 paneTop = doc->view->PaneRect().top;
    BlQK* block = doc->file.first;
    while (block && block->GetTypeCode() != BlQKType::kLp48)
        block = block->next;
    ASSERT_NE(block, nullptr);
    // The line the sound paragraph starts on; its first block is at its
    // left end.
    i32 blockY = paneTop;
    const IScrLine* line = doc->model.FirstLine();
    while (line && !(line->StartOrdinal() <= block->position && block->position < line->EndOrdinal())) {
        blockY += line->Height();
        line = line->next;
    }
    ASSERT_NE(line, nullptr);
    blockY += line->Height() / 2;
    // The player's decoder starts from its first state (the envelopes drawn
    // so far decoded blocks with the shared one).
    CodecSet player;
    CodecSet* const shared = codecSet;
    codecSet = &player;
    // The window gives the view the press before the double click: the
    // press seats the caret on the block, the double click plays.
    SendMessageA(main.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(0, blockY));
    SendMessageA(main.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(0, blockY));
    ASSERT_EQ(doc->controller.TransportState(), IViewModelHost::kPlaying);
    // The caret moves block by block after the sound.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (doc->model.caret.Ordinal() < block->position + 5 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(doc->model.caret.Ordinal(), block->position + 5);
    // Played to the end of the sound: the file holds the blocks' decoded
    // samples in order.
    BlQK* last = block;
    while (last->next && last->next->GetTypeCode() == BlQKType::kLp48)
        last = last->next;
    while (doc->model.caret.Ordinal() <= last->position && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(doc->model.caret.Ordinal(), last->position);
    doc->controller.StopPlayback();
    // The blocks decoded as the player decoded them: by a decoder that had
    // decoded nothing before.
    std::vector<i16> expected;
    CodecSet fresh;
    codecSet = &fresh;
    for (BlQK* e = block; e != last->next; e = e->next) {
        i16 samples[240];
        const WaveFormatRecord* format = nullptr;
        u16 n = 0;
        dynamic_cast<ISndBlock*>(e)->Decode(&format, samples, &n);
        expected.insert(expected.end(), samples, samples + n);
    }
    codecSet = shared;
    pel::WavReader wav;
    ASSERT_TRUE(wav.Open(dir.File("out.wav")));
    std::vector<i16> played(expected.size() + 4000);
    const long bytes = wav.Read(played.data(), played.size() * sizeof(i16));
    ASSERT_GE(bytes, long(expected.size() * sizeof(i16)));
    played.resize(expected.size());
    EXPECT_EQ(played, expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0), long(expected.size()));
    SendMessageA(main.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(0, blockY));
    SendMessageA(main.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(0, blockY));
    ASSERT_EQ(doc->controller.TransportState(), IViewModelHost::kPlaying);

    // A click while playing stops and plays again from the click (at a
    // card's pace, so that the caret is still before the sound).
    setenv("PELMARET_AUDIO_PACE", "1", 1);
    doc->controller.StopPlayback();
    SendMessageA(main.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(0, blockY));
    SendMessageA(main.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(0, blockY));
    ASSERT_EQ(doc->controller.TransportState(), IViewModelHost::kPlaying);
    doc->view->ScrollToY(0);
    SendMessageA(main.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, paneTop + 5));
    SendMessageA(main.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(30, paneTop + 5));
    EXPECT_LT(doc->model.caret.Ordinal(), block->position);
    EXPECT_EQ(doc->controller.TransportState(), IViewModelHost::kPlaying);
    doc->controller.StopPlayback();
    EXPECT_EQ(doc->controller.TransportState(), IViewModelHost::kIdle);
}

// Where a fresh view from t down to h, w wide, puts its parts: the pane,
// the horizontal bar below it, the vertical bar on its right, the corner box
// between them, and the arrows at the bars' ends (16 pixels each way).
using Edges = std::array<i32, 4>;

std::vector<Edges> FreshPlaces(i32 t, i32 w, i32 h) {
    return {{0, t, w - 16, h - 16},       {0, h - 16, w - 16, h},      {w - 16, t, w, h - 16},
            {w - 16, h - 16, w, h},       {w - 16, t, w, t + 16},      {w - 16, h - 32, w, h - 16},
            {0, h - 16, 16, h},           {w - 32, h - 16, w - 16, h}};
}

std::vector<Edges> Places(ScrollViewA& v) {
    std::vector<Edges> out;
    for (Frame* f : std::initializer_list<Frame*>{&v.pane, v.horizBar, v.vertBar, v.corner, &v.vertBar->startKnob,
                                                  &v.vertBar->endKnob, &v.horizBar->startKnob,
                                                  &v.horizBar->endKnob})
        out.push_back(Edges{f->left, f->top, f->right, f->bottom});
    return out;
}

TEST_F(DocumentWindowTest, AResizeKeepsTheTopTextAndPutsTheBarsWhereAFreshWindowHasThem) {
    const std::string path = dir.File("doc.pmt");
    WriteDocument(path, 120);
    TestShell main(path);
    ASSERT_TRUE(main.Started());
    hl::Pump();
    WorkBench* doc = &main.Bench();
    doc->controller.StopTransport();
    ScrollViewA& view = *doc->view;
    for (int i = 0; i < 4; ++i)
        SendMessageA(main.Handle(), WM_KEYDOWN, VK_NEXT, 0);
    hl::Pump();
    // The first line whose top is in the pane: its start is the top text.
    i32 top = 0;
    IScrLine* line = doc->model.FirstLine();
    while (line && top < view.OffsetY()) {
        top += line->Height();
        line = line->next;
    }
    ASSERT_NE(line, nullptr);
    view.ScrollToY(top);
    const u32 topText = line->StartOrdinal();
    RECT window;
    GetWindowRect(main.Handle(), &window);
    struct Size {
        int w, h;
    } sizes[] = {{520, 380}, {700, 300}, {460, 520}, {640, 480}};
    for (const Size& z : sizes) {
        SCOPED_TRACE(std::to_string(z.w) + " x " + std::to_string(z.h));
        MoveWindow(main.Handle(), window.left, window.top, z.w, z.h, TRUE);
        hl::Pump();
        RECT client;
        GetClientRect(main.Handle(), &client);
        // The view stands between the tool bar and the status bar.
        const std::vector<Edges> places = FreshPlaces(93, client.right, client.bottom - 16);
        EXPECT_EQ(Places(view), places);
        // On the picture: the corner box is one plain colour, and each
        // arrow stands in its box.
        pel::Surface s;
        pel::ComposeWindowImage(main.Handle(), s);
        const Edges corner = places[3];
        const u32 plain = s.Row(corner[1])[corner[0]];
        int other = 0;
        for (i32 y = corner[1]; y < corner[3]; ++y)
            for (i32 x = corner[0]; x < corner[2]; ++x)
                other += s.Row(y)[x] != plain;
        EXPECT_EQ(other, 0) << "the corner box";
        for (size_t knob = 4; knob < 8; ++knob) {
            const Edges& k = places[knob];
            int dark = 0;
            for (i32 y = k[1]; y < k[3]; ++y)
                for (i32 x = k[0]; x < k[2]; ++x)
                    dark += (s.Row(y)[x] & 0xE0E0E0) == 0;
            EXPECT_GT(dark, 3) << "arrow " << knob - 4;
        }
        // The top text stands on the line at the pane's top.
        i32 y = 0;
        IScrLine* l = doc->model.FirstLine();
        while (l && y + l->Height() <= view.OffsetY()) {
            y += l->Height();
            l = l->next;
        }
        ASSERT_NE(l, nullptr);
        EXPECT_LE(l->StartOrdinal(), topText);
        EXPECT_GT(l->EndOrdinal(), topText);
        EXPECT_EQ(y, view.OffsetY());
    }
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WriteWindowPng(main.Handle(), (std::string(folder) + "/document_window_resized.png").c_str());
}

TEST_F(DocumentWindowTest, AFileThatCannotBeReadIsReportedAndTheEmptyDocumentShown) {
    struct Case {
        const char* name;
        std::string content;  // none: the file does not exist
        const char* message;  // none: the editor starts silently
    } cases[] = {
        {"missing.pmt", "", nullptr},
        {"bad.pmt", "not a document at all", "Wrong file"},
        {"noise.mp3", "no frames here", "Wrong file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        const std::string path = dir.File(c.name);
        if (!c.content.empty()) {
            ASSERT_TRUE(WriteWholeFile(path, c.content));
        }
        TestShell main(path);
        ASSERT_TRUE(main.Started());
        hl::Pump();
        if (c.message) {
            ASSERT_EQ(hl::ModalLog().size(), 1u);
            EXPECT_EQ(hl::ModalLog()[0].text, c.message);
            EXPECT_EQ(hl::ModalLog()[0].owner, main.Handle());
        } else {
            EXPECT_TRUE(hl::ModalLog().empty());
        }
        EXPECT_TRUE(main.Bench().model.LaidOut());
        EXPECT_EQ(main.Bench().controller.TransportState(), IViewModelHost::kIdle);
        // The frame tag, the paragraph tag and its end, the frame's end.
        int elements = 0;
        for (BlQK* e = main.Bench().file.first; e; e = e->next)
            ++elements;
        EXPECT_EQ(elements, 4);
    }
}

// Every box the editor shows, from its shell or from the document below it,
// is owned by the main window: centred over it, and the keyboard goes back
// to it when the box closes.
TEST_F(DocumentWindowTest, EveryBoxOfTheEditorIsOwnedByTheMainWindow) {
    TestShell main;
    ASSERT_TRUE(main.Started());
    ControllerA& c = main.Bench().controller;
    const std::string bad = dir.File("bad.pmt");
    ASSERT_TRUE(WriteWholeFile(bad, "not a document at all"));
    struct Case {
        const char* message;
        std::function<void()> act;
    } cases[] = {
        {"Wrong file", [&] { c.OpenFile(StringA(bad.c_str()), false, false); }},
        {"Error creating the file\nThe path does not exist.",
         [&] {
             SetFocus(main.Handle());
             hl::Type("a");
             hl::Pump();
             c.GetFile()->name.Assign(dir.File("gone/letter.pmt").c_str());
             c.FileSave();
         }},
        {"One file at a time, please.", [&] { main.Bench().OnDroppedFiles({bad, bad}, 10, 10); }},
        {"Save changes?", [&] { c.AskSaveChanges(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        hl::ClearModal();
        k.act();
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].text, k.message);
        EXPECT_EQ(hl::ModalLog()[0].owner, main.Handle());
    }
    hl::PushAnswer(IDNO);
}

TEST(CommandLine, TheArgumentsMakeOneNameWithoutItsQuotes) {
    struct Case {
        std::vector<std::string> args;
        std::string name;
    } cases[] = {
        {{"pelmaret"}, ""},
        {{"pelmaret", "doc.pmt"}, "doc.pmt"},
        {{"pelmaret", "\"my doc.pmt\""}, "my doc.pmt"},
        {{"pelmaret", "a.pmt", "b.pmt"}, "a.pmt b.pmt"},
        {{"pelmaret", "\""}, "\""},
    };
    for (Case& c : cases) {
        std::vector<char*> argv;
        for (std::string& a : c.args)
            argv.push_back(a.data());
        EXPECT_EQ(FileNameFromCommandLine(int(argv.size()), argv.data()), c.name);
    }
}

}  // namespace
