// Folders and names with long paths for tests of paths as long as the system
// takes, far beyond the 260 bytes older programs took: nested folders of
// names in any script (a Cyrillic letter is two bytes of UTF-8), each name
// no longer than the file system allows.
#pragma once

#include <string>

// The longest name of a folder entry and the longest path the system
// takes, in bytes (without the final zero).
constexpr size_t kLongestEntryName = 255;
constexpr size_t kLongestPath = 4095;

// Makes nested folders under base, named word and a number (cut to the
// longest name between characters), until the deepest one's path is at
// least length bytes long; that path, or "" when a folder could not be made.
std::string MakeLongFolder(const std::string& base, size_t length, const std::string& word);

// A name of that many bytes (even: Cyrillic letters of two bytes each).
std::string CyrillicName(size_t bytes);

// One name (no '/') of exactly `bytes` bytes: Cyrillic words, filled up at
// the end with ASCII letters where a letter would not fit.
std::string LongCyrillicName(size_t bytes);

// A path inside base that takes exactly `bytes` bytes: names of
// LongCyrillicName of at most 200 bytes each. Empty when bytes leaves no
// room.
std::string LongCyrillicPath(const std::string& base, size_t bytes);

// Makes that path as a folder, with every missing parent. Empty when it
// cannot be made.
std::string MakeLongCyrillicFolder(const std::string& base, size_t bytes);
