// Folders with long paths for tests of paths as long as the system takes:
// nested folders of names in any script (a Cyrillic letter is two bytes of
// UTF-8), each name no longer than the file system allows.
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
