// The layer's own dialog controls: "STATIC" (left or centred text, group
// box), "BUTTON" (push, default push, check box, group box) and "EDIT"
// (single line, caret, selection, typing).
#pragma once

#include <string>

#include "win/user.h"

namespace pel::dlg {

// A window's whole text.
std::string WindowText(HWND h);

// Registers the control classes once.
void EnsureControlClasses();

}  // namespace pel::dlg
