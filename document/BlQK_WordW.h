// A word: a run of UTF-16 units without blanks, one position per unit. The
// only element with interior positions, so the only one that is split,
// joined, partly copied, partly written and broken across lines.
#pragma once

#include "document/BlQK.h"
#include "document/CompactMarks.h"
#include "foundation/CountedLength.h"

class BlQK_WordW : public BlQK, public IBlQKSplittable {
public:
    static void* operator new(std::size_t bytes) { return BlQK::operator new(bytes); }
    // A word's block may hold more than the word's fields (see Make): it is
    // freed whatever its size.
    static void operator delete(void* block, std::size_t) { pel::SmallFree(block); }

    // Counts the text measurements of all words (tests of the fitting see
    // how few measurements a long word takes).
    static u32 extentCalls;

    // Empty, with room for capacity units.
    explicit BlQK_WordW(u32 capacity);
    // The leading word of 8-bit text in the ANSI code page, one unit per
    // byte ("BWWc0" when there is none).
    explicit BlQK_WordW(const char* s);
    explicit BlQK_WordW(const WCHAR* s);
    // The n characters at s as they stand (n > 0): 8-bit ANSI text or
    // UTF-16 units.
    BlQK_WordW(const char* s, u32 n);
    BlQK_WordW(const WCHAR* s, u32 n);
    // Reads the rest of a word from a text stream whose first character is
    // already in *ch; *ch ends holding the character after the word (0 at
    // the end of the stream). 8-bit ANSI, UTF-16 little-endian, big-endian.
    BlQK_WordW(char* ch, IRdStream* s);
    BlQK_WordW(WCHAR* ch, IRdStream* s);
    BlQK_WordW(IRdStream* s, WCHAR* ch);
    ~BlQK_WordW() override;

    // An empty word with room for n units in its own block, so that it
    // holds them without a buffer of its own (every word the program builds
    // from text or records is made so; a plain new has room for
    // kLocalUnits).
    static BlQK_WordW* Make(u32 n);
    // The n characters at s (n > 0), as the constructors from (s, n) take
    // them, in a word made by Make.
    static BlQK_WordW* Of(const char* s, u32 n);
    static BlQK_WordW* Of(const WCHAR* s, u32 n);
    // A word of one unit (typing).
    static BlQK_WordW* NewOfChar(WCHAR c);
    // The n characters at s, which the caller knows to be ASCII (the same
    // units in every code page, so no conversion is asked for).
    static BlQK_WordW* NewOfAscii(const char* s, u32 n);
    // A word read from its payload, or null when the payload is short. A
    // stored count larger than the bytes left fails without a large
    // allocation.
    static BlQK_WordW* ReadPayload(IRdStream* s);
    // Reads the payload over this word's text; false on a short read.
    bool ReadPayloadInto(IRdStream* s);

    u32 Capacity() const { return capacity_; }
    const WCHAR* Text() const { return Units(); }
    i32 MeasuredHeight() const { return height_; }
    i16 Descent() const { return descent_; }

    // Inserts one unit before offset (at most the length) / removes the unit
    // at offset. The stored size changes by 2 (or 4 across 254/255 units):
    // the caller accounts it (DataQK::InsertCharInWord does).
    void InsertChar(u32 offset, WCHAR c);
    void RemoveChar(u32 offset);
    // Width and height of [from, to) in the style's font.
    void MeasurePart(u32 from, u32 to, const CharStyle* style, GrCont* gc, i32* width, i32* height);

    BlQK* Clone() const override;
    BlQK* ClonePart(u32 from, u32 to) const override;
    u32 GetTypeCode() const override { return BlQKType::kWord; }
    u32 GetStoredSize() const override { return StoredSizeOf(length_); }
    u32 GetLength() const override { return length_; }
    bool TakesMarks() const override { return true; }
    MarkRange GetMarks() const override { return compact_marks::Get(this, marks_, length_); }
    void SetMarks(MarkRange marks) override { marks_ = compact_marks::Set(this, marks_, length_, marks) & 3u; }
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent, const CharStyle* style,
               const StyleParagr* paragraphStyle, GrCont* gc) override;
    bool ApplyDisplayStyle(const CharStyle*) override { return true; }
    bool IsContent() const override { return true; }
    bool CanJoinNext() const override;
    void AddPayloadSize(PayloadSizeCounters& c) const override;
    void AddPayloadSizeOfPart(PayloadSizeCounters& c, u32 from, u32 to) const override;
    bool WritePart(IWrStream* s, u32 from, u32 to) override;
    u32 GetStoredSizeOfPart(u32 from, u32 to) const { return StoredSizeOf(to - from); }
    // The ANSI text with '<', '>' and '&' as character references.
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
    bool SplitAt(u32 offset) override;
    u32 JoinNext() override;
    i32 GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;
    i32 GetWidth(const CharStyle* style, GrCont* gc) override;
    i32 GetHeight(const CharStyle* style, GrCont* gc) override;
    i32 GetHeightOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;

    static u32 StoredSizeOf(u32 units) { return 1 + CountedLength::StreamSize(units) + 2 * units; }

private:
    // Takes n units of 8-bit ANSI text.
    void TakeAnsi(const char* s, u32 n);
    void TakeUnits(const WCHAR* s, u32 n);
    // Room for capacity units; the text is dropped / kept up to the new room.
    void SetCapacity(u32 capacity);
    void Resize(u32 capacity);
    void SetLength(u32 n) {
        if (n != length_)
            marks_ = compact_marks::BeforeLengthChange(this, marks_, length_) & 3u;
        length_ = n & kMostUnits;
    }
    // Gives back a heap buffer; the text is the word's own room again.
    void ReleaseText();
    WCHAR* Units() { return onHeap_ ? HeapUnits() : local_; }
    const WCHAR* Units() const { return onHeap_ ? HeapUnits() : local_; }
    WCHAR* HeapUnits() const;
    void SetHeapUnits(WCHAR* units);
    // Units the element's own room holds.
    u32 LocalRoom() const;

    struct Room {
        u32 units;
    };
    static void* operator new(std::size_t bytes, Room room);
    static void operator delete(void* block, Room) { pel::SmallFree(block); }
    // Measures [from, from + n) in the font selected into gc; keeps the height.
    i32 MeasureRun(GrCont* gc, u32 from, u32 n);
    // The same from the style's font measures, selecting nothing; keeps the
    // height and the descent. False when the measures cannot tell (another
    // mapping mode, a unit beyond the table): then nothing is kept.
    bool MeasureFromTable(const CharStyle& style, GrCont* gc, u32 from, u32 n, i32* width);
    bool WriteUnits(IWrStream* s, u32 from, u32 to);
    // Reads n units of a stored record over this word's text.
    bool ReadUnits(IRdStream* s, u32 n);

    // A plain new gives room for this many units: what the fields leave of
    // the object's aligned size, at least the size of a pointer.
    static constexpr u32 kLocalUnits = 6;
    // Where the units start in the word's block (64-bit): right after the
    // fields, so that a word of up to six units takes a block of 56 bytes
    // and each four more units 8 more.
    static constexpr u32 kUnitsOffset = 44;
    // The most units a word's own block holds (the pool's largest block).
    static constexpr u32 kRoomInBlock = (pel::kPoolLargest - kUnitsOffset) / 2;

    // capacity_ counts the units the text may take before it has to grow;
    // onHeap_ says whether they live in a buffer of their own, whose
    // address the room then holds; blockRoom_ that the room is the rest of
    // a block made by Make, else kLocalUnits.
    // length_ counts the units held (at most capacity_); marks_ is the
    // selection's mark state (CompactMarks.h), changed by SetLength as the
    // length changes.
    static constexpr u32 kMostUnits = (1u << 30) - 1;
    u32 capacity_ : 30 = 0;
    u32 onHeap_ : 1 = 0;
    u32 blockRoom_ : 1 = 0;
    u32 length_ : 30 = 0;
    u32 marks_ : 2 = compact_marks::kNone;
    // Pixel extents of text, kept in 16 bits.
    i16 height_ = 0;
    i16 descent_ = 0;
    // The units, or with onHeap_ the address of their buffer (not aligned
    // for a pointer: read and written by copying).
    WCHAR local_[kLocalUnits];
};
