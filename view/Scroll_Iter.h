// A position in the whole laid-out document: the caret, the ends of the
// selection, the play position and every temporary position of layout,
// painting and editing. It walks the view model's screen lines and, inside
// the current line, delegates to a line iterator. Positions survive a
// relayout only as ordinals: read the ordinal before the lines are rebuilt
// and set the iterator to it afterwards.
#pragma once

#include "foundation/Rectl.h"
#include "view/LineCursor.h"
#include "view/ScrLine_Iter.h"
#include "view/TableList.h"
#include "view/Table_Iter.h"

class BlQKTagParagr;
class Scroll;
class ScrLine;
class ScrollS;

class Scroll_Iter {
public:
    explicit Scroll_Iter(Scroll* owner);
    Scroll_Iter(const Scroll_Iter& other);
    Scroll_Iter& operator=(const Scroll_Iter& other);
    ~Scroll_Iter() = default;

    // Seating.
    void SetToDocumentStart(Scroll* owner);
    void SetToFirstLine(Scroll* owner, POINT base);
    void ResetToStartLike(const Scroll_Iter& other);
    void SeatOnLine(IScrLine* line, POINT origin);
    bool IsSeated() const { return inUse_ != nullptr; }
    // Forgets the line, which is about to be deleted; the iterator must be
    // set again (by ordinal) before it is used.
    void Unseat() {
        cursor_.line = nullptr;
        inUse_ = nullptr;
    }

    // Line moves; each seats at the start of the new line.
    bool NextLine();
    bool PrevLine();
    bool PrevLineEnd();
    bool PrevLineInCell();

    // Element and unit moves crossing lines.
    bool NextBoundary();
    bool NextElement();
    bool NextBoundaryReportLine(ScrLine** line);
    bool NextElementReportLine(ScrLine** line);
    bool PrevElement();
    bool PrevElementStart();
    // Never rests at a line end, except at the last line's end.
    bool StepForward();
    bool StepBack();

    void ToLineStart();
    void ToLineEnd();
    void ToDocumentStart();
    void ToDocumentEnd();

    // Placing.
    void SetToPoint(i32 x, i32 y);
    void SetToLineAt(i32 x, i32 y);
    u32 Ordinal() const;
    void SetToOrdinal(u32 ordinal);
    void MoveBasePoint(POINT base);
    void MoveBasePoint(i32 x, i32 y) { MoveBasePoint(POINT{x, y}); }

    // Reading the position.
    Scroll* Owner() const { return owner_; }
    const POINT& BasePoint() const { return base_; }
    IScrLine* Line() const { return cursor_.line; }
    IScrLine_Iter* LineIter() const { return inUse_; }
    // The text-line iterator in use: the body's, or inside a table cell the
    // one walking the cell's line.
    const ScrLine_Iter* TextIter() const {
        if (inUse_ == &lineIter_)
            return &lineIter_;
        return InCell() ? &tableIter_.CellIter().LineIter() : nullptr;
    }
    BlQK* Element() const { return inUse_ ? inUse_->Element() : nullptr; }
    u32 Offset() const { return inUse_ ? inUse_->Offset() : 0; }
    POINT Point() const;
    bool InsideElement() const { return inUse_ && inUse_->InsideElement(); }
    // Whether the position is inside a table cell; tables are walked by their
    // own iterator, which is never in use on a text line.
    bool InTable() const { return inUse_ && inUse_ != &lineIter_; }
    bool InCell() const { return inUse_ == &tableIter_ && tableIter_.InCell(); }
    // The table iterator when it is the one in use.
    Table_Iter* TableIter() { return inUse_ == &tableIter_ ? &tableIter_ : nullptr; }
    const Table_Iter* TableIter() const { return inUse_ == &tableIter_ ? &tableIter_ : nullptr; }
    ScrLine* CurrentScrLine() const;
    POINT LineOrigin() const { return InCell() ? tableIter_.LineOrigin() : cursor_.origin; }
    // The laid-out content of the cell holding the position; null outside.
    ScrollS* CellContent() const { return InCell() ? tableIter_.CellContent() : nullptr; }
    // The rows a view shows for the position: its line from its top (the
    // space above it included) to its foot, in a table's cell the cell's
    // line; on a table outside its cells, a caret's height from the table's
    // top.
    i32 ScrollTargetY() const;
    i32 ScrollTargetBottom() const;
    i32 CaretHeight() const;
    i32 SpaceAbove() const;
    i32 LineHeight() const;
    i32 TallestHeight() const;
    i32 WrapWidth() const;
    BlQKTagParagr* CurrentParagraph() const;
    ScrLine* CurrentParagraphFirstLine() const;
    void ToParagraphFirstLine();
    const StyleParagr* CurrentParagraphStyle() const;
    const CharStyle* CurrentStyle() const;
    u16 CurrentStyleIndex() const;
    bool ElementRestRect(Rectl& r);
    void LineRect(Rectl& r) const { cursor_.Rect(r); }
    i32 PointYPlusSpaceAbove() const;
    bool AtLineStartOrdinal() const;
    u32 PositionSignature() const;
    u32 ElementStoredSize() const;
    // The first line after the current one that starts a paragraph or a
    // table, and where it starts; null after the last line.
    IScrLine* NextParagraphLine(POINT* at = nullptr) const;

    // Repaints a rectangle given in the iterator's coordinates from the
    // lines, filling above the first and below the last with the page.
    void PaintArea(const Rectl& rect);

    // ---- Caret rules and moves, highlighting, playback, editing and search
    // Moves the position to where the caret may rest: after the last content
    // element before a boundary, at a paragraph's start before its first
    // content element, never on a table tag or a hidden sound block.
    void NormalizeCaretPosition();
    // One caret unit; false (without moving) at the document's last
    // paragraph end, respectively its first paragraph's start.
    bool StepRight();
    bool StepLeft();
    // To the next or previous line's start, into and out of tables.
    bool MoveLine(bool down);
    // |n| lines down (n > 0) or up, then past a paragraph tag and style posts.
    void MoveByLines(i32 n);
    bool ToNextParagraph();
    // Moves of a selection end through a table.
    void ToNextTableRow();
    void ToTableRowStart();
    // Highlighting of [from, to), from strictly before to; table tags passed
    // are pushed on (highlighting) or popped from (unhighlighting) the list.
    static void HighlightForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables);
    static void HighlightBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables);
    static void UnhighlightForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables);
    static void UnhighlightBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables);
    static void HighlightWholeForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables);
    static void HighlightWholeBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables);
    // To the next sound block, cells in reading order; false at the document
    // end, standing before the last paragraph end.
    bool ToNextSoundBlock();
    // Splits the element the position lies strictly inside; the iterator
    // goes to (tail, 0) and its point stays.
    bool SplitElementAtPosition();
    // At a boundary, joins the elements meeting there (two words only) and
    // returns to the same ordinal.
    bool JoinAtPosition();
    // The search walk, wrapping around the document.
    void ForwardToSearchable();
    bool BackToSearchable();
    bool NextWordStart();
    // The character the search compares: 0x20, 0x0A, a word's unit, or
    // 0xFFFF for everything else; of the element at that offset.
    u16 CharAt() const;
    static u16 CharOf(const BlQK* e, u32 offset);

private:
    Scroll* owner_;
    POINT base_{0, 0};
    LineCursor cursor_;
    ScrLine_Iter lineIter_;
    Table_Iter tableIter_;
    IScrLine_Iter* inUse_ = nullptr;
};
