#include "platform/core/FileNameRoom.h"

namespace pel {

std::string FirstBytesWhole(const std::string& text, size_t room) {
    if (text.size() <= room)
        return text;
    size_t end = room;
    // Back to the first byte of the character the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string NameWithEnding(const std::string& stem, const std::string& ending) {
    const size_t room = ending.size() < kLongestFileName ? kLongestFileName - ending.size() : 0;
    return FirstBytesWhole(stem, room) + ending;
}

}  // namespace pel
