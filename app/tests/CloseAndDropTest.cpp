// Closing the editor and dropping files on it when the document has changed:
// "Save changes?" first, Cancel keeps everything as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "TestDocumentFile.h"
#include "TestShell.h"
#include "app/WindowPlacementRecord.h"
#include "document/BlQK.h"
#include "foundation/testsupport/TempDir.h"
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

class CloseAndDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::SetDesktopSize(800, 600);
        hl::ClearModal();
        pel::fake::Reset();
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

}  // namespace
