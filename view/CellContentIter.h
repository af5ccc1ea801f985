// A position iterator over the lines of one cell's content: the line cursor
// walks the content's lines from its top-left corner (the base point), the
// text-line iterator walks inside the current line. Valid while the lines
// it points to exist; a relayout of the content needs a new Init.
#pragma once

#include "foundation/Rectl.h"
#include "view/LineCursor.h"
#include "view/ScrLine_Iter.h"

class BlQKTagParagr;
class ScrLine;
class ScrollS;

class CellContentIter {
public:
    explicit CellContentIter(GrCont* gc);
    CellContentIter(const CellContentIter& other) = default;
    CellContentIter& operator=(const CellContentIter& other) = default;

    // Seats at the start of the content's first line, with the line's top
    // left at basePoint.
    void Init(ScrollS* owner, POINT basePoint);
    void Offset(i32 dx, i32 dy);
    void MoveBaseTo(POINT p);

    ScrLine* CurrentLine() const;
    ScrollS* Owner() const { return owner_; }
    const POINT& BasePoint() const { return base_; }
    const LineCursor& Cursor() const { return cursor_; }
    ScrLine_Iter& LineIter() { return iter_; }
    const ScrLine_Iter& LineIter() const { return iter_; }
    bool OnLastLine() const { return cursor_.line && !cursor_.line->next; }
    bool OnFirstLine() const { return cursor_.line && !cursor_.line->prev; }

    bool NextLine();
    bool PrevLineStart();
    bool PrevLine();
    bool StepForward();
    bool StepBack();
    bool NextBoundary();
    bool NextElement();
    bool NextElementReportingLine(ScrLine** newLine);
    bool PrevBoundary();
    // As PrevBoundary, one more step when it lands at its element's end.
    bool PrevBoundaryToStart();
    bool StepLine(bool forward);
    void MoveToY(i32 y);
    void MoveToPoint(i32 x, i32 y);
    void MoveToOrdinal(u32 n);
    void ToEnd();
    void ToParagraphStartLine();
    void RestartLine();
    void ToLineEndBeforeParagraphEnd();
    // Draws lines from the current one on, up to the element holding
    // ordinal n; true when it got there.
    bool AdvanceOverTo(u32 n);
    // The first following line that starts a paragraph (null at the end),
    // and in *at the point below the lines passed.
    ScrLine* ParagraphEndLine(POINT* at) const;
    // Forward by elements to the next sound block, reached at its start
    // (true); when the content ends first, back to the start of its last
    // paragraph end (false).
    bool ToNextSoundBlock();
    // Paints the content inside clip (in the iterator's coordinates) on the
    // owner's context, filling what the lines do not cover.
    void PaintClipped(const Rectl& clip);
    bool ElementRestRect(Rectl& r) { return iter_.ElementRestRect(r); }
    void LineRect(Rectl& r) const { cursor_.Rect(r); }

    i32 WrapWidth() const;
    i32 SecondWidth() const;
    i32 LineHeight() const;
    i32 Y() const { return iter_.Point().y; }
    u32 ElementStoredSize() const;
    ScrLine* ParagraphStartLine() const;
    BlQKTagParagr* Paragraph() const;

    static bool Before(const CellContentIter& a, const CellContentIter& b);
    static bool BeforeOrAt(const CellContentIter& a, const CellContentIter& b);

private:
    void SeatLine();

    ScrollS* owner_ = nullptr;
    POINT base_{0, 0};
    LineCursor cursor_;
    ScrLine_Iter iter_;
};
