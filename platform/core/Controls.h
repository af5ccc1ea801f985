// The layer's own dialog controls: "STATIC" (left or centred text, group
// box), "BUTTON" (push, default push, check box, group box) and "EDIT"
// (single line, caret, selection, typing).
#pragma once

#include <string>

#include "win/user.h"

namespace pel::dlg {

// A window's whole text.
std::string WindowText(HWND h);

// A style of the layer's EDIT and STATIC controls (no style of these classes
// that the layer offers has this bit): the control holds a file or folder
// name as the file system names it, or other text of any script the user
// types, in UTF-8, not text of the code page. It
// shows the name in any script; a typed character goes in as its UTF-8, never
// as '?'; the caret, the arrows, Backspace and Delete go by whole characters;
// and the A calls hand the bytes over unchanged, bytes that are no UTF-8
// included, so that the name read back is the name set. A STATIC of this
// style shows each line of its text (lines end at '\n'), unwrapped: a
// message box's text, which may name files, is held so.
constexpr DWORD kNameStyle = 0x0200;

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
