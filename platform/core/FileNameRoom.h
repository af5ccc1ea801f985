// The room for one file name (a path's last part). The file systems Linux
// uses take at most 255 bytes in a name, and a letter beyond ASCII takes two
// to four of them, so a name made from another one (a picture's file beside
// its page, a kept copy named after its document, a temporary file beside
// its target) may not fit where the name it comes from did. Such a name
// keeps its own ending whole and gives up the end of the borrowed part, at
// the start of a character, so that it still reads as what it belongs to.
#pragma once

#include <string>

namespace pel {

constexpr size_t kLongestFileName = 255;

// The first bytes of text, at most room of them, never ending inside a
// UTF-8 character.
std::string FirstBytesWhole(const std::string& text, size_t room);

// stem + ending as one file name, the stem shortened so that the whole takes
// at most kLongestFileName bytes. stem holds no '/'.
std::string NameWithEnding(const std::string& stem, const std::string& ending);

}  // namespace pel
