// Drawing of the layer's own dialog controls and message boxes, straight into
// a window surface: fills, frames, bevels and the dialog font's text.
#pragma once

#include <cstddef>

#include "platform/core/Surface.h"

namespace pel::ctl {

void Fill(Surface& s, RECT r, COLORREF c);
void Frame(Surface& s, RECT r, COLORREF c);
// A 3-D edge: raised (buttons) or sunken (edit fields, check boxes).
void Bevel(Surface& s, RECT r, bool raised);
// A dotted focus rectangle.
void FocusFrame(Surface& s, RECT r);
// Text of the dialog font with its top-left corner at (x, y).
void Text(Surface& s, int x, int y, const char* text, size_t n, COLORREF c);
int TextWidth(const char* text, size_t n);
// The same for UTF-16 text, every character the font has drawn as itself.
void TextW(Surface& s, int x, int y, const char16_t* text, size_t n, COLORREF c);
int TextWidthW(const char16_t* text, size_t n);
int LineHeight();
// The average character width of the dialog font (the horizontal dialog
// base unit).
int AverageCharWidth();
// The exclamation sign of a warning box, 32 x 32 at (x, y).
void ExclamationIcon(Surface& s, int x, int y);

}  // namespace pel::ctl
