#include "document/HtmlText.h"

#include <cstdio>
#include <cstring>

#include "foundation/ByteStreams.h"

bool WriteHtmlLiteral(IWrStream* s, const char* text) { return s->Write(text, u32(std::strlen(text))); }

bool WriteHtmlIndexClose(IWrStream* s, i32 v) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d>", v);
    return s->Write(buf, u32(n));
}
