/*
 * Writes and reads lengths in the counted form, and reads a block whose length comes from the
 * stream into a buffer that grows only as bytes arrive.
 */
#include "foundation/CountedLength.h"

#include <cstdlib>
#include <cstring>

#include "foundation/ByteStreams.h"

bool CountedLength::Write(IWrStream& out, u32 n) {
    // 254 is the single byte 0xFE; 255 must take the long form, FF FF 00 00 00, because a lone
    // 0xFF is the marker.
    if (n < kLongForm) {
        u8 b = static_cast<u8>(n);
        return out.Write(&b, 1);
    }
    u8 bytes[5] = {kLongForm, static_cast<u8>(n), static_cast<u8>(n >> 8), static_cast<u8>(n >> 16),
                   static_cast<u8>(n >> 24)};
    if (!out.Write(bytes, 1))
        return false;
    return out.Write(bytes + 1, 4);
}

bool CountedLength::Read(IRdStream& in, u32* n) {
    u8 b = 0;
    if (!in.Read(&b, 1))
        return false;
    if (b != kLongForm) {
        *n = b;
        return true;
    }
    u8 v[4];
    if (!in.Read(v, 4))
        return false;
    *n = static_cast<u32>(v[0]) | (static_cast<u32>(v[1]) << 8) | (static_cast<u32>(v[2]) << 16) |
         (static_cast<u32>(v[3]) << 24);
    return true;
}

namespace {
// Below this everything is taken at once; above it the buffer at most doubles
// per step, so memory stays within twice what the stream really delivered.
constexpr u64 kFirstStep = 64 * 1024;
}  // namespace

void* ReadIntoNewBuffer(IRdStream& in, u64 n, u32 zeroTail) {
    // Keeps room + zeroTail + 1 within what malloc can be asked for, since room never exceeds n.
    if (n > SIZE_MAX - zeroTail - 1)
        return nullptr;
    u64 room = n < kFirstStep ? n : kFirstStep;
    u8* buf = static_cast<u8*>(std::malloc(room + zeroTail + 1));
    if (!buf)
        return nullptr;
    u64 have = 0;
    while (have < n) {
        if (have == room) {
            // For n = 200000, room is 65536, then 131072, then capped at 200000.
            u64 next = room * 2 < n ? room * 2 : n;
            u8* grown = static_cast<u8*>(std::realloc(buf, next + zeroTail + 1));
            if (!grown) {
                std::free(buf);
                return nullptr;
            }
            buf = grown;
            room = next;
        }
        u64 chunk = room - have;
        // Read takes a u32 count, so a larger gap is filled over several reads.
        if (chunk > 0xFFFFFFFFu)
            chunk = 0xFFFFFFFFu;
        if (!in.Read(buf + have, static_cast<u32>(chunk))) {
            std::free(buf);
            return nullptr;
        }
        have += chunk;
    }
    std::memset(buf + n, 0, zeroTail);
    return buf;
}
