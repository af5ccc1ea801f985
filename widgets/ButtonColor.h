// Colour buttons: a three-state push button that paints a swatch of its
// colour over its picture, and the variant that asks for a new colour in the
// system colour dialog when it is clicked. Every colour question of the
// editor shares one table of 16 custom colours for the run of the program.
#pragma once

#include "widgets/Buttons.h"

class GrCont;

// The custom colours of every colour question, all 0 at start.
extern COLORREF customColours[16];

class ButtonColor : public Button3St_EnAttPr_Lal {
public:
    // Constructor form D, then the context the swatch is painted on. Black.
    ButtonColor(POINT origin, i32 height, TipServerA* server, Window* owner, PixmapFast* strip, GrCont* gc);
    ~ButtonColor() override = default;

    // The swatch: the button's rectangle less 14 pixels left and right and 7
    // above and below, in the colour (passed on as it is for a button too
    // small to hold one).
    void PaintContents() override;

    COLORREF colour = 0;
    GrCont* context;
};

// A colour button that is its own command: its owner wires the button's
// command link to the button, and a click asks for a colour.
class ButtonColorAskDialog : public ButtonColor, public IDev_Kick {
public:
    ButtonColorAskDialog(POINT origin, i32 height, TipServerA* server, Window* owner, PixmapFast* strip, GrCont* gc)
        : Frame(ButtonForm(origin, height, strip, 0).rect), ButtonColor(origin, height, server, owner, strip, gc) {}
    ~ButtonColorAskDialog() override = default;

    // Asks for a colour, starting from the button's; a chosen colour becomes
    // the button's, shown when the release that fired the command repaints.
    void Kick() override;
    // The same question for any colour button (the tool bar's): the chosen
    // colour is stored in the button and returned; a cancel returns the
    // colour unchanged.
    static COLORREF AskColor(ButtonColor* button);
    // The question for any colour field: the dialog is owned by the owner's
    // window and starts from colour, which a chosen colour replaces; the
    // result is colour in either case.
    static COLORREF AskColor(Window* owner, COLORREF& colour);
};
