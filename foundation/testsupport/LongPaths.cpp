/*
 * Builds long folder paths and names for path tests. MakeLongFolder nests numbered folders until a
 * length is reached; LongCyrillicName fills an exact byte count from a fixed word list without
 * splitting a two-byte letter; LongCyrillicPath splits a byte count into parts, and
 * MakeLongCyrillicFolder creates each level of that path.
 */
#include "foundation/testsupport/LongPaths.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/core/FileNameRoom.h"

namespace {

const std::string kWords = "Отчёты для руководства Проекты ";
constexpr size_t kLongestPart = 200;

// An existing folder counts as made, so folders left by earlier runs are reused.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

}  // namespace

std::string MakeLongFolder(const std::string& base, size_t length, const std::string& word) {
    std::string path = base;
    for (int n = 1; path.size() < length; ++n) {
        path += "/" + pel::FirstBytesWhole(word + " " + std::to_string(n), kLongestEntryName);
        if (!MakeFolder(path))
            return "";
    }
    return path;
}

std::string CyrillicName(size_t bytes) {
    // "Ж" is D0 96 in UTF-8.
    std::string name;
    // An odd count leaves the last byte out: 5 gives 4 bytes.
    while (name.size() + 2 <= bytes)
        name += "\xD0\x96";
    return name;
}

std::string LongCyrillicName(size_t bytes) {
    std::string name;
    while (name.size() < bytes) {
        for (size_t i = 0; i < kWords.size() && name.size() < bytes;) {
            const unsigned char lead = static_cast<unsigned char>(kWords[i]);
            const size_t width = lead < 0x80 ? 1 : 2;  // the words hold ASCII and Cyrillic only
            if (name.size() + width > bytes)
                break;
            name.append(kWords, i, width);
            i += width;
        }
        // One byte left cannot take a two-byte letter, so an ASCII letter closes the name.
        if (name.size() + 1 == bytes)
            name += 'x';
    }
    return name;
}

std::string LongCyrillicPath(const std::string& base, size_t bytes) {
    if (bytes < base.size() + 2)
        return std::string();
    std::string path = base;
    while (path.size() < bytes) {
        const size_t left = bytes - path.size() - 1;  // after the separator
        // A last part of at least two bytes, so that none is empty.
        const size_t part = left <= kLongestPart ? left : left - kLongestPart >= 3 ? kLongestPart : kLongestPart / 2;
        path += "/" + LongCyrillicName(part);
    }
    return path;
}

std::string MakeLongCyrillicFolder(const std::string& base, size_t bytes) {
    const std::string path = LongCyrillicPath(base, bytes);
    if (path.empty())
        return path;
    // Starts after base, which must already exist, and makes each prefix ending before a separator
    // or at the end.
    for (size_t at = base.size() + 1; at <= path.size(); ++at) {
        if ((at == path.size() || path[at] == '/') && !MakeFolder(path.substr(0, at)))
            return std::string();
    }
    return path;
}
