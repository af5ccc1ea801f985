/*
 * Writes pieces of HTML: literals as they are, a class index with its closing bracket, and byte
 * strings escaped either as text or as a relative URL. One escaping routine serves both text and
 * URLs. It builds the whole output in a string and writes it with a single call.
 */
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

namespace {

bool WriteEscaped(IWrStream* s, const char* text, u32 length, bool url) {
    std::string out;
    out.reserve(length);
    for (u32 i = 0; i < length; ++i) {
        const u8 c = static_cast<u8>(text[i]);
        char buf[8];
        int n = 0;
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c < 0x20 || c == 0x7F || c == '"' || c == '\'')
            n = std::snprintf(buf, sizeof buf, "&#%u;", unsigned(c));
        else if (url && (c == ' ' || c >= 0x80 || std::strchr("%#?\\^`{}|[]", c)))
            n = std::snprintf(buf, sizeof buf, "%%%02X", unsigned(c));
        else
            out.push_back(char(c));
        // n stays 0 in the branches that appended directly, so they add nothing here.
        out.append(buf, size_t(n));
    }
    // Empty output writes nothing and counts as success.
    return out.empty() || s->Write(out.data(), u32(out.size()));
}

}  // namespace

bool WriteHtmlText(IWrStream* s, const char* text, u32 length) { return WriteEscaped(s, text, length, false); }

bool WriteHtmlUrl(IWrStream* s, const char* text, u32 length) { return WriteEscaped(s, text, length, true); }
