/*
 * Defines the constructor and CreateTable of each of the seven top-menu title buttons through one
 * macro. Each constructor passes its caption and underline index 0 to ButtonTopMenuA. Each
 * CreateTable builds that title's own MenuTableA drop-down at TablePoint(), over *mainWindow.
 */
#include "app/menus/MenuTitles.h"

#include "app/menus/MenuTables.h"

namespace {

// The first letter of every title is underlined.
constexpr u8 kUnderlineIndex = 0;

}  // namespace

// CreateTable returns at once when a table exists, so repeated calls keep the first table. The new
// table is given the button itself as its last argument.
#define PELMARET_MENU_TITLE(Name, Title)                                                                            \
    ButtonTopMenuA##Name::ButtonTopMenuA##Name(i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset,               \
                                               IDeviceCIn2Stages* device, Window* owner, GrCont* gc,                 \
                                               ColourPair* colours)                                                  \
        : Frame(Rectl()),                                                                                            \
          ButtonTopMenuA(minHeight, maxHeight, xOffset, yOffset, device, owner, gc, colours, Title, kUnderlineIndex) { \
    }                                                                                                                \
    void ButtonTopMenuA##Name::CreateTable() {                                                                       \
        if (table)                                                                                                   \
            return;                                                                                                  \
        table = new MenuTableA##Name(TablePoint(), *mainWindow, colours, device, this);                              \
    }

// Each Name pairs ButtonTopMenuA<Name>, declared in MenuTitles.h, with MenuTableA<Name>. A new
// title needs both classes as well as a line here.
PELMARET_MENU_TITLE(File, "File")
PELMARET_MENU_TITLE(Edit, "Edit")
PELMARET_MENU_TITLE(Sound, "Sound")
PELMARET_MENU_TITLE(Document, "Document")
PELMARET_MENU_TITLE(Table, "Table")
PELMARET_MENU_TITLE(Image, "Image")
PELMARET_MENU_TITLE(Help, "Help")

#undef PELMARET_MENU_TITLE
