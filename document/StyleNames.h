// The font family names of the style tables are StringA texts; these are the
// few things the styles ask of them.
#pragma once

#include <cstring>

#include "foundation/StringA.h"

inline const char* StyleNameText(const StringA& s) { return s.Text(); }
inline u32 StyleNameLength(const StringA& s) { return s.Length(); }
// Byte for byte, case counting.
inline bool StyleNamesEqual(const StringA& a, const StringA& b) {
    return a.Length() == b.Length() && std::memcmp(a.Text(), b.Text(), a.Length()) == 0;
}

#include "document/StylePool.h"

template <>
struct StyleRecordTraits<StringA> {
    static bool Equal(const StringA& a, const StringA& b) { return StyleNamesEqual(a, b); }
    static StringA* NewDefault() { return new StringA(""); }
    static u32 StreamSize(const StringA& s) { return static_cast<u32>(s.StreamSize()); }
    static bool Write(const StringA& s, IWrStream& out) { return s.Write(out); }
    static StringA* CreateFromStream(IRdStream& s) {
        StringA* name = StringA::CreateFromStream(s);
        if (!name) s.good = 0;
        return name;
    }
};
