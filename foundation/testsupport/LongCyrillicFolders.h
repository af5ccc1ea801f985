// Names and folders in Cyrillic (two bytes a letter) of a chosen length in
// bytes, for tests of paths far beyond the 260 bytes older programs took.
#pragma once

#include <string>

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
