/*
 * Paints a colour button's swatch and asks for colours through the Win32 ChooseColorA dialog. One
 * static custom-colour array is handed to every request, so custom colours chosen in one dialog
 * reappear in the next for the life of the process.
 */
#include "widgets/ButtonColor.h"

#include "graphics/GrCont.h"
#include "graphics/WindowClass.h"
#include "win/commdlg.h"
#include "win/gdi.h"

COLORREF customColours[16] = {};

ButtonColor::ButtonColor(POINT origin, i32 height, TipServerA* server, Window* owner, PixmapFast* strip, GrCont* gc)
    : Frame(ButtonForm(origin, height, strip, 0).rect),
      Button3St_EnAttPr_Lal(origin, height, server, owner, strip),
      context(gc) {}

void ButtonColor::PaintContents() {
    // A brush is made for the current colour and deleted right after the fill.
    SolidBrush swatch{colour};
    context->FillRect(Rectl(left + 14, top + 7, right - 14, bottom - 7), swatch);
    DeleteObject(swatch.brush);
}

COLORREF ButtonColorAskDialog::AskColor(ButtonColor* button) { return AskColor(button->ownerWindow, button->colour); }

COLORREF ButtonColorAskDialog::AskColor(Window* owner, COLORREF& colour) {
    // CC_RGBINIT starts the dialog at colour, and CC_FULLOPEN opens the custom-colour part. A
    // cancel or failure leaves colour untouched, and a null owner gives the dialog no owner
    // window.
    CHOOSECOLORA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner ? owner->Handle() : nullptr;
    request.rgbResult = colour;
    request.lpCustColors = customColours;
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorA(&request) == TRUE)
        colour = request.rgbResult;
    return colour;
}

// Passing itself means a chosen colour is stored in this button's own colour.
void ButtonColorAskDialog::Kick() { AskColor(this); }
