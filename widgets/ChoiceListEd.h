// Choice lists whose field also takes the keyboard while the list is open.
// Opening asks the keyboard distributor for the focus, every way of closing
// gives it back. While the field holds the focus it shows a caret of its own
// on the main window at the end of its text; the list's popup, which is the
// active window, hands it WM_KEYDOWN and WM_CHAR.
//
// ChoiceListDrDEdDigits builds a number from typed digits (up to a maximum
// count; Backspace removes the last one), closes the list on Enter without
// a command, and before a chosen entry's command runs replaces a value
// below its minimum by a default text and the minimum.
#pragma once

#include "widgets/ChoiceList.h"
#include "widgets/Keyboard.h"

class ChoiceListDrDEd : public ChoiceListDrD, public IKBFocusable {
public:
    ChoiceListDrDEd(i32 minHeight, i32 maxHeight, i32 minTextWidth, const char* text, u32 value, TipServerA* tips,
                    Window* mainWindow, GrCont* gc, BackgroundWithIntRectBPer1l* background, IDeviceCIn2Stages* device,
                    IKBDistributor* keyboard);
    ~ChoiceListDrDEd() override;

    // Opening takes the focus first; closing gives it back.
    void ToggleList() override;
    void OpenList() override;
    void ReleaseKeyboard() override;
    void CloseList() override;
    void AfterTextSet() override;
    // A caret as high as the text, at its end.
    void OnFocusGained() override;
    void OnFocusLost() override;

    // The caret's place: the right end of the text as the field draws it.
    POINT CaretPoint();

    IKBDistributor* keyboard;

protected:
    void PlaceCaret();
    bool hasCaret = false;
};

class ChoiceListDrDEdDigits : public ChoiceListDrDEd {
public:
    ChoiceListDrDEdDigits(i32 minHeight, i32 maxHeight, i32 minTextWidth, const char* text, u32 value,
                          TipServerA* tips, Window* mainWindow, GrCont* gc, BackgroundWithIntRectBPer1l* background,
                          IDeviceCIn2Stages* device, IKBDistributor* keyboard, u32 maxDigits, const char* defaultText,
                          i32 minimum);
    ~ChoiceListDrDEdDigits() override = default;

    void ValidateChoice() override;
    // Digits, Backspace and Enter; everything else is ignored.
    void HandleKey(const WinMsg& msg) override;

    u32 maxDigits;
    StringA defaultText;
    i32 minimum;
};
