/*
 * Builds the message in UTF-16, converting ANSI words and UTF-8 names as they are appended.
 */
#include "foundation/MessageText.h"

#include "platform/core/CodePage.h"

MessageText& MessageText::Words(const char* ansi) {
    if (ansi)
        text_ += pel::AnsiToUtf16(ansi);
    return *this;
}

MessageText& MessageText::Name(const char* utf8) {
    if (utf8)
        text_ += pel::Utf8ToUtf16(utf8);
    return *this;
}

std::string MessageText::Utf8() const { return pel::Utf16ToUtf8(text_); }
