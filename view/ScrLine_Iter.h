// The position iterator over one text line. It keeps the pixel point of the
// position and the character styles in effect there, and measures every step
// on its graphics context; nothing is cached.
#pragma once

#include "document/CharStyleStack.h"
#include "view/IScrLine_Iter.h"

class GrCont;
class ScrLine;
class StyleParagr;

// Where a line iterator stands: what an assignment copies besides the
// styles.
struct ScrLine_IterPlace {
    ScrLine* line_ = nullptr;
    POINT origin_{0, 0};
    POINT point_{0, 0};
    ElemPos pos_;
    const CharStyle* startStyle_ = nullptr;
    const StyleParagr* paragraphStyle_ = nullptr;
};

class ScrLine_Iter : public IScrLine_Iter, private ScrLine_IterPlace {
public:
    explicit ScrLine_Iter(GrCont* gc);
    ScrLine_Iter(const ScrLine_Iter& other) = default;
    // Both iterators must measure on the same context ("SLIo="); the place
    // and the styles are copied.
    ScrLine_Iter& operator=(const ScrLine_Iter& other);
    ~ScrLine_Iter() override = default;

    // Seats the iterator at the start of a line whose top-left corner is at
    // origin (document pixels).
    void Init(ScrLine* line, POINT origin, const StyleParagr* paragraphStyle);
    void ToLineStart();

    void JumpToLineEnd() override;
    const ElemPos& Position() const override { return pos_; }
    BlQK* Element() const override { return pos_.element; }
    u32 Offset() const override { return pos_.offset; }
    u32 ElementEndOffset() const override;
    u32 Ordinal() const override;
    bool NextBoundary() override;
    bool NextElement() override;
    bool PrevElement() override { return PrevBoundary(); }
    bool PrevBoundary() override;
    bool StepForward() override;
    bool StepBack() override;
    bool AtLineEnd() const override;
    bool AtEnd() const override;
    bool AtLineStart() const override;
    bool ElementRestRect(Rectl& r) override;
    void MoveToPoint(i32 x, i32 y) override;
    void MoveToOrdinal(u32 ordinal) override;
    const CharStyle* Style() const override { return &styles_.GetTop(); }
    bool InsideElement() const override;
    void PaintPart(const Rectl& clip) override;
    const POINT& Point() const override { return point_; }
    void Shift(POINT delta) override;
    void BeforeParagraphEnd() override;
    i32 X() const override { return point_.x; }

    ScrLine* Line() const { return line_; }
    const POINT& LineOrigin() const { return origin_; }
    const StyleParagr* ParagraphStyle() const { return paragraphStyle_; }
    GrCont* Context() const { return gc_; }
    const CharStyleStack& Styles() const { return styles_; }

private:
    bool OnEndElement() const;
    bool OnStartElement() const;
    void Advance(u32 from, u32 to);
    void Retreat(u32 from, u32 to);

    GrCont* gc_;
    CharStyleStack styles_;
};
