/*
 * Implements the drop-down field: the constructor sizes it from its initial text, a press toggles
 * a ScrollViewWind popup built over the model, and CloseList ends it. The popup pointer says
 * whether the list is open, and the model's chosen flag, reset on each open, decides whether
 * closing runs a command. The command is staged with the controller inside the document lock and
 * run after that lock is left.
 */
#include "widgets/ChoiceList.h"

#include "document/ElementPainting.h"
#include "graphics/LookSet.h"
#include "graphics/Selections.h"
#include "widgets/IActivated.h"

ChoiceListDrD::ChoiceListDrD(i32 minHeight, i32 maxHeight, i32 minTextWidth, const char* text, u32 value,
                             TipServerA* tips, Window* mainWindow, GrCont* gc, BackgroundWithIntRectBPer1l* background,
                             IDeviceCIn2Stages* device)
    : FrameLTalFixFix(Rectl()),
      FrameWithTip(tips, mainWindow),
      StringAI(text, value, 0),
      mainWindow(mainWindow),
      gc(gc),
      background(background),
      font(lookSet->normalFont),
      model(background->GetBrush(), 4),
      popupPen1(&lookSet->lightShadowPen),
      popupPen2(&lookSet->whitePen),
      popupPen3(&lookSet->shadowPen),
      popupPen4(&lookSet->blackPen),
      popupBrush(lookSet->faceBrush),
      device(device) {
    // The pointer has not entered yet, so the field starts in the idle pen.
    outside = 1;
    model.SetOwner(this);
    int tw = 0, th = 0;
    {
        GdiSelection select(*gc);
        gc->TextExtent(Text(), static_cast<int>(Length()), &tw, &th);
    }
    if (tw < minTextWidth)
        tw = minTextWidth;
    i32 innerHeight = th > background->PixmapFrameHeight() ? th : background->PixmapFrameHeight();
    i32 w = StripWidth() + 2 * xMargin + tw;
    // textTop still holds its margin of 4 here: text 16 high over a 14-high pixmap gives 16 + 8 =
    // 24.
    i32 h = innerHeight + 2 * textTop;
    if (h < minHeight)
        h = minHeight;
    else if (h > maxHeight)
        h = maxHeight;
    // textTop now centres the text: with h clamped up to 30 and th 16 it becomes 7.
    textTop = (h - th) >> 1;
    right = left + w;
    bottom = top + h;
    extent.right = right;
    extent.bottom = bottom;
}

ChoiceListDrD::~ChoiceListDrD() {
    if (popup) {
        // Read before the delete, which ends the popup's members.
        bool switchedOff = popup->switchedOff;
        delete popup;
        popup = nullptr;
        if (switchedOff)
            ActivateAfterPopup();
    }
}

void ChoiceListDrD::HandleMouse(const WinMsg& msg) {
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
        ToggleList();
    FrameWithTip::HandleMouse(msg);
}

void ChoiceListDrD::OnMouseEnter() {
    outside = 0;
    Changed();
    FrameWithTip::OnMouseEnter();
}

void ChoiceListDrD::OnMouseLeave() {
    outside = 1;
    Changed();
    FrameWithTip::OnMouseLeave();
}

i32 ChoiceListDrD::TextWidthInFont() {
    GdiSelection select(*gc, font->GetHandle());
    return gc->TextWidth(*this);
}

i32 ChoiceListDrD::TextLeft() {
    const i32 strip = StripWidth();
    // The text is centred in the part right of the strip: left 0, right 100, strip 20 and text 40
    // give 20 + (40 >> 1) = 40.
    return left + strip + ((right - left - strip - TextWidthInFont()) >> 1);
}

void ChoiceListDrD::PaintContents() {
    background->inner.pen = outside ? background->idlePen : background->activePen;
    background->DrawPerimeter(*this, extent);
    const i32 x = TextLeft();
    {
        GdiSelection select(*gc, font->GetHandle());
        HDC dc = gc->DC();
        // Mode and colour are restored afterwards, so other drawers on the shared context find
        // them unchanged.
        int oldMode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldText = SetTextColor(dc, 0x000000);
        gc->SetTextAlignLeftTop();
        gc->TextOut(x, top + textTop, *this);
        SetTextColor(dc, oldText);
        SetBkMode(dc, oldMode);
    }
    if (popup)
        popup->view->Paint();
}

void ChoiceListDrD::SetText(const StringA& text, u32 v) {
    // A field handed its own string keeps its text as it is.
    if (&text != static_cast<StringA*>(this))
        Assign(text.Text());
    value = v;
    i32 fitWidth = 0, last = 0;
    bool fits;
    {
        GdiSelection select(*gc, font->GetHandle());
        // The room is the width less the strip and both margins; last is used as the index of the
        // last fitting character, so last + 1 is the kept length.
        fits = gc->LastCharFittingWidth(*this, right - left - StripWidth() - 2 * xMargin, &fitWidth, &last);
    }
    if (!fits) {
        Assign("");
        value = 0;
    } else {
        Truncate(static_cast<u32>(last + 1));
    }
    AfterTextSet();
    Paint();
}

void ChoiceListDrD::SelectValue(u32 v) {
    if (StringAI* entry = model.FindValue(v))
        SetText(*entry, entry->value);
}

void ChoiceListDrD::ToggleList() {
    if (popup)
        CloseList();
    else
        OpenList();
}

void ChoiceListDrD::OpenList() {
    // A model of 35 entries opens 20 lines and scrolls the rest.
    i32 lines = model.count < maxLines ? model.count : maxLines;
    // Cleared so that an earlier choice cannot run a command when this popup closes.
    model.chosen = 0;
    popup = new ScrollViewWind(*mainWindow, POINT{left + background->offsets.left, bottom}, lines, &model, popupBrush,
                               popupPen1, popupPen2, popupPen3, popupPen4, this);
}

void ChoiceListDrD::CloseIfOpen() {
    if (popup)
        CloseList();
}

void ChoiceListDrD::CloseList() {
    bool run = false;
    {
        DocumentLockScope lock;
        bool switchedOff = popup && popup->switchedOff;
        // May be called from the popup's own procedure or its view's
        // dispatch: they touch nothing after this call.
        delete popup;
        popup = nullptr;
        if (switchedOff)
            ActivateAfterPopup();
        // ValidateChoice may rewrite text and value before the command code is staged.
        if (model.chosen == 1) {
            model.chosen = 0;
            ValidateChoice();
            device->StageMenuCommand(CommandCode());
            run = true;
        }
    }
    // Outside the lock: the command may wait for the recorder or the
    // player, whose threads take the lock.
    if (run)
        device->RunPendingMenuCommand();
}
