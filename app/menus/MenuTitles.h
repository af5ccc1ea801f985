// The seven menu titles of the tool bar, File to Help. Each is a top-menu
// button with its own title, the first letter underlined (drawn only: no
// key opens a menu), that opens its own drop-down menu at its bottom-left
// corner. Hover, clicks and closing are the top-menu button's.
#pragma once

#include "widgets/ButtonTopMenuA.h"

// The arguments every title takes: the caption's height bounds and its
// offsets in the button, the controller's two-stage device, the window the
// menus open over, the tool bar's context and its text colours.
#define PELMARET_MENU_TITLE(Name)                                                                               \
    class ButtonTopMenuA##Name final : public ButtonTopMenuA {                                                  \
    public:                                                                                                     \
        ButtonTopMenuA##Name(i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset, IDeviceCIn2Stages* device, \
                             Window* owner, GrCont* gc, ColourPair* colours);                                   \
        ~ButtonTopMenuA##Name() override = default;                                                             \
        void CreateTable() override;                                                                            \
    };

PELMARET_MENU_TITLE(File)
PELMARET_MENU_TITLE(Edit)
PELMARET_MENU_TITLE(Sound)
PELMARET_MENU_TITLE(Document)
PELMARET_MENU_TITLE(Table)
PELMARET_MENU_TITLE(Image)
PELMARET_MENU_TITLE(Help)

#undef PELMARET_MENU_TITLE
