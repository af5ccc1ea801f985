/*
 * Turns a string into new word and space elements, splitting on the space character only, and
 * builds a small BMP file image in memory.
 */
#include "view/testsupport/TestElements.h"

#include "document/BlQKSpace.h"
#include "document/BlQK_WordW.h"
#include "win/types.h"

namespace {

// Each blank becomes its own element, so "a  b" gives word, space, space, word. No empty words are
// made, and empty text gives an empty vector. Tabs and other whitespace stay inside words.
template <typename Ch>
std::vector<BlQK*> Split(const std::basic_string<Ch>& text) {
    std::vector<BlQK*> out;
    std::basic_string<Ch> word;
    auto flush = [&] {
        if (!word.empty())
            out.push_back(new BlQK_WordW(word.c_str()));
        word.clear();
    };
    for (Ch c : text) {
        if (c == Ch(' ')) {
            flush();
            out.push_back(new BlQKTagSpace);
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

}  // namespace

std::vector<BlQK*> WordsAndSpaces(const std::string& text) { return Split(text); }
std::vector<BlQK*> WordsAndSpaces(const std::u16string& text) { return Split(text); }

// Multi-byte fields are written little-endian, one byte at a time: u16le(0x0102) appends 0x02 and
// then 0x01.
std::string TinyBmp() {
    std::string b;
    auto u16le = [&](u32 v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32le = [&](u32 v) { u16le(v & 0xFFFF), u16le(v >> 16); };
    const u32 row = 8;  // 2 pixels of 3 bytes, padded to 4
    b += "BM";
    u32le(54 + 2 * row);
    u32le(0);
    u32le(54);
    u32le(40);
    u32le(2);
    u32le(2);
    u16le(1);
    u16le(24);
    u32le(0);
    u32le(2 * row);
    u32le(2835);
    u32le(2835);
    u32le(0);
    u32le(0);
    b += std::string(2 * row, '\x40');
    return b;
}
