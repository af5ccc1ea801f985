// Files of the older format for tests and the fuzzing seeds, built from the
// format's own check constant. Frame k holds k in its first word, so a chain
// shows which frames it kept.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

struct OlderFile {
    u16 subVersion = 1;
    // The bits of header word a above the sub-version.
    u16 aHigh = 0;
    u32 frames = 0;
    // Header word b; by default the bytes of the frames written.
    i64 soundBytes = -1;
    // Sub-version 2: the break indexes and the count written (by default
    // their number) and the terminator.
    std::vector<u16> breaks;
    i32 breakCount = -1;
    u16 terminator = 0;
    // Added to the correct check value c.
    i32 checkOffset = 0;
    // Bytes after the frames.
    u32 trailing = 0;
    // Keeps only the first bytes of the file (-1: all of them).
    i64 cutTo = -1;
};

std::vector<u8> BuildOlderFile(const OlderFile& f);
std::string BuildOlderFileText(const OlderFile& f);
// The nine words of frame k.
void OlderFrameWords(u32 k, u16 words[9]);

// The seeds of the older-format fuzzing harness, named as in its corpus.
struct OlderSeed {
    const char* name;
    OlderFile file;
};
std::vector<OlderSeed> OlderFormatSeeds();
