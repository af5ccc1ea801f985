// Little-endian reads from byte buffers whose bounds the caller has checked.
#pragma once

#include "win/types.h"

namespace pel {

inline u16 Le16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
inline u32 Le32(const u8* p) { return u32{p[0]} | (u32{p[1]} << 8) | (u32{p[2]} << 16) | (u32{p[3]} << 24); }
inline i16 LeI16(const u8* p) { return static_cast<i16>(Le16(p)); }

}  // namespace pel
