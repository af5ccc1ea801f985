// The file commands of the controller: "Save changes?" and its answers, New,
// Open and Open Plus by the dialog and by path, Save and Save As, and the
// picture paths, on a document shown in the headless main window with the
// file and message dialogs scripted.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "document/FileQK.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;
constexpr i32 kIdle = IViewModelHost::kIdle;
constexpr i32 kPlaying = IViewModelHost::kPlaying;

class ControllerFilesTest : public ControllerFileDialogTest {
protected:
    // The shown test document under its controller, with the devices as
    // the first document shown leaves them.
    ControllerA& Start(const TestDocumentContent& content = TestDocumentContent()) {
        Show(content);
        ControllerA& c = Build();
        c.ResetDeviceStates();
        return c;
    }
    std::vector<BlQK*> Chain() {
        std::vector<BlQK*> chain;
        for (BlQK* e = File().first; e; e = e->next)
            chain.push_back(e);
        return chain;
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The document's words in order.
    std::vector<std::string> Words() {
        std::vector<std::string> words;
        for (BlQK* e : Chain())
            if (e->GetTypeCode() == BlQKType::kWord) {
                const auto* w = static_cast<const BlQK_WordW*>(e);
                std::string word;
                for (u32 i = 0; i < w->GetLength(); ++i)
                    word += char(w->Text()[i]);
                words.push_back(word);
            }
        return words;
    }
};

// A 16 x 16 JPEG picture.
std::string JpegFile() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../graphics/tests/data/halves.jpg",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A short MP3 recording of a sine tone.
std::string Mp3File() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../audio/tests/data/sine440-22k-mono.mp3",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ControllerFilesTest, SaveChangesAsksOnlyForAChangedDocumentAndNothingIsLostUnlessTheUserSaysNo) {
    struct Case {
        const char* name;
        bool modify;
        bool titled;  // the document has a name whose folder does not exist
        INT_PTR answer;
        const char* saveAs;  // the Save As dialog's answer; null: cancelled
        i32 result;
        std::vector<std::string> messages;
        bool savedAfter;  // the history then stands at the saved position
        bool fileWritten;
    } cases[] = {
        {"unchanged", false, false, 0, nullptr, ControllerA::kSavedOrUnchanged, {}, true, false},
        {"cancel", true, false, IDCANCEL, nullptr, ControllerA::kCancelled, {"Save changes?"}, false, false},
        {"no", true, false, IDNO, nullptr, ControllerA::kNotSaved, {"Save changes?"}, false, false},
        {"yes, Save As cancelled", true, false, IDYES, nullptr, ControllerA::kCancelled, {"Save changes?"}, false,
         false},
        {"yes, saved as", true, false, IDYES, "kept", ControllerA::kSavedOrUnchanged, {"Save changes?"}, true, true},
        {"yes, the save fails",
         true,
         true,
         IDYES,
         nullptr,
         ControllerA::kCancelled,
         {"Save changes?", "Error creating the file\nThe path does not exist."},
         false,
         false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ControllerA& c = Start();
        if (t.titled)
            File().name.Assign(dir.File("gone/doc.pmt").c_str());
        if (t.modify)
            Modify(c);
        hl::ClearModal();
        hl::ClearFileDialogs();
        if (t.answer)
            hl::PushAnswer(t.answer);
        if (t.saveAs)
            hl::PushFileDialogAnswer(dir.File(t.saveAs));
        else
            hl::PushFileDialogCancel();
        EXPECT_EQ(c.AskSaveChanges(), t.result);
        EXPECT_EQ(Messages(), t.messages);
        EXPECT_EQ(c.GetUndoStack()->AtSavedPosition(), t.savedAfter);
        EXPECT_EQ(c.SaveDevice()->IsEnabled(), !t.savedAfter);
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), t.modify ? 1u : 0u);
        EXPECT_EQ(FileExists(StringA(dir.File("kept.pmt").c_str())), t.fileWritten);
        if (t.fileWritten) {
            EXPECT_EQ(Name(), dir.File("kept.pmt"));
        }
        std::remove(dir.File("kept.pmt").c_str());
        controller.reset();
        main.reset();
        hl::Pump();
    }
}

// "Save changes?" answered Yes for a document whose file another program
// has replaced since it was opened: the save asks once more; No keeps the
// other program's file and the changed document, and the command that asked
// is abandoned; Yes saves.
TEST_F(ControllerFilesTest, SaveChangesOnAFileReplacedMeanwhileAsksBeforeReplacingIt) {
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    const std::string path = dir.File("mine.pmt");
    for (INT_PTR answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        ASSERT_TRUE(WriteTestDocument(path, small));
        ControllerA& c = Start();
        ASSERT_TRUE(c.OpenFile(StringA(path.c_str()), false, false));
        Modify(c);
        const std::string other = Write("other.tmp", "QK another program's");
        ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
        hl::ClearModal();
        hl::PushAnswer(IDYES);
        hl::PushAnswer(answer);
        const i32 result = c.AskSaveChanges();
        EXPECT_EQ(Messages(), (std::vector<std::string>{
                                  "Save changes?", path + " was changed by another program since it was opened. Replace it?"}));
        EXPECT_EQ(result, answer == IDNO ? ControllerA::kCancelled : ControllerA::kSavedOrUnchanged);
        EXPECT_EQ(c.GetUndoStack()->AtSavedPosition(), answer == IDYES);
        EXPECT_EQ(Name(), path);
        std::ifstream in(path, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now == "QK another program's", answer == IDNO);
        controller.reset();
        main.reset();
        hl::Pump();
    }
}

TEST_F(ControllerFilesTest, SaveMarksTheHistorySavedExportDoesNotAndAFailedSaveKeepsTheChangesMarked) {
    ControllerA& c = Start();
    Modify(c);
    hl::ClearModal();
    hl::PushFileDialogAnswer(dir.File("page"));
    c.ExportHTML();
    EXPECT_TRUE(FileExists(StringA(dir.File("page.html").c_str())));
    EXPECT_FALSE(c.GetUndoStack()->AtSavedPosition());
    EXPECT_TRUE(c.SaveDevice()->IsEnabled());
    EXPECT_EQ(Name(), "");

    hl::PushFileDialogAnswer(dir.File("saved"));
    c.FileSaveAs();
    EXPECT_TRUE(FileExists(StringA(dir.File("saved.pmt").c_str())));
    EXPECT_EQ(Name(), dir.File("saved.pmt"));
    EXPECT_TRUE(c.GetUndoStack()->AtSavedPosition());
    EXPECT_FALSE(c.SaveDevice()->IsEnabled());

    // A named document saves without asking.
    Modify(c);
    c.FileSave();
    EXPECT_EQ(hl::FileDialogLog().size(), 2u);
    EXPECT_TRUE(c.GetUndoStack()->AtSavedPosition());

    // A save that cannot write says so and the document stays changed.
    File().name.Assign(dir.File("gone/saved.pmt").c_str());
    Modify(c);
    c.FileSave();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error creating the file\nThe path does not exist."});
    EXPECT_FALSE(c.GetUndoStack()->AtSavedPosition());
    EXPECT_TRUE(c.SaveDevice()->IsEnabled());
}

TEST_F(ControllerFilesTest, NewAndOpenStopTheTransportAndLeaveAFreshIdleDocument) {
    const std::string other = dir.File("other.pmt");
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(other, small));

    struct Case {
        const char* name;
        bool open;  // Open (the dialog answers other.pmt), else New
        INT_PTR answer;
        size_t elements;  // the chain afterwards; 0: as before
        bool replaced;
    } cases[] = {
        // The empty document: frame, paragraph, paragraph end, frame end.
        {"New, changes dropped", false, IDNO, 4, true},
        {"New cancelled", false, IDCANCEL, 0, false},
        // other.pmt: frame, paragraph tag, 30 words each with its space,
        // paragraph end, frame end.
        {"Open, changes dropped", true, IDNO, 64, true},
        {"Open cancelled", true, IDCANCEL, 0, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        ControllerA& c = Start();
        Modify(c);
        const std::vector<BlQK*> before = Chain();
        CaretToFirstSound();
        c.PlayOrStop();
        ASSERT_EQ(c.TransportState(), kPlaying);
        hl::ClearModal();
        hl::PushAnswer(t.answer);
        hl::PushFileDialogAnswer(other);
        if (t.open)
            c.FileOpen();
        else
            c.FileNew();
        EXPECT_EQ(c.TransportState(), kIdle);
        EXPECT_FALSE(c.PlayingDevice()->IsOn());
        EXPECT_EQ(Messages(), std::vector<std::string>{"Save changes?"});
        if (t.replaced) {
            EXPECT_EQ(Chain().size(), t.elements);
            EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
            EXPECT_TRUE(c.GetUndoStack()->AtSavedPosition());
            EXPECT_FALSE(c.SaveDevice()->IsEnabled());
            EXPECT_FALSE(c.UndoDevice()->IsEnabled());
            EXPECT_FALSE(c.RedoDevice()->IsEnabled());
            EXPECT_TRUE(c.PlayDevice()->IsEnabled());
            EXPECT_EQ(Name(), t.open ? other : "");
            // New shows the empty document's size, not the old one's (an
            // opened file shows its own through the document).
            if (!t.open) {
                EXPECT_EQ(status.size, Doc().file.DisplayedSize());
            }
        } else {
            EXPECT_EQ(Chain(), before);
            EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
            EXPECT_TRUE(c.UndoDevice()->IsEnabled());
            EXPECT_TRUE(hl::FileDialogLog().empty());
        }
        EXPECT_FALSE(requirements.Fired("CAStTr"));
        controller.reset();
        main.reset();
        hl::Pump();
        hl::ClearFileDialogs();
    }
}

// A document scrolled down and then replaced by a new or an opened one: the
// view shows the new document from its top, with the caret there, not the
// empty area below it.
TEST_F(ControllerFilesTest, NewAndOpenShowTheDocumentFromItsTop) {
    const std::string other = dir.File("other.pmt");
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(other, small));
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "Open" : "New");
        ControllerA& c = Start();
        ViewList* views = Model().views;
        ASSERT_TRUE(views && views->Count() > 0);
        IScrollView* view = views->View(0);
        views->PageDown();
        views->PageDown();
        ASSERT_GT(view->OffsetY(), 0);
        hl::PushFileDialogAnswer(other);
        if (open)
            c.FileOpen();
        else
            c.FileNew();
        EXPECT_EQ(view->OffsetY(), 0);
        const i32 caretY = Model().caret.Point().y;
        EXPECT_GE(caretY, view->OffsetY());
        EXPECT_LT(caretY, view->OffsetY() + view->PaneHeight());
        controller.reset();
        main.reset();
        hl::Pump();
        hl::ClearFileDialogs();
    }
}

// A document file names the document whatever its own name, so that Save
// writes it back there; an imported file leaves it untitled.
TEST_F(ControllerFilesTest, OpenFileNamesTheDocumentAfterADocumentFileAndReportsWhatCannotBeRead) {
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(dir.File("x.PMT"), small));
    ASSERT_TRUE(WriteTestDocument(dir.File("older.pmw"), small));
    // Documents under other names: saved without the extension, received
    // as text, renamed to a picture.
    for (const char* name : {"Version 1.2", "Minutes 16.12", "report.txt", "photo.jpg", "talk.wav"})
        ASSERT_TRUE(WriteTestDocument(dir.File(name), small));
    Write("notes.txt", "one");
    ASSERT_GT(Mp3File().size(), 1000u);
    Write("talk.mp3", Mp3File());
    Write("noise.wav", "RIFF\x04\0\0\0WAVE");
    Write("bad.pmt", "QK\x03");
    Write("plain.pmt", "one");
    Write("qk.txt", "QK\x03");
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("folder.pmt")));
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);

    struct Case {
        const char* file;
        bool named;
        const char* message;  // null: none
        size_t elements;      // 4: the empty document
    } cases[] = {
        {"x.PMT", true, nullptr, 64},
        {"older.pmw", true, nullptr, 64},
        {"Version 1.2", true, nullptr, 64},
        {"Minutes 16.12", true, nullptr, 64},
        {"report.txt", true, nullptr, 64},
        {"photo.jpg", true, nullptr, 64},
        {"talk.wav", true, nullptr, 64},
        // A paragraph of one word inside the frame.
        {"notes.txt", false, nullptr, 5},
        {"qk.txt", false, nullptr, 5},
        {"talk.mp3", false, nullptr, 0},
        {"noise.wav", false, "Wrong file", 4},
        {"bad.pmt", false, "Wrong file", 4},
        {"plain.pmt", false, "Wrong file", 4},
        {"missing.pmt", false, "There are no such file", 4},
        // Opened without waiting for a writer.
        {"folder.pmt", false, "This is not a document file", 4},
        {"pipe.txt", false, "This is not a document file", 4},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.file);
        ControllerA& c = Start();
        File().name.Assign(dir.File("doc.pmt").c_str());
        Modify(c);
        hl::ClearModal();
        hl::ClearFileDialogs();
        EXPECT_TRUE(c.OpenFile(StringA(dir.File(t.file).c_str()), false, false));
        EXPECT_EQ(Name(), t.named ? dir.File(t.file) : "");
        EXPECT_EQ(Messages(), t.message ? std::vector<std::string>{t.message} : std::vector<std::string>{});
        if (t.elements) {
            EXPECT_EQ(Chain().size(), t.elements);
        } else {
            EXPECT_GT(Chain().size(), 4u);
        }
        EXPECT_EQ(File().HasFile(), t.message == nullptr);
        EXPECT_EQ(Chain().back()->GetTypeCode(), BlQKType::kFrameEnd);
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
        EXPECT_FALSE(c.SaveDevice()->IsEnabled());
        EXPECT_EQ(c.TransportState(), kIdle);
        if (t.named) {
            // Save writes the changed document back under its name, asking
            // nothing: opened again, the file holds what was typed.
            const std::vector<std::string> opened = Words();
            c.TypeCharacter('7');
            const std::vector<std::string> typed = Words();
            ASSERT_NE(typed, opened);
            c.FileSave();
            EXPECT_TRUE(hl::FileDialogLog().empty());
            EXPECT_TRUE(Messages().empty());
            EXPECT_TRUE(c.GetUndoStack()->AtSavedPosition());
            EXPECT_TRUE(c.OpenFile(StringA(dir.File(t.file).c_str()), false, false));
            EXPECT_EQ(Words(), typed);
            EXPECT_EQ(Name(), dir.File(t.file));
        }
        controller.reset();
        main.reset();
        hl::Pump();
    }
}

TEST_F(ControllerFilesTest, OpenPlusAddsTheFileBeforeTheFrameEndKeepingHistoryAndNameAndAFailedOneChangesNothing) {
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(dir.File("more.pmt"), small));
    ASSERT_TRUE(WriteTestDocument(dir.File("report.txt"), small));
    ASSERT_TRUE(WriteTestDocument(dir.File("Minutes 16.12"), small));
    Write("notes.txt", "one");
    Write("bad.pmt", "QK\x03");

    struct Case {
        const char* file;
        size_t added;  // elements added to the chain
        const char* message;
        bool dropped;  // handed over by path (a dropped file), not chosen in the dialog
    } cases[] = {
        // A paragraph tag, 30 words each with its space and a paragraph end.
        {"more.pmt", 62, nullptr, false},
        {"report.txt", 62, nullptr, false},
        {"Minutes 16.12", 62, nullptr, true},
        {"notes.txt", 3, nullptr, false},
        {"bad.pmt", 0, "Wrong file", false},
        {"bad.pmt", 0, "Wrong file", true},
        {"missing.pmt", 0, "There are no such file", true},
    };
    // Each case from a changed document and from one just saved.
    for (const Case& t : cases) {
        for (const bool saved : {false, true}) {
            SCOPED_TRACE(std::string(t.file) + (saved ? ", saved before" : ", changed before"));
            ControllerA& c = Start();
            const std::string mine = dir.File("doc.pmt");
            File().name.Assign(mine.c_str());
            File().state = Loaded;
            Modify(c);
            if (saved)
                c.GetUndoStack()->MarkSaved();
            // The caret inside the second word: "word0x1" starts at 10.
            Model().HideCaret();
            Model().SetCaretToOrdinal(13);
            Model().ShowCaret();
            ASSERT_EQ(Model().caret.Ordinal(), 13u);
            const std::vector<BlQK*> before = Chain();
            hl::ClearModal();
            std::vector<std::string> expected;
            if (t.dropped) {
                EXPECT_TRUE(c.OpenFile(StringA(dir.File(t.file).c_str()), true, false));
            } else {
                if (!saved) {
                    hl::PushAnswer(IDNO);
                    expected.push_back("Save changes?");
                }
                hl::PushFileDialogAnswer(dir.File(t.file));
                c.FileOpenPlus();
            }
            const std::vector<BlQK*> after = Chain();
            ASSERT_EQ(after.size(), before.size() + t.added);
            // Everything that was there stays, in order, the frame end last.
            EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin()));
            EXPECT_EQ(after.back(), before.back());
            if (t.message)
                expected.push_back(t.message);
            EXPECT_EQ(Messages(), expected);
            EXPECT_EQ(Name(), mine);
            EXPECT_EQ(File().state, Loaded);
            EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
            EXPECT_TRUE(c.UndoDevice()->IsEnabled());
            // The caret is back where it stood.
            EXPECT_EQ(Model().caret.Ordinal(), 13u);
            EXPECT_TRUE(Model().caret.IsSeated());
            // What came in is in no saved file: closing would ask; nothing
            // that came in leaves a saved document saved.
            EXPECT_EQ(c.GetUndoStack()->AtSavedPosition(), saved && t.added == 0);
            controller.reset();
            main.reset();
            hl::Pump();
        }
    }
}

TEST_F(ControllerFilesTest, PicturesAreRecognisedByEveryExtensionThePictureDialogOffersInAnyCase) {
    for (const char* e : {".bmp", ".JPG", ".jpeg", ".Gif", ".png", ".ICO", ".wmf"})
        EXPECT_TRUE(ControllerA::IsPictureExtension(e)) << e;
    for (const char* e : {".pmt", ".txt", ".mp3", ".wav", "", ".jpgx", ".pn"})
        EXPECT_FALSE(ControllerA::IsPictureExtension(e)) << e;

    // A dropped picture never replaces the document, a missing one is
    // reported.
    ControllerA& c = Start();
    const std::vector<BlQK*> before = Chain();
    hl::ClearModal();
    EXPECT_FALSE(c.OpenFile(StringA(dir.File("gone.PNG").c_str()), false, false));
    EXPECT_EQ(Messages(), std::vector<std::string>{"There are no such file"});
    EXPECT_EQ(Chain(), before);
    hl::ClearModal();
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("album.jpg")));
    EXPECT_FALSE(c.OpenFile(StringA(dir.File("album.jpg").c_str()), false, false));
    EXPECT_EQ(Messages(), std::vector<std::string>{"This is not a document file"});
    EXPECT_EQ(Chain(), before);
}

// A file the person may not read is told as such, with the system's
// reason, however it comes: opened (as the command line does), chosen in
// Open or +Open, dropped to be inserted, a picture dropped or chosen in
// Insert Image. What is done with the document is what a missing file
// does. Run by a user whom the
// files' permissions bind (root reads anything).
TEST_F(ControllerFilesTest, AFileThePersonMayNotReadIsToldAsDeniedWhereverItComesFrom) {
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(dir.File("private.pmt"), small));
    Write("private.txt", "one");
    Write("private.bmp", WhiteBmp());
    for (const char* name : {"private.pmt", "private.txt", "private.bmp"})
        ASSERT_EQ(chmod(dir.File(name).c_str(), 0600), 0);
    // The user's own document goes into the folder; the files are not theirs.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    struct Case {
        const char* how;
        bool kept;  // the document stays; else an empty one stands, as for a missing file
        std::function<void(ControllerA&)> open;
    } const cases[] = {
        {"opened", false, [&](ControllerA& c) { c.OpenFile(StringA(dir.File("private.pmt").c_str()), false, false); }},
        {"Open", false, [&](ControllerA& c) {
             hl::PushFileDialogAnswer(dir.File("private.txt"));
             c.FileOpen();
         }},
        {"+Open", true, [&](ControllerA& c) {
             hl::PushFileDialogAnswer(dir.File("private.pmt"));
             c.FileOpenPlus();
         }},
        {"dropped", true, [&](ControllerA& c) { c.OpenFile(StringA(dir.File("private.txt").c_str()), true, false); }},
        {"picture dropped", true, [&](ControllerA& c) { c.OpenFile(StringA(dir.File("private.bmp").c_str()), false, false); }},
        {"Insert Image", true, [&](ControllerA& c) {
             hl::PushFileDialogAnswer(dir.File("private.bmp"));
             c.InsertImageDialog();
         }},
    };
    // Per case: its messages and whether the document is the one before.
    auto run = [&](const Case& t) {
        ControllerA& c = Start();
        const std::string mine = dir.File("doc.pmt");
        File().name.Assign(mine.c_str());
        const std::vector<BlQK*> before = Chain();
        hl::ClearModal();
        t.open(c);
        std::string line = std::string(t.how) + ":";
        for (const std::string& m : Messages())
            line += " [" + m + "]";
        line += Chain() == before && Name() == mine ? " kept\n" : " changed\n";
        controller.reset();
        main.reset();
        hl::Pump();
        return line;
    };
    std::string report, why;
    ASSERT_TRUE(RunUnprivileged(
                    [&] {
                        std::string all;
                        for (const Case& t : cases)
                            all += run(t);
                        return all;
                    },
                    &report, &why))
        << why;
    std::string expected;
    for (const Case& t : cases)
        expected += std::string(t.how) + ": [This file cannot be read\nAccess is denied.]" + (t.kept ? " kept\n" : " changed\n");
    EXPECT_EQ(report, expected);
}

TEST_F(ControllerFilesTest, APictureChosenInOpenLeavesTheDialogProposingTheLastDocument) {
    const std::string picture = Write("halves.jpg", JpegFile());
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    const std::string other = dir.File("other.pmt");
    ASSERT_TRUE(WriteTestDocument(other, small));
    ControllerA& c = Start();
    hl::PushFileDialogAnswer(other);
    c.FileOpen();
    ASSERT_EQ(Name(), other);
    // The caret at the start of the document's second word.
    BlQK* second = nullptr;
    int words = 0;
    for (BlQK* e : Chain())
        if (e->GetTypeCode() == BlQKType::kWord && ++words == 2)
            second = e;
    ASSERT_NE(second, nullptr);
    Model().caret.PlaceAtOrdinal(second->position);
    const u32 fingerprint = File().GetFingerprint();
    hl::ClearModal();
    hl::PushFileDialogAnswer(picture);
    c.FileOpen();
    EXPECT_EQ(Name(), other);
    // The picture went in at the caret, as one step.
    ASSERT_NE(second->prev, nullptr);
    EXPECT_EQ(second->prev->GetTypeCode(), BlQKType::kImage);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
    EXPECT_TRUE(Messages().empty());
    c.Undo();
    EXPECT_EQ(File().GetFingerprint(), fingerprint);
    EXPECT_EQ(std::string(c.DocumentDialog().Text()), other);
    hl::PushFileDialogCancel();
    c.FileOpen();
    ASSERT_EQ(hl::FileDialogLog().size(), 3u);
    EXPECT_EQ(hl::FileDialogLog()[2].initialName, other);
}

TEST_F(ControllerFilesTest, InsertPictureWhilePlayingOnlyStops) {
    const std::string picture = Write("white.bmp", WhiteBmp());
    ControllerA& c = Start();
    const std::vector<BlQK*> before = Chain();
    CaretToFirstSound();
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), kPlaying);
    hl::ClearModal();
    hl::PushFileDialogAnswer(picture);
    c.InsertImageDialog();
    EXPECT_EQ(c.TransportState(), kIdle);
    EXPECT_EQ(Chain(), before);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ControllerFilesTest, OpeningWhilePlayingStopsBeforeTakingTheLockAndARepairedDocumentIsReportedOnceShown) {
    // A document whose last record is cut short: read, then closed up.
    const std::string whole = dir.File("whole.pmt");
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(whole, small));
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = Write("cut.pmt", bytes.substr(0, bytes.size() - 12));

    ControllerA& c = Start();
    CaretToFirstSound();
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), kPlaying);
    hl::ClearModal();
    size_t shownElements = 0;
    bool laidOut = false;
    hl::PushAction([&](HWND modal) {
        shownElements = Chain().size();
        laidOut = Model().LaidOut();
        SendMessageA(modal, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(c.OpenFile(StringA(cut.c_str()), false, false));
    EXPECT_FALSE(requirements.Fired("CAStTr"));
    EXPECT_EQ(c.TransportState(), kIdle);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file is corrupted"});
    // The box came up over the document read so far, not the empty one.
    EXPECT_GT(shownElements, 4u);
    EXPECT_TRUE(laidOut);
    EXPECT_EQ(Name(), cut);
}

}  // namespace
