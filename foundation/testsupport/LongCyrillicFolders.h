// Names and folders in Cyrillic (two bytes a letter) of a chosen length in
// bytes, for tests of paths far beyond the 260 bytes older programs took.
#pragma once

#include <string>

// One name (no '/') of exactly `bytes` bytes: Cyrillic words, filled up at
// the end with ASCII letters where a letter would not fit.
std::string LongCyrillicName(size_t bytes);

// Makes, with every missing parent, a folder inside base whose whole path
// takes exactly `bytes` bytes: names of LongCyrillicName of at most 200
// bytes each. Empty when it cannot be made (or bytes leaves no room).
std::string MakeLongCyrillicFolder(const std::string& base, size_t bytes);
