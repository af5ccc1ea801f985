/*
 * Adds keyboard entry to the drop-down field: opening takes the distributor's focus and sets the
 * popup's key target, and closing gives the focus back before the base close runs. A caret on the
 * main window follows the end of the text while hasCaret is set. The digits list turns WM_KEYDOWN
 * and WM_CHAR into text and a matching number.
 */
#include "widgets/ChoiceListEd.h"

#include "graphics/Selections.h"

ChoiceListDrDEd::ChoiceListDrDEd(i32 minHeight, i32 maxHeight, i32 minTextWidth, const char* text, u32 value,
                                 TipServerA* tips, Window* mainWindow, GrCont* gc,
                                 BackgroundWithIntRectBPer1l* background, IDeviceCIn2Stages* device,
                                 IKBDistributor* keyboard)
    : ChoiceListDrD(minHeight, maxHeight, minTextWidth, text, value, tips, mainWindow, gc, background, device),
      keyboard(keyboard) {}

ChoiceListDrDEd::~ChoiceListDrDEd() {
    // A list destroyed while open gives the keyboard back first.
    if (popup)
        ReleaseKeyboard();
    if (hasCaret) {
        DestroyCaret();
        hasCaret = false;
    }
}

void ChoiceListDrDEd::ToggleList() {
    if (popup) {
        CloseList();
        return;
    }
    // The focus comes first; the popup and its keyTarget exist only after OpenList.
    keyboard->SetFocus(this);
    OpenList();
}

void ChoiceListDrDEd::OpenList() {
    ChoiceListDrD::OpenList();
    popup->keyTarget = this;
}

void ChoiceListDrDEd::ReleaseKeyboard() { keyboard->ReleaseFocus(this); }

void ChoiceListDrDEd::CloseList() {
    // The focus goes back before the popup is deleted and any command runs.
    ReleaseKeyboard();
    ChoiceListDrD::CloseList();
}

POINT ChoiceListDrDEd::CaretPoint() {
    // With the text starting at 40 and 40 wide, the caret stands at x 80.
    return POINT{TextLeft() + TextWidthInFont(), top + textTop};
}

void ChoiceListDrDEd::PlaceCaret() {
    POINT p = CaretPoint();
    SetCaretPos(p.x, p.y);
}

void ChoiceListDrDEd::AfterTextSet() {
    // Only a field holding a caret moves it, and it is hidden while it moves.
    if (!hasCaret)
        return;
    HideCaret(mainWindow->Handle());
    PlaceCaret();
    ShowCaret(mainWindow->Handle());
}

void ChoiceListDrDEd::OnFocusGained() {
    int w = 0, h = 0;
    {
        GdiSelection select(*gc, font->GetHandle());
        // The height of one digit in the field's font sets the caret's height.
        gc->TextExtent("0", 1, &w, &h);
    }
    // Records whether a caret was made; every later caret call checks it.
    hasCaret = CreateCaret(mainWindow->Handle(), nullptr, 1, h) != FALSE;
    PlaceCaret();
    ShowCaret(mainWindow->Handle());
}

void ChoiceListDrDEd::OnFocusLost() {
    if (!hasCaret)
        return;
    HideCaret(mainWindow->Handle());
    DestroyCaret();
    hasCaret = false;
}

ChoiceListDrDEdDigits::ChoiceListDrDEdDigits(i32 minHeight, i32 maxHeight, i32 minTextWidth, const char* text,
                                             u32 value, TipServerA* tips, Window* mainWindow, GrCont* gc,
                                             BackgroundWithIntRectBPer1l* background, IDeviceCIn2Stages* device,
                                             IKBDistributor* keyboard, u32 maxDigits, const char* defaultText,
                                             i32 minimum)
    : ChoiceListDrDEd(minHeight, maxHeight, minTextWidth, text, value, tips, mainWindow, gc, background, device,
                      keyboard),
      maxDigits(maxDigits),
      defaultText(defaultText),
      minimum(minimum) {}

void ChoiceListDrDEdDigits::ValidateChoice() {
    // With minimum 1, a value of 0 becomes the default text and 1.
    if (static_cast<i32>(value) < minimum) {
        Assign(defaultText.Text());
        value = static_cast<u32>(minimum);
    }
}

void ChoiceListDrDEdDigits::HandleKey(const WinMsg& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_BACK && !IsEmpty()) {
        DropLastChar();
        // The number follows the text: "123" with 123 becomes "12" with 12.
        value = static_cast<u32>(static_cast<i32>(value) / 10);
    } else if (msg.message == WM_CHAR && msg.wParam >= '0' && msg.wParam <= '9' && Length() < maxDigits) {
        AppendChar(static_cast<char>(msg.wParam));
        // A digit appends to both: 12 and '3' give 12 * 10 + 3 = 123, until the text reaches
        // maxDigits.
        value = static_cast<u32>(static_cast<i32>(value) * 10 + static_cast<i32>(msg.wParam - '0'));
    } else {
        if (msg.message == WM_CHAR && msg.wParam == 13)
            ToggleList();  // closes the open list, without a command
        return;
    }
    const HWND main = mainWindow->Handle();
    // The caret stays hidden while it moves and the field repaints.
    if (hasCaret)
        HideCaret(main);
    if (hasCaret)
        PlaceCaret();
    Paint();
    if (hasCaret)
        ShowCaret(main);
}
