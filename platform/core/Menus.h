// Menus as the layer keeps them: a menu is a list of items (commands,
// separators, pop-ups), built from the program's text templates by
// LoadMenuA and shown by TrackPopupMenuEx.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace pel::menu {

struct Item {
    UINT id = 0;
    std::string text;
    UINT state = MFS_ENABLED;  // MFS_GRAYED, MFS_CHECKED
    bool separator = false;
    HMENU popup = nullptr;  // owned by the menu that holds the item
};

struct Menu {
    std::vector<Item> items;
    HMENU parent = nullptr;  // the menu holding this one as a pop-up
};

// A live menu, or null for anything else (a freed handle).
Menu* Live(HMENU h);

// A menu template: one line each, nested pop-ups closed by END.
//   POPUP "<name>"
//   ITEM <id> "<text>" [GRAYED] [CHECKED]
//   SEPARATOR
//   END
// Inside a text \" is a quote, \\ a backslash and \t a tab (the shortcut
// column). Lines starting with '#' are comments. The menu bar holds the top-level
// pop-ups. Null, with the line and what is wrong in error, for a malformed
// template.
HMENU ParseMenuTemplate(const char* text, size_t size, std::string& error);

// The item of a command identifier (searched through the pop-ups too) or
// of a position; *holder gets the menu it lies in.
Item* FindItem(HMENU menu, UINT item, bool byPosition, Menu** holder = nullptr);

}  // namespace pel::menu
