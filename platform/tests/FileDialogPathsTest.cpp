// The file dialogs and paths as long as the system takes: a chosen path of
// any length the system accepts is handed over whole; one it refuses for
// its length is told as such in the dialog and the person chooses again;
// a chooser that fails is never taken for a Cancel.
#include <climits>
#include <string>
#include <vector>

#include "UserFixture.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/headless/FileDialogScript.h"
#include "win/commdlg.h"

namespace {

namespace hl = pel::headless;

// "Документы" and "Отчёты для руководства" in UTF-8.
const std::string kDocuments = "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";
const std::string kReports =
    "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82\xD1\x8B \xD0\xB4\xD0\xBB\xD1\x8F "
    "\xD1\x80\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xB4\xD1\x81\xD1\x82\xD0\xB2\xD0\xB0";

class FileDialogPaths : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        hl::ClearFileDialogs();
        hl::ClearModal();
        owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }
    void TearDown() override {
        hl::ClearFileDialogs();
        UserTest::TearDown();
    }
    // The dialog run with a buffer for the longest path the system takes;
    // the chosen path, or "" when it answered FALSE (*error: why).
    std::string Run(bool save, DWORD* error) {
        std::vector<char> file(PATH_MAX, '\0');
        OPENFILENAMEA r{};
        r.lStructSize = sizeof r;
        r.hwndOwner = owner;
        r.lpstrFile = file.data();
        r.nMaxFile = DWORD(file.size());
        r.lpstrInitialDir = dir.Path().c_str();
        r.lpstrFilter = "Sound\0*.pmt\0";
        r.nFilterIndex = 1;
        r.lpstrDefExt = "pmt";
        r.Flags = save ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
        const BOOL chosen = save ? GetSaveFileNameA(&r) : GetOpenFileNameA(&r);
        *error = CommDlgExtendedError();
        return chosen ? std::string(file.data()) : std::string();
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const hl::ModalRecord& m : hl::ModalLog())
            if (!m.dialog)
                texts.push_back(m.caption + ": " + m.text);
        return texts;
    }

    TempDir dir;
    HWND owner = nullptr;
};

TEST_F(FileDialogPaths, APathAsLongAsTheSystemTakesIsHandedOverWhole) {
    for (const size_t length : {300u, 1000u, 3900u}) {
        SCOPED_TRACE(length);
        const std::string folder = MakeLongFolder(dir.Path(), length, kReports);
        ASSERT_FALSE(folder.empty());
        const std::string document = folder + "/" + kDocuments + ".pmt";
        ASSERT_TRUE(WriteWholeFile(document, "QK"));
        DWORD error = 1;
        hl::PushFileDialogAnswer(document);
        EXPECT_EQ(Run(false, &error), document);
        EXPECT_EQ(error, 0u);
        // Typed without its extension, a new name.
        hl::PushFileDialogAnswer(folder + "/" + kDocuments + " 2");
        EXPECT_EQ(Run(true, &error), folder + "/" + kDocuments + " 2.pmt");
        EXPECT_EQ(error, 0u);
        EXPECT_TRUE(Messages().empty());
    }
}

// A name longer than a folder entry may be (typed whole, or made so by the
// extension added), a folder of such a name on the way, a path longer than
// the system takes: each is told as too long, by the name chosen, and the
// dialog asks again (here: cancelled).
TEST_F(FileDialogPaths, APathTheSystemRefusesForItsLengthIsToldAndChosenAgain) {
    const std::string folder = MakeLongFolder(dir.Path(), 300, kReports);
    ASSERT_FALSE(folder.empty());
    const std::string name256 = CyrillicName(256) + ".pmt", name252 = CyrillicName(252);
    std::string beyond = folder;
    while (beyond.size() <= kLongestPath)
        beyond += "/" + CyrillicName(200);
    struct Case {
        const char* what;
        bool save;
        std::string answer;
        std::string named;  // the name the message names
    } const cases[] = {
        {"a name of 260 bytes to open", false, folder + "/" + name256, name256},
        {"a name of 252 bytes and .pmt to save", true, folder + "/" + name252, name252 + ".pmt"},
        {"a folder of 256 bytes on the way", false, folder + "/" + CyrillicName(256) + "/a.pmt", "a.pmt"},
        {"a path of more than 4095 bytes to save", true, beyond + "/a.pmt", "a.pmt"},
        {"a path of more than 4095 bytes to open", false, beyond + "/a.pmt", "a.pmt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::ClearModal();
        hl::ClearFileDialogs();
        hl::PushFileDialogAnswer(c.answer);
        DWORD error = 1;
        EXPECT_EQ(Run(c.save, &error), "");
        EXPECT_EQ(error, 0u) << "the second dialog was cancelled";
        EXPECT_EQ(Messages(), std::vector<std::string>{std::string(c.save ? "Save As" : "Open") + ": " + c.named +
                                                       "\nThe file name or path is too long."});
        EXPECT_EQ(hl::FileDialogLog().size(), 2u) << "the dialog was not shown again";
    }
}

// A Cancel answers FALSE with no error; a chooser's failure answers FALSE
// with the dialogs' failure, so that the caller can tell it.
TEST_F(FileDialogPaths, AChoosersFailureIsNoCancel) {
    for (const bool save : {false, true}) {
        DWORD error = 1;
        hl::PushFileDialogCancel();
        EXPECT_EQ(Run(save, &error), "");
        EXPECT_EQ(error, 0u);
        hl::PushFileDialogFailure();
        EXPECT_EQ(Run(save, &error), "");
        EXPECT_EQ(error, DWORD(CDERR_DIALOGFAILURE));
    }
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
