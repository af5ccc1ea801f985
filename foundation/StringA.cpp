/*
 * Implements StringA over a view of its three fields: the storage work of most modifiers goes
 * through Units() to the shared TextUnits helpers, and then OnChanged runs. The stream form is a
 * counted length followed by the raw bytes. Read swaps in a freshly read buffer whose capacity is
 * exactly the stored length.
 */
#include "foundation/StringA.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/ByteStreams.h"
#include "foundation/CountedLength.h"
#include "foundation/Requirement.h"
#include "foundation/TextUnits.h"
#include "win/strings.h"

namespace {

using CharBuffer = TextUnits::Buffer<char>;

}  // namespace

TextUnits::Buffer<char> StringA::Units() { return {data_, length_, capacity_}; }

// The first byte is zeroed before Assign, so the buffer is already a valid empty string when the
// copy starts.
StringA::StringA(const char* text, u32 capacity) : capacity_(capacity) {
    data_ = CharBuffer::Allocate(capacity_);
    data_[0] = 0;
    Assign(text);
}

StringA::StringA(const char* text) : StringA(text, TextUnits::LengthOf(text)) {}

StringA::StringA(u32 capacity) : capacity_(capacity) {
    data_ = CharBuffer::Allocate(capacity_);
    data_[0] = 0;
}

// The capacity is the other string's length, not its capacity, so a copy holds only the text.
StringA::StringA(const StringA& other) : StringA(other.data_, other.length_) {}

StringA::StringA(const StringA& other, u32 capacity) : StringA(other.data_, capacity) {}

// A zero-capacity empty buffer comes first, so when the length itself cannot be read, Read leaves
// a valid empty string.
StringA::StringA(IRdStream& stream) {
    data_ = CharBuffer::Allocate(0);
    data_[0] = 0;
    Read(stream);
}

StringA::~StringA() { std::free(data_); }

StringA& StringA::Assign(const char* s) {
    Units().Store(s, TextUnits::LengthOf(s));
    OnChanged();
    return *this;
}

StringA& StringA::Append(const char* s) {
    Units().Add(s, TextUnits::LengthOf(s));
    OnChanged();
    return *this;
}

StringA& StringA::AppendChar(char c) {
    Units().AddUnit(c);
    OnChanged();
    return *this;
}

StringA& StringA::AppendNumber(i32 n) {
    char buf[WSPRINTF_LIMIT];
    wsprintfA(buf, "%d", n);
    return Append(buf);
}

StringA& StringA::AssignNumber(i32 n) {
    char buf[WSPRINTF_LIMIT];
    wsprintfA(buf, "%d", n);
    return Assign(buf);
}

// A zero character clears the string directly instead of storing a one-byte text; any other c is
// stored as a text of length 1.
StringA& StringA::AssignChar(char c) {
    char one[2] = {c, 0};
    if (c == 0) {
        length_ = 0;
        data_[0] = 0;
        OnChanged();
        return *this;
    }
    return Assign(one);
}

// For example, source "abc" with prefix "ab" leaves the text "c".
bool StringA::AssignAfterPrefix(const StringA& source, const StringA& prefix) {
    if (!TextUnits::StartsWith(source.data_, source.length_, prefix.data_, prefix.length_))
        return false;
    Assign(source.data_ + prefix.length_);
    return true;
}

bool StringA::DropLastChar() { return length_ > 0 && Truncate(length_ - 1); }

// For example, at length 3, DropLast(5) truncates to 0 and returns false.
bool StringA::DropLast(u32 n) {
    bool ok = n <= length_;
    Truncate(ok ? length_ - n : 0);
    return ok;
}

bool StringA::Truncate(u32 n) { return n <= length_ && SetLength(n); }

bool StringA::SetLength(u32 n) {
    if (!Units().SetLength(n))
        return false;
    OnChanged();
    return true;
}

u32 StringA::UpdateLength() { return Units().LengthToFirstZero(); }

bool StringA::Equals(const char* s) const { return TextUnits::Same(data_, length_, s, false); }

bool StringA::EqualsIgnoreCase(const char* s) const { return TextUnits::Same(data_, length_, s, true); }

u32 StringA::FindLast(char c) const {
    // The scan runs from length-1 down to 1 and never reads index 0: for "a/b", FindLast('/')
    // gives 1; for "/ab" it gives 3, the length.
    for (u32 i = length_; i-- > 1;) {
        if (data_[i] == c)
            return i;
    }
    return length_;
}

i32 StringA::FindLastOrNone(char c) const {
    for (u32 i = length_; i-- > 0;) {
        if (data_[i] == c)
            return static_cast<i32>(i);
    }
    return -1;
}

u64 StringA::StreamSize() const { return static_cast<u64>(CountedLength::StreamSize(length_)) + length_; }

bool StringA::Write(IWrStream& out) const {
    return CountedLength::Write(out, length_) && out.Write(data_, length_);
}

// The old buffer is freed only after the length was read, so a failed length read changes nothing.
bool StringA::Read(IRdStream& in) {
    u32 n = 0;
    if (!CountedLength::Read(in, &n))
        return false;
    char* text = static_cast<char*>(ReadIntoNewBuffer(in, n, 1));
    std::free(data_);
    if (!text) {
        data_ = CharBuffer::Allocate(0);
        data_[0] = 0;
        length_ = capacity_ = 0;
        return false;
    }
    data_ = text;
    length_ = capacity_ = n;
    return true;
}

bool StringA::SkipInStream(IRdStream& in) {
    u32 n = 0;
    return CountedLength::Read(in, &n) && in.Skip(n);
}

// A failed allocation is reported as "SAcNR" and gives null; a failed read deletes the half-built
// string.
StringA* StringA::CreateFromStream(IRdStream& in) {
    StringA* s = new (std::nothrow) StringA(0u);
    Requirement(s != nullptr, "SAcNR");
    if (!s)
        return nullptr;
    if (!s->Read(in)) {
        delete s;
        return nullptr;
    }
    return s;
}
