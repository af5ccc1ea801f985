// Paths as long as the system takes (about 300 and 1 000 bytes, behind
// Cyrillic folders) through every way a path comes into the editor: the
// command line, Open, +Open, a dropped file, Insert Image, Save As and Save
// in place; a path the system refuses for its length is told by the
// message of the open or the save, with the system's reason; a file dialog
// that fails says so. Nothing is lost on the way: a document that could not
// be saved stays changed, Save enabled.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "TestShell.h"
#include "app/WorkBench.h"
#include "document/BlQK.h"
#include "document/FileQK.h"
#include "foundation/testsupport/LongPaths.h"
#include "platform/core/DataTransfer.h"
#include "platform/core/RegistryStore.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"
#include "win/shell.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;

// "Проекты 2026", "Протокол", "Копия" and "Рисунок" in UTF-8.
const std::string kProjects = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B 2026";
const std::string kMinutes = "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x82\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xBB";
const std::string kCopy = "\xD0\x9A\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x8F";
const std::string kPicture = "\xD0\xA0\xD0\xB8\xD1\x81\xD1\x83\xD0\xBD\xD0\xBE\xD0\xBA";
const char kTooLong[] = "This file cannot be read\nThe file name or path is too long.";
const char kDialogFailed[] = "The file dialog failed: nothing was chosen.";

// Paths the system refuses for their length: a name of 256 bytes, a folder
// of such a name on the way, a path of more than 4095 bytes.
std::vector<std::pair<std::string, std::string>> RefusedPaths(const std::string& folder, const char* extension) {
    std::string beyond = folder;
    while (beyond.size() <= kLongestPath)
        beyond += "/" + CyrillicName(200);
    return {
        {"a name of 256 bytes", folder + "/" + CyrillicName(256 - std::string(extension).size()) + extension},
        {"a folder of 256 bytes", folder + "/" + CyrillicName(256) + "/a" + extension},
        {"more than 4095 bytes", beyond + "/a" + extension},
    };
}

class LongPathFiles : public ControllerFileDialogTest {
protected:
    ControllerA& Start() {
        TestDocumentContent small;
        small.paragraphs = 1;
        small.soundAfter = -1;
        Show(small);
        ControllerA& c = Build();
        c.ResetDeviceStates();
        return c;
    }
    void Finish() {
        controller.reset();
        main.reset();
        hl::Pump();
    }
    size_t ChainLength() {
        size_t n = 0;
        for (BlQK* e = File().first; e; e = e->next)
            ++n;
        return n;
    }
    int CountOf(u8 type) {
        int n = 0;
        for (BlQK* e = File().first; e; e = e->next)
            n += e->GetTypeCode() == type;
        return n;
    }
};

TEST_F(LongPathFiles, APathAsLongAsTheSystemTakesIsOpenedSavedAndInsertedWhole) {
    TestDocumentContent two;
    two.paragraphs = 2;
    two.soundAfter = -1;
    for (const size_t length : {300u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string folder = MakeLongFolder(dir.Path(), length, kProjects);
        ASSERT_FALSE(folder.empty());
        const std::string document = folder + "/" + kMinutes + ".pmt", picture = folder + "/" + kPicture + ".bmp";
        ASSERT_TRUE(WriteTestDocument(document, two));
        std::ofstream(picture, std::ios::binary) << WhiteBmp();

        ControllerA& c = Start();
        hl::ClearModal();
        hl::ClearFileDialogs();
        // Open: the document, named by its whole path.
        hl::PushFileDialogAnswer(document);
        c.FileOpen();
        EXPECT_EQ(Name(), document);
        EXPECT_EQ(File().state, Loaded);
        EXPECT_EQ(CountOf(BlQKType::kWord), 60);  // two paragraphs of 30 words
        // Save in place: written there again (the file gone meanwhile).
        ASSERT_EQ(unlink(document.c_str()), 0);
        Modify(c);
        c.FileSave();
        EXPECT_TRUE(FileQK::HoldsDocument(document.c_str()));
        EXPECT_TRUE(c.GetUndoStack()->AtSavedPosition());
        // +Open and a dropped file: the document's paragraphs added.
        hl::PushFileDialogAnswer(document);
        c.FileOpenPlus();
        EXPECT_EQ(CountOf(BlQKType::kWord), 120);
        EXPECT_TRUE(c.OpenFile(StringA(document.c_str()), true, false));
        EXPECT_EQ(CountOf(BlQKType::kWord), 180);
        // Insert Image and a picture chosen in Open: each goes in.
        hl::PushFileDialogAnswer(picture);
        c.InsertImageDialog();
        EXPECT_EQ(CountOf(BlQKType::kImage), 1);
        hl::PushAnswer(IDNO);
        hl::PushFileDialogAnswer(picture);
        c.FileOpen();
        EXPECT_EQ(CountOf(BlQKType::kImage), 2);
        // Save As: under the name given, whole.
        hl::PushFileDialogAnswer(folder + "/" + kCopy);
        c.FileSaveAs();
        EXPECT_EQ(Name(), folder + "/" + kCopy + ".pmt");
        EXPECT_TRUE(FileQK::HoldsDocument((folder + "/" + kCopy + ".pmt").c_str()));
        EXPECT_TRUE(c.GetUndoStack()->AtSavedPosition());
        EXPECT_EQ(Messages(), std::vector<std::string>{"Save changes?"});
        EXPECT_EQ(hl::FileDialogLog().size(), 5u);
        Finish();
    }
}

// Opened by its name (as the command line and a drop open), +Opened, a
// picture inserted, saved in place or under a name chosen: a path the
// system refuses is told with the system's reason and nothing is lost.
TEST_F(LongPathFiles, APathTheSystemRefusesForItsLengthIsToldAndNothingIsLost) {
    const std::string folder = MakeLongFolder(dir.Path(), 300, kProjects);
    ASSERT_FALSE(folder.empty());
    for (const auto& [what, path] : RefusedPaths(folder, ".pmt")) {
        SCOPED_TRACE(what);
        ControllerA& c = Start();
        const std::string mine = dir.File("doc.pmt");
        File().name.Assign(mine.c_str());
        File().state = Loaded;
        Modify(c);
        const size_t before = ChainLength();
        hl::ClearModal();
        // Inserted (dropped on the view): the document stays as it was.
        EXPECT_TRUE(c.OpenFile(StringA(path.c_str()), true, false));
        EXPECT_EQ(ChainLength(), before);
        EXPECT_EQ(Name(), mine);
        // Saved under it: told, the document still changed.
        File().name.Assign(path.c_str());
        c.FileSave();
        EXPECT_FALSE(c.GetUndoStack()->AtSavedPosition());
        EXPECT_TRUE(c.SaveDevice()->IsEnabled());
        // Opened by name: told, and an empty document stands, as for a
        // file that is not there.
        EXPECT_TRUE(c.OpenFile(StringA(path.c_str()), false, false));
        EXPECT_EQ(Name(), "");
        EXPECT_EQ(Messages(), (std::vector<std::string>{
                                  kTooLong, "Error creating the file\nThe file name or path is too long.", kTooLong}));
        Finish();
    }
    for (const auto& [what, path] : RefusedPaths(folder, ".bmp")) {
        SCOPED_TRACE(std::string("picture: ") + what);
        ControllerA& c = Start();
        hl::ClearModal();
        EXPECT_FALSE(c.OpenFile(StringA(path.c_str()), false, false));
        EXPECT_EQ(CountOf(BlQKType::kImage), 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{kTooLong});
        Finish();
    }
}

// Save As of a name the system refuses: the dialog says so and asks again;
// cancelled then, the document is still changed and Save enabled.
TEST_F(LongPathFiles, SaveAsOfAPathTheSystemRefusesAsksAgainAndKeepsTheChanges) {
    const std::string folder = MakeLongFolder(dir.Path(), 1000, kProjects);
    ASSERT_FALSE(folder.empty());
    ControllerA& c = Start();
    Modify(c);
    hl::ClearModal();
    hl::PushFileDialogAnswer(folder + "/" + CyrillicName(252));
    hl::PushFileDialogCancel();
    c.FileSaveAs();
    EXPECT_EQ(Messages(), std::vector<std::string>{CyrillicName(252) + ".pmt\nThe file name or path is too long."});
    EXPECT_EQ(hl::FileDialogLog().size(), 2u);
    EXPECT_EQ(Name(), "");
    EXPECT_FALSE(c.GetUndoStack()->AtSavedPosition());
    EXPECT_TRUE(c.SaveDevice()->IsEnabled());
}

// A dialog whose chooser fails is no Cancel: the failure is told, the
// command does nothing and the document stays as it was, changed.
TEST_F(LongPathFiles, AFileDialogThatFailsSaysSoAndTheCommandDoesNothing) {
    struct Case {
        const char* what;
        void (ControllerA::*command)();
        bool asks;  // "Save changes?" first, answered No
    } const cases[] = {
        {"Open", &ControllerA::FileOpen, true},
        {"+Open", &ControllerA::FileOpenPlus, true},
        {"Save As", &ControllerA::FileSaveAs, false},
        {"Insert Image", &ControllerA::InsertImageDialog, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        ControllerA& c = Start();
        Modify(c);
        const size_t before = ChainLength();
        hl::ClearModal();
        hl::ClearFileDialogs();
        if (t.asks)
            hl::PushAnswer(IDNO);
        hl::PushFileDialogFailure();
        (c.*t.command)();
        std::vector<std::string> expected{kDialogFailed};
        if (t.asks)
            expected.insert(expected.begin(), "Save changes?");
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(hl::FileDialogLog().size(), 1u);
        EXPECT_EQ(ChainLength(), before);
        EXPECT_FALSE(c.GetUndoStack()->AtSavedPosition());
        EXPECT_TRUE(c.SaveDevice()->IsEnabled());
        Finish();
    }
}

// The editor started as the command line starts it and files dropped on
// its window.
class LongPathStart : public ::testing::Test {
protected:
    void SetUp() override {
        pel::UseMemoryRegistry();
        hl::SetDesktopSize(800, 600);
        hl::ClearModal();
        pel::fake::Reset();
        DropQuitMessage();
    }
    void TearDown() override { hl::ClearModal(); }
    static int Words(WorkBench& b) {
        int n = 0;
        for (BlQK* e = b.file.first; e; e = e->next)
            n += e->GetTypeCode() == BlQKType::kWord;
        return n;
    }
    TempDir dir;
};

// A document named on the command line opens whatever its path's length;
// one the system refuses starts an empty document and says why. Dropped on
// the status bar, the same document opens whole.
TEST_F(LongPathStart, TheCommandLineAndADropOpenALongPathAndTellOneTheSystemRefuses) {
    TestDocumentContent two;
    two.paragraphs = 2;
    two.soundAfter = -1;
    for (const size_t length : {300u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string document = MakeLongFolder(dir.Path(), length, kProjects) + "/" + kMinutes + ".pmt";
        ASSERT_TRUE(WriteTestDocument(document, two));
        hl::ClearModal();
        {
            TestShell shell(document);
            ASSERT_TRUE(shell.Started());
            hl::Pump();
            shell.Bench().FinishPendingWork();
            EXPECT_EQ(std::string(shell.Bench().file.name.Text()), document);
            EXPECT_EQ(Words(shell.Bench()), 60);
            EXPECT_TRUE(hl::ModalLog().empty());
            EXPECT_EQ(shell.CloseAndRun(), 0);
        }
        {
            TestShell shell;
            ASSERT_TRUE(shell.Started());
            RECT client;
            GetClientRect(shell.Handle(), &client);
            HDROP drop = pel::NewFileDrop({document}, POINT{40, client.bottom - 4}, true);
            EXPECT_EQ(SendMessageA(shell.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0), 0);
            EXPECT_EQ(std::string(shell.Bench().file.name.Text()), document);
            EXPECT_EQ(Words(shell.Bench()), 60);
            EXPECT_TRUE(hl::ModalLog().empty());
            EXPECT_EQ(shell.CloseAndRun(), 0);
        }
    }
    for (const auto& [what, path] : RefusedPaths(MakeLongFolder(dir.Path(), 300, kProjects), ".pmt")) {
        SCOPED_TRACE(what);
        hl::ClearModal();
        TestShell shell(path);
        ASSERT_TRUE(shell.Started());
        hl::Pump();
        shell.Bench().FinishPendingWork();
        EXPECT_EQ(std::string(shell.Bench().file.name.Text()), "");
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].text, kTooLong);
        EXPECT_EQ(shell.CloseAndRun(), 0);
    }
}

}  // namespace
