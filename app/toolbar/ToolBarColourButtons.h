// The tool bar's two colour buttons (text colour, text background colour).
// Each shows a fixed picture; a click asks for a colour in the colour
// dialog, preset to the button's colour, turns the answer into an index of
// the style tables' colour list and then kicks the controller, whose
// formatting reads that index from the tool bar. A cancelled question still
// kicks, with the button's current colour.
#pragma once

#include "widgets/ButtonColor.h"

// A push button that is its own command: its kick link points at itself,
// and its kick passes on to the further target (the controller's colour
// command), which SetTarget sets.
class ButtonColorAskDialogA : public Button3St_EnAttPr_Lal, public IDev_Kick {
public:
    ButtonColorAskDialogA(i32 height, TipServerA* server, Window* owner, PixmapFast* strip);
    ~ButtonColorAskDialogA() override = default;

    // The further target, kicked after the question.
    void SetTarget(IDev_Kick* t) override { colourTarget = t; }
    // Both the click's link and the command: passes straight on.
    void Kick() override;
    virtual void SetColour(COLORREF c) { colour = c; }

    // The colour the dialog starts with (a Windows colour value).
    COLORREF colour = 0;
    IDev_Kick* colourTarget = nullptr;
};

class ButtonColorAskDialogB : public ButtonColorAskDialogA {
public:
    // The frame, a virtual base, is built here: an inherited constructor
    // would leave it empty.
    ButtonColorAskDialogB(i32 height, TipServerA* server, Window* owner, PixmapFast* strip);
    ~ButtonColorAskDialogB() override = default;

    // Asks for a colour, enters it in the style tables' colour list (the
    // first entry of that colour, else a new one) as the button's colour
    // index, then kicks the target.
    void Kick() override;

    // The index of the button's colour in the style tables' colour list.
    u16 colourIndex = 0;
};
