// Paths as long as the system takes, through the real program under
// openbox with its own file dialogs, a US and a Russian keyboard group: a
// document behind a Cyrillic folder of more than 260 bytes opens from the
// command line and by Open (its path typed) and Ctrl+S writes it in place;
// Save As writes a path of more than 300 bytes; a path the system refuses
// for its length is told in a message. Set PELMARET_APP_PNG to a folder to
// get the message box of a name too long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDocumentFile.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include "OwnDialogsOnXvfb.h"
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;

// "Документы проекты", "Протокол" and "Копия протокола заседания".
const std::string kFolderWord = "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B "
                                "\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82\xD1\x8B";
const std::string kMinutes = "\xD0\x9F\xD1\x80\xD0\xBE\xD1\x82\xD0\xBE\xD0\xBA\xD0\xBE\xD0\xBB";
const std::string kCopy = "\xD0\x9A\xD0\xBE\xD0\xBF\xD0\xB8\xD1\x8F \xD0\xBF\xD1\x80\xD0\xBE\xD1\x82\xD0\xBE"
                          "\xD0\xBA\xD0\xBE\xD0\xBB\xD0\xB0 \xD0\xB7\xD0\xB0\xD1\x81\xD0\xB5\xD0\xB4\xD0\xB0"
                          "\xD0\xBD\xD0\xB8\xD1\x8F";

void SaveScreen(Display* d, Window w, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        pel::headless::WritePng(WindowImage(d, w), (std::string(folder) + "/longpaths_" + name + ".png").c_str());
}

// The stored text with every character of the typed ones taken out once.
std::u16string Without(std::u16string text, const std::u16string& typed) {
    for (char16_t c : typed) {
        const size_t at = text.find(c);
        if (at != std::u16string::npos)
            text.erase(at, 1);
    }
    return text;
}

// The editor's screen with a US and a Russian group, and a Cyrillic folder
// of 280 bytes in its folder.
class LongPathsOnXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!screen.Start(end, {"-layout", "us,ru"}))
            GTEST_SKIP() << screen.skip;
        d = screen.xvfb.display.get();
        ASSERT_NE(d, nullptr);
        folder = MakeLongFolder(screen.dir.Path(), 280, kFolderWord);
        ASSERT_FALSE(folder.empty());
    }

    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(3 * kDeadlineMs);
    OwnDialogsUnderOpenbox screen;
    Display* d = nullptr;
    std::string folder;
};

TEST_F(LongPathsOnXvfb, ADocumentBehindALongCyrillicFolderOpensSavesInPlaceAndSavesAsUnderOpenbox) {
    ASSERT_GT(folder.size(), 260u);
    const std::string document = folder + "/" + kMinutes + ".pmt";
    TestDocumentContent two;
    two.paragraphs = 2;
    two.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(document, two));
    const StoredDocumentContent original = ReadStoredDocument(document);
    ASSERT_TRUE(original.read);
    // A digit typed into the document and Ctrl+S: written in place, without
    // a dialog, the document read from there with the digit in it.
    auto typeAndSave = [&](Program& program, const char* digit, const std::u16string& typedSoFar) {
        ASSERT_TRUE(TypeUtf8(d, digit));
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(program.Chord(XK_s, end));
        EXPECT_EQ(FindNamedWindow(d, DefaultRootWindow(d), "Save As", 3), 0u) << "Save asked for a name";
        EXPECT_EQ(FindMessageBox(d), 0u) << "a message is up: " << MessageText(d, FindMessageBox(d));
        const StoredDocumentContent now = ReadStoredDocument(document);
        ASSERT_TRUE(now.read);
        EXPECT_EQ(Without(now.text, typedSoFar), original.text);
        EXPECT_EQ(now.text.size(), original.text.size() + typedSoFar.size()) << "a typed digit was not saved";
    };
    {
        SCOPED_TRACE("command line");
        ProgramRun run(d, {document}, screen.env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        typeAndSave(program, "7", u"7");
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    {
        SCOPED_TRACE("Open, then Save As");
        ProgramRun run(d, {}, screen.env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_o, false, true);
        ASSERT_TRUE(ChooseInFileDialog(d, program, "Open", document, end));
        typeAndSave(program, "8", u"78");

        // A new document saved under a path of more than 300 bytes.
        ASSERT_TRUE(program.Chord(XK_n, end));
        ASSERT_TRUE(TypeUtf8(d, "copied"));
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_s, false, true);
        const std::string copy = folder + "/" + kCopy;
        ASSERT_GT(copy.size(), 300u);
        ASSERT_TRUE(ChooseInFileDialog(d, program, "Save As", copy, end));
        EXPECT_EQ(FindMessageBox(d), 0u) << "a message is up: " << MessageText(d, FindMessageBox(d));
        const StoredDocumentContent saved = ReadStoredDocument(copy + ".pmt");
        ASSERT_TRUE(saved.read) << "nothing written under the path of " << copy.size() + 4 << " bytes";
        EXPECT_EQ(saved.words, std::vector<std::string>{"copied"});
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
}

// A name of 260 bytes typed into Save As: the dialog says it is too long
// and asks again; cancelled, the document is still changed (closing asks).
// The same path named on the command line: the start says why the file
// cannot be read.
TEST_F(LongPathsOnXvfb, APathTheSystemRefusesIsToldUnderOpenbox) {
    const std::string name(256, 'n');
    {
        SCOPED_TRACE("Save As");
        ProgramRun run(d, {}, screen.env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(TypeUtf8(d, "kept"));
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_s, false, true);
        ASSERT_TRUE(TypeIntoFileDialog(d, "Save As", folder + "/" + name, end));
        const Window box = AwaitMessageBox(d, end);
        ASSERT_NE(box, 0u) << "no message";
        EXPECT_EQ(MessageText(d, box), name + ".pmt\nThe file name or path is too long.");
        Program boxProgram(d, box);
        ASSERT_TRUE(boxProgram.WaitIdle(end));
        SaveScreen(d, FrameOf(d, box), "name_too_long");
        PressKey(d, XK_Return);
        ASSERT_TRUE(AwaitMessageBoxGone(d, box, end));
        // Asked again: cancelled.
        const Window again = AwaitKeyboardWindow(d, "Save As", end);
        ASSERT_NE(again, 0u) << "the dialog did not ask again";
        Program dialog(d, again);
        ASSERT_TRUE(dialog.WaitIdle(end));
        PressKey(d, XK_Escape);
        ASSERT_TRUE(AwaitNamedWindowGone(d, "Save As", end));
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_EQ(FindMessageBox(d), 0u) << "a message is up: " << MessageText(d, FindMessageBox(d));
        // Still changed: closing asks; No ends the program.
        SendCloseRequest(d, win);
        const Window question = AwaitMessageBox(d, end);
        ASSERT_NE(question, 0u) << "the changed document is closed without a question";
        EXPECT_EQ(MessageText(d, question), "Save changes?");
        Program questionProgram(d, question);
        ASSERT_TRUE(questionProgram.WaitIdle(end));
        PressKey(d, XK_n);
        EXPECT_EQ(run.ExitCode(end), 0);
    }
    {
        SCOPED_TRACE("command line");
        ProgramRun run(d, {folder + "/" + name + ".pmt"}, screen.env);
        ASSERT_TRUE(run.Started());
        const Window box = AwaitMessageBox(d, end);
        ASSERT_NE(box, 0u) << "no message";
        EXPECT_EQ(MessageText(d, box), "This file cannot be read\nThe file name or path is too long.");
        Program boxProgram(d, box);
        ASSERT_TRUE(boxProgram.WaitIdle(end));
        PressKey(d, XK_Return);
        ASSERT_TRUE(AwaitMessageBoxGone(d, box, end));
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
}

}  // namespace
