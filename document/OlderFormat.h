// The first generation's document file: recorded speech alone. After "QK"
// and the version word 0x57 come three u32 header words a (its low 16 bits
// the sub-version, 1 or 2), b (the byte count of the sound data) and c (the
// check value a + b + kCheckConstant, modulo 2^32). Sub-version 2 then holds
// a u16 count of paragraph breaks (at most 1000), that many u16 frame
// indexes at which a new paragraph starts, and a u16 0. The b / 18 codec
// frames of 18 bytes follow; anything after them is not read. These files
// are read and converted, never written.
#pragma once

#include "foundation/ByteStreams.h"
#include "platform/core/LittleEndian.h"
#include "win/types.h"

namespace olderformat {

// Marks a header as written by the first generation of the editor.
constexpr u32 kCheckConstant = 0x50E1D0C5u;
constexpr u32 kHeaderWordsBytes = 12;
constexpr u32 kFrameBytes = 18;
constexpr u32 kMaxBreaks = 1000;
constexpr u16 kSubVersionPlain = 1;
constexpr u16 kSubVersionWithBreaks = 2;

// The value the header word c must have.
constexpr u32 CheckValue(u32 a, u32 b) { return a + b + kCheckConstant; }

// Reads the three header words; true, with a and b, when all are there and
// c is their check value.
inline bool ReadHeaderWords(IRdStream& s, u32* a, u32* b) {
    u8 words[kHeaderWordsBytes];
    if (!s.Read(words, sizeof words))
        return false;
    *a = pel::Le32(words);
    *b = pel::Le32(words + 4);
    return pel::Le32(words + 8) == CheckValue(*a, *b);
}

}  // namespace olderformat
