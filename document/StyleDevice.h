// What the styles need of the display: points to pixels at the shared graphics
// context's zoom, and the GDI fonts of font descriptors.
#pragma once

#include "win/types.h"

class StringA;

// MulDiv(points × zoom, pixels per inch, 2304) on the shared graphics context;
// at 100 % and 96 pixels per inch while no shared context exists yet.
i32 StylePointsToPixelsX(i32 points);
i32 StylePointsToPixelsY(i32 points);

// A font of the given character height (negative) for a font descriptor.
HFONT CreateStyleFont(i32 height, bool bold, u8 italic, const StringA& face);
void DeleteStyleFont(HFONT font);
