// The stream form of a length: one byte for 0..254, else 0xFF and the length
// as a little-endian u32. Prefixes every stored 8-bit text and the UTF-16
// text of words.
#pragma once

#include "win/types.h"

class IRdStream;
class IWrStream;

class CountedLength {
public:
    static constexpr u8 kLongForm = 0xFF;

    // Bytes of the stream form of n: 1 or 5.
    static u32 StreamSize(u32 n) { return n < kLongForm ? 1u : 5u; }
    // True only when every byte was written.
    static bool Write(IWrStream& out, u32 n);
    // False on a short read; *n is then unchanged.
    static bool Read(IRdStream& in, u32* n);
};

// Reads exactly n bytes from in into a new buffer (std::malloc; free it with
// std::free) followed by zeroTail zero bytes. Stored lengths come from outside,
// so the buffer grows in bounded steps as bytes really arrive: a length the
// stream cannot deliver fails like a short read without a large allocation.
// Null on a short read or when memory runs out.
void* ReadIntoNewBuffer(IRdStream& in, u64 n, u32 zeroTail);
