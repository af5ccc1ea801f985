#include "document/StyleCss.h"

#include <cstdio>

// Each channel becomes two lowercase hex digits, so red 255, green 128 and blue 0 give #ff8000;
// after the prefix.
bool WriteCssColour(IWrStream& s, const char* prefix, COLORREF colour) {
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%s#%.2x%.2x%.2x;", prefix, GetRValue(colour), GetGValue(colour),
                                GetBValue(colour));
    return n > 0 && s.Write(text, static_cast<u32>(n));
}

static bool NeedsCssEscape(u8 c) {
    return c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&';
}

void AppendCssEscaped(std::string& out, const char* text, u32 length) {
    for (u32 i = 0; i < length; ++i) {
        const u8 c = static_cast<u8>(text[i]);
        if (!NeedsCssEscape(c)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char escape[8];
        // The space after the hex digits closes the escape, so a following hex digit is not read
        // as part of it; 0x22 becomes \22 followed by a space.
        const int n = std::snprintf(escape, sizeof escape, "\\%x ", c);
        out.append(escape, static_cast<size_t>(n));
    }
}
