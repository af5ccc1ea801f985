// The layer's own dialog controls: "STATIC" (left or centred text, group
// box), "BUTTON" (push, default push, check box, group box) and "EDIT"
// (single line, caret, selection, typing).
#pragma once

namespace pel::dlg {

// Registers the control classes once.
void EnsureControlClasses();

}  // namespace pel::dlg
