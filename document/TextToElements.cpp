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

#include <type_traits>
#include <vector>

namespace {

u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

// Links elements either at the end or before one element.
struct Sink {
    DataQK& d;
    BlQK* before;
    bool append;
    void Add(BlQK* e) {
        if (append) d.Append(e);
        else d.InsertBefore(e, before);
    }
    void ParagraphBreak() {
        Add(new BlQKTagParagrEnd);
        Add(new BlQKTagParagr(DefaultStyleRef()));
    }
    void Spaces(int n) {
        for (int i = 0; i < n; ++i) Add(new BlQKTagSpace);
    }
};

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
            BlQK_WordW* w = new BlQK_WordW(text);
            u32 n = w->GetLength();
            sink.Add(w);
            text += n;
            count -= i32(n);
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

// The UTF-16 word starting with *c; *c ends as the character after it (0 at
// the end).
BlQK* ReadWord(IRdStream& s, TextForm form, WCHAR* c) {
    if (form == TextForm::Utf16Le) return new BlQK_WordW(c, &s);
    return new BlQK_WordW(&s, c);
}

}  // namespace

bool DataQK::AppendAnsiText(const char* text, i32 count) {
    Sink sink{*this, nullptr, true};
    AddText(sink, text, count);
    return true;
}

bool DataQK::AppendWideText(const WCHAR* text, i32 count) {
    Sink sink{*this, nullptr, true};
    AddText(sink, text, count);
    return true;
}

void DataQK::InsertAnsiTextBefore(const char* text, const CharStyle& style, BlQK* before) {
    Sink sink{*this, before, false};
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
    Sink sink{*this, after->next, after->next == nullptr};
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
            sink.Add(new BlQK_WordW(p));
        }
        p += n;
        left -= n;
    }
}

namespace {

// The 8-bit text from its first character on, read whole: in blocks from a
// stream that says how much it delivered, else byte by byte (a short read
// of a block would not say how many bytes it gave).
std::vector<u8> RestOfText(IRdStream& s, u8 first) {
    std::vector<u8> bytes{first};
    if (auto* blocks = dynamic_cast<InterfDataStream*>(&s)) {
        u8 block[16384];
        while (const u32 got = blocks->ReadAvailable(block, sizeof block)) bytes.insert(bytes.end(), block, block + got);
        return bytes;
    }
    u8 b;
    while (s.Read(&b, 1)) bytes.push_back(b);
    return bytes;
}

// 8-bit text is taken for UTF-8 when all of it is valid UTF-8 (no overlong
// forms, encoded surrogates or values beyond U+10FFFF) and it holds at least
// one multi-byte sequence; its UTF-16 units then go to *units (a leading
// byte-order mark dropped). Anything else is text in the ANSI code page.
bool DecodeUtf8Text(const std::vector<u8>& bytes, std::vector<WCHAR>* units) {
    bool multiByte = false;
    for (u8 b : bytes)
        if (b >= 0x80) {
            multiByte = true;
            break;
        }
    if (!multiByte || bytes.size() > 0x7FFFFFFF) return false;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    int n = int(bytes.size());
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text += 3;
        n -= 3;
    }
    if (n == 0) {
        units->clear();
        return true;
    }
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, n, nullptr, 0);
    if (count <= 0) return false;
    units->resize(static_cast<size_t>(count));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, n, units->data(), count) == count;
}

// Text held in memory, ANSI bytes or UTF-16 units, into elements by the
// rules of a text file: NUL skipped, CR, LF, CR LF or LF CR a paragraph
// break, a tab four spaces, a blank one, and a word from any other
// character up to the next blank, line end or NUL.
template <class Char>
void AddTextFileChars(Sink& sink, const Char* p, const Char* end) {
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
            sink.Add(new BlQK_WordW(word, u32(p - word)));
        }
    }
}

}  // namespace

void DataQK::AppendTextFile(IRdStream& file) {
    Sink sink{*this, nullptr, true};
    u8 first;
    if (!file.Read(&first, 1)) return;
    TextForm form = TextForm::Ansi;
    WCHAR c = first;
    bool have = true;
    if (first == 0xFF || first == 0xFE) {
        u8 second;
        if (!file.Read(&second, 1)) return;
        if (first == 0xFF && second == 0xFE) {
            form = TextForm::Utf16Le;
            have = ReadChar(file, form, &c);
        } else if (first == 0xFE && second == 0xFF) {
            form = TextForm::Utf16Be;
            have = ReadChar(file, form, &c);
        } else {
            c = second;  // the lone first byte is dropped
        }
    }
    // A lone FF or FE byte is never UTF-8, so such a file is ANSI text.
    const bool mayBeUtf8 = first != 0xFF && first != 0xFE;
    // 8-bit text is read whole to tell UTF-8 from the ANSI code page, then
    // taken from memory: as UTF-16 units or as the bytes themselves.
    if (form == TextForm::Ansi) {
        const std::vector<u8> bytes = RestOfText(file, u8(c));
        std::vector<WCHAR> units;
        if (mayBeUtf8 && DecodeUtf8Text(bytes, &units)) {
            AddTextFileChars(sink, units.data(), units.data() + units.size());
        } else {
            const char* text = reinterpret_cast<const char*>(bytes.data());
            AddTextFileChars(sink, text, text + bytes.size());
        }
        return;
    }
    IRdStream& s = file;
    while (have) {
        if (c == 0) {
            have = ReadChar(s, form, &c);
        } else if (c == '\n' || c == '\r') {
            sink.ParagraphBreak();
            WCHAR other = c == '\n' ? '\r' : '\n';
            have = ReadChar(s, form, &c);
            if (have && c == other) have = ReadChar(s, form, &c);
        } else if (c == '\t' || c == ' ') {
            sink.Spaces(c == '\t' ? 4 : 1);
            have = ReadChar(s, form, &c);
        } else {
            sink.Add(ReadWord(s, form, &c));
            // The character after the word, or 0 at the end of the stream.
            if (c == 0) have = ReadChar(s, form, &c);
        }
    }
}
