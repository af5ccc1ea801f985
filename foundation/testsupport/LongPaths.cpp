#include "foundation/testsupport/LongPaths.h"

#include <sys/stat.h>

#include <cerrno>

std::string MakeLongFolder(const std::string& base, size_t length, const std::string& word) {
    std::string path = base;
    for (int n = 1; path.size() < length; ++n) {
        std::string name = word + " " + std::to_string(n);
        if (name.size() > kLongestEntryName) {
            size_t cut = kLongestEntryName;
            while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
                --cut;
            name.resize(cut);
        }
        path += "/" + name;
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return "";
    }
    return path;
}

std::string CyrillicName(size_t bytes) {
    // "Ж" is D0 96 in UTF-8.
    std::string name;
    while (name.size() + 2 <= bytes)
        name += "\xD0\x96";
    return name;
}
