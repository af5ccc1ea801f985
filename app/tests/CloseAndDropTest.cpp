// Closing the editor and dropping files on it when the document has changed:
// "Save changes?" first, Cancel keeps everything as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestDocumentFile.h"
#include "TestShell.h"
#include "app/WindowPlacementRecord.h"
#include "audio/Recorder.h"
#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "editing/FindReplaceDialog.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/DataTransfer.h"
#include "platform/core/RegistryStore.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

int CountOf(WorkBench& b, u8 type) {
    int n = 0;
    for (BlQK* e = b.file.first; e; e = e->next)
        n += e->GetTypeCode() == type;
    return n;
}

// The words of the document in order, as 8-bit text.
std::vector<std::string> WordsOf(WorkBench& b) {
    std::vector<std::string> words;
    for (BlQK* e = b.file.first; e; e = e->next)
        if (e->GetTypeCode() == 0x20) {
            auto* w = static_cast<BlQK_WordW*>(e);
            std::string t;
            for (u32 i = 0; i < w->GetLength(); ++i)
                t += char(w->Text()[i]);
            words.push_back(t);
        }
    return words;
}

// The words a test document of that many paragraphs holds, written out.
std::vector<std::string> TestWords(int paragraphs) {
    std::vector<std::string> words;
    for (int p = 0; p < paragraphs; ++p)
        for (int w = 0; w < 30; ++w)
            words.push_back("word" + std::to_string(p) + "x" + std::to_string(w));
    return words;
}

class CloseAndDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::SetDesktopSize(800, 600);
        hl::ClearModal();
        pel::fake::Reset();
        // The very first buffer recorded in a process is dropped: spent here.
        recorderFirstBuffer = false;
    }
    void TearDown() override { hl::ClearModal(); }
    std::string Document(const char* name, int paragraphs, int soundAfter = 2) {
        const std::string path = dir.File(name);
        TestDocumentContent content;
        content.paragraphs = paragraphs;
        content.soundAfter = soundAfter;
        EXPECT_TRUE(WriteTestDocument(path, content));
        return path;
    }
    TempDir dir;
};

TEST_F(CloseAndDropTest, ClosingAChangedDocumentAsksAfterSavingThePlacementAndCancelKeepsTheWindow) {
    TestShell shell(Document("help.pmt", 3));
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    SendMessageA(shell.Handle(), WM_CHAR, 'x', 0);
    hl::ClearModal();
    // Cancel: the window stays, the placement is saved all the same.
    bool placementSaved = false;
    hl::PushAction([&](HWND box) {
        WINDOWPLACEMENT wp{};
        placementSaved = LoadSavedPlacement(wp);
        EndDialog(box, IDCANCEL);
    });
    EXPECT_EQ(shell.CloseAndRun(), -2);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].text, "Save changes?");
    EXPECT_TRUE(placementSaved);
    EXPECT_TRUE(IsWindow(shell.Handle()));
    EXPECT_EQ(&shell.Bench(), &b);
    // No: the editor ends with 0.
    hl::ClearModal();
    hl::PushAnswer(IDNO);
    EXPECT_EQ(shell.CloseAndRun(), 0);
    EXPECT_EQ(hl::ModalLog().size(), 1u);
}

TEST_F(CloseAndDropTest, ADroppedDocumentGoesWhereItFallsAndCancelChangesNothing) {
    // Its sound follows its first paragraph.
    const std::string other = Document("other.pmt", 2, 0);
    TestShell shell(Document("help.pmt", 3));
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    const int words = CountOf(b, 0x20);
    const int otherWords = 2 * 30;
    const i32 inView = b.view->PaneRect().top + 20;
    // Unchanged: nothing is asked; on the view it is inserted.
    b.OnDroppedFiles({other}, 50, inView);
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(CountOf(b, 0x20), words + otherWords);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
    // Changed: Cancel leaves everything as it was.
    hl::PushAnswer(IDCANCEL);
    b.OnDroppedFiles({other}, 50, 40);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].text, "Save changes?");
    EXPECT_EQ(CountOf(b, 0x20), words + otherWords);
    // No: on the tool bar away from Play and Go to end it replaces the
    // document, not played.
    hl::ClearModal();
    hl::PushAnswer(IDNO);
    b.OnDroppedFiles({other}, 50, 40);
    EXPECT_EQ(CountOf(b, 0x20), otherWords);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);

    // On Play it replaces the document and plays; on Go to end it is
    // inserted and played. The document is unchanged each time: no question.
    ASSERT_NE(b.toolBar, nullptr);
    const auto middle = [](const Frame& f) { return std::pair<i32, i32>{(f.left + f.right) / 2, (f.top + f.bottom) / 2}; };
    const auto [playX, playY] = middle(b.toolBar->play);
    const auto [endX, endY] = middle(b.toolBar->goToEnd);
    ASSERT_LT(playY, 93);
    ASSERT_LT(endY, 93);
    hl::ClearModal();
    b.OnDroppedFiles({other}, playX, playY);
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(CountOf(b, 0x20), otherWords);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    b.controller.StopTransport();
    b.OnDroppedFiles({other}, endX, endY);
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(CountOf(b, 0x20), 2 * otherWords);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    b.controller.StopTransport();

    // An OLE drop anywhere on the tool bar takes nothing.
    for (const auto& [x, y] : {std::pair<i32, i32>{0, 0}, {playX, playY}, {endX, endY}, {b.toolBar->right - 1, 92}}) {
        EXPECT_TRUE(b.CanDrop(x, y)) << x << "," << y;
        EXPECT_FALSE(b.Drop(x, y, reinterpret_cast<IDataObject*>(&b))) << x << "," << y;
    }
}

TEST_F(CloseAndDropTest, FilesDroppedOnTheWindowArriveWithTheirWholeNamesAndOneAtATime) {
    // A path of more than 260 characters.
    std::string folder = dir.Path();
    for (char c : {'a', 'b', 'c'}) {
        folder += "/" + std::string(100, c);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    }
    const std::string longPath = folder + "/dropped.pmt";
    ASSERT_GT(longPath.size(), 300u);
    {
        TestDocumentContent one;
        one.paragraphs = 1;
        ASSERT_TRUE(WriteTestDocument(longPath, one));
    }
    // A neighbour whose name is the long one cut to 259 characters (260
    // with its end) must never be what opens.
    {
        TestDocumentContent two;
        two.paragraphs = 2;
        ASSERT_TRUE(WriteTestDocument(longPath.substr(0, 259), two));
    }
    const std::string host = Document("help.pmt", 3);
    std::vector<std::string> onView = TestWords(3), one = TestWords(1);
    onView.insert(onView.end(), one.begin(), one.end());
    enum Place { kViewTop, kStatusBar };
    const struct {
        const char* name;
        std::vector<std::string> files;
        Place place;
        const char* message;  // "" for none
        std::vector<std::string> words;
        bool opened;  // the document is the dropped file
    } cases[] = {
        {"on the view, inserted at the caret (the end), not at the point", {longPath}, kViewTop, "", onView, false},
        {"on the status bar, opened and not played", {longPath}, kStatusBar, "", one, true},
        {"three files: refused", {longPath, longPath, host}, kViewTop, "One file at a time, please.", TestWords(3),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        TestShell shell(host);
        ASSERT_TRUE(shell.Started());
        WorkBench& b = shell.Bench();
        hl::SetKeyState(VK_CONTROL, true);
        SendMessageA(shell.Handle(), WM_KEYDOWN, VK_END, 0);
        hl::SetKeyState(VK_CONTROL, false);
        RECT client;
        GetClientRect(shell.Handle(), &client);
        const POINT at = c.place == kViewTop ? POINT{40, b.view->PaneRect().top + 5} : POINT{40, client.bottom - 4};
        HDROP drop = pel::NewFileDrop(c.files, at, true);
        EXPECT_EQ(SendMessageA(shell.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);
        // The drop is finished.
        EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
        if (*c.message) {
            ASSERT_EQ(hl::ModalLog().size(), 1u);
            EXPECT_EQ(hl::ModalLog()[0].text, c.message);
        } else {
            EXPECT_TRUE(hl::ModalLog().empty());
        }
        EXPECT_EQ(WordsOf(b), c.words);
        EXPECT_EQ(std::string(b.file.name.Text()), c.opened ? longPath : host);
        EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
        hl::PushAnswer(IDNO);
        EXPECT_EQ(shell.CloseAndRun(), 0);
    }
}

TEST_F(CloseAndDropTest, ClosingWhileRecordingInsertsTheRecordingBeforeAskingAndCancelLeavesTheTransportStopped) {
    TestShell shell(Document("help.pmt", 4));
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    const int blocks = CountOf(b, 0x10);
    ASSERT_EQ(blocks, 30);
    // Recording: five buffers of 30 ms reach the recorder.
    SendMessageA(shell.Handle(), WM_KEYDOWN, VK_F8, 0);
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kRecording);
    ASSERT_TRUE(pel::fake::CaptureOpen());
    const size_t queued = pel::fake::CountCalls("waveInAddBuffer");
    size_t n = 0;
    ASSERT_EQ(pel::fake::DeliverBuffers(5, [&](u8* d, size_t bytes) {
        for (size_t i = 0; i + 1 < bytes; i += 2, ++n) {
            const i16 v = i16((n * 211) % 24000 - 12000);
            d[i] = u8(v & 0xFF);
            d[i + 1] = u8(u16(v) >> 8);
        }
    }), 5u);
    ASSERT_TRUE(pel::fake::WaitForCalls("waveInAddBuffer", queued + 5));
    // The unchanged document is asked about only because the recording went
    // in first; Cancel keeps the window with the transport stopped.
    int blocksWhenAsked = -1;
    int stateWhenAsked = -1;
    hl::PushAction([&](HWND box) {
        blocksWhenAsked = CountOf(b, 0x10);
        stateWhenAsked = b.controller.TransportState();
        EndDialog(box, IDCANCEL);
    });
    EXPECT_EQ(shell.CloseAndRun(), -2);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].text, "Save changes?");
    EXPECT_EQ(blocksWhenAsked, blocks + 5);
    EXPECT_EQ(stateWhenAsked, IViewModelHost::kIdle);
    EXPECT_TRUE(IsWindow(shell.Handle()));
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
    EXPECT_EQ(CountOf(b, 0x10), blocks + 5);

    // Playing when closed: Cancel leaves it stopped too.
    SendMessageA(shell.Handle(), WM_KEYDOWN, VK_F11, 0);
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    hl::ClearModal();
    hl::PushAnswer(IDCANCEL);
    EXPECT_EQ(shell.CloseAndRun(), -2);
    EXPECT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(b.controller.TransportState(), IViewModelHost::kIdle);
    hl::ClearModal();
    hl::PushAnswer(IDNO);
    EXPECT_EQ(shell.CloseAndRun(), 0);
}

TEST_F(CloseAndDropTest, AnOpenFindReplaceDialogGoesFirstWhenTheWindowClosesInsideItsLoop) {
    TestShell shell(Document("help.pmt", 2));
    ASSERT_TRUE(shell.Started());
    SendMessageA(shell.Handle(), WM_CHAR, 'x', 0);
    HWND dialog = nullptr;
    bool dialogGoneWhenAsked = false;
    hl::PushAction([&](HWND d) {
        dialog = d;
        SendMessageA(shell.Handle(), WM_CLOSE, 0, 0);
    });
    hl::PushAction([&](HWND box) {
        dialogGoneWhenAsked = !IsWindow(dialog) && findReplaceDialog == nullptr;
        EndDialog(box, IDNO);
    });
    shell.Bench().controller.FindReplace();
    ASSERT_EQ(hl::ModalLog().size(), 2u);
    EXPECT_TRUE(hl::ModalLog()[0].dialog);
    EXPECT_EQ(hl::ModalLog()[1].text, "Save changes?");
    EXPECT_TRUE(dialogGoneWhenAsked);
    EXPECT_EQ(workBench, nullptr);
    EXPECT_EQ(shell.Process().RunMessageLoop(), 0);
}

}  // namespace
