// The layer's own dialog controls: "STATIC" (left or centred text, group
// box), "BUTTON" (push, default push, check box, group box) and "EDIT"
// (single line, caret, selection, typing).
#pragma once

#include <string>

#include "win/user.h"

namespace pel::dlg {

// A window's whole text.
std::string WindowText(HWND h);

// A button's label as it is shown: "&" marks the next character as the
// button's access key ("&&" is an ampersand). The shown text, and the
// index in it of the access key (-1 for none).
struct ButtonLabel {
    std::string shown;
    int key = -1;
};
ButtonLabel ParseButtonLabel(const std::string& text);

// Registers the control classes once.
void EnsureControlClasses();

}  // namespace pel::dlg
