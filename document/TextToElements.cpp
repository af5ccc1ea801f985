// Plain text turned into words, spaces and paragraph breaks.
#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/CharClasses.h"
#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ByteStreams.h"
#include "foundation/StringW.h"
#include "win/kernel.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace {

u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

}  // namespace

// Builds text into a run of its own: each element linked to the last,
// numbered from where the run will land, its stored size summed. The run
// joins the content in one step at the end. Text is words, spaces,
// paragraph tags and style posts only: kinds without play time that report
// nothing when they move, so linking them needs no more accounting.
class DataQK::TextSink {
public:
    TextSink(DataQK& d, BlQK* before) : d_(d), before_(before) {
        const BlQK* after = before ? before->prev : d.last;
        position_ = after ? after->position + after->GetLength() : 0;
    }
    ~TextSink() {
        if (!head_) return;
        d_.LinkRun(head_, tail_, before_);
        d_.AccountSize(size_);
    }
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    void Add(BlQK* e) { Link(e, e->GetLength(), e->GetStoredSize()); }
    void Word(BlQK_WordW* w) {
        const u32 n = w->BlQK_WordW::GetLength();
        Link(w, n, BlQK_WordW::StoredSizeOf(n));
    }
    void ParagraphBreak() {
        Add(new BlQKTagParagrEnd);
        Add(new BlQKTagParagr(DefaultStyleRef()));
    }
    void Spaces(int n) {
        for (int i = 0; i < n; ++i) Link(new BlQKTagSpace, 1, 1);
    }

private:
    void Link(BlQK* e, u32 length, u32 storedSize) {
        e->prev = tail_;
        e->next = nullptr;
        if (tail_) tail_->next = e;
        else head_ = e;
        tail_ = e;
        e->position = position_;
        position_ += length;
        size_ += i32(storedSize);
    }

    DataQK& d_;
    BlQK* before_;
    BlQK* head_ = nullptr;
    BlQK* tail_ = nullptr;
    u32 position_ = 0;
    i32 size_ = 0;
};

namespace {

using Sink = DataQK::TextSink;

template <class Char>
void AddText(Sink& sink, const Char* text, i32 count) {
    while (count > 0 && *text != 0) {
        Char c = *text;
        if (c == '\n' || c == '\r') {
            sink.ParagraphBreak();
            ++text;
            --count;
            if (count > 0 && (*text == '\n' || *text == '\r') && *text != c) {
                ++text;
                --count;
            }
        } else if (c == '\t' || c == ' ') {
            sink.Spaces(c == '\t' ? 4 : 1);
            ++text;
            --count;
        } else {
            // A word ends at the count too: the text need not be terminated.
            i32 n = 0;
            while (n < count && text[n] != 0 && IsWordCharW(u16(std::make_unsigned_t<Char>(text[n])))) ++n;
            sink.Word(BlQK_WordW::Of(text, u32(n)));
            text += n;
            count -= n;
        }
    }
}

// The forms of a text file; 8-bit text is taken from memory, UTF-16 text
// from the stream.
enum class TextForm { Ansi, Utf16Le, Utf16Be };

// Reads one UTF-16 unit of the file's form into *c; false at the end.
bool ReadChar(IRdStream& s, TextForm form, WCHAR* c) {
    if (form == TextForm::Utf16Be) return ReadUnitBigEndian(reinterpret_cast<u16*>(c), &s);
    u8 b[2];
    if (!s.Read(b, 2)) return false;
    *c = WCHAR(b[0] | (b[1] << 8));
    return true;
}

}  // namespace

bool DataQK::AppendAnsiText(const char* text, i32 count) {
    Sink sink(*this, nullptr);
    AddText(sink, text, count);
    return true;
}

bool DataQK::AppendWideText(const WCHAR* text, i32 count) {
    Sink sink(*this, nullptr);
    AddText(sink, text, count);
    return true;
}

void DataQK::InsertAnsiTextBefore(const char* text, const CharStyle& style, BlQK* before) {
    Sink sink(*this, before);
    while (*text) {
        const char* lineEnd = text;
        while (*lineEnd && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
        AddText(sink, text, i32(lineEnd - text));
        if (!*lineEnd) break;
        sink.ParagraphBreak();
        sink.Add(new BlQKTagStylePostA(CharStyleIndex(style).index));
        text = lineEnd + 1;
        if ((*text == '\n' || *text == '\r') && *text != lineEnd[0]) ++text;
    }
}

void DataQK::InsertTextAfter(BlQK* after, const StringW& text) {
    Sink sink(*this, after->next);
    const WCHAR* p = text.Text();
    u32 left = text.Length();
    while (left > 0 && *p != 0) {
        u32 n = LeadingWordLengthW(p);
        if (n == 0) {
            // Every other character between words stands for one space.
            sink.Spaces(*p == '\t' ? 4 : 1);
            n = 1;
        } else {
            // The text ends with its terminating 0, so a word never runs
            // past its length.
            sink.Word(BlQK_WordW::Of(p, n));
        }
        p += n;
        left -= n;
    }
}

namespace {

// The 8-bit text from its first character on, read whole: straight into a
// buffer that grows as it fills from a stream that says how much it
// delivered, else byte by byte (a short read of a block would not say how
// many bytes it gave).
class TextBytes {
public:
    TextBytes(IRdStream& s, u8 first) {
        Append(first);
        if (auto* blocks = dynamic_cast<InterfDataStream*>(&s)) {
            while (true) {
                if (size_ == room_) Grow();
                const size_t room = room_ - size_;
                const u32 got = blocks->ReadAvailable(data_ + size_, room > 0x40000000 ? 0x40000000u : u32(room));
                if (got == 0) break;
                size_ += got;
            }
            return;
        }
        u8 b;
        while (s.Read(&b, 1)) Append(b);
    }
    ~TextBytes() { std::free(data_); }
    TextBytes(const TextBytes&) = delete;
    TextBytes& operator=(const TextBytes&) = delete;

    const u8* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    void Append(u8 b) {
        if (size_ == room_) Grow();
        data_[size_++] = b;
    }
    void Grow() {
        const size_t room = room_ < 65536 ? 65536 : room_ * 2;
        u8* grown = static_cast<u8*>(std::realloc(data_, room));
        if (!grown) throw std::bad_alloc();
        data_ = grown;
        room_ = room;
    }

    u8* data_ = nullptr;
    size_t size_ = 0;
    size_t room_ = 0;
};

// Whether any byte has its top bit set; eight bytes at a time.
bool HasByteAbove7F(const u8* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        u64 eight;
        std::memcpy(&eight, p + i, 8);
        if (eight & 0x8080808080808080ull) return true;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x80) return true;
    return false;
}

// 8-bit text is taken for UTF-8 when all of it is valid UTF-8 (no overlong
// forms, encoded surrogates or values beyond U+10FFFF) and it holds at least
// one multi-byte sequence (the caller has seen a byte above 7F); its UTF-16
// units then go to *units (a leading byte-order mark dropped). Anything else
// is text in the ANSI code page.
bool DecodeUtf8Text(const TextBytes& bytes, std::vector<WCHAR>* units) {
    if (bytes.Size() > 0x7FFFFFFF) return false;
    const char* text = reinterpret_cast<const char*>(bytes.Data());
    int n = int(bytes.Size());
    if (n >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') {
        text += 3;
        n -= 3;
    }
    if (n == 0) {
        units->clear();
        return true;
    }
    // UTF-8 never takes fewer bytes than UTF-16 units: one decoding pass
    // into room for as many units as there are bytes.
    units->resize(static_cast<size_t>(n));
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, n, units->data(), n);
    if (count <= 0) return false;
    units->resize(static_cast<size_t>(count));
    return true;
}

// Text held in memory, ANSI bytes or UTF-16 units, into elements by the
// rules of a text file: NUL skipped, CR, LF, CR LF or LF CR a paragraph
// break, a tab four spaces, a blank one, and a word from any other
// character up to the next blank, line end or NUL.
// The word of n characters at s: UTF-16 units, 8-bit text in the ANSI code
// page, or 8-bit text known to be ASCII (the same in every code page).
BlQK_WordW* NewWord(const WCHAR* s, u32 n, bool) { return BlQK_WordW::Of(s, n); }
BlQK_WordW* NewWord(const char* s, u32 n, bool ascii) {
    return ascii ? BlQK_WordW::NewOfAscii(s, n) : BlQK_WordW::Of(s, n);
}

template <class Char>
void AddTextFileChars(Sink& sink, const Char* p, const Char* end, bool ascii) {
    while (p < end) {
        const Char c = *p;
        if (c == 0) {
            ++p;
        } else if (c == '\n' || c == '\r') {
            sink.ParagraphBreak();
            ++p;
            if (p < end && (*p == '\n' || *p == '\r') && *p != c) ++p;
        } else if (c == '\t' || c == ' ') {
            sink.Spaces(c == '\t' ? 4 : 1);
            ++p;
        } else {
            const Char* word = p++;
            while (p < end && *p != 0 && IsWordCharW(u16(std::make_unsigned_t<Char>(*p)))) ++p;
            sink.Word(NewWord(word, u32(p - word), ascii));
        }
    }
}

}  // namespace

void DataQK::AppendTextFile(IRdStream& file) { InsertTextFileBefore(file, nullptr); }

// A text file read whole, in the form it was found in, and turned into
// elements a piece at a time: 8-bit text (ASCII, ANSI) as its bytes, UTF-8
// and UTF-16 as units. A piece ends right after a line break that does not
// pair with the character after it, so that the pieces make the very
// elements the whole text makes.
class DataQK::TextArrival {
public:
    explicit TextArrival(IRdStream& file) { Read(file); }

    // The next piece of about `chars` characters (or all that is left);
    // whether more remains.
    bool AddPiece(Sink& sink, size_t chars) {
        if (wide_) {
            const size_t cut = Cut(units_.data(), at_, units_.size(), chars);
            AddTextFileChars(sink, units_.data() + at_, units_.data() + cut, false);
            at_ = cut;
            return at_ < units_.size();
        }
        const char* text = reinterpret_cast<const char*>(bytes_.data());
        const size_t cut = Cut(text, at_, bytes_.size(), chars);
        AddTextFileChars(sink, text + at_, text + cut, ascii_);
        at_ = cut;
        return at_ < bytes_.size();
    }

    // The paragraph end the pieces go before.
    BlQK* before = nullptr;

private:
    void Read(IRdStream& file) {
        u8 first;
        if (!file.Read(&first, 1)) return;
        WCHAR c = first;
        if (first == 0xFF || first == 0xFE) {
            u8 second;
            if (!file.Read(&second, 1)) return;
            if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
                const TextForm form = first == 0xFF ? TextForm::Utf16Le : TextForm::Utf16Be;
                wide_ = true;
                while (ReadChar(file, form, &c)) units_.push_back(c);
                return;
            }
            c = second;  // the lone first byte is dropped
        }
        // A lone FF or FE byte is never UTF-8, so such a file is ANSI text.
        const bool mayBeUtf8 = first != 0xFF && first != 0xFE;
        // 8-bit text is read whole to tell UTF-8 from the ANSI code page,
        // then taken as UTF-16 units or as the bytes themselves.
        const TextBytes bytes(file, u8(c));
        ascii_ = !HasByteAbove7F(bytes.Data(), bytes.Size());
        if (!ascii_ && mayBeUtf8 && DecodeUtf8Text(bytes, &units_)) {
            wide_ = true;
            return;
        }
        units_.clear();
        bytes_.assign(bytes.Data(), bytes.Data() + bytes.Size());
    }

    // Where a piece of about `chars` characters from `at` may end: right
    // after a line break whose next character does not belong to it, else
    // at the end.
    template <class Char>
    static size_t Cut(const Char* text, size_t at, size_t end, size_t chars) {
        if (chars >= end - at) return end;
        for (size_t i = at + chars; i < end; ++i) {
            const Char c = text[i - 1];
            if (c != '\n' && c != '\r') continue;
            if (text[i] == (c == '\n' ? '\r' : '\n')) continue;
            return i;
        }
        return end;
    }

    bool wide_ = false;
    bool ascii_ = false;
    std::vector<WCHAR> units_;
    std::vector<u8> bytes_;
    size_t at_ = 0;
};

void DataQK::InsertTextFileBefore(IRdStream& file, BlQK* before) {
    TextArrival text(file);
    Sink sink(*this, before);
    text.AddPiece(sink, SIZE_MAX);
}

void DataQK::InsertTextFileInPieces(IRdStream& file, BlQK* before, size_t firstChars) {
    DropArrival();
    arrival_ = new TextArrival(file);
    arrival_->before = before;
    bool more;
    {
        Sink sink(*this, before);
        more = arrival_->AddPiece(sink, firstChars);
    }
    before->UpdateChainPositions();
    if (!more) DropArrival();
}

BlQK* DataQK::ArrivingParagraph() const {
    if (!arrival_) return nullptr;
    // A piece ends after a paragraph break: the paragraph it began is the
    // one still growing.
    BlQK* growing = arrival_->before->prev;
    while (growing && growing->GetTypeCode() != BlQKType::kParagr) growing = growing->prev;
    return growing;
}

bool DataQK::ContinueArriving(u32 budgetMs) {
    if (!arrival_) return false;
    const auto start = std::chrono::steady_clock::now();
    bool more = true;
    {
        Sink sink(*this, arrival_->before);
        u32 pieces = 0;
        do {
            more = arrival_->AddPiece(sink, budgetMs == 0 ? SIZE_MAX : arrivalPieceChars);
            ++pieces;
        } while (more && (arrivalPiecesPerTurn == 0 || pieces < arrivalPiecesPerTurn) &&
                 std::chrono::steady_clock::now() - start < std::chrono::milliseconds(budgetMs));
    }
    arrival_->before->UpdateChainPositions();
    if (more) return true;
    DropArrival();
    OnArrived();
    return false;
}

void DataQK::DropArrival() {
    delete arrival_;
    arrival_ = nullptr;
}
