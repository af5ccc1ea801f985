// Dialog descriptions: the parsed form of the text templates registered by
// resource id, and the in-memory form message boxes build for themselves.
#pragma once

#include <string>
#include <vector>

#include "win/user.h"

namespace pel::dlg {

// Check toggles itself when clicked (BS_AUTOCHECKBOX); ManualCheck only
// tells its dialog, which sets the state (BS_CHECKBOX).
enum class ItemKind { Static, CenteredStatic, Group, Button, DefButton, Check, ManualCheck, Edit, Icon, Custom };

struct ItemSpec {
    ItemKind kind = ItemKind::Static;
    int id = -1;
    RECT r{};  // left, top, right, bottom in the template's units
    std::string text;
    // Custom: a control of this registered class, a tab stop.
    std::string className;
    // Styles of the control's class added to those of its kind (such as
    // kNameStyle).
    DWORD style = 0;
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
// The template of a resource id: one registered at run time, else the
// program's embedded template of that id (parsed on first use); null when
// there is neither or the embedded one is malformed (reported on stderr).
const DialogSpec* FindDialogTemplate(int id);

}  // namespace pel::dlg
