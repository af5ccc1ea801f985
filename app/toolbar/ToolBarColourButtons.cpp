/*
 * Tool bar colour buttons: the A button passes each click on to a further colour target. The B
 * button first asks for a colour and stores that colour's index in the style tables.
 */
#include "app/toolbar/ToolBarColourButtons.h"

#include "document/StyleTables.h"

ButtonColorAskDialogA::ButtonColorAskDialogA(i32 height, TipServerA* server, Window* owner, PixmapFast* strip)
    : Frame(ButtonForm(POINT{0, 0}, height, strip, 0).rect), Button3St_EnAttPr_Lal(height, server, owner, strip) {
    // The button's own kick link points back at the button, so a click arrives in Kick, which
    // passes it on.
    DevContr_Kick::target = this;
}

void ButtonColorAskDialogA::Kick() {
    if (colourTarget)
        colourTarget->Kick();
}

ButtonColorAskDialogB::ButtonColorAskDialogB(i32 height, TipServerA* server, Window* owner, PixmapFast* strip)
    : Frame(ButtonForm(POINT{0, 0}, height, strip, 0).rect), ButtonColorAskDialogA(height, server, owner, strip) {}

void ButtonColorAskDialogB::Kick() {
    const COLORREF c = ButtonColorAskDialog::AskColor(ownerWindow, colour);
    if (globalStyleTables) {
        const ColourWithInverse asked(c);
        const u16 index = globalStyleTables->colours.FindOrAdd(asked);
        // If the list cannot hold the colour, the previous index stays, and the target is still
        // kicked.
        if (index != kNoStyle)
            colourIndex = index;
    }
    if (colourTarget)
        colourTarget->Kick();
}
