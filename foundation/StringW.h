// The UTF-16 twin of StringA: owns a zero-terminated buffer of char16_t
// units, keeps length and capacity in units, and calls the change hook after
// every modification. Conversions to and from 8-bit text use the ANSI code
// page, one byte per unit.
#pragma once

#include "win/types.h"

class StringA;
namespace TextUnits {
template <typename Ch>
struct Buffer;
}

class StringW {
public:
    // Capacity 0 takes the text's length; a longer text grows the buffer.
    // A null text gives an empty string.
    StringW(const char16_t* text, u32 capacity);
    explicit StringW(const char16_t* text);
    explicit StringW(u32 capacity);
    StringW(const StringW& other);
    StringW(const StringW& other, u32 capacity);
    StringW& operator=(const StringW& other) { return Assign(other.data_); }
    virtual void OnChanged() {}
    virtual ~StringW();

    u32 Length() const { return length_; }
    u32 Capacity() const { return capacity_; }
    const char16_t* Text() const { return data_; }
    // The buffer of capacity + 1 units, for callers that write into it
    // directly and then call UpdateLength.
    char16_t* Buffer() { return data_; }
    bool IsEmpty() const { return length_ == 0; }

    StringW& Assign(const char16_t* s);
    // text := s converted from the ANSI code page, one unit per byte. No hook.
    StringW& AssignMultiByte(const char* s);
    StringW& Append(const char16_t* s);
    StringW& AppendChar(char16_t c);
    StringW& AppendNumber(i32 n);
    StringW& AssignChar(char16_t c);
    bool AssignAfterPrefix(const StringW& source, const StringW& prefix);

    bool DropLastChar();
    bool DropLast(u32 n);
    bool Truncate(u32 n);
    u32 UpdateLength();

    // Unit comparison including the terminator; null compares as "".
    bool Equals(const char16_t* s) const;
    bool Differs(const char16_t* s) const { return !Equals(s); }
    // As Equals with ASCII letters folded to one case; nothing else is folded.
    bool EqualsIgnoreCase(const char16_t* s) const;
    bool EqualsIgnoreCase(const StringW& other) const { return EqualsIgnoreCase(other.data_); }

private:
    // The three fields below, for the steps both string widths share.
    TextUnits::Buffer<char16_t> Units();

    u32 length_ = 0;
    u32 capacity_ = 0;
    char16_t* data_ = nullptr;
};

// The number of the system's ANSI code page as decimal text, from the "ACP"
// value under HKEY_LOCAL_MACHINE (first the ControlSet001 key, then the
// CurrentControlSet key), read straight into out's buffer; false when
// neither read succeeded (out's text is then not to be used).
bool ReadAnsiCodePage(StringA& out);
