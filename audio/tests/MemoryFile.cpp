/*
 * Serves a byte vector through one position shared by the positioned reads and the nested data
 * stream, so reads on either side move the other. ReadU16 and ReadU32 build little-endian values
 * from ReadU8. A byte that cannot be read raises a Requirement. Every non-empty ReadAvailable is
 * logged in dataReads with its offset.
 */
#include "MemoryFile.h"

#include <cstring>

#include "foundation/Requirement.h"

// There is no bound check: any position is accepted, and the next ReadExactly fails.
bool MemoryFile::SeekTo(u64 pos) {
    pos_ = pos;
    return true;
}

// A result below zero is refused and the position is kept. For example, from 3 with a delta of -5
// the call returns false.
bool MemoryFile::SeekBy(i32 delta) {
    const i64 to = i64(pos_) + delta;
    if (to < 0)
        return false;
    pos_ = u64(to);
    return true;
}

u64 MemoryFile::SeekEnd() { return pos_ = bytes_.size(); }

u64 MemoryFile::Rewind() { return pos_ = 0; }

bool MemoryFile::ReadExactly(void* buf, i32 n) {
    // The first test keeps the subtraction from underflowing. A negative n turns into a huge u32
    // and fails here. A failed read leaves the position at the end, or further if it was already
    // past it.
    if (pos_ > bytes_.size() || u32(n) > bytes_.size() - pos_) {
        pos_ = pos_ > bytes_.size() ? pos_ : bytes_.size();
        return false;
    }
    std::memcpy(buf, bytes_.data() + pos_, size_t(n));
    pos_ += u64(n);
    return true;
}

bool MemoryFile::ReadRecord(void* buf, i32 n) {
    Requirement(n > 0, "FBRsr");
    // The n > 0 test is repeated so that a nonpositive size returns false instead of reaching
    // ReadExactly.
    return n > 0 && ReadExactly(buf, n);
}

bool MemoryFile::ReadRecord1(void* buf, i32 n) {
    Requirement(n > 0, "FBRsr1");
    return n > 0 && ReadExactly(buf, n);
}

u8 MemoryFile::ReadU8() {
    u8 b = 0;
    const bool ok = ReadRecord1(&b, 1);
    Requirement(ok, "FBRsrc");
    return b;
}

u16 MemoryFile::ReadU16() {
    // The low byte is read in its own statement to fix the order of reads: bytes 0x34 then 0x12
    // give 0x1234.
    const u16 lo = ReadU8();
    return u16(lo | (ReadU8() << 8));
}

u32 MemoryFile::ReadU32() {
    u32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= u32(ReadU8()) << (8 * i);
    return v;
}

i32 MemoryFile::ReadI32() { return i32(ReadU32()); }

u32 MemoryFile::Data::ReadAvailable(void* buf, u32 n) {
    u64& pos = file_->pos_;
    const std::vector<u8>& bytes = file_->bytes_;
    // left is zero once the position is at or beyond the end. A read there copies nothing, is not
    // logged, and leaves the position as it was.
    const u32 left = pos < bytes.size() ? u32(bytes.size()) - pos : 0;
    const u32 count = n < left ? n : left;
    if (count) {
        std::memcpy(buf, bytes.data() + pos, count);
        file_->dataReads.push_back({pos, count});
    }
    pos += count;
    return count;
}
