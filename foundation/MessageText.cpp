#include "foundation/MessageText.h"

#include <cstring>

#include "win/kernel.h"

MessageText& MessageText::Append(unsigned codePage, const char* bytes) {
    if (!bytes || !*bytes)
        return *this;
    const int n = static_cast<int>(std::strlen(bytes));
    const int units = MultiByteToWideChar(codePage, 0, bytes, n, nullptr, 0);
    if (units <= 0)
        return *this;
    const size_t at = text_.size();
    text_.resize(at + static_cast<size_t>(units));
    const int written = MultiByteToWideChar(codePage, 0, bytes, n, text_.data() + at, units);
    text_.resize(at + static_cast<size_t>(written > 0 ? written : 0));
    return *this;
}

MessageText& MessageText::Words(const char* ansi) { return Append(CP_ACP, ansi); }

MessageText& MessageText::Name(const char* utf8) { return Append(CP_UTF8, utf8); }

std::string MessageText::Utf8() const {
    if (text_.empty())
        return std::string();
    const int units = static_cast<int>(text_.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text_.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text_.data(), units, out.data(), n, nullptr, nullptr);
    return out;
}
