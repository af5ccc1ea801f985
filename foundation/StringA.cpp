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

char* AllocateText(u32 capacity) {
    char* p = static_cast<char*>(std::malloc(static_cast<size_t>(capacity) + 1));
    if (!p)
        std::abort();  // Like operator new: the program cannot go on.
    return p;
}

u32 TextLength(const char* s) { return s ? static_cast<u32>(std::strlen(s)) : 0; }

}  // namespace

StringA::StringA(const char* text, u32 capacity) : capacity_(capacity) {
    data_ = AllocateText(capacity_);
    data_[0] = 0;
    Assign(text);
}

StringA::StringA(const char* text) : StringA(text, TextLength(text)) {}

StringA::StringA(u32 capacity) : capacity_(capacity) {
    data_ = AllocateText(capacity_);
    data_[0] = 0;
}

StringA::StringA(const StringA& other) : StringA(other.data_, other.length_) {}

StringA::StringA(const StringA& other, u32 capacity) : StringA(other.data_, capacity) {}

StringA::StringA(IRdStream& stream) {
    data_ = AllocateText(0);
    data_[0] = 0;
    Read(stream);
}

StringA::~StringA() { std::free(data_); }

void StringA::Regrow(u32 capacity, u32 keep) {
    char* p = AllocateText(capacity);
    std::memcpy(p, data_, keep);
    p[keep] = 0;
    std::free(data_);
    data_ = p;
    capacity_ = capacity;
}

StringA& StringA::Assign(const char* s) {
    u32 n = TextLength(s);
    if (n > capacity_) {
        // s cannot lie in our buffer: it is longer than the buffer.
        std::free(data_);
        data_ = AllocateText(n);
        capacity_ = n;
    }
    if (n)
        std::memmove(data_, s, n);
    data_[n] = 0;
    length_ = n;
    OnChanged();
    return *this;
}

StringA& StringA::Append(const char* s) {
    u32 n = TextLength(s);
    u64 total = static_cast<u64>(length_) + n;
    if (total > 0xFFFFFFFEu)
        std::abort();
    if (total > capacity_) {
        // Copy s before the old buffer (which s may point into) is freed.
        char* p = AllocateText(static_cast<u32>(total));
        std::memcpy(p, data_, length_);
        std::memcpy(p + length_, s, n);
        std::free(data_);
        data_ = p;
        capacity_ = static_cast<u32>(total);
    } else if (n) {
        std::memmove(data_ + length_, s, n);
    }
    length_ = static_cast<u32>(total);
    data_[length_] = 0;
    OnChanged();
    return *this;
}

StringA& StringA::AppendChar(char c) {
    if (length_ == capacity_)
        Regrow(capacity_ + 1, length_);
    data_[length_++] = c;
    data_[length_] = 0;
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

bool StringA::AssignAfterPrefix(const StringA& source, const StringA& prefix) {
    if (!TextUnits::StartsWith(source.data_, source.length_, prefix.data_, prefix.length_))
        return false;
    Assign(source.data_ + prefix.length_);
    return true;
}

bool StringA::DropLastChar() { return length_ > 0 && Truncate(length_ - 1); }

bool StringA::DropLast(u32 n) {
    bool ok = n <= length_;
    Truncate(ok ? length_ - n : 0);
    return ok;
}

bool StringA::Truncate(u32 n) { return n <= length_ && SetLength(n); }

bool StringA::SetLength(u32 n) {
    if (n > capacity_)
        return false;
    length_ = n;
    data_[n] = 0;
    OnChanged();
    return true;
}

u32 StringA::UpdateLength() {
    const void* zero = std::memchr(data_, 0, capacity_);
    length_ = zero ? static_cast<u32>(static_cast<const char*>(zero) - data_) : capacity_;
    data_[length_] = 0;
    return length_;
}

bool StringA::Equals(const char* s) const { return TextUnits::Same(data_, length_, s, false); }

bool StringA::EqualsIgnoreCase(const char* s) const { return TextUnits::Same(data_, length_, s, true); }

u32 StringA::FindLast(char c) const {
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

bool StringA::Read(IRdStream& in) {
    u32 n = 0;
    if (!CountedLength::Read(in, &n))
        return false;
    char* text = static_cast<char*>(ReadIntoNewBuffer(in, n, 1));
    std::free(data_);
    if (!text) {
        data_ = AllocateText(0);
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
