// Text as the layer's dialog controls draw it, for tests that check what a
// window shows: a text drawn as Unicode, and where a picture holds it.
#pragma once

#include <string>

#include "platform/core/Surface.h"

// The text drawn in black in the dialog font as Unicode (every character
// as itself) on the background pixel given, one line high and as wide as
// the text.
pel::Surface DialogTextAsUnicode(const std::u16string& text, u32 background);
// Whether the picture holds the strip's pixels, exactly, anywhere.
bool PictureHolds(const pel::Surface& picture, const pel::Surface& strip);
