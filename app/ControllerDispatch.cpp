// Raw input turned into the controller's operations: the pending menu code
// that a drop-down menu item stages and the main window's post runs, and
// the key handler's character and key-down tables.

#include "app/ControllerA.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "win/user.h"
#include <utility>

namespace {

using Operation = void (ControllerA::*)();

// Every menu code the controller knows, by code; null: not a menu code.
struct MenuCode {
    i32 code;
    Operation operation;
};

// Codes whose operation is empty carry this.
constexpr Operation kNothing = nullptr;

const MenuCode kMenuCodes[] = {
    {0, kNothing},
    {1, &ControllerA::RecordOrStop},
    {2, &ControllerA::GoToStart},
    {3, &ControllerA::Stop},
    {4, &ControllerA::PlayOrStop},
    {5, &ControllerA::GoToEnd},
    {6, &ControllerA::ParagraphProperties},
    {7, kNothing},
    {8, &ControllerA::FileNew},
    {9, &ControllerA::FileOpen},
    {10, &ControllerA::FileOpenPlus},
    {11, &ControllerA::FileSave},
    {12, &ControllerA::FileSaveAs},
    {13, &ControllerA::ExportHTML},
    {14, &ControllerA::FilePrint},
    {15, &ControllerA::FileSendEmail},
    {16, &ControllerA::FileExit},
    {17, &ControllerA::Undo},
    {18, &ControllerA::Redo},
    {19, &ControllerA::Cut},
    {20, &ControllerA::SelectAll},
    {21, &ControllerA::Copy},
    {22, &ControllerA::Paste},
    {23, &ControllerA::Delete},
    {24, &ControllerA::FindReplace},
    {25, &ControllerA::BoldOn},
    {27, &ControllerA::ItalicOn},
    {29, &ControllerA::UnderlineOn},
    {31, &ControllerA::AlignmentChanged},
    {100, kNothing},
    {101, &ControllerA::DisplaySizeChanged},
    {102, &ControllerA::FontFamilyChosen},
    {103, &ControllerA::FontHeightChosen},
    {104, &ControllerA::SoundFormatChosen},
    {105, &ControllerA::SoundZoomHorizChosen},
    {106, &ControllerA::SoundZoomVertChosen},
    {107, &ControllerA::TextColourChosen},
    {108, &ControllerA::TextBgndColourChosen},
    {109, &ControllerA::TableInsert},
    {110, &ControllerA::TableInsertLeftCol},
    {111, &ControllerA::TableInsertRightCol},
    {112, &ControllerA::TableInsertRowAbove},
    {113, &ControllerA::TableInsertRowBelow},
    {114, &ControllerA::TableInsertCells},
    {115, &ControllerA::TableDeleteTable},
    {116, &ControllerA::TableDeleteCol},
    {117, &ControllerA::TableDeleteRow},
    {118, &ControllerA::TableCombineSubtable},
    {119, &ControllerA::TableSplitCell},
    {120, &ControllerA::TableProperties},
    {121, &ControllerA::InsertImageDialog},
    {122, &ControllerA::HelpContents},
    {123, &ControllerA::HelpOnWeb},
    {124, &ControllerA::About},
};

// The control characters that run an operation (WM_CHAR); 0, Enter and
// Backspace are among them.
struct CharacterOperation {
    u32 character;
    Operation operation;
};

const CharacterOperation kCharacterOperations[] = {
    {1, &ControllerA::SelectAll},    {3, &ControllerA::Copy},       {5, &ControllerA::FileSendEmail},
    {6, &ControllerA::FindReplace},  {8, &ControllerA::Backspace},  {13, &ControllerA::NewParagraph},
    {14, &ControllerA::FileNew},     {15, &ControllerA::FileOpen},  {16, &ControllerA::FilePrint},
    {19, &ControllerA::FileSave},    {20, &ControllerA::TableInsert}, {22, &ControllerA::Paste},
    {24, &ControllerA::Cut},         {25, &ControllerA::Redo},      {26, &ControllerA::Undo},
};

constexpr u32 kTab = 9;
constexpr u32 kDel = 127;

// A modifier as it was when the key being handled was pressed (the state
// that goes with the key's message), not as it is now: while the editor is
// busy its release may already wait in the queue behind the key.
bool Held(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

void ControllerA::StageMenuCommand(u32 code) { pendingMenuCode = i32(code); }

void ControllerA::RunPendingMenuCommand() {
    const i32 code = pendingMenuCode;
    pendingMenuCode = 0;
    Requirement(RunMenuCode(code), "CACmnd");
}

bool ControllerA::RunMenuCode(i32 code) {
    for (const MenuCode& m : kMenuCodes) {
        if (m.code != code)
            continue;
        if (m.operation)
            (this->*m.operation)();
        return true;
    }
    return false;
}

void ControllerA::HandleKey(const WinMsg& msg) {
    if (msg.message == WM_CHAR)
        OnCharacter(u32(msg.wParam));
    else if (msg.message == WM_KEYDOWN)
        OnKeyDown(u32(msg.wParam));
}

void ControllerA::OnCharacter(u32 character) {
    // A character beyond the basic plane comes as two WM_CHARs, its
    // surrogate halves: it is typed whole, as one step, when the second
    // arrives; a half without its partner is dropped.
    const u32 high = std::exchange(pendingHighSurrogate, 0);
    if (character >= 0xD800 && character <= 0xDBFF) {
        pendingHighSurrogate = character;
        return;
    }
    if (character >= 0xDC00 && character <= 0xDFFF) {
        if (high)
            TypeCharacter(0x10000 + ((high - 0xD800) << 10) + (character - 0xDC00));
        return;
    }
    if (character == 0) {
        if (Held(VK_SHIFT))
            RecordOrStop();
        else
            PlayOrStop();
        return;
    }
    for (const CharacterOperation& c : kCharacterOperations) {
        if (c.character == character) {
            (this->*c.operation)();
            return;
        }
    }
    // Every other control character (Ctrl+Enter, Esc, the Ctrl letters
    // without a command) would only put an invisible character into the
    // text: it does nothing. Tab is typed.
    if ((character < 32 && character != kTab) || character == kDel)
        return;
    TypeCharacter(character);
}

void ControllerA::OnKeyDown(u32 key) {
    const bool ctrl = Held(VK_CONTROL);
    switch (key) {
    case VK_ESCAPE:
        if (model) {
            model->ClearSelection();
            model->ShowCaret();
        }
        return;
    case VK_PRIOR:
        if (views)
            views->PageUp();
        return;
    case VK_NEXT:
        if (views)
            views->PageDown();
        return;
    case VK_END:
        if (ctrl)
            GoToEnd();
        else
            MoveCaretToLineEnd();
        return;
    case VK_HOME:
        if (ctrl)
            GoToStart();
        else
            MoveCaretToLineStart();
        return;
    case VK_LEFT:
        MoveCaretBy(ctrl ? -16 : -1);
        return;
    case VK_RIGHT:
        MoveCaretBy(ctrl ? 16 : 1);
        return;
    case VK_UP:
        if (!ctrl)
            MoveCaretVertically(-1);
        else if (views)
            views->LineUp();
        return;
    case VK_DOWN:
        if (!ctrl)
            MoveCaretVertically(1);
        else if (views)
            views->LineDown();
        return;
    case VK_DELETE:
        Delete();
        return;
    case VK_F8:
        RecordOrStop();
        return;
    case VK_F9:
        GoToStart();
        return;
    case VK_F10:
        Stop();
        return;
    case VK_F11:
        PlayOrStop();
        return;
    case VK_F12:
        GoToEnd();
        return;
    default:
        return;
    }
}

// ---- typing and the caret

void ControllerA::TypeCharacter(u32 character) {
    if (transportState == kPlaying) {
        StopPlayback();
        return;
    }
    if (transportState == kRecording) {
        StopRecording();
        return;
    }
    if (!model)
        return;
    // Above the bytes of the code page: a character the code page lacks.
    if (character > 0xFF)
        model->TypeUnit(character);
    else
        model->TypeCharacter(u8(character));
}

void ControllerA::NewParagraph() {
    StopTransport();
    if (model)
        model->InsertParagraphBreak();
}

void ControllerA::StepCaret(const std::function<void()>& move) {
    const bool wasPlaying = transportState == kPlaying;
    if (wasPlaying)
        StopPlayback();
    else if (transportState == kRecording)
        StopRecording();
    if (transportState != kIdle || !model)
        return;
    move();
    // Playback goes on from the caret's new place; a recording stays
    // stopped.
    if (wasPlaying)
        StartPlayback();
}

void ControllerA::MoveCaretVertically(i32 lines) {
    StepCaret([&] { model->MoveCaretVertically(lines); });
}

void ControllerA::MoveCaretToLineStart() {
    StepCaret([&] { model->MoveCaretToLineStart(); });
}

void ControllerA::MoveCaretToLineEnd() {
    StepCaret([&] { model->MoveCaretToLineEnd(); });
}

void ControllerA::MoveCaretBy(i32 positions) {
    StepCaret([&] { model->MoveCaretBy(positions); });
}

void ControllerA::GoToStart() {
    StepCaret([&] { model->MoveCaretToDocumentStart(); });
}

void ControllerA::GoToEnd() {
    StepCaret([&] { model->MoveCaretToDocumentEnd(); });
}
