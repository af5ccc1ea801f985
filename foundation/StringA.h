// The one 8-bit string class: owns a zero-terminated buffer, keeps length and
// capacity, and calls the virtual change hook after every modification so
// that a derived class can keep something in step with the text. Growth is
// exact (no doubling); a string never shares its buffer.
#pragma once

#include "win/types.h"

class IRdStream;
class IWrStream;
class StringW;
namespace TextUnits {
template <typename Ch>
struct Buffer;
}

class StringA {
public:
    // Capacity 0 takes the text's length; a longer text grows the buffer.
    // A null text gives an empty string.
    StringA(const char* text, u32 capacity);
    explicit StringA(const char* text);
    explicit StringA(u32 capacity);
    StringA(const StringA& other);
    StringA(const StringA& other, u32 capacity);
    // Reads the stream form; on any short read the string is empty with
    // capacity 0.
    explicit StringA(IRdStream& stream);
    StringA& operator=(const StringA& other) { return Assign(other.data_); }
    virtual void OnChanged() {}
    virtual ~StringA();

    u32 Length() const { return length_; }
    u32 Capacity() const { return capacity_; }
    const char* Text() const { return data_; }
    // The buffer of capacity + 1 bytes, for callers that write into it
    // directly and then call UpdateLength.
    char* Buffer() { return data_; }
    bool IsEmpty() const { return length_ == 0; }

    StringA& Assign(const char* s);
    StringA& Append(const char* s);
    StringA& AppendChar(char c);
    StringA& AppendNumber(i32 n);
    StringA& AssignNumber(i32 n);
    StringA& AssignChar(char c);
    // The text of w in the ANSI code page, one byte per UTF-16 unit. Defined
    // with StringW.
    StringA& AssignWide(const StringW& w);
    // When source starts with prefix, text := the rest of source and true;
    // otherwise false and nothing changes.
    bool AssignAfterPrefix(const StringA& source, const StringA& prefix);

    // False (no hook) when already empty.
    bool DropLastChar();
    // False when n exceeds the length; the string is then empty. The hook
    // runs in both cases.
    bool DropLast(u32 n);
    // False (no change, no hook) when n exceeds the length.
    bool Truncate(u32 n);
    // length := n; false (no change, no hook) when n exceeds the capacity.
    bool SetLength(u32 n);
    // After a direct write into Buffer(): the length becomes the index of the
    // first zero byte within the capacity, or the capacity. No hook.
    u32 UpdateLength();

    // Exact byte comparison including the terminator; null compares as "".
    bool Equals(const char* s) const;
    bool Differs(const char* s) const { return !Equals(s); }
    // As Equals with ASCII letters folded to one case; nothing else is folded.
    bool EqualsIgnoreCase(const char* s) const;
    bool EqualsIgnoreCase(const StringA& other) const { return EqualsIgnoreCase(other.data_); }

    // Index of the last c at an index of 1 or more, else the length.
    u32 FindLast(char c) const;
    // Index of the last c, -1 when absent.
    i32 FindLastOrNone(char c) const;

    // Bytes of the stream form: the counted length and the text.
    u64 StreamSize() const;
    bool Write(IWrStream& out) const;
    // False on a short read: unchanged when the length could not be read,
    // empty otherwise. No hook.
    bool Read(IRdStream& in);
    static bool SkipInStream(IRdStream& in);
    // A new string holding the next stored string, or null on a short read.
    static StringA* CreateFromStream(IRdStream& in);

private:
    // The three fields below, for the steps both string widths share.
    TextUnits::Buffer<char> Units();

    u32 length_ = 0;
    u32 capacity_ = 0;
    char* data_ = nullptr;
};

// A string with a 32-bit value carried along (the value of a choice item).
class StringAI : public StringA {
public:
    StringAI(const char* text, u32 value, u32 capacity) : StringA(text, capacity), value(value) {}
    StringAI(u32 value, u32 capacity) : StringA(capacity), value(value) {}
    StringAI(const StringA& text, u32 value, u32 capacity) : StringA(text, capacity), value(value) {}

    u32 value;
};
