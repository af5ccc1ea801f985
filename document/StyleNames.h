// The font family names of the style tables are StringA texts; these are the
// few things the styles ask of them.
#pragma once

#include <cstring>

#include "foundation/StringA.h"

inline const char* StyleNameText(const StringA& s) { return s.data; }
inline u32 StyleNameLength(const StringA& s) { return s.length; }
// Byte for byte, case counting.
inline bool StyleNamesEqual(const StringA& a, const StringA& b) {
    return a.length == b.length && std::memcmp(a.data, b.data, a.length) == 0;
}

#include "document/StylePool.h"

template <>
struct StyleRecordTraits<StringA> {
    static bool Equal(const StringA& a, const StringA& b) { return StyleNamesEqual(a, b); }
    static u32 StreamSize(const StringA& s) { return s.StreamSize(); }
    static bool Write(const StringA& s, IWrStream& out) { return s.Write(out); }
    static StringA* CreateFromStream(IRdStream& s) {
        StringA* name = StringA::CreateFromStream(s);
        if (!name) s.good = 0;
        return name;
    }
};
