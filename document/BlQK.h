// The document element base. A document is one doubly linked chain of
// elements; every kind (words, spaces, tags, pictures, sound blocks) derives
// from BlQK and answers the same questions: its type code, its length in
// positions, its stored record, its HTML, copy and split/join, fitting into a
// line, painting, caret steps and how it changes the running character style.
#pragma once

#include "document/ElementPosition.h"
#include "document/StylePost.h"
#include "foundation/SmallObjectPool.h"
#include "win/types.h"

class CharStyle;
class CharStyleStack;
class DataQK;
class GrCont;
class HtmlWalk_Iter;
class IRdStream;
class IWrStream;
class StyleParagr;

// Element type codes; the code is also the leading byte of a stored record.
namespace BlQKType {
constexpr u32 kLp48 = 0x10;
constexpr u32 kMp3 = 0x11;
constexpr u32 kWord = 0x20;
constexpr u32 kImage = 0x21;
constexpr u32 kSpace = 0x22;
constexpr u32 kFrame = 0x50;
constexpr u32 kFrameEnd = 0x51;
constexpr u32 kParagr = 0x52;
constexpr u32 kParagrEnd = 0x53;
constexpr u32 kStylePost = 0x54;
constexpr u32 kTable = 0x80;
constexpr u32 kTableEnd = 0x81;
constexpr u32 kRow = 0x82;
constexpr u32 kRowEnd = 0x83;
constexpr u32 kCell = 0x84;
constexpr u32 kCellEnd = 0x85;

// Whether the type is a tag of a table's or a frame's structure: text never
// stands on it, and a walk looking for a paragraph or cell stops there.
constexpr bool IsTableOrFrameTag(u32 type) {
    return (type >= kTable && type <= kCellEnd) || type == kFrame || type == kFrameEnd;
}
}  // namespace BlQKType

// Sizes a run of elements before it is written: [0] record bytes, [1] not
// touched by elements, [2] characters of the plain text the write produces.
struct PayloadSizeCounters {
    u32 c[3] = {0, 0, 0};
    u32& operator[](int i) { return c[i]; }
    u32 operator[](int i) const { return c[i]; }
};

// The highlighted part [start, end) of a drawn element, set by the
// selection; (0, 0) is none.
struct MarkRange {
    u32 start = 0;
    u32 end = 0;

    bool Any() const { return start != 0 || end != 0; }
    bool operator==(const MarkRange&) const = default;
};

// The marks of a kind that keeps them as two plain numbers (pictures, sound
// blocks, paragraph ends: the less numerous kinds). Plain data without a
// table of its own; the kind answers BlQK's mark questions from it.
class Highlightable {
public:
    u32 highlightStart = 0;
    u32 highlightEnd = 0;

    bool IsHighlighted() const { return highlightStart != 0 || highlightEnd != 0; }
    MarkRange Range() const { return {highlightStart, highlightEnd}; }
    void Keep(MarkRange marks) {
        highlightStart = marks.start;
        highlightEnd = marks.end;
    }

protected:
    ~Highlightable() = default;
};

// The mark of an element written in parts (the word only): it answers
// BlQK::WritePart for any part, and GetStoredSizeOfPart. An empty base, so
// that a word pays nothing for it.
class IBlQKSplittable {
protected:
    ~IBlQKSplittable() = default;
};

class BlQK : public StylePost {
public:
    BlQK* prev = nullptr;
    BlQK* next = nullptr;
    ElementPosition position;

    BlQK() = default;
    BlQK(const BlQK&) = delete;
    BlQK& operator=(const BlQK&) = delete;
    // Frees what the kind owns, never the neighbours.
    virtual ~BlQK() = default;

    // Documents hold millions of elements: every kind lives in the small
    // object pool, freed with its own size through the virtual destructor.
    static void* operator new(std::size_t bytes) { return pel::SmallAllocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) { pel::SmallFree(block, bytes); }

    // A new unlinked copy, or null for kinds that are never copied.
    virtual BlQK* Clone() const = 0;
    virtual BlQK* ClonePart(u32 from, u32 to) const = 0;
    virtual u32 GetTypeCode() const = 0;
    virtual u32 GetStoredSize() const = 0;
    virtual u32 GetLength() const = 0;
    // The record (type byte, payload); on an IWrStreamAuxTxt the element's
    // plain text goes to its two text streams first, never failing the write.
    virtual bool Write(IWrStream* s) = 0;

    // Fits the element from offset `from` into the rest of a line.
    virtual void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle,
                     GrCont* gc, i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) = 0;
    // Caret steps; the default moves over the whole element without width.
    virtual void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc);
    virtual void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc);
    virtual void PushStyle(CharStyleStack* styles);
    virtual void PopStyle(CharStyleStack* styles);
    // Draws the positions [from, to); origin is the part's top-left corner.
    virtual void Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent, const CharStyle* style,
                       const StyleParagr* paragraphStyle, GrCont* gc);
    // A sound block's wave envelope (above: room above origin).
    virtual void PaintWave(u32 from, u32 to, const POINT* origin, i32 above, i32 height, i32 unused,
                           const CharStyle* style, const StyleParagr* paragraphStyle, GrCont* gc);
    virtual bool ApplyDisplayStyle(const CharStyle* style);
    virtual bool IsContent() const;
    virtual bool CanJoinNext() const;
    virtual void AddPayloadSize(PayloadSizeCounters& c) const;
    virtual void AddPayloadSizeOfPart(PayloadSizeCounters& c, u32 from, u32 to) const;
    virtual bool WritePart(IWrStream* s, u32 from, u32 to);
    virtual bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk);
    virtual void ResetPair(u32* a, u32* b);
    // Play time of the element in seconds: numerator / denominator.
    virtual i32 GetDurationNumerator() const;
    virtual u32 GetDurationDenominator() const;
    // The positions from offset on become a new element linked after this
    // one (numbered); false when the kind cannot split.
    virtual bool SplitAt(u32 offset);
    // Absorbs the next element; the offset where its positions begin.
    virtual u32 JoinNext();
    virtual bool UpdatePosition();
    virtual void OnStyleApplied();
    virtual bool IsPositionConsistent() const;
    virtual bool IsStyleTag() const;
    // The selection's highlight marks: whether the kind has them, the part
    // marked ((0, 0) for none, and always for kinds without marks) and a new
    // part (ignored by kinds without marks). The selection walks every
    // element it covers, so these answer without a type query.
    virtual bool TakesMarks() const;
    virtual MarkRange GetMarks() const;
    virtual void SetMarks(MarkRange marks);
    bool IsMarked() const { return GetMarks().Any(); }
    // The owning content changed (a sound block reports size changes to it).
    virtual void MovedTo(DataQK* owner);
    virtual i32 GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc);
    virtual i32 GetWidth(const CharStyle* style, GrCont* gc);
    virtual i32 GetHeight(const CharStyle* style, GrCont* gc);
    virtual i32 GetHeightOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc);
    virtual void AddWidth(i32* x, const CharStyle* style, GrCont* gc);
    virtual void AddWidthOfPart(u32 from, u32 to, i32* x, const CharStyle* style, GrCont* gc);
    virtual void SubtractWidth(i32* x, const CharStyle* style, GrCont* gc);
    virtual void SubtractWidthOfPart(u32 from, u32 to, i32* x, const CharStyle* style, GrCont* gc);
    virtual void AdvanceX(i32* x, CharStyleStack* styles, GrCont* gc);
    virtual void AdvanceXOverPart(u32 from, u32 to, i32* x, CharStyleStack* styles, GrCont* gc);
    virtual void RetreatX(i32* x, CharStyleStack* styles, GrCont* gc);
    virtual void RetreatXOverPart(u32 from, u32 to, i32* x, CharStyleStack* styles, GrCont* gc);

    // Position from the previous element (0 without one); whether it changed
    // (always true for a chain's first element).
    bool RecomputePosition();
    // Renumbers from this element to the end of its chain.
    void UpdateChainPositions();
    void UpdatePositionsFrom() { UpdateChainPositions(); }
    // Renumbers only the next element; whether it changed.
    bool UpdateNextPosition();
    // Renumbers from this element up to, excluding, end (null: the chain end).
    void UpdatePositionsUpTo(BlQK* end);
    // Moves the run [first, end) out of its place to just before this
    // element; links only, no positions or accounts.
    void SpliceBefore(BlQK* first, BlQK* end);

protected:
    // The text side streams of s, when s is an IWrStreamAuxTxt.
    static void WriteSideText(IWrStream* s, const char* ansi, u32 ansiBytes, const WCHAR* wide, u32 units);
    // The type byte alone.
    bool WriteTypeByte(IWrStream* s) const;
};
