// Little-endian field readers and writers shared by the style records' stream
// forms. Each reports whether the whole field passed.
#pragma once

#include <new>

#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"
#include "win/types.h"

inline bool ReadStyleU8(IRdStream& s, u8& out) { return s.Read(&out, 1); }

inline bool ReadStyleU16(IRdStream& s, u16& out) {
    u8 b[2];
    if (!s.Read(b, 2)) return false;
    out = static_cast<u16>(b[0] | (b[1] << 8));
    return true;
}

inline bool WriteStyleU8(IWrStream& s, u8 v) { return s.Write(&v, 1); }

inline bool WriteStyleU16(IWrStream& s, u16 v) {
    const u8 b[2] = {static_cast<u8>(v & 0xFF), static_cast<u8>(v >> 8)};
    return s.Write(b, 2);
}

// Writes a zero-terminated text without its terminator.
bool WriteStyleText(IWrStream& s, const char* text);

// A new record of type T read from the stream, or null with the stream's good
// flag cleared when the read fails. A failed allocation is reported with
// allocCode when one is given.
template <class T>
T* NewStyleRecordFromStream(IRdStream& s, const char* allocCode) {
    T* record = new (std::nothrow) T();
    if (allocCode) Requirement(record != nullptr, allocCode);
    if (!record) return nullptr;
    if (!record->Read(s)) {
        s.good = 0;
        delete record;
        return nullptr;
    }
    return record;
}
