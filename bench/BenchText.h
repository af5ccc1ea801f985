// The 5 MB plain text the document benchmarks open and lay out: lines of
// words of 2 to 9 letters and single blanks, each exactly 80 characters,
// ended by a line feed, from a fixed seed.
#pragma once

#include <cstddef>
#include <string>

#include "win/types.h"

namespace benchtext {

constexpr size_t kBytes = 5 * 1000 * 1000;
constexpr size_t kLine = 80;  // characters, the line end not counted

inline std::string FiveMegabytes() {
    std::string text;
    text.reserve(kBytes + kLine);
    u32 seed = 7;
    while (text.size() < kBytes) {
        std::string line;
        while (line.size() < kLine) {
            seed = seed * 1103515245u + 12345u;
            size_t word = 2 + (seed >> 16) % 8;
            if (!line.empty()) line += ' ';
            for (size_t k = 0; k < word && line.size() < kLine; ++k) line += char('a' + (seed >> (k + 3)) % 26);
        }
        if (line.back() == ' ') line.back() = 'x';
        text += line + '\n';
    }
    return text;
}

}  // namespace benchtext
