// Small writers of HTML text used by the elements' HTML forms.
#pragma once

#include "win/types.h"

class IWrStream;

// Writes the characters of a 0-terminated literal.
bool WriteHtmlLiteral(IWrStream* s, const char* text);
// Writes the decimal form of v followed by ">" (the "%d>" of a tag's class).
bool WriteHtmlIndexClose(IWrStream* s, i32 v);
// Writes text taken from a file or a path inside an attribute value or
// element content: quotes, '<', '>', '&' and control characters become
// character references, and '%', '#' and '?' (which would cut a URL short)
// become percent escapes.
bool WriteHtmlEscaped(IWrStream* s, const char* text, u32 length);
