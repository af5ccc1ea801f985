#include "app/FileUri.h"

#include "win/kernel.h"

std::string FileUriOf(const char* path) {
    // The name as the system spells it (UTF-8), every byte outside the
    // unreserved characters and '/' percent-encoded.
    std::string utf8;
    if (path && path[0]) {
        // Each conversion runs twice, first without a buffer to learn the length; the length -1
        // makes it count the closing zero, and a failed step leaves utf8 empty.
        const int units = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
        std::u16string wide(units > 0 ? size_t(units) : 0u, u'\0');
        if (units > 0 && MultiByteToWideChar(CP_ACP, 0, path, -1, reinterpret_cast<LPWSTR>(wide.data()), units) > 0) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(wide.data()), -1, nullptr, 0,
                                                  nullptr, nullptr);
            utf8.assign(bytes > 0 ? size_t(bytes) : 0u, '\0');
            if (bytes > 0)
                WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(wide.data()), -1, utf8.data(), bytes,
                                    nullptr, nullptr);
            // The copied closing zero is dropped so that it is not encoded as %00.
            while (!utf8.empty() && utf8.back() == '\0')
                utf8.pop_back();
        }
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : utf8) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += char(c);
        } else {
            uri += '%';
            // High nibble, then low: a space (0x20) becomes %20.
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}
