// Small writers of HTML text used by the elements' HTML forms.
#pragma once

#include "win/types.h"

class IWrStream;

// Writes the characters of a 0-terminated literal.
bool WriteHtmlLiteral(IWrStream* s, const char* text);
// Writes the decimal form of v followed by ">" (the "%d>" of a tag's class).
bool WriteHtmlIndexClose(IWrStream* s, i32 v);
// Writes text taken from a file as element content or an attribute value:
// '<', '>' and '&' become &lt; &gt; &amp;, quotes and control characters
// numeric character references.
bool WriteHtmlText(IWrStream* s, const char* text, u32 length);
// The same for a relative URL in an attribute; a blank, '%', '#' and '?'
// (which would cut a file name short) and the other ASCII characters a URL
// may not hold as they are ('\', '^', '`', '{', '}', '|', '[', ']') also
// become percent escapes. So do the bytes beyond ASCII: a file name's bytes
// are the file system's (UTF-8), not the page's code page, and a browser
// takes a percent escape as that very byte.
bool WriteHtmlUrl(IWrStream* s, const char* text, u32 length);
