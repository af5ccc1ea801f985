// Plain text of arbitrary bytes turned into elements four ways: as a text
// file (8-bit, UTF-8 when the whole file is valid UTF-8 with a multi-byte
// sequence, or UTF-16 after a byte-order mark), as pasted 8-bit text, as
// pasted UTF-16 text and as a sound file's tag text inserted before an
// element (a style post after every paragraph break). Each chain must be exactly what the conversion rules
// make of the characters, worked out here on their own: a blank one space, a
// tab four, a line break (a CR LF or LF CR pair counting once) a paragraph
// end followed by a paragraph tag of the default style, any other run one
// word up to the next NUL or separator; NUL is skipped in a file and ends
// pasted text. Positions and the size account stay exact.
#include <cstring>
#include <vector>

#include "document/tests/FuzzDocumentWorld.h"
#include "document/BlQK.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/StyleRef.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/FuzzHarness.h"

namespace {

// The chain written as tokens: a space, a paragraph break, a word start
// followed by its units. An 8-bit byte above 0x7F stands for whatever unit
// the code page makes of it, which is never a separator.
constexpr u32 kSpace = 0x20000, kBreak = 0x20001, kWord = 0x20002, kAnyUnit = 0x20003, kStylePost = 0x20004,
              kFrameEnd = 0x20005;

bool IsSeparator(u32 c) { return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The tokens of a run of characters. endsAtNul: pasted text stops at a NUL,
// a file skips it; count: pasted text stops when its count is used up (a
// word too ends there).
std::vector<u32> Expected(const std::vector<u32>& text, bool endsAtNul, i64 count) {
    std::vector<u32> out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && count > 0) {
        const u32 c = text[i];
        if (c == 0) {
            if (endsAtNul) break;
            ++i;
        } else if (c == '\n' || c == '\r') {
            out.push_back(kBreak);
            ++i;
            --count;
            const u32 other = c == '\n' ? '\r' : '\n';
            if (count > 0 && i < n && text[i] == other) {
                ++i;
                --count;
            }
        } else if (c == '\t' || c == ' ') {
            for (int k = c == '\t' ? 4 : 1; k > 0; --k) out.push_back(kSpace);
            ++i;
            --count;
        } else {
            out.push_back(kWord);
            while (i < n && count > 0 && !IsSeparator(text[i])) {
                out.push_back(text[i++]);
                --count;
            }
        }
    }
    return out;
}

std::vector<u32> Tokens(const DataQK& d) {
    const u16 paragraphStyle = defaultStyles->styleRef.index;
    std::vector<u32> out;
    for (const BlQK* e = d.first; e; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kSpace: out.push_back(kSpace); break;
        case BlQKType::kParagrEnd:
            e = e->next;
            fuzz::Check(e && e->GetTypeCode() == BlQKType::kParagr, "paragraph end not followed by a paragraph");
            if (!e) return out;
            fuzz::Check(static_cast<const BlQKTagParagr*>(e)->style == paragraphStyle,
                        "new paragraph without the default style");
            out.push_back(kBreak);
            break;
        case BlQKType::kWord: {
            const BlQK_WordW* w = static_cast<const BlQK_WordW*>(e);
            fuzz::Check(w->GetLength() > 0, "empty word");
            out.push_back(kWord);
            for (u32 k = 0; k < w->GetLength(); ++k) {
                fuzz::Check(!IsSeparator(u16(w->Text()[k])), "separator inside a word");
                out.push_back(u16(w->Text()[k]));
            }
            break;
        }
        case BlQKType::kStylePost:
            fuzz::Check(e->GetStyleIndex() == defaultStyles->styleRef.GetCharStyleIndex(),
                        "style post without the tag text's style");
            out.push_back(kStylePost);
            break;
        case BlQKType::kFrameEnd: out.push_back(kFrameEnd); break;
        default: fuzz::Fail("text made an element that is no word, space or paragraph tag");
        }
    }
    return out;
}

bool Same(const std::vector<u32>& expected, const std::vector<u32>& made) {
    if (expected.size() != made.size()) return false;
    for (size_t i = 0; i < made.size(); ++i) {
        if (expected[i] == kAnyUnit ? made[i] >= kSpace : expected[i] != made[i]) return false;
    }
    return true;
}

void CheckMade(const DataQK& d, const std::vector<u32>& expected, const char* what) {
    CheckChainConsistent(d);
    fuzz::Check(Same(expected, Tokens(d)), what);
}

std::vector<u32> Bytes(const uint8_t* d, size_t n) {
    std::vector<u32> units;
    for (size_t i = 0; i < n; ++i) units.push_back(d[i] < 0x80 ? d[i] : kAnyUnit);
    return units;
}

std::vector<u32> Units(const uint8_t* d, size_t n, bool bigEndian) {
    std::vector<u32> units;
    for (size_t i = 0; i + 1 < n; i += 2)
        units.push_back(bigEndian ? u32(d[i] << 8 | d[i + 1]) : u32(d[i] | d[i + 1] << 8));
    return units;
}

// The UTF-16 units of well-formed UTF-8, by the table of well-formed byte
// sequences (the first continuation byte's range depends on the lead byte);
// false for anything else or when no byte is above 0x7F.
bool Utf8Units(const uint8_t* d, size_t n, std::vector<u32>* units) {
    bool multiByte = false;
    for (size_t i = 0; i < n;) {
        const uint8_t b = d[i];
        if (b < 0x80) {
            units->push_back(b);
            ++i;
            continue;
        }
        multiByte = true;
        int length;
        uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b == 0xE0) length = 3, low = 0xA0;
        else if (b == 0xED) length = 3, high = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) length = 3;
        else if (b == 0xF0) length = 4, low = 0x90;
        else if (b == 0xF4) length = 4, high = 0x8F;
        else if (b >= 0xF1 && b <= 0xF3) length = 4;
        else return false;
        if (n - i < size_t(length)) return false;
        if (d[i + 1] < low || d[i + 1] > high) return false;
        for (int k = 2; k < length; ++k)
            if (d[i + k] < 0x80 || d[i + k] > 0xBF) return false;
        u32 cp = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (int k = 1; k < length; ++k) cp = cp << 6 | (d[i + k] & 0x3F);
        if (cp >= 0x10000) {
            units->push_back(0xD800 + ((cp - 0x10000) >> 10));
            units->push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units->push_back(cp);
        }
        i += size_t(length);
    }
    return multiByte;
}

// The characters of a text file after its byte-order mark.
std::vector<u32> FileText(const uint8_t* d, size_t n) {
    if (n >= 1 && (d[0] == 0xFF || d[0] == 0xFE)) {
        if (n < 2) return {};
        if (d[0] == 0xFF && d[1] == 0xFE) return Units(d + 2, n - 2, false);
        if (d[0] == 0xFE && d[1] == 0xFF) return Units(d + 2, n - 2, true);
        return Bytes(d + 1, n - 1);  // a lone mark byte is dropped
    }
    std::vector<u32> utf8;
    if (Utf8Units(d, n, &utf8)) {
        if (utf8.size() >= 1 && utf8[0] == 0xFEFF) utf8.erase(utf8.begin());  // a UTF-8 mark is dropped
        return utf8;
    }
    return Bytes(d, n);
}

}  // namespace

int FuzzTextImport(const uint8_t* data, size_t size) {
    FuzzDocumentWorld world;
    // Every byte may make up to four spaces, each a small element; the
    // pasted forms hold a copy of the text.
    fuzz::AllocationBudget budget(fuzz::InputBudget(size, 1024, 1024 * 1024));
    {
        DataQK file;
        FileBinRdMem in(data, static_cast<u32>(size));
        file.AppendTextFile(in);
        CheckMade(file, Expected(FileText(data, size), false, INT64_MAX), "text file made other elements");
    }
    {
        std::vector<char> text(data, data + size);
        text.push_back('\0');
        const i32 count = i32(size - size / 4);
        DataQK pasted;
        fuzz::Check(pasted.AppendAnsiText(text.data(), count), "pasted 8-bit text refused");
        CheckMade(pasted, Expected(Bytes(data, size), true, count), "pasted 8-bit text made other elements");
    }
    {
        std::vector<WCHAR> text;
        for (u32 u : Units(data, size, false)) text.push_back(WCHAR(u));
        text.push_back(0);
        const i32 count = i32(text.size() - 1);
        DataQK pasted;
        fuzz::Check(pasted.AppendWideText(text.data(), count), "pasted UTF-16 text refused");
        CheckMade(pasted, Expected(Units(data, size, false), true, count), "pasted UTF-16 text made other elements");
    }
    {
        // A sound file's tag text: inserted before an element, each new
        // paragraph keeping the text's character style through a style post.
        std::vector<char> text(data, data + size);
        text.push_back('\0');
        DataQK tagText;
        tagText.Append(new BlQKTagFrameEnd);
        tagText.InsertAnsiTextBefore(text.data(), defaultStyles->styleRef.GetCharStyle(), tagText.last);
        tagText.first->UpdateChainPositions();
        std::vector<u32> expected;
        for (u32 t : Expected(Bytes(data, size), true, INT64_MAX)) {
            expected.push_back(t);
            if (t == kBreak) expected.push_back(kStylePost);
        }
        expected.push_back(kFrameEnd);
        CheckMade(tagText, expected, "inserted tag text made other elements");
    }
    return budget.Verify("text import");
}

PELMARET_FUZZ_ENTRY(FuzzTextImport)
