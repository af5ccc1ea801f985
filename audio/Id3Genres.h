// The ID3v1 genre names, in the common extended list of 142 (0 to 141).
#pragma once

#include "win/types.h"

constexpr u32 kId3GenreCount = 142;

// The name of a genre byte; "Unknown" for 142 to 255.
const char* Id3GenreName(u8 genre);
