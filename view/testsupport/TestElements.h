// Small things tests and benchmarks build documents from.
#pragma once

#include <string>
#include <vector>

class BlQK;

// New elements for a text: each run of non-blanks a word, each blank a
// space ("ab c" -> word, space, word). The caller appends and owns them.
// The text's bytes are of the code page; the UTF-16 form takes any script.
std::vector<BlQK*> WordsAndSpaces(const std::string& text);
std::vector<BlQK*> WordsAndSpaces(const std::u16string& text);

// The bytes of a 2 x 2 pixel 24-bit BMP file.
std::string TinyBmp();
