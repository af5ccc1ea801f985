// The position iterator over a table laid out as one screen line. It walks
// the table's tags in chain order as a small state machine and, inside a
// real cell, hands over to the iterator over the cell's content:
//   1 table tag, 2 row tag, 3 cell tag, 4 inside a cell, 5 cell end tag,
//   6 row end tag, 7 table end tag, 8 past the table.
// Every tag is a position. It also moves from cell to cell, paints the
// table inside a clip, and keeps the row heights in step when the content of
// its cell changed height.
#pragma once

#include "foundation/Rectl.h"
#include "view/CellContentIter.h"
#include "view/IScrLine_Iter.h"

class BlQKTagParagr;
class GrCont;
class Scroll;
class ScreenCell;
class ScrLine;
class ScrollS;
class ScrTable;

// Where a table iterator stands: what an assignment copies.
struct Table_IterPlace {
    explicit Table_IterPlace(GrCont* gc) : gc_(gc), cell_(gc) {}

    GrCont* gc_ = nullptr;
    ScrTable* table_ = nullptr;
    POINT origin_{0, 0};
    POINT point_{0, 0};
    i16 column_ = 0;
    i16 row_ = 0;
    ElemPos pos_;
    i32 state_ = 0;
    CellContentIter cell_;
};

class Table_Iter : public IScrLine_Iter, private Table_IterPlace {
public:
    static constexpr i32 kTableTag = 1;
    static constexpr i32 kRowTag = 2;
    static constexpr i32 kCellTag = 3;
    static constexpr i32 kInCell = 4;
    static constexpr i32 kCellEnd = 5;
    static constexpr i32 kRowEnd = 6;
    static constexpr i32 kTableEnd = 7;
    static constexpr i32 kPast = 8;

    explicit Table_Iter(Scroll* owner);
    // Without a view model: painting on a context only.
    explicit Table_Iter(GrCont* gc);
    Table_Iter(const Table_Iter& other) = default;
    // Both must belong to the same owner ("TIo="); the place is copied.
    Table_Iter& operator=(const Table_Iter& other);
    ~Table_Iter() override = default;

    // On the table tag of a table line whose top-left is at origin.
    void Init(ScrTable* table, POINT origin);

    i32 State() const { return state_; }
    bool InCell() const { return state_ == kInCell; }
    ScrTable* TableLine() const { return table_; }
    const POINT& TableOrigin() const { return origin_; }
    i16 Column() const { return column_; }
    i16 Row() const { return row_; }
    CellContentIter& CellIter() { return cell_; }
    const CellContentIter& CellIter() const { return cell_; }

    bool MoveVertically(bool down);
    i16 CellExtraRows() const;
    i16 CellLastColumn() const;
    i16 CellLastRow() const;
    void CellSpanEnd(i16* lastColumn, i16* lastRow) const;
    void ToCellTag(i16 column, i16 row);
    void ToCellEnd(i16 column, i16 row);
    void ToRowBlockStart();
    void ToRowBlockStartOrTable();
    void ToRowBlockEndAndOn();

    // In-cell delegates; outside cells null, 0 or false unless said.
    ScrLine* CurrentScrLine() const;
    POINT LineOrigin() const;
    i32 ScrollTargetY() const;
    bool PrevLineInCell();
    void ToLineStartInCell();
    void ToLineEndInCell();
    void ToParagraphFirstLineInCell();
    void CellToLastLine();
    ScrLine* NextParagraphLineInCell(POINT* at) const;
    ScrollS* CellContent() const;
    i32 CellWrapWidth() const;
    BlQKTagParagr* CurrentParagraph() const;
    static i32 CaretHeightOutsideCell() { return 14; }

    // Painting and cell changes.
    // After the current cell's content was laid out again: the rows follow
    // its height, and what moved is repainted in every view.
    void CellHeightChanged(i32 oldHeight);
    void CellHeightChangedNoInvalidate(i32 oldHeight);
    // Repaints from the position up to ordinal n; false when the table ended
    // first.
    bool RepaintUpTo(u32 n);
    void CellTopLeft(POINT* p) const;
    void CellBottomRight(POINT* p) const;
    void CellContentRect(Rectl* r) const;
    // Whether x lies on the right border of the current cell.
    bool OnRightBorder(i32 x) const;
    void RepaintCell();

    // ---- IScrLine_Iter
    void JumpToLineEnd() override;
    const ElemPos& Position() const override;
    BlQK* Element() const override;
    u32 Offset() const override;
    u32 ElementEndOffset() const override;
    u32 Ordinal() const override;
    bool NextBoundary() override { return Advance(); }
    bool NextElement() override;
    bool PrevElement() override { return Retreat(); }
    bool PrevBoundary() override { return Retreat(); }
    bool StepForward() override;
    bool StepBack() override;
    bool AtLineEnd() const override { return state_ == kPast; }
    bool AtEnd() const override { return state_ == kPast; }
    bool AtLineStart() const override;
    bool ElementRestRect(Rectl& r) override;
    void MoveToPoint(i32 x, i32 y) override;
    void MoveToOrdinal(u32 ordinal) override;
    const CharStyle* Style() const override;
    bool InsideElement() const override;
    void PaintPart(const Rectl& clip) override;
    const POINT& Point() const override;
    void Shift(POINT delta) override;
    void BeforeParagraphEnd() override {}
    i32 X() const override { return Point().x; }

    // The state machine's steps.
    bool Advance();
    bool Retreat();

private:
    POINT CellOriginAt(i16 c, i16 r) const;
    POINT ContentOriginAt(i16 c, i16 r) const;
    POINT ContentCornerAt(i16 c, i16 r) const;
    POINT RowEndPoint(i16 r) const;
    // Column and row from a cell tag, kept inside the grid.
    void TakeCell(const BlQK* cellTag);
    // On a cell tag reached forward; the grid entry there must be it.
    void OnCellTag(BlQK* cellTag, const char* code);
    // On a tag of the table's structure, in the state it stands for, with
    // the point at point.
    void StandOn(BlQK* tag, i32 state, POINT point);
    // On a cell end tag reached backward, in its cell; true.
    bool BackOnCellEnd(BlQK* cellEnd);
    // Seats the content iterator at the start of the cell's content.
    bool SeatCell();
    bool CellAtContentEnd() const;
    bool CellAtContentStart() const;
    ScreenCell* CurrentMaster() const;
    void PaintCellTo(i16 c, i16 r, const Rectl& clip);
    void HeightChanged(i32 oldHeight, bool invalidate);

    Scroll* owner_ = nullptr;
};
