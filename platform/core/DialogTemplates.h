// Dialog descriptions: the parsed form of the text templates registered by
// resource id, and the in-memory form message boxes build for themselves.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace pel::dlg {

enum class ItemKind { Static, CenteredStatic, Group, Button, DefButton, Check, Edit, Icon, Custom };

struct ItemSpec {
    ItemKind kind = ItemKind::Static;
    int id = -1;
    RECT r{};  // left, top, right, bottom in the template's units
    std::string text;
    // Custom: a control of this registered class, a tab stop.
    std::string className;
};

struct DialogSpec {
    RECT r{};  // client area: left, top, right, bottom
    std::string caption;
    std::vector<ItemSpec> items;
    bool pixels = false;  // units are pixels, not dialog units
};

// Parses a text template (see RegisterDialogResource); on failure returns
// false and sets error to the line and what is wrong with it.
bool ParseDialogTemplate(const char* text, DialogSpec& out, std::string& error);
// The registered template of a resource id, or null.
const DialogSpec* FindDialogTemplate(int id);

}  // namespace pel::dlg
