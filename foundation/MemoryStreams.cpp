/*
 * Reads from and writes into a fixed memory block through a cursor and a count of bytes left; each
 * call either moves all n bytes or fails with nothing changed.
 */
#include <cstring>

#include "foundation/ByteStreams.h"

bool FileBinRdMem::Read(void* buf, u32 n) {
    if (n > remaining)
        return false;
    // A request of zero bytes succeeds without calling memcpy, so buf is never touched.
    if (n) {
        std::memcpy(buf, cursor, n);
        cursor += n;
        remaining -= n;
    }
    return true;
}

bool FileBinRdMem::Skip(u32 n) {
    if (n > remaining)
        return false;
    cursor += n;
    remaining -= n;
    return true;
}

bool FileBinRdMem::ReadByte(u8* out) {
    if (remaining == 0)
        return false;
    *out = *cursor++;
    --remaining;
    return true;
}

bool FileBinWrMem::Write(const void* buf, u32 n) {
    if (n > remaining)
        return false;
    if (n) {
        std::memcpy(cursor, buf, n);
        cursor += n;
        remaining -= n;
    }
    return true;
}

bool FileBinWrMem::WriteByte(u8 b) {
    if (remaining == 0)
        return false;
    *cursor++ = b;
    --remaining;
    return true;
}
