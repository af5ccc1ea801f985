// The tool bar's drop-down choice lists. The field shows the text of the
// current entry; a press on it opens a popup below it that lists every
// entry (at most 20 lines at once, more scroll) and holds the mouse
// capture. Pressing on a line shows its text in the field at once;
// releasing closes the popup and, after a choice, runs the list's command
// through the controller's two stages. Esc, a press outside the list, a
// second press on the field and the popup losing its activation close it
// without a command.
//
// The popup is deleted under the document lock; the command runs after the
// lock has been left (a command may stop the recorder or player, whose
// threads take the lock), before CloseList returns.
//
// Concrete lists derive from ChoiceListDrD, construct the virtual base
// Frame with the field's background painter, answer CommandCode and fill
// the model with AddItem in display order.
#pragma once

#include "graphics/Backgrounds.h"
#include "graphics/Fonts.h"
#include "widgets/DropListModel.h"
#include "widgets/FrameLeaves.h"
#include "widgets/IDeviceCIn2Stages.h"
#include "widgets/Indicators.h"
#include "widgets/ScrollViewWind.h"
#include "widgets/ToolTips.h"

class ChoiceListDrD : public FrameLTalFixFix,
                      public FrameWithTip,
                      public Ind_OutIn,
                      public IChoiceListDrD_to_DrDWnd,
                      public StringAI,
                      public IScrollContrButtonScrollViewWindDestroyer {
public:
    static constexpr i32 kMaxLines = 20;

    // The field is sized to the initial text (at least minTextWidth wide)
    // measured in the default GUI font, between minHeight and maxHeight.
    ChoiceListDrD(i32 minHeight, i32 maxHeight, i32 minTextWidth, const char* text, u32 value, TipServerA* tips,
                  Window* mainWindow, GrCont* gc, BackgroundWithIntRectBPer1l* background, IDeviceCIn2Stages* device);
    // Deletes an open popup without running a command.
    ~ChoiceListDrD() override;

    // A left press or double click toggles the list; then the tip's share.
    void HandleMouse(const WinMsg& msg) override;
    // The pointer-outside flag changed: repaint.
    void Changed() override { Paint(); }
    // The inner perimeter in the pen of the pointer's side, the text
    // centred in the part right of the arrow, and an open popup.
    void PaintContents() override;
    virtual void AfterTextSet() {}
    // Called before a chosen entry's command runs.
    virtual void ValidateChoice() {}
    virtual u32 CommandCode() = 0;
    virtual void ToggleList();
    virtual void OpenList();
    // Shows the text cut to the field's width (empty with value 0 when not
    // even its first character fits).
    void SetText(const StringA& text, u32 value) override;
    void CloseIfOpen() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnLButtonDown() override { ToggleList(); }
    virtual void ReleaseKeyboard() {}
    void CloseList() override;
    // Shows the first entry of the value; nothing when none has it.
    void SelectValue(u32 v);

    bool IsOpen() const { return popup != nullptr; }
    // Where the text starts in the field, and its width in the field's font.
    i32 TextLeft();
    i32 TextWidthInFont();
    i32 StripWidth() const { return background->PixmapStripWidth(); }

    Window* mainWindow;
    GrCont* gc;
    BackgroundWithIntRectBPer1l* background;
    CFont* font;
    i32 xMargin = 4;
    i32 textTop = 4;
    DropListModel model;
    ScrollViewWind* popup = nullptr;
    Pen* popupPen1;
    Pen* popupPen2;
    Pen* popupPen3;
    Pen* popupPen4;
    SolidBrush* popupBrush;
    i32 maxLines = kMaxLines;
    IDeviceCIn2Stages* device;
};
