/*
 * Implements StringW the same way as StringA, through a Units() view of its fields, and adds the
 * conversions between the two widths through the ANSI code page and a lookup of that code page in
 * the registry. The constructors size the buffer with Regrow before any text goes in.
 */
#include "foundation/StringW.h"

#include <cstdlib>
#include <cstring>

#include "foundation/RegistryValues.h"
#include "foundation/StringA.h"
#include "foundation/TextUnits.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/strings.h"

TextUnits::Buffer<char16_t> StringW::Units() { return {data_, length_, capacity_}; }

// A capacity of 0 takes the text's length: u"abc" gives capacity 3.
StringW::StringW(const char16_t* text, u32 capacity) {
    Units().Regrow(capacity ? capacity : TextUnits::LengthOf(text), 0);
    Assign(text);
}

StringW::StringW(const char16_t* text) : StringW(text, 0) {}

StringW::StringW(u32 capacity) { Units().Regrow(capacity, 0); }

StringW::StringW(const StringW& other) : StringW(other.data_, 0) {}

StringW::StringW(const StringW& other, u32 capacity) : StringW(other.data_, capacity) {}

StringW::~StringW() { std::free(data_); }

// When s is this string's own buffer, the store is skipped, but the hook still runs.
StringW& StringW::Assign(const char16_t* s) {
    if (s != data_)
        Units().Store(s, TextUnits::LengthOf(s));
    OnChanged();
    return *this;
}

// The buffer grows only when the text is longer than the capacity: "hi" into capacity 0 regrows it
// to 2.
StringW& StringW::AssignMultiByte(const char* s) {
    u32 n = TextUnits::LengthOf(s);
    if (n > capacity_)
        Units().Regrow(n, 0);
    // An ANSI code page holds one byte per character: n units exactly.
    if (n)
        MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(n), data_, static_cast<int>(n));
    length_ = n;
    data_[n] = 0;
    return *this;
}

StringW& StringW::Append(const char16_t* s) {
    Units().Add(s, TextUnits::LengthOf(s));
    OnChanged();
    return *this;
}

StringW& StringW::AppendChar(char16_t c) {
    Units().AddUnit(c);
    OnChanged();
    return *this;
}

// Sixteen units hold any i32 in decimal: "-2147483648" is 11 characters plus the zero.
StringW& StringW::AppendNumber(i32 n) {
    char16_t buf[16];
    wsprintfW(buf, u"%d", n);
    return Append(buf);
}

// An empty buffer is first grown to room for one unit, so that both the unit and its terminator
// can be written.
StringW& StringW::AssignChar(char16_t c) {
    if (capacity_ == 0)
        Units().Regrow(1, 0);
    data_[0] = c;
    data_[1] = 0;
    length_ = 1;
    OnChanged();
    return *this;
}

bool StringW::AssignAfterPrefix(const StringW& source, const StringW& prefix) {
    if (!TextUnits::StartsWith(source.data_, source.length_, prefix.data_, prefix.length_))
        return false;
    // Assign copies with memmove, so source may be this string.
    Assign(source.data_ + prefix.length_);
    return true;
}

bool StringW::DropLastChar() { return length_ > 0 && Truncate(length_ - 1); }

bool StringW::DropLast(u32 n) {
    bool ok = n <= length_;
    Truncate(ok ? length_ - n : 0);
    return ok;
}

// A longer n is refused before the view is touched, so nothing changes and no hook runs.
bool StringW::Truncate(u32 n) {
    if (n > length_ || !Units().SetLength(n))
        return false;
    OnChanged();
    return true;
}

u32 StringW::UpdateLength() { return Units().LengthToFirstZero(); }

bool StringW::Equals(const char16_t* s) const { return TextUnits::Same(data_, length_, s, false); }

bool StringW::EqualsIgnoreCase(const char16_t* s) const { return TextUnits::Same(data_, length_, s, true); }

// The text is converted into a temporary buffer of n+1 bytes, which is then assigned and freed, so
// the hook runs once, on the finished text.
StringA& StringA::AssignWide(const StringW& w) {
    u32 n = w.Length();
    char* buf = new char[static_cast<size_t>(n) + 1];
    // One byte per unit; what the code page lacks becomes '?'.
    if (n)
        WideCharToMultiByte(CP_ACP, 0, w.Text(), static_cast<int>(n), buf, static_cast<int>(n), nullptr, nullptr);
    buf[n] = 0;
    Assign(buf);
    delete[] buf;
    return *this;
}

// Tries the two keys in turn and stops at the first one that reads.
bool ReadAnsiCodePage(StringA& out) {
    static const char* const keys[] = {"SYSTEM\\ControlSet001\\Control\\Nls\\CodePage",
                                       "System\\CurrentControlSet\\Control\\Nls\\Codepage"};
    for (const char* key : keys) {
        // The value is read straight into out's buffer of capacity+1 bytes, and data longer than
        // that is refused, so out must already have room for the text and its zero; UpdateLength
        // then sets the length at the first zero.
        if (ReadRegistryValue(HKEY_LOCAL_MACHINE, key, "ACP", REG_SZ, out.Buffer(), out.Capacity() + 1)) {
            out.UpdateLength();
            return true;
        }
    }
    return false;
}
