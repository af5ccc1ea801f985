// The controller's dispatch: menu codes, the character and key-down
// tables with scripted modifiers, the caret step that keeps playback
// running, the command controllers it combines, the table queries and the
// read-status messages.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "document/BlQK.h"
#include "document/BlQK_WordW.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKStylePost.h"
#include "document/CharStyle.h"
#include "document/FontDescr.h"
#include "document/StyleParagr.h"
#include "document/StyleTables.h"
#include "editing/FindReplaceDialog.h"
#include "editing/IToolBarValues.h"
#include "editing/testsupport/EditTestBed.h"
#include "foundation/ProcessObjects.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/core/UserState.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"
#include "view/ScrollViewA.h"
#include "view/Table_Iter.h"
#include "win/errors.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;
using Log = std::vector<std::string>;

// Logs every operation the tables reach instead of running it, with the
// pending menu code as it stands when the operation runs.
class LoggingController : public ControllerA {
public:
    using ControllerA::ControllerA;

// Each use defines an override that only calls Note with the operation's name, written out by the
// stringizing operator. A table lookup is then visible in the log and has no effect on the
// document.
#define LOGGED(Operation)          \
    void Operation() override {    \
        Note(#Operation);          \
    }
    LOGGED(FileNew)
    LOGGED(FileOpen)
    LOGGED(FileOpenPlus)
    LOGGED(FileSave)
    LOGGED(FileSaveAs)
    LOGGED(ExportHTML)
    LOGGED(FilePrint)
    LOGGED(FileSendEmail)
    LOGGED(FileExit)
    LOGGED(FindReplace)
    LOGGED(Backspace)
    LOGGED(BoldOn)
    LOGGED(BoldOff)
    LOGGED(ItalicOn)
    LOGGED(UnderlineOn)
    LOGGED(AlignmentChanged)
    LOGGED(TableInsert)
    LOGGED(TableInsertLeftCol)
    LOGGED(TableInsertRightCol)
    LOGGED(TableInsertRowAbove)
    LOGGED(TableInsertRowBelow)
    LOGGED(TableInsertCells)
    LOGGED(TableDeleteTable)
    LOGGED(TableDeleteCol)
    LOGGED(TableDeleteRow)
    LOGGED(TableCombineSubtable)
    LOGGED(TableSplitCell)
    LOGGED(TableProperties)
    LOGGED(HelpContents)
    LOGGED(HelpOnWeb)
    LOGGED(About)
    LOGGED(RecordOrStop)
    LOGGED(PlayOrStop)
    LOGGED(Undo)
    LOGGED(Redo)
    LOGGED(SelectAll)
    LOGGED(Cut)
    LOGGED(Copy)
    LOGGED(Paste)
    LOGGED(Delete)
    LOGGED(GoToStart)
    LOGGED(Stop)
    LOGGED(GoToEnd)
    LOGGED(ParagraphProperties)
    LOGGED(FontFamilyChosen)
    LOGGED(FontHeightChosen)
    LOGGED(SoundFormatChosen)
    LOGGED(SoundZoomHorizChosen)
    LOGGED(SoundZoomVertChosen)
    LOGGED(TextColourChosen)
    LOGGED(TextBgndColourChosen)
    LOGGED(InsertImageDialog)
    LOGGED(DisplaySizeChanged)
    LOGGED(NewParagraph)
    LOGGED(MoveCaretToLineStart)
    LOGGED(MoveCaretToLineEnd)
#undef LOGGED
    void TypeCharacter(u32 c) override { Note("TypeCharacter " + std::to_string(c)); }
    void MoveCaretBy(i32 n) override { Note("MoveCaretBy " + std::to_string(n)); }
    void MoveCaretVertically(i32 n) override { Note("MoveCaretVertically " + std::to_string(n)); }

    // Note keeps the pending menu code beside each name. The tests use it to see that the code is
    // cleared before the operation starts.
    void Note(const std::string& what) {
        log.push_back(what);
        pendingWhenRun.push_back(PendingMenuCode());
    }
    Log log;
    std::vector<i32> pendingWhenRun;
};

TEST_F(ControllerTest, EveryMenuCodeRunsItsOperationAfterItsStageAndOthersAreReported) {
    Show();
    // The controller in use is the logging one, so each dispatch shows up only as entries in its
    // log.
    auto& c = Build<LoggingController>();
    // Every code the controller knows, with its operation ("" runs nothing).
    struct Code {
        u32 code;
        const char* operation;
    } const codes[] = {
        {0, ""},
        {1, "RecordOrStop"},
        {2, "GoToStart"},
        {3, "Stop"},
        {4, "PlayOrStop"},
        {5, "GoToEnd"},
        {6, "ParagraphProperties"},
        {7, ""},
        {8, "FileNew"},
        {9, "FileOpen"},
        {10, "FileOpenPlus"},
        {11, "FileSave"},
        {12, "FileSaveAs"},
        {13, "ExportHTML"},
        {14, "FilePrint"},
        {15, "FileSendEmail"},
        {16, "FileExit"},
        {17, "Undo"},
        {18, "Redo"},
        {19, "Cut"},
        {20, "SelectAll"},
        {21, "Copy"},
        {22, "Paste"},
        {23, "Delete"},
        {24, "FindReplace"},
        {25, "BoldOn"},
        {27, "ItalicOn"},
        {29, "UnderlineOn"},
        {31, "AlignmentChanged"},
        {100, ""},
        {101, "DisplaySizeChanged"},
        {102, "FontFamilyChosen"},
        {103, "FontHeightChosen"},
        {104, "SoundFormatChosen"},
        {105, "SoundZoomHorizChosen"},
        {106, "SoundZoomVertChosen"},
        {107, "TextColourChosen"},
        {108, "TextBgndColourChosen"},
        {109, "TableInsert"},
        {110, "TableInsertLeftCol"},
        {111, "TableInsertRightCol"},
        {112, "TableInsertRowAbove"},
        {113, "TableInsertRowBelow"},
        {114, "TableInsertCells"},
        {115, "TableDeleteTable"},
        {116, "TableDeleteCol"},
        {117, "TableDeleteRow"},
        {118, "TableCombineSubtable"},
        {119, "TableSplitCell"},
        {120, "TableProperties"},
        {121, "InsertImageDialog"},
        {122, "HelpContents"},
        {123, "HelpOnWeb"},
        {124, "About"},
    };
    for (const Code& k : codes) {
        SCOPED_TRACE(k.code);
        c.log.clear();
        // Staging only records the code: the pending code equals it and nothing has run yet.
        c.StageMenuCommand(k.code);
        EXPECT_EQ(c.PendingMenuCode(), i32(k.code));
        EXPECT_TRUE(c.log.empty());
        c.RunPendingMenuCommand();
        // A run performs at most one operation and always clears the pending code back to 0.
        EXPECT_EQ(c.log, *k.operation ? Log{k.operation} : Log{});
        EXPECT_EQ(c.PendingMenuCode(), 0);
    }
    EXPECT_TRUE(requirements.None());
    // Only the newer of two staged codes runs; the code is 0 before its
    // operation runs; a second run runs nothing.
    c.log.clear();
    c.pendingWhenRun.clear();
    c.StageMenuCommand(8);
    // Staging 9 replaces 8. The first run logs FileOpen with 0 pending, and the second finds
    // nothing to run.
    c.StageMenuCommand(9);
    c.RunPendingMenuCommand();
    c.RunPendingMenuCommand();
    EXPECT_EQ(c.log, Log{"FileOpen"});
    EXPECT_EQ(c.pendingWhenRun, std::vector<i32>{0});
    // Codes outside the table run nothing and are reported.
    for (u32 bad : {26u, 28u, 99u, 125u, 100000u}) {
        SCOPED_TRACE(bad);
        requirements.Clear();
        // An unknown code logs nothing. It reports "CACmnd" once and still clears the pending
        // code.
        c.StageMenuCommand(bad);
        c.RunPendingMenuCommand();
        EXPECT_EQ(requirements.Codes(), std::vector<std::string>{"CACmnd"});
        EXPECT_EQ(c.PendingMenuCode(), 0);
    }
    EXPECT_EQ(c.log, Log{"FileOpen"});
}

TEST_F(ControllerTest, KeysAndCharactersReachTheirOperationsUnderTheirModifiers) {
    Show();
    auto& c = Build<LoggingController>();
    // These are bit flags: a case can combine them, and each bit is tested on its own when the key
    // state is set.
    enum Mods { kNone = 0, kShift = 1, kCtrl = 2 };
    struct Case {
        UINT message;
        u32 code;
        int mods;
        // Control characters arrive as their Ctrl+letter codes: Ctrl+A is 1 and Ctrl+Z is 26. The
        // key-down of Backspace does nothing; only its character 8 runs Backspace. Ctrl doubles
        // the arrow step from 1 to 16 and turns Home and End into GoToStart and GoToEnd.
        Log expected;
    } const cases[] = {
        {WM_CHAR, 0, kNone, {"PlayOrStop"}},
        {WM_CHAR, 0, kShift, {"RecordOrStop"}},
        {WM_CHAR, 1, kCtrl, {"SelectAll"}},
        {WM_CHAR, 3, kCtrl, {"Copy"}},
        {WM_CHAR, 5, kCtrl, {"FileSendEmail"}},
        {WM_CHAR, 6, kCtrl, {"FindReplace"}},
        {WM_CHAR, 8, kNone, {"Backspace"}},
        {WM_CHAR, 13, kNone, {"NewParagraph"}},
        {WM_CHAR, 14, kCtrl, {"FileNew"}},
        {WM_CHAR, 15, kCtrl, {"FileOpen"}},
        {WM_CHAR, 16, kCtrl, {"FilePrint"}},
        {WM_CHAR, 19, kCtrl, {"FileSave"}},
        {WM_CHAR, 20, kCtrl, {"TableInsert"}},
        {WM_CHAR, 22, kCtrl, {"Paste"}},
        {WM_CHAR, 24, kCtrl, {"Cut"}},
        {WM_CHAR, 25, kCtrl, {"Redo"}},
        {WM_CHAR, 26, kCtrl, {"Undo"}},
        // Ctrl+Enter, Esc and the other control characters do nothing.
        {WM_CHAR, 10, kCtrl, {}},
        {WM_CHAR, 27, kNone, {}},
        {WM_CHAR, 2, kCtrl, {}},
        {WM_CHAR, 4, kCtrl, {}},
        {WM_CHAR, 7, kCtrl, {}},
        {WM_CHAR, 11, kCtrl, {}},
        {WM_CHAR, 12, kCtrl, {}},
        {WM_CHAR, 17, kCtrl, {}},
        {WM_CHAR, 18, kCtrl, {}},
        {WM_CHAR, 21, kCtrl, {}},
        {WM_CHAR, 23, kCtrl, {}},
        {WM_CHAR, 28, kCtrl, {}},
        {WM_CHAR, 31, kCtrl, {}},
        {WM_CHAR, 127, kCtrl, {}},
        // Tab and printable characters are typed.
        {WM_CHAR, 9, kNone, {"TypeCharacter 9"}},
        {WM_CHAR, 'a', kNone, {"TypeCharacter 97"}},
        {WM_CHAR, 'A', kShift, {"TypeCharacter 65"}},
        {WM_CHAR, ' ', kNone, {"TypeCharacter 32"}},
        {WM_CHAR, 0xE9, kNone, {"TypeCharacter 233"}},
        // Key-downs.
        {WM_KEYDOWN, VK_END, kNone, {"MoveCaretToLineEnd"}},
        {WM_KEYDOWN, VK_END, kCtrl, {"GoToEnd"}},
        {WM_KEYDOWN, VK_HOME, kNone, {"MoveCaretToLineStart"}},
        {WM_KEYDOWN, VK_HOME, kCtrl, {"GoToStart"}},
        {WM_KEYDOWN, VK_LEFT, kNone, {"MoveCaretBy -1"}},
        {WM_KEYDOWN, VK_LEFT, kCtrl, {"MoveCaretBy -16"}},
        {WM_KEYDOWN, VK_RIGHT, kNone, {"MoveCaretBy 1"}},
        {WM_KEYDOWN, VK_RIGHT, kCtrl, {"MoveCaretBy 16"}},
        {WM_KEYDOWN, VK_RIGHT, kShift, {"MoveCaretBy 1"}},
        {WM_KEYDOWN, VK_UP, kNone, {"MoveCaretVertically -1"}},
        {WM_KEYDOWN, VK_DOWN, kNone, {"MoveCaretVertically 1"}},
        {WM_KEYDOWN, VK_DELETE, kNone, {"Delete"}},
        {WM_KEYDOWN, VK_DELETE, kCtrl, {"Delete"}},
        {WM_KEYDOWN, VK_BACK, kNone, {}},
        {WM_KEYDOWN, VK_F8, kNone, {"RecordOrStop"}},
        {WM_KEYDOWN, VK_F9, kCtrl, {"GoToStart"}},
        {WM_KEYDOWN, VK_F10, kNone, {"Stop"}},
        {WM_KEYDOWN, VK_F11, kNone, {"PlayOrStop"}},
        {WM_KEYDOWN, VK_F12, kNone, {"GoToEnd"}},
        {WM_KEYDOWN, 'A', kCtrl, {}},
        {WM_KEYDOWN, VK_RETURN, kNone, {}},
        {WM_KEYUP, VK_F11, kNone, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.message) + " " + std::to_string(k.code) + " mods " + std::to_string(k.mods));
        // Both modifiers are set for every case, so a case never inherits Shift or Ctrl from the
        // one before.
        hl::SetKeyState(VK_SHIFT, k.mods & kShift);
        hl::SetKeyState(VK_CONTROL, k.mods & kCtrl);
        c.log.clear();
        c.HandleKey(WinMsg{k.code, k.message, 0});
        EXPECT_EQ(c.log, k.expected);
    }
}

// A key handled after its modifier's release has arrived (the editor was
// busy and the release waits in the queue behind the key) still reads the
// modifier as it was when the key was pressed.
TEST_F(ControllerTest, AKeyReadsItsModifierAsItWasWhenItWasPressed) {
    Show();
    auto& c = Build<LoggingController>();
    const struct {
        int modifier;
        UINT message;
        u32 code;
        const char* expected;
    } cases[] = {
        {VK_CONTROL, WM_KEYDOWN, VK_END, "GoToEnd"},
        {VK_CONTROL, WM_KEYDOWN, VK_HOME, "GoToStart"},
        {VK_CONTROL, WM_KEYDOWN, VK_LEFT, "MoveCaretBy -16"},
        {VK_SHIFT, WM_CHAR, 0, "RecordOrStop"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected);
        // Held as of the key's message, already up on the keyboard.
        hl::SetKeyState(k.modifier, true);
        pel::user::SetKey(k.modifier, false);
        ASSERT_LT(GetKeyState(k.modifier), 0);
        ASSERT_EQ(GetAsyncKeyState(k.modifier), 0);
        c.log.clear();
        c.HandleKey(WinMsg{k.code, k.message, 0});
        EXPECT_EQ(c.log, Log{k.expected});
        // Releasing the modifier keeps it from leaking into the next case.
        hl::SetKeyState(k.modifier, false);
    }
}

TEST_F(ControllerTest, EscapeDropsTheSelectionAndPageAndCtrlArrowKeysScrollWithoutTheCaret) {
    TestDocumentContent content;
    content.paragraphs = 40;
    Show(content);
    ControllerA& c = Build();
    ScrollViewA& view = *Doc().view;
    // A hidden caret with a selection is the state Escape has to undo: afterwards there is no
    // selection and the caret shows again.
    Model().SelectOrdinalRange(3, 20);
    Model().HideCaret();
    ASSERT_TRUE(Model().SelectionExists());
    c.HandleKey(WinMsg{VK_ESCAPE, WM_KEYDOWN, 0});
    EXPECT_FALSE(Model().SelectionExists());
    EXPECT_FALSE(Model().caret.Hidden());
    // The Escape character, as opposed to the key-down, must not bring a selection back.
    c.HandleKey(WinMsg{27, WM_CHAR, 0});
    EXPECT_FALSE(Model().SelectionExists());

    const u32 caret = Model().caret.Ordinal();
    // A page is the pane height less one. The cases run one after another from the same view: Page
    // Down gives page, Ctrl+Page Down gives 2 * page, and Page Up brings it back to page.
    // Ctrl+Down adds 10 each time, Ctrl+Up takes 10 off, and Ctrl+Page Up takes one page off page
    // + 10, leaving 10.
    const i32 page = view.PaneHeight() - 1;
    struct Case {
        u32 key;
        bool ctrl;
        i32 offset;
    } const cases[] = {
        {VK_NEXT, false, page},          {VK_NEXT, true, 2 * page},      {VK_PRIOR, false, page},
        {VK_DOWN, true, page + 10},      {VK_DOWN, true, page + 20},     {VK_UP, true, page + 10},
        {VK_PRIOR, true, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.key) + (k.ctrl ? " with Ctrl" : ""));
        hl::SetKeyState(VK_CONTROL, k.ctrl);
        c.HandleKey(WinMsg{k.key, WM_KEYDOWN, 0});
        EXPECT_EQ(view.OffsetY(), k.offset);
        // Every scroll must leave the caret where it was before the first key.
        EXPECT_EQ(Model().caret.Ordinal(), caret);
    }
}

TEST_F(ControllerTest, TheCaretStepKeepsPlaybackGoingAndEndsARecordingForGood) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    BlQK* block = FirstSoundBlock();
    ASSERT_NE(block, nullptr);
    const u32 sound = block->position;
    // Each call builds a closure that places the caret at its own ordinal, captured by value.
    // StepCaret runs it in the middle of handling the transport state.
    auto to = [&](u32 ordinal) { return [&, ordinal] { Model().caret.PlaceAtOrdinal(ordinal); }; };
    Model().caret.PlaceAtOrdinal(sound);
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), IViewModelHost::kPlaying);
    // Playing: the caret moves and playback goes on from there (a new
    // player: the device is opened again).
    c.StepCaret(to(sound + 3));
    EXPECT_EQ(c.TransportState(), IViewModelHost::kPlaying);
    EXPECT_EQ(Model().caret.Ordinal(), sound + 3);
    // The second waveOutOpen is the restarted player. The first came from PlayOrStop.
    EXPECT_EQ(pel::fake::CountCalls("waveOutOpen"), 2u);
    EXPECT_TRUE(c.PlayingDevice()->IsOn());
    // Recording: it stops for good.
    c.Stop();
    c.RecordOrStop();
    ASSERT_EQ(c.TransportState(), IViewModelHost::kRecording);
    c.StepCaret(to(sound));
    EXPECT_EQ(c.TransportState(), IViewModelHost::kIdle);
    EXPECT_EQ(Model().caret.Ordinal(), sound);
    EXPECT_FALSE(c.RecordingDevice()->IsOn());
    // The one waveInOpen is the recording's own, and waveOutOpen stays at 2, so ending the
    // recording started no playback.
    EXPECT_EQ(pel::fake::CountCalls("waveInOpen"), 1u);
    EXPECT_EQ(pel::fake::CountCalls("waveOutOpen"), 2u);
    // Idle: the caret moves, nothing starts.
    c.StepCaret(to(sound + 1));
    EXPECT_EQ(c.TransportState(), IViewModelHost::kIdle);
    EXPECT_EQ(Model().caret.Ordinal(), sound + 1);
    // A letter while playing stops playback and is dropped.
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), IViewModelHost::kPlaying);
    const u32 fingerprint = Doc().file.GetFingerprint();
    // The letter stops playback and is dropped: the fingerprint is unchanged and no undo step is
    // added.
    c.HandleKey(WinMsg{'x', WM_CHAR, 0});
    EXPECT_EQ(c.TransportState(), IViewModelHost::kIdle);
    EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
    // Typing goes on: a letter and a tab are typed, Ctrl+R is not.
    Model().caret.PlaceAtOrdinal(3);
    // Three characters give two steps: 'y' and the tab are typed, while 18 adds nothing.
    for (u32 ch : {u32('y'), 18u, 9u})
        c.HandleKey(WinMsg{ch, WM_CHAR, 0});
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 2u);
    EXPECT_NE(Doc().file.GetFingerprint(), fingerprint);
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    // Two characters of code 26 take back both steps, so the document matches the fingerprint
    // taken before the letter.
    c.HandleKey(WinMsg{26, WM_CHAR, 0});
    c.HandleKey(WinMsg{26, WM_CHAR, 0});
    EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
    EXPECT_TRUE(requirements.None());
}

// A word's text, its units taken as 8-bit characters.
std::string WordText(BlQK* e) {
    // The cast needs a word element. Every caller finds the element by its kWord type code first.
    auto* w = static_cast<BlQK_WordW*>(e);
    std::string s;
    for (u32 i = 0; i < w->GetLength(); ++i)
        s += char(w->Text()[i]);
    return s;
}

// Only these operations are logged; the others keep the controller's own behaviour.
// AlignmentChanged logs the alignment group's selection at the moment of the report.
struct BoldLoggingController : ControllerA {
    using ControllerA::ControllerA;
    void BoldOn() override { log.push_back("on"); }
    void BoldOff() override { log.push_back("off"); }
    void AlignmentChanged() override { log.push_back("align " + std::to_string(GetSelected())); }
    void TableCombineSubtable() override { log.push_back("combine"); }
    void TableSplitCell() override { log.push_back("split"); }
    void Paste() override { log.push_back("paste"); }
    Log log;
};

struct Indicator : Ind_OffOn, Ind_DisEn {
    void Changed() override { ++changes; }
    int changes = 0;
};

TEST_F(ControllerTest, TheControllersItCombinesStartDisabledAndOffAndRunItsOperations) {
    Show();
    auto& c = Build<BoldLoggingController>();
    // Record is the one device enabled at first; no alignment is selected.
    EXPECT_TRUE(c.RecordDevice()->IsEnabled());
    // The paste device is reached through the ContrEditPast base, since it has no accessor of its
    // own.
    for (Dev_DisEn_andIndsList* d : {c.UndoDevice(), c.RedoDevice(), c.SaveDevice(), c.CutDevice(), c.CopyDevice(),
                                     c.PlayDevice(), static_cast<Dev_DisEn_andIndsList*>(static_cast<ContrEditPast*>(&c))})
        EXPECT_FALSE(d->IsEnabled());
    EXPECT_EQ(c.GetSelected(), 0);
    EXPECT_TRUE(c.Member(0)->IsOff());
    EXPECT_EQ(c.TransportState(), IViewModelHost::kIdle);

    Indicator bold;
    static_cast<ContrBold&>(c).Append(&bold);
    // Two kicks give on and then off: the bound indicator changes twice and ends at 0.
    static_cast<ContrBold&>(c).Kick();
    static_cast<ContrBold&>(c).Kick();
    static_cast<ContrEditPast&>(c).Kick();            // disabled: nothing
    static_cast<ContrTableCombineSubtable&>(c).Kick();  // disabled, runs anyway
    static_cast<ContrTableSplitCell&>(c).Kick();
    // Kicking the already-selected member reports again, so "align 2" is logged twice. The
    // Select(3) that follows changes the selection but logs nothing.
    c.Member(2)->Kick();
    c.Member(2)->Kick();
    c.Select(3);
    EXPECT_EQ(c.log, (Log{"on", "off", "combine", "split", "align 2", "align 2"}));
    EXPECT_EQ(bold.changes, 2);
    EXPECT_EQ(bold.on, 0);
    EXPECT_EQ(c.GetSelected(), 3);
}

// Declared here so the tests above their definitions can use them. Both are defined further down
// in the same unnamed namespace.
BlQK* WordNamed(DataQK& document, const std::string& text);
int CountOf(DataQK& document, u32 type);

TEST_F(ControllerTest, TheTableQueriesReadTheCaretsCell) {
    struct Case {
        bool overRows;     // the first column combined over both rows, else the first row over both columns
        const char* word;  // the caret goes to this word's start
        bool inCell;
        bool combined;
    } const cases[] = {
        {false, "word0x0", false, false},
        {false, "cell00", true, true},
        {false, "cell10", true, false},
        {false, "cell11", true, false},
        {false, "before", false, false},
        {true, "cell00", true, true},
        {true, "cell01", true, false},
        {true, "cell11", true, false},
    };
    bool shownOverRows = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.overRows ? "over rows: " : "over columns: ") + k.word);
        // shownOverRows starts true, so only the missing controller forces the first build. The
        // cases are grouped by layout, which means the document is rebuilt once more, when the
        // layout switches.
        if (!controller || shownOverRows != k.overRows) {
            controller.reset();
            main.reset();
            TestDocumentContent content;
            content.tableAndPicture = true;
            content.combinedFirstRow = !k.overRows;
            content.combinedFirstColumn = k.overRows;
            Show(content);
            Build();
            shownOverRows = k.overRows;
        }
        ControllerA& c = *controller;
        BlQK* word = nullptr;
        for (BlQK* e = Doc().file.first; e && !word; e = e->next)
            if (e->GetTypeCode() == BlQKType::kWord && WordText(e) == k.word)
                word = e;
        ASSERT_NE(word, nullptr);
        // One unit past the word's position puts the caret inside the word rather than on its
        // border with the element before.
        Model().caret.PlaceAtOrdinal(word->position + 1);
        EXPECT_EQ(c.CaretInTableCell(), k.inCell);
        EXPECT_EQ(c.CaretCellIsCombined(), k.combined);
        EXPECT_FALSE(c.SelectionIsCellBlock());
    }
    // Split Cell in the cell over both rows gives the second row its first
    // cell again.
    ASSERT_TRUE(shownOverRows);
    BlQK* first = WordNamed(Doc().file, "cell00");
    ASSERT_NE(first, nullptr);
    Model().caret.PlaceAtOrdinal(first->position + 1);
    // With the first column combined over both rows, the 2 x 2 table has 3 cells. Splitting gives
    // back the fourth cell, in one undo step.
    ASSERT_EQ(CountOf(Doc().file, BlQKType::kCell), 3);
    controller->TableSplitCell();
    EXPECT_EQ(CountOf(Doc().file, BlQKType::kCell), 4);
    Model().caret.PlaceAtOrdinal(first->position + 1);
    EXPECT_FALSE(controller->CaretCellIsCombined());
    EXPECT_EQ(controller->GetUndoStack()->DoneCount(), 1u);
}

TEST_F(ControllerTest, AReadStatusShowsItsMessageAndAnotherOneIsReported) {
    Show();
    ControllerA& c = Build();
    struct Case {
        i32 status;
        // Status 7 shares the message of status 3. Statuses 0, 1, 6, 8 and 42 show nothing and
        // report "CA_00" instead.
        const char* message;  // null: none, and "CA_00" reported
    } const cases[] = {
        {2, "There are no such file"},
        {3, "Wrong file"},
        {4, "This format is not supported"},
        {5, "To read this file you need new version of the Pelmaret Zadezezuda Editor."},
        {9, "The file is corrupted."},
        {7, "Wrong file"},
        {10, "This is not a document file"},
        {11, "This file cannot be read"},
        {0, nullptr},
        {1, nullptr},
        {6, nullptr},
        {8, nullptr},
        {42, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.status);
        hl::ClearModal();
        requirements.Clear();
        c.ShowReadError(k.status);
        if (k.message) {
            ASSERT_EQ(hl::ModalLog().size(), 1u);
            EXPECT_EQ(hl::ModalLog()[0].text, k.message);
            // Each message is a single OK box captioned with programTitle.
            EXPECT_EQ(hl::ModalLog()[0].caption, programTitle);
            EXPECT_EQ(hl::ModalLog()[0].type, UINT(MB_OK));
            EXPECT_TRUE(requirements.None());
        } else {
            EXPECT_TRUE(hl::ModalLog().empty());
            EXPECT_EQ(requirements.Codes(), std::vector<std::string>{"CA_00"});
        }
    }
    // The system's reason of the failed open follows only the message of a
    // file that may not be read; the other messages stay as they are.
    struct Reasoned {
        i32 status;
        u32 error;
        const char* message;
    } const reasoned[] = {
        {11, ERROR_ACCESS_DENIED, "This file cannot be read\nAccess is denied."},
        {2, ERROR_FILE_NOT_FOUND, "There are no such file"},
        {10, ERROR_BAD_FILE_TYPE, "This is not a document file"},
        {3, ERROR_ACCESS_DENIED, "Wrong file"},
    };
    // Only status 11 gains the system's text after a line break. Statuses 2, 10 and 3 show the
    // same text as without an error code.
    for (const Reasoned& k : reasoned) {
        SCOPED_TRACE(k.status);
        hl::ClearModal();
        c.ShowReadError(k.status, k.error);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].text, k.message);
    }
}

TEST_F(ControllerTest, FindReplaceOpensItsDialogOnceOverTheDocument) {
    Show();
    ControllerA& c = Build();
    int nested = 0;
    // The action runs while the dialog is showing. A second Ctrl+F (character 6) from inside it
    // must not open another one, which the single entry in the modal log confirms. EndDialog then
    // lets the outer call return.
    hl::PushAction([&](HWND dialog) {
        // Asked again while it is open: nothing more opens.
        c.HandleKey(WinMsg{6, WM_CHAR, 0});
        ++nested;
        EndDialog(dialog, 0);
    });
    c.HandleKey(WinMsg{6, WM_CHAR, 0});
    EXPECT_EQ(nested, 1);
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_TRUE(hl::ModalLog()[0].dialog);
    EXPECT_EQ(hl::ModalLog()[0].owner, Window());
    // Closed, it opens again.
    c.FindReplace();
    EXPECT_EQ(hl::ModalLog().size(), 2u);
}

TEST_F(ControllerTest, TheMainWindowClosingOrTheControllerGoingEndsAnOpenFindReplaceDialog) {
    // The first ending closes the main window and the second destroys the fixture's controller.
    // Either must take the open dialog down.
    const std::function<void()> ends[] = {
        [this] { SendMessageA(Window(), WM_CLOSE, 0, 0); },
        [this] { controller.reset(); },
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the main window closes" : "the controller goes");
        Show();
        // The window's close path deletes the workbench's own controller
        // while its dialog runs.
        ControllerA& c = i == 0 ? Doc().controller : Build();
        bool wasOpen = false;
        hl::PushAction([&](HWND dialog) {
            // findReplaceDialog must point at the very dialog that is running.
            wasOpen = findReplaceDialog == dialog && IsWindow(dialog);
            ends[i]();
        });
        c.FindReplace();
        EXPECT_TRUE(wasOpen);
        // After either ending, the global no longer points at the dialog, and the dialog ended as
        // if cancelled.
        EXPECT_EQ(findReplaceDialog, nullptr);
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].result, IDCANCEL);
        // Everything is torn down so the next iteration starts from a new window and an empty
        // modal log.
        controller.reset();
        main.reset();
        hl::ClearModal();
    }
}

// Returns the first word, in document order, whose text matches, or null if there is none.
BlQK* WordNamed(DataQK& document, const std::string& text) {
    for (BlQK* e = document.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kWord && WordText(e) == text)
            return e;
    return nullptr;
}

TEST_F(ControllerTest, TheTableMenuInsertsColumnsAndRowsAroundTheCaretsCellAsOneStep) {
    TestDocumentContent content;
    content.tableAndPicture = true;
    Show(content);
    ControllerA& c = Build();
    c.ResetDeviceStates();
    BlQKTagTable* table = nullptr;
    for (BlQK* e = Doc().file.first; e && !table; e = e->next)
        if (e->GetTypeCode() == BlQKType::kTable)
            table = static_cast<BlQKTagTable*>(e);
    ASSERT_NE(table, nullptr);
    const u32 fingerprint = Doc().file.GetFingerprint();
    struct Case {
        u32 code;
        const char* word;  // the caret stands in this word
        // Cells are named by row, then column. cell10 is row 1, column 0, so inserting a row above
        // moves it to row 2. Inserting a column left of cell00 moves it to column 1. Inserting to
        // the right of cell11, or below cell01, leaves those cells where they were.
        i16 columns, rows;  // of the 2 x 2 table after the command
        i16 column, row;    // of the caret's cell after it (-1: none)
    } const cases[] = {
        {110, "cell00", 3, 2, 1, 0},
        {111, "cell11", 3, 2, 1, 1},
        {112, "cell10", 2, 3, 0, 2},
        {113, "cell01", 2, 3, 1, 0},
        // Outside the table (where the menu disables these items): refused
        // and reported, nothing kept.
        {110, "before", 2, 2, -1, -1},
        {113, "word0x0", 2, 2, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.code) + " in " + k.word);
        BlQK* word = WordNamed(Doc().file, k.word);
        ASSERT_NE(word, nullptr);
        Model().caret.PlaceAtOrdinal(word->position + 1);
        // A refused command leaves the table at 2 x 2, so a size other than four cells means the
        // command was applied.
        const bool grows = k.columns * k.rows != 4;
        requirements.Clear();
        c.StageMenuCommand(k.code);
        c.RunPendingMenuCommand();
        // A refusal reports "CTICRr0" and adds no step. An applied insert reports nothing.
        EXPECT_EQ(requirements.Codes(), grows ? std::vector<std::string>{} : std::vector<std::string>{"CTICRr0"});
        EXPECT_EQ(table->Columns(), k.columns);
        EXPECT_EQ(table->Rows(), k.rows);
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), grows ? 1u : 0u);
        // The caret stays in its word, in its cell's new place.
        EXPECT_EQ(Model().caret.Ordinal(), word->position + 1);
        if (k.column >= 0) {
            Model().caret.PlaceAtOrdinal(word->position + 1);
            const Table_Iter* cell = Model().caret.TableIter();
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->Column(), k.column);
            EXPECT_EQ(cell->Row(), k.row);
        }
        // The undo stack is cleared after Undo because the next case expects an absolute DoneCount
        // of 1 or 0.
        if (grows) {
            c.Undo();
            EXPECT_EQ(table->Columns(), 2);
            EXPECT_EQ(table->Rows(), 2);
            EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
            c.GetUndoStack()->Clear();
        }
    }
    // While playing, playback stops before the table changes.
    requirements.Clear();
    BlQK* word = WordNamed(Doc().file, "cell00");
    CaretToFirstSound();
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), IViewModelHost::kPlaying);
    Model().caret.PlaceAtOrdinal(word->position + 1);
    // The insert first stops playback, then still widens the table to three columns as one
    // undoable step.
    c.TableInsertRightCol();
    EXPECT_EQ(c.TransportState(), IViewModelHost::kIdle);
    EXPECT_EQ(table->Columns(), 3);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
    EXPECT_TRUE(c.UndoDevice()->IsEnabled());
    EXPECT_TRUE(requirements.None());
}

// The commands this version does not have yet, as the menus name them.
// How a case reaches the controller: a menu code, a character or a key-down.
struct Input {
    // When message is 0, code is a menu code. Otherwise code goes with that message to HandleKey.
    UINT message;  // 0: the menu code
    u32 code;
    bool shift;
    bool ctrl;
};

// Both modifiers are pressed as the input asks and released afterwards, so no input inherits Shift
// or Ctrl from an earlier one.
void Send(ControllerA& c, const Input& in) {
    hl::SetKeyState(VK_SHIFT, in.shift);
    hl::SetKeyState(VK_CONTROL, in.ctrl);
    if (in.message == 0) {
        c.StageMenuCommand(in.code);
        c.RunPendingMenuCommand();
    } else {
        c.HandleKey(WinMsg{in.code, in.message, 0});
    }
    hl::SetKeyState(VK_SHIFT, false);
    hl::SetKeyState(VK_CONTROL, false);
}

// The tool bar's values for the formatting commands while a test runs. The
// workbench publishes its own tool bar when it is built: Publish puts these
// in its place again.
struct ToolBarValuesInPlace {
    void Publish() { globalToolBar = &bar; }
    // These are the values the formatting cases check for: the family, height 30, text colour 1,
    // background 0, and wave zooms 2 and 3.
    ToolBarValuesInPlace() {
        bar.family = StringA("Nowhere Sans");
        bar.fontHeight = 30;
        bar.textColour = 1;
        bar.backgroundColour = 0;
        bar.waveHoriz = 2;
        bar.waveVert = 3;
        globalToolBar = &bar;
    }
    // The global is cleared before bar is destroyed, so it never points at a destroyed object.
    ~ToolBarValuesInPlace() { globalToolBar = nullptr; }
    ToolBarValuesInPlace(const ToolBarValuesInPlace&) = delete;
    ToolBarValuesInPlace& operator=(const ToolBarValuesInPlace&) = delete;
    FakeToolBarValues bar;
};

// The caret put inside a word, for the styles in force there.
const CaretA& CaretInside(Scroll& model, DataQK& document, const char* word) {
    // If the word is missing, the failure is recorded and the caret stays where it was.
    BlQK* w = WordNamed(document, word);
    EXPECT_NE(w, nullptr) << word;
    if (w)
        model.caret.PlaceAtOrdinal(w->position + 1);
    return model.caret;
}

// The formatting commands over "word0x1 word0x2" (the first paragraph's
// second and third words, whole): the selected words take the tool bar's
// value and their neighbours keep the plain style, in one step that Undo
// takes back exactly.
TEST_F(ControllerTest, TheFormattingCommandsChangeTheSelectedWordsAsOneUndoableStep) {
    ToolBarValuesInPlace values;
    using Act = std::function<void(ControllerA&)>;
    using Has = std::function<bool(const CaretA&)>;
    auto font = [](const CaretA& i) -> const FontDescr& { return i.CurrentStyle()->font.GetFontDescr(); };
    // Wraps a menu code as an action sent with no modifiers.
    auto menu = [](u32 code) { return Act([code](ControllerA& c) { Send(c, {0, code, false, false}); }); };
    struct Case {
        const char* name;
        Act prepare;  // before the fingerprint is taken; may be empty
        Act act;
        Has has;
        bool paragraph;  // the change is the paragraph's: the neighbours are in the next one
    } const cases[] = {
        {"Bold", {}, menu(25), [&](const CaretA& i) { return font(i).Bold() != 0; }, false},
        {"Italic", {}, menu(27), [&](const CaretA& i) { return font(i).Italic() != 0; }, false},
        {"Underline", {}, menu(29), [&](const CaretA& i) { return font(i).Underline() != 0; }, false},
        {"Bold off", [this](ControllerA& c) {
             // Both the model's style and the controller's state are set on, so the kick runs the
             // off operation.
             Model().SetBoldOn();
             static_cast<ContrBold&>(c).SetOn();
         },
         [](ControllerA& c) { static_cast<ContrBold&>(c).Kick(); },
         [&](const CaretA& i) { return font(i).Bold() == 0; }, false},
        {"Italic off", [this](ControllerA& c) {
             Model().SetItalicOn();
             static_cast<ContrItalic&>(c).SetOn();
         },
         [](ControllerA& c) { static_cast<ContrItalic&>(c).Kick(); },
         [&](const CaretA& i) { return font(i).Italic() == 0; }, false},
        {"Underline off", [this](ControllerA& c) {
             Model().SetUnderlineOn();
             static_cast<ContrUnderline&>(c).SetOn();
         },
         [](ControllerA& c) { static_cast<ContrUnderline&>(c).Kick(); },
         [&](const CaretA& i) { return font(i).Underline() == 0; }, false},
        {"Font", {}, menu(102),
         [&](const CaretA& i) { return font(i).GetFamilyName().Equals("Nowhere Sans"); }, false},
        {"Font Size", {}, menu(103), [&](const CaretA& i) { return font(i).Height() == 30; }, false},
        {"Text Colour", {}, menu(107), [](const CaretA& i) { return i.CurrentStyle()->textColour.value == 1; }, false},
        {"Background", {}, menu(108),
         [](const CaretA& i) { return i.CurrentStyle()->textBackground.value == 0; }, false},
        {"Align right", {}, [](ControllerA& c) { static_cast<ContrAlign4&>(c).Member(2)->Kick(); },
         [](const CaretA& i) { return i.CurrentParagraphStyle()->Align() == 2; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from a newly opened document, and the tool bar values are published
        // again after the workbench published its own.
        ControllerA& c = Reopen();
        values.Publish();
        BlQK* first = WordNamed(Doc().file, "word0x1");
        BlQK* last = WordNamed(Doc().file, "word0x2");
        ASSERT_TRUE(first && last);
        // "word0x2" has seven characters, so the range ends right after it and leaves out the
        // following blank.
        SelectRange(first->position, last->position + 7);
        ASSERT_TRUE(Model().SelectionExists());
        if (k.prepare)
            k.prepare(c);
        const u32 done = c.GetUndoStack()->DoneCount();
        const u32 fingerprint = Doc().file.GetFingerprint();
        k.act(c);
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), done + 1);
        EXPECT_TRUE(hl::ModalLog().empty());
        EXPECT_TRUE(requirements.None());
        if (!k.paragraph && !k.prepare) {
            // The run starts with a style post of its own.
            BlQK* w = WordNamed(Doc().file, "word0x1");
            ASSERT_NE(w, nullptr);
            ASSERT_NE(w->prev, nullptr);
            EXPECT_EQ(w->prev->GetTypeCode(), BlQKType::kStylePost);
        }
        EXPECT_TRUE(k.has(CaretInside(Model(), Doc().file, "word0x1")));
        EXPECT_TRUE(k.has(CaretInside(Model(), Doc().file, "word0x2")));
        // The neighbours keep the plain style (the "off" cases find it
        // there already).
        if (!k.prepare) {
            // A paragraph change is checked against the next paragraph's first words. A character
            // change is checked against the words on either side of the selection.
            for (const char* other : k.paragraph ? std::vector<const char*>{"word1x0", "word1x1"}
                                                 : std::vector<const char*>{"word0x0", "word0x3"})
                EXPECT_FALSE(k.has(CaretInside(Model(), Doc().file, other))) << other;
        }
        // One Undo must restore the exact fingerprint taken after the preparation.
        c.Undo();
        EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
    }
}

// The wave zooms (menu codes 105 and 106) over a selection of sound blocks
// 5 to 24 of the sound paragraph's 30: those blocks show the tool bar's zoom
// (horizontal 2, vertical 3) and keep the other, the blocks around them
// keep both, in one step that Undo takes back. Over words alone no post is
// made and the document stays as it was; the step is kept, as for any style
// action over a selection.
TEST_F(ControllerTest, TheWaveZoomsChangeTheSelectedSoundAsOneUndoableStep) {
    ToolBarValuesInPlace values;
    // The zooms in effect at an element: those of the nearest style post or
    // paragraph tag before it.
    auto zooms = [](const BlQK* e) {
        // Walks backward and stops at the first style post or paragraph tag. The pair -99, -99
        // means neither exists before the element.
        for (const BlQK* p = e->prev; p; p = p->prev) {
            if (p->GetTypeCode() == BlQKType::kStylePost) {
                const CharStyle& s = static_cast<const BlQKTagStylePostA*>(p)->GetCharStyle();
                return std::make_pair(int(s.waveHoriz.Stored()), int(s.waveVert.Stored()));
            }
            if (p->GetTypeCode() == BlQKType::kParagr) {
                const CharStyle* s = static_cast<const BlQKTagParagr*>(p)->GetCharStyleValue();
                return std::make_pair(int(s->waveHoriz.Stored()), int(s->waveVert.Stored()));
            }
        }
        return std::make_pair(-99, -99);
    };
    struct Case {
        const char* name;
        u32 code;
        bool overSound;
        int horiz;  // the selected blocks' zooms afterwards; -1: as before
        int vert;
    } const cases[] = {
        {"horizontal over sound", 105, true, 2, -1},
        {"vertical over sound", 106, true, -1, 3},
        {"horizontal over words", 105, false, -1, -1},
        {"vertical over words", 106, false, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ControllerA& c = Reopen();
        values.Publish();
        std::vector<BlQK*> blocks;
        // Collects the run of kLp48 blocks that begins at the first sound block.
        for (BlQK* e = FirstSoundBlock(); e && e->GetTypeCode() == BlQKType::kLp48; e = e->next)
            blocks.push_back(e);
        ASSERT_EQ(blocks.size(), 30u);
        std::vector<std::pair<int, int>> before;
        for (BlQK* b : blocks)
            before.push_back(zooms(b));
        BlQK* first = k.overSound ? blocks[5] : WordNamed(Doc().file, "word0x1");
        // The range ends at block 25's position, so blocks 5 to 24 are selected: 20 of the 30.
        const u32 end = k.overSound ? blocks[25]->position : WordNamed(Doc().file, "word0x2")->position + 7;
        ASSERT_NE(first, nullptr);
        // In the word cases, first->prev must be unchanged afterwards, which shows that no style
        // post was put before the word.
        BlQK* firstPrev = first->prev;
        SelectRange(first->position, end);
        const u32 done = c.GetUndoStack()->DoneCount();
        const u32 fingerprint = Doc().file.GetFingerprint();
        Send(c, {0, k.code, false, false});
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), done + 1);
        EXPECT_TRUE(requirements.None());
        for (size_t i = 0; i < blocks.size(); ++i) {
            std::pair<int, int> want = before[i];
            // Only the selected blocks may take the new zoom, and only the zoom the code changes.
            // Every other value must equal its value before.
            if (k.overSound && i >= 5 && i < 25) {
                if (k.horiz >= 0)
                    want.first = k.horiz;
                if (k.vert >= 0)
                    want.second = k.vert;
            }
            EXPECT_EQ(zooms(blocks[i]), want) << "block " << i;
        }
        if (k.overSound) {
            EXPECT_NE(Doc().file.GetFingerprint(), fingerprint);
        } else {
            EXPECT_EQ(first->prev, firstPrev);
            EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        }
        c.Undo();
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), done);
        EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(zooms(blocks[i]), before[i]) << "block " << i << " after Undo";
    }
}

// Bold without a selection changes nothing yet: the next typed character
// comes in bold, after a style post of its own.
TEST_F(ControllerTest, BoldWithoutASelectionMakesTheNextTypedCharacterBold) {
    ToolBarValuesInPlace values;
    // The bar's bold value is set to 1 here, on top of the other values it is given.
    values.bar.family = StringA("Pelmaret Test Face");
    values.bar.fontHeight = 12;
    values.bar.textColour = 0;
    values.bar.backgroundColour = 2;
    values.bar.bold = 1;
    Show();
    ControllerA& c = Build();
    values.Publish();
    c.ResetDeviceStates();
    BlQK* word = WordNamed(Doc().file, "word0x1");
    ASSERT_NE(word, nullptr);
    // Seven units in is the end of "word0x1", and resetting the selection to the caret leaves
    // nothing selected.
    Model().caret.PlaceAtOrdinal(word->position + 7);
    Model().selection.Reset(Model().caret);
    const u32 fingerprint = Doc().file.GetFingerprint();
    Send(c, {0, 25, false, false});
    // The bold request is only held as pending: the document and the undo stack are untouched
    // until a character is typed.
    EXPECT_EQ(Model().pendingStyle, 1);
    EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
    // The typed "x" becomes its own word after a bold style post. The pending style is cleared,
    // and "word0x1" keeps its plain style.
    c.HandleKey(WinMsg{'x', WM_CHAR, 0});
    BlQK* x = WordNamed(Doc().file, "x");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(x->prev, nullptr);
    ASSERT_EQ(x->prev->GetTypeCode(), BlQKType::kStylePost);
    EXPECT_NE(static_cast<BlQKTagStylePostA*>(x->prev)->GetCharStyle().font.GetFontDescr().Bold(), 0);
    EXPECT_EQ(Model().pendingStyle, 0);
    EXPECT_EQ(CaretInside(Model(), Doc().file, "word0x1").CurrentStyle()->font.GetFontDescr().Bold(), 0);
    EXPECT_TRUE(requirements.None());
}

TEST_F(ControllerTest, ACharacterOfTheCodePageIsTypedFromItsByteAndAnotherAsItsOwnUnits) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    auto* word = static_cast<BlQK_WordW*>(WordNamed(Doc().file, "word0x1"));
    ASSERT_NE(word, nullptr);
    // The caret goes to the end of "word0x1", with no selection.
    Model().caret.PlaceAtOrdinal(word->position + 7);
    Model().selection.Reset(Model().caret);
    // The euro sign and e acute as bytes of Windows-1252, then a Greek
    // alpha and a character beyond the basic plane as its two surrogate
    // halves; a low half alone and a high half followed by a letter are
    // dropped, the letter kept.
    for (WPARAM code : {WPARAM{0x80}, WPARAM{0xE9}, WPARAM{0x3B1}, WPARAM{0xD83D}, WPARAM{0xDE00}, WPARAM{0xDE01},
                        WPARAM{0xD83D}, WPARAM{'z'}})
        c.HandleKey(WinMsg{code, WM_CHAR, 0});
    // Seven units of "word0x1" are followed by euro, e acute and alpha at one unit each, two units
    // for the pair, and 'z', for 13 in all.
    const std::u16string expected = u"word0x1\u20AC\u00E9\u03B1\U0001F600z";
    ASSERT_EQ(word->GetLength(), expected.size());
    EXPECT_EQ(std::u16string(word->Text(), word->GetLength()), expected);
    // Each character is one step: one Undo takes the whole pair back.
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 5u);
    c.Undo();
    c.Undo();
    EXPECT_EQ(std::u16string(word->Text(), word->GetLength()), u"word0x1\u20AC\u00E9\u03B1");
    c.Redo();
    EXPECT_EQ(std::u16string(word->Text(), word->GetLength()), u"word0x1\u20AC\u00E9\u03B1\U0001F600");
    EXPECT_TRUE(requirements.None());
}

TEST_F(ControllerTest, ACharacterBeyondTheBasicPlaneTypedAloneIsOneWordUndoneInOneStep) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    BlQK* word = WordNamed(Doc().file, "word0x1");
    ASSERT_NE(word, nullptr);
    BlQK* follower = word->next;
    const i32 before = Doc().file.Size();
    // After a blank typed at the word's end the pair starts a word of its own.
    Model().caret.PlaceAtOrdinal(word->position + word->GetLength());
    Model().selection.Reset(Model().caret);
    c.HandleKey(WinMsg{' ', WM_CHAR, 0});
    const i32 withBlank = Doc().file.Size();
    for (WPARAM code : {WPARAM{0xD83D}, WPARAM{0xDE00}})
        c.HandleKey(WinMsg{code, WM_CHAR, 0});
    ASSERT_NE(word->next, nullptr);
    // The blank is the element after the word, and the pair's word follows the blank.
    BlQK* typed = word->next->next;
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->GetTypeCode(), BlQKType::kWord);
    auto* pair = static_cast<BlQK_WordW*>(typed);
    EXPECT_EQ(std::u16string(pair->Text(), pair->GetLength()), u"\U0001F600");
    EXPECT_EQ(typed->next, follower);
    // The caret stands after both halves of the pair, two units past its word's start.
    EXPECT_EQ(Model().caret.Ordinal(), pair->position + 2);
    // The first Undo removes only the pair and brings the size back to its value after the blank.
    // The second removes the blank.
    c.Undo();
    EXPECT_EQ(Doc().file.Size(), withBlank);
    EXPECT_EQ(word->next->next, follower);
    c.Undo();
    EXPECT_EQ(Doc().file.Size(), before);
    EXPECT_EQ(word->next, follower);
    EXPECT_TRUE(requirements.None());
}

int CountOf(DataQK& document, u32 type) {
    int n = 0;
    for (BlQK* e = document.first; e; e = e->next)
        n += e->GetTypeCode() == type;
    return n;
}

BlQKTagTable* FirstTable(DataQK& document) {
    for (BlQK* e = document.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kTable)
            return static_cast<BlQKTagTable*>(e);
    return nullptr;
}

TEST_F(ControllerTest, TheEditingKeysAndTableItemsRunTheirCommandAsOneUndoableStep) {
    // Absolute: the picture dialog reads a relative name from its own
    // folder, not from the test's working folder.
    const std::string jpeg =
        std::filesystem::absolute(std::filesystem::path(__FILE__).parent_path() / "../../graphics/tests/data/halves.jpg")
            .lexically_normal()
            .string();
    struct Case {
        const char* name;
        Input input;
        bool combinedFirstRow;
        const char* word;  // the caret goes into this word...
        u32 offset;        // ...this many characters in
        // The selection ends one unit into selectTo. Backspace over "word0x1" to "word0x2"
        // therefore removes "word0x1 w" and leaves "ord0x2".
        const char* selectTo;  // with a selection from the word's start to this word's second character
        std::function<bool()> done;  // the document after the command, worked out by hand
    } const cases[] = {
        {"Delete key", {WM_KEYDOWN, VK_DELETE, false, false}, false, "word0x1", 0, nullptr,
         [this] { return WordNamed(Doc().file, "ord0x1") && !WordNamed(Doc().file, "word0x1"); }},
        {"Delete item", {0, 23, false, false}, false, "word0x1", 4, nullptr,
         [this] { return WordNamed(Doc().file, "wordx1") != nullptr; }},
        {"Backspace", {WM_CHAR, 8, false, false}, false, "word0x1", 1, nullptr,
         [this] { return WordNamed(Doc().file, "ord0x1") != nullptr; }},
        {"Backspace over a selection", {WM_CHAR, 8, false, false}, false, "word0x1", 0, "word0x2",
         [this] {
             // "word0x1 w" goes: "ord0x2" follows "word0x0 " directly.
             BlQK* w = WordNamed(Doc().file, "word0x0");
             return w && w->next && w->next->next && w->next->next->GetTypeCode() == BlQKType::kWord &&
                    WordText(w->next->next) == "ord0x2" && !WordNamed(Doc().file, "word0x1");
         }},
        {"Enter", {WM_CHAR, 13, false, false}, false, "word0x1", 4, nullptr,
         [this] {
             // One more paragraph; "word" ends the first, "0x1" starts the second.
             BlQK* tail = WordNamed(Doc().file, "0x1");
             // Eleven paragraphs is one more than before the Enter, which split "word0x1" after
             // four characters.
             return CountOf(Doc().file, BlQKType::kParagr) == 11 && WordNamed(Doc().file, "word") && tail &&
                    tail->prev && tail->prev->GetTypeCode() == BlQKType::kParagr;
         }},
        {"Delete Column", {0, 116, false, false}, false, "cell01", 1, nullptr,
         [this] {
             BlQKTagTable* table = FirstTable(Doc().file);
             // Deleting column 1 removes cell01 and cell11 and keeps cell00.
             return table && table->Columns() == 1 && table->Rows() == 2 && WordNamed(Doc().file, "cell00") &&
                    !WordNamed(Doc().file, "cell01") && !WordNamed(Doc().file, "cell11");
         }},
        {"Delete Row", {0, 117, false, false}, false, "cell10", 1, nullptr,
         [this] {
             BlQKTagTable* table = FirstTable(Doc().file);
             return table && table->Columns() == 2 && table->Rows() == 1 && WordNamed(Doc().file, "cell01") &&
                    !WordNamed(Doc().file, "cell10");
         }},
        {"Combine", {0, 118, false, false}, false, "cell00", 0, "cell01",
         [this] {
             // The first row is one cell holding both words.
             BlQK* first = WordNamed(Doc().file, "cell00");
             BlQK* second = WordNamed(Doc().file, "cell01");
             if (!first || !second)
                 return false;
             Model().caret.PlaceAtOrdinal(second->position + 1);
             return controller->CaretCellIsCombined() && CountOf(Doc().file, BlQKType::kCell) == 3;
         }},
        {"Split", {0, 119, false, false}, true, "cell00", 1, nullptr,
         [this] {
             // The first row has two cells again, the second one empty.
             BlQK* first = WordNamed(Doc().file, "cell00");
             if (!first || CountOf(Doc().file, BlQKType::kCell) != 4)
                 return false;
             Model().caret.PlaceAtOrdinal(first->position + 1);
             return !controller->CaretCellIsCombined();
         }},
        {"Insert Picture", {0, 121, false, false}, false, "word0x1", 0, nullptr,
         [this] {
             // A second picture, just before the word.
             BlQK* w = WordNamed(Doc().file, "word0x1");
             return CountOf(Doc().file, BlQKType::kImage) == 2 && w && w->prev &&
                    w->prev->GetTypeCode() == BlQKType::kImage;
         }},
    };
    // Each case gets a new document, and Split starts from one whose first row is combined.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        controller.reset();
        main.reset();
        TestDocumentContent content;
        content.tableAndPicture = true;
        content.combinedFirstRow = k.combinedFirstRow;
        Show(content);
        ControllerA& c = Build();
        c.ResetDeviceStates();
        hl::ClearModal();
        requirements.Clear();
        BlQK* word = WordNamed(Doc().file, k.word);
        ASSERT_NE(word, nullptr);
        if (k.selectTo) {
            BlQK* to = WordNamed(Doc().file, k.selectTo);
            ASSERT_NE(to, nullptr);
            Model().ClearSelection();
            Model().HideCaret();
            Model().SelectOrdinalRange(word->position, to->position + 1);
            Model().ShowCaret();
            ASSERT_TRUE(Model().SelectionExists());
        } else {
            Model().caret.PlaceAtOrdinal(word->position + k.offset);
            Model().selection.Reset(Model().caret);
        }
        const u32 fingerprint = Doc().file.GetFingerprint();
        // Only Insert Picture opens the file dialog, so only that case queues the answer.
        if (k.input.message == 0 && k.input.code == 121)
            hl::PushFileDialogAnswer(jpeg);
        Send(c, k.input);
        EXPECT_TRUE(k.done());
        EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
        EXPECT_TRUE(c.UndoDevice()->IsEnabled());
        EXPECT_TRUE(requirements.None());
        // The file dialog may appear in the modal log, but no message box may.
        for (const hl::ModalRecord& r : hl::ModalLog())
            EXPECT_TRUE(r.dialog) << r.text;
        c.Undo();
        // One Undo must restore the fingerprint and bring back the word the caret was placed in.
        EXPECT_EQ(Doc().file.GetFingerprint(), fingerprint);
        EXPECT_TRUE(WordNamed(Doc().file, k.word));
    }
}

TEST_F(ControllerTest, AnEditingKeyWhilePlayingStopsPlaybackAndThenEdits) {
    Show();
    ControllerA& c = Build();
    c.ResetDeviceStates();
    CaretToFirstSound();
    c.PlayOrStop();
    ASSERT_EQ(c.TransportState(), IViewModelHost::kPlaying);
    BlQK* word = WordNamed(Doc().file, "word0x1");
    ASSERT_NE(word, nullptr);
    Model().caret.PlaceAtOrdinal(word->position);
    // The Delete key stops playback first and then deletes the first letter of "word0x1", as one
    // step.
    c.HandleKey(WinMsg{VK_DELETE, WM_KEYDOWN, 0});
    EXPECT_EQ(c.TransportState(), IViewModelHost::kIdle);
    EXPECT_FALSE(c.PlayingDevice()->IsOn());
    EXPECT_NE(WordNamed(Doc().file, "ord0x1"), nullptr);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 1u);
    EXPECT_TRUE(requirements.None());
}

TEST_F(ControllerTest, TheCaretKeysMoveTheCaretAndWithShiftSelectButChangeNothing) {
    TestDocumentContent content;
    content.tableAndPicture = true;
    Show(content);
    ControllerA& c = Build();
    DataQK& file = Doc().file;
    // A missing word yields ordinal 0 after recording the failure.
    auto at = [&](const char* word, i32 offset) {
        BlQK* w = WordNamed(file, word);
        EXPECT_NE(w, nullptr) << word;
        return w ? u32(i32(w->position) + offset) : 0u;
    };
    // The document's last place: before the last paragraph's end, after
    // "word3x29" and its space.
    const u32 end = at("word3x29", 8 + 1);
    struct Case {
        const char* name;
        Input input;
        u32 from, to;
        bool selects;
    } const cases[] = {
        {"Right", {WM_KEYDOWN, VK_RIGHT, false, false}, at("word0x1", 0), at("word0x1", 1), false},
        {"Shift+Right", {WM_KEYDOWN, VK_RIGHT, true, false}, at("word0x1", 0), at("word0x1", 1), true},
        {"Left", {WM_KEYDOWN, VK_LEFT, false, false}, at("word0x1", 3), at("word0x1", 2), false},
        {"Shift+Left", {WM_KEYDOWN, VK_LEFT, true, false}, at("word0x1", 3), at("word0x1", 2), true},
        // Seven letters and a space a word: 16 steps are two words on.
        {"Ctrl+Right", {WM_KEYDOWN, VK_RIGHT, false, true}, at("word0x1", 0), at("word0x3", 0), false},
        {"Ctrl+Left", {WM_KEYDOWN, VK_LEFT, false, true}, at("word0x3", 2), at("word0x1", 2), false},
        // "before", a picture and "after" are one short line.
        {"Home", {WM_KEYDOWN, VK_HOME, false, false}, at("after", 2), at("before", 0), false},
        {"Shift+Home", {WM_KEYDOWN, VK_HOME, true, false}, at("after", 2), at("before", 0), true},
        {"End", {WM_KEYDOWN, VK_END, false, false}, at("before", 2), at("after", 5), false},
        {"Shift+End", {WM_KEYDOWN, VK_END, true, false}, at("before", 2), at("after", 5), true},
        {"Down", {WM_KEYDOWN, VK_DOWN, false, false}, at("before", 2), at("word1x0", 0), false},
        {"Shift+Down", {WM_KEYDOWN, VK_DOWN, true, false}, at("before", 2), at("word1x0", 0), true},
        {"Up", {WM_KEYDOWN, VK_UP, false, false}, at("word1x0", 3), at("before", 0), false},
        {"Ctrl+Home", {WM_KEYDOWN, VK_HOME, false, true}, at("word1x0", 3), at("word0x0", 0), false},
        {"Shift+Ctrl+Home", {WM_KEYDOWN, VK_HOME, true, true}, at("word1x0", 3), at("word0x0", 0), true},
        {"Ctrl+End", {WM_KEYDOWN, VK_END, false, true}, at("word1x0", 3), end, false},
        {"Shift+Ctrl+End", {WM_KEYDOWN, VK_END, true, true}, at("word1x0", 3), end, true},
        {"F9", {WM_KEYDOWN, VK_F9, false, false}, at("word1x0", 3), at("word0x0", 0), false},
        {"F12", {WM_KEYDOWN, VK_F12, false, false}, at("word1x0", 3), end, false},
        {"Go to Start item", {0, 2, false, false}, at("word1x0", 3), at("word0x0", 0), false},
        {"Go to End item", {0, 5, false, false}, at("word1x0", 3), end, false},
    };
    // One fingerprint taken before all the cases: none of the moves may change the document.
    const u32 fingerprint = file.GetFingerprint();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        hl::ClearModal();
        // Each case starts with no selection and the caret at from. A Shift move must then be what
        // creates the selection.
        Model().ClearSelection();
        Model().caret.PlaceAtOrdinal(k.from);
        Model().selection.Reset(Model().caret);
        Send(c, k.input);
        EXPECT_EQ(Model().caret.Ordinal(), k.to);
        EXPECT_EQ(Model().SelectionExists(), k.selects);
        EXPECT_TRUE(hl::ModalLog().empty());
    }
    EXPECT_EQ(file.GetFingerprint(), fingerprint);
    EXPECT_EQ(c.GetUndoStack()->DoneCount(), 0u);
    EXPECT_TRUE(requirements.None());
}

TEST_F(ControllerTest, FileExitAsksTheMainWindowToClose) {
    Show();
    ControllerA& c = Build();
    MSG m;
    // Before the command, no WM_CLOSE is waiting in the queue.
    EXPECT_FALSE(PeekMessageA(&m, Window(), WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
    c.StageMenuCommand(16);
    c.RunPendingMenuCommand();
    // Posted, not sent: the window's close path runs after the command.
    EXPECT_TRUE(IsWindow(Window()));
    // The posted close is taken out of the queue, so it cannot run once the test ends.
    EXPECT_TRUE(PeekMessageA(&m, Window(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

}  // namespace
