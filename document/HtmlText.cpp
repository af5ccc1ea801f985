#include "document/HtmlText.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/ByteStreams.h"

bool WriteHtmlLiteral(IWrStream* s, const char* text) { return s->Write(text, u32(std::strlen(text))); }

bool WriteHtmlIndexClose(IWrStream* s, i32 v) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d>", v);
    return s->Write(buf, u32(n));
}

bool WriteHtmlEscaped(IWrStream* s, const char* text, u32 length) {
    std::string out;
    out.reserve(length);
    for (u32 i = 0; i < length; ++i) {
        const u8 c = static_cast<u8>(text[i]);
        char buf[8];
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&') {
            int n = std::snprintf(buf, sizeof buf, "&#%u;", unsigned(c));
            out.append(buf, size_t(n));
        } else if (c == '%' || c == '#' || c == '?') {
            int n = std::snprintf(buf, sizeof buf, "%%%02X", unsigned(c));
            out.append(buf, size_t(n));
        } else {
            out.push_back(char(c));
        }
    }
    return out.empty() || s->Write(out.data(), u32(out.size()));
}
