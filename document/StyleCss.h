// Pieces of the style sheet that the HTML export writes for the styles.
#pragma once

#include <string>

#include "foundation/ByteStreams.h"
#include "win/types.h"

// prefix, then the colour as "#rrggbb" in lowercase digits, then ";".
bool WriteCssColour(IWrStream& s, const char* prefix, COLORREF colour);

// Appends a font family name for use between double quotes in a style sheet:
// quote, backslash, '<', '>', '&' and control characters become CSS escapes
// ("\22 " for a quote), every other byte stays as it is.
void AppendCssEscaped(std::string& out, const char* text, u32 length);
