/*
 * Converts between byte vectors and hex text for the tests. Hex pairs up the hex digits and skips
 * everything else, and ToHex writes uppercase two-digit bytes separated by single spaces.
 */
#include "StyleTestSupport.h"

#include <cctype>
#include <cstdio>

std::vector<u8> Hex(const std::string& text) {
    std::vector<u8> out;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<u8>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

std::string ToHex(const std::vector<u8>& bytes) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the first byte has no leading space, and the four-byte buffer holds a space, two
        // digits and the terminator.
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        out += b;
    }
    return out;
}
