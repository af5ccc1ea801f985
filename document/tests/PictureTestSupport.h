// Small picture files made in memory for the picture-element and export
// tests.
#pragma once

#include <string>

#include "win/types.h"

// A 24-bit BMP file of w x h pixels, all of one colour (0x00RRGGBB).
std::string SolidBmp(i32 w, i32 h, u32 rgb);

// A placeable metafile of w x h pixels (96 units per inch) whose records
// fill its left half with one colour (0x00RRGGBB) and leave the rest
// undrawn.
std::string HalfFilledWmf(i16 w, i16 h, u32 rgb);
