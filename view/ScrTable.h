// A table laid out as one screen line: a grid of rows by columns of screen
// cells built from the flat run Table { Row { Cell ... CellEnd }* RowEnd }*
// TableEnd. The geometry (column widths, row heights, their cumulative
// positions, margins, padding and the gap that carries the borders) lives in
// the table tag; the layout writes the row heights into it and answers every
// geometric question about cells from it.
#pragma once

#include <memory>

#include "foundation/Rectl.h"
#include "view/IScrLine.h"

class BlQKTagTable;
class BlQKTagTableCell;
class BlQKTagTableEnd;
class BlQKTagTableRow;
class BlQKTagTableRowEnd;
class BlQKTagParagr;
class ColourWithInverse;
class DataQK;
class ElWithH2W;
class GrCont;
class ScreenCell;
class ScrTableRows;
class ViewList;
struct BlQKTagTableCellInfo;
template <typename T>
class ListATOwn;
template <typename L>
class ScrLineListT;

class ScrTable : public IScrLine {
public:
    // Lays the table out at once; runningCharStyle is the running style of
    // the layout, carried through the cells in grid order.
    ScrTable(ElWithH2W* owner, BlQKTagTable* table, DataQK* document, CharStyle* runningCharStyle);
    // The fields only; no grid.
    ScrTable(ElWithH2W* owner, BlQKTagTable* table);
    ~ScrTable() override;
    ScrTable(const ScrTable&) = delete;
    ScrTable& operator=(const ScrTable&) = delete;

    // (Re)builds every screen cell from the chain. Whatever the chain holds,
    // only positions inside rows x columns are written and every position
    // ends up holding a screen cell.
    void BuildTableGrid(DataQK* document, CharStyle* runningCharStyle);

    // ---- IScrLine
    bool IsTable() const override { return true; }
    i32 Width() const override;
    i32 ContentWidth() const override;
    i32 Height() const override;
    i32 ContentHeight() const override;
    void Paint(POINT origin) override { PaintInEveryView(origin); }
    void AdvanceStyle(CharStyle&) const override {}
    void AdvanceStyleIndex(CharStyleIndex&) const override {}
    void ReplayStyles(CharStyleStack&) const override {}
    void RewindStyles(CharStyleStack&) const override {}
    const CharStyle* StartCharStyle() const override;
    u32 Signature() const override;

    // ---- grid queries
    i16 Columns() const { return columns; }
    i16 Rows() const { return rows; }
    bool Contains(i16 c, i16 r) const { return c >= 0 && r >= 0 && c < columns && r < rows; }
    // The entry at (c, r); null outside the grid.
    ScreenCell* At(i16 c, i16 r) const;
    ScreenCell* MasterCellAt(i16* column, i16* row, i16 c, i16 r) const;
    ScreenCell* CellAtPoint(i32 x, i32 y) const;
    i32 CellExcessHeight(i16 c, i16 r) const;
    i32 RowSlack(i16 r) const;
    i16 FindCleanRowBreakAbove(i16 r) const;
    i16 FindCleanRowBreakBelow(i16 r) const;
    void GrowCellRectOverCombinedCells(i16* c1, i16* r1, i16* c2, i16* r2) const;
    BlQK* NextCellElementAfter(i16 c, i16 r) const;
    BlQKTagParagr* FirstParagraphOfCell(i16 c, i16 r) const;
    void SetRowTags(i16 r, BlQKTagTableRow* rowTag, BlQKTagTableRowEnd* rowEndTag);
    BlQKTagTableRow* RowTag(i16 r) const;
    BlQKTagTableRowEnd* RowEndTag(i16 r) const;
    void HighlightCellBlock(i16 c1, i16 r1, i16 c2, i16 r2);
    void ClearCellBlockHighlight(i16 c1, i16 r1, i16 c2, i16 r2);

    // ---- geometry (added to a point given by the caller: the table's origin)
    i32 LeftOffset() const;
    i32 TopMargin() const;
    i32 GridWidth() const { return XAt(columns); }
    i32 GridHeight() const { return YAt(rows); }
    i32 Gap() const;
    // The table tag's arrays read safely whatever their element width.
    i32 XAt(i32 i) const;
    i32 YAt(i32 i) const;
    i32 ColumnWidth(i32 i) const;
    i32 RowHeight(i32 i) const;
    void CellOrigin(POINT* p, i16 c, i16 r) const;
    void CellCorner(POINT* p, i16 c, i16 r) const;
    void ContentOrigin(POINT* p, i16 c, i16 r) const;
    void ContentCorner(POINT* p, i16 c, i16 r) const;
    void CellRect(Rectl* rect, POINT p, i16 c, i16 r) const;
    void ContentRect(Rectl* rect, POINT p, i16 c, i16 r) const;

    // ---- painting (point: the table's origin in document coordinates)
    // In every view: every cell and the outer margins.
    void PaintInEveryView(POINT p);
    void RepaintAllCells(POINT p);
    // The cell's content and frame in every view.
    void RepaintCellContent(POINT p, i16 c, i16 r);
    // Top-aligned content stays where it is: the frame only; otherwise the
    // content moves with the cell's height and is painted again as well.
    void RepaintCell(POINT p, i16 c, i16 r);
    // Rows r to the last, their borders and the margins beside and below
    // them, in every view.
    void RepaintRowsFrom(POINT p, i16 r);
    void PaintCellFrame(i16 c, i16 r, POINT p);
    void PaintCellFrameTo(i16 c, i16 r, POINT p);
    void PaintAllCellFrames(POINT p);
    // Top-aligned tables only ("STf1CB"); the strip below the content.
    void ClearBelowCellContent(POINT p, i16 c, i16 r);
    void ClearBelowCellContentAnyPlacement(POINT p, i16 c, i16 r);
    void PaintOuterMargins(POINT p);
    void PaintOuterMarginsTo(POINT p);
    void PaintTopBorder(POINT p);
    void PaintBottomBorder(POINT p);

    // Every row takes the height its cells need, from the last row up: a
    // cell asks of its first row what its content and padding need beyond
    // the rows below it that it spans (a cell of one row: all it needs),
    // never less than the table's least row height. A row in which no cell
    // starts gets no height. The fresh layout and the change of a cell's
    // content height both fit the rows this way, so that an edit leaves the
    // rows a fresh layout would make. Answers the first row whose height
    // changed, or Rows() when none did.
    i16 FitRowHeights();

    // ---- structural changes after the chain was edited
    // The cells of the block from firstCell (columns x rows) are laid out
    // again and the rows follow their contents; the rows of the block are
    // repainted in every view, those below are left to the caller.
    void RelayoutCells(POINT p, ScreenCell* firstCell, i16 columns, i16 rows);
    void RelayoutAllCells(POINT p);
    // After the width of one column changed: every cell covering it is laid
    // out again, the rows follow, and what moved is repainted.
    void RelayoutAfterColumnWidthChange(POINT p, i16 column);
    // Rows [first, end) leave the grid ("STcS00"); the caller owns them.
    std::unique_ptr<ScrTableRows> RemoveRows(i16 first, i16 end);
    // Rows [first, end) move into a new table line over newTableTag.
    ScrTable* SplitRowsIntoNewTable(i16 first, i16 end, BlQKTagTable* newTableTag);
    // Takes over the rows of the neighbouring table line (whose table tag
    // the chain has already merged into this one) and deletes that line.
    void AbsorbPreviousTable(ScrLineListT<IScrLine>* lines);
    void AbsorbNextTable(ScrLineListT<IScrLine>* lines);
    // Numbers every grid entry (and every real cell's tag) by its column and
    // row, and every row tag by its row.
    void NumberByPlace();
    // Combines the block [c1, c2) x [r1, r2) into the cell at (c1, r1); the
    // records of the absorbed cells are appended to `records`.
    void CombineCells(ListATOwn<BlQKTagTableCellInfo>* records, i16 c1, i16 r1, i16 c2, i16 r2, DataQK* document);
    // The exact reverse; consumes the records.
    void UncombineCells(ListATOwn<BlQKTagTableCellInfo>* records, i16 c1, i16 r1, i16 c2, i16 r2, DataQK* document);
    // A combined cell becomes single cells; the new ones hold one empty
    // paragraph each, the content stays top left.
    void SplitCell(i16 c, i16 r, DataQK* document);
    void RecombineSplitCell(i16 c1, i16 r1, i16 c2, i16 r2, DataQK* document);

    // ---- columns and rows inserted for a command and removed on its undo
    void InsertColumnsAndRows(DataQK* document, i16 nLeft, i16 leftAt, i16 rightAfter, i16 nRight, i16 nTop,
                              i16 topAt, i16 bottomAfter, i16 nBottom);
    void RemoveInsertedColumnsAndRows(DataQK* document, i16 nLeft, i16 leftAt, i16 rightAfter, i16 nRight, i16 nTop,
                                      i16 topAt, i16 bottomAfter, i16 nBottom);
    void InsertTableColumns(DataQK* document, i16 at, i16 n, i16 styleColumn);
    void InsertTableRows(DataQK* document, i16 at, i16 n, i16 styleRow);
    void RemoveTableColumns(DataQK* document, i16 first, i16 last);
    void RemoveTableRows(DataQK* document, i16 first, i16 last);
    void InsertEmptyRowTags(DataQK* document, i16 first, i16 last);
    // The row arrays (not the rows of cells or the tags they point to) are
    // freed and these `count` rows' arrays, null for none, take their place.
    void ReplaceRowArrays(ScreenCell*** newGrid, BlQKTagTableRow** newRowTags, BlQKTagTableRowEnd** newRowEndTags,
                          i16 count);

    // ---- repainting after structural changes (real cells only)
    void InvalidateCellContent(POINT p, i16 c, i16 r);
    void RepaintRowEndingCells(POINT p, i16 r);
    void RepaintCellsFromRow(POINT p, i16 r);
    void RepaintRowCellsEndingBefore(POINT p, i16 r, i16 limit);
    void RepaintRowCellsEndingAtOrAfter(POINT p, i16 r, i16 limit);
    i16 RepaintRowsAfter(POINT p, i16 r);
    void RepaintRowContents(POINT p, i16 r);
    void RepaintCellsBetweenRows(POINT p, i16 r1, i16 r2);
    void RepaintCellsAfterRowThrough(POINT p, i16 r1, i16 r2);
    void RepaintAllCellsAfterRowThrough(POINT p, i16 r1, i16 r2);
    void PaintBottomMarginStrip(POINT p);

    ElWithH2W* Owner() const { return owner; }
    BlQKTagTable* Table() const { return table; }
    BlQKTagTableEnd* TableEnd() const { return tableEnd; }
    DataQK* Document() const { return document; }

    ElWithH2W* owner;
    BlQKTagTable* table;
    BlQKTagTableEnd* tableEnd = nullptr;
    DataQK* document = nullptr;
    i16 columns = 0;
    i16 rows = 0;
    ScreenCell*** grid = nullptr;
    BlQKTagTableRow** rowTags = nullptr;
    BlQKTagTableRowEnd** rowEndTags = nullptr;

private:
    void FreeGrid();
    void Allocate();
    // Fills every position left empty by a malformed chain with a
    // placeholder of a real cell.
    void FillUncovered();
    template <class Fill>
    void FrameStrips(i16 c, i16 r, POINT p, Fill fill, bool toContext);
    void OuterMarginStrips(POINT p, Rectl out[4]) const;
    void PaintInViews(POINT p, const Rectl& area);
};

// Cell rectangles by grid indices, right and bottom exclusive.
bool CellRectsOverlap(i16 l1, i16 t1, i16 r1, i16 b1, i16 l2, i16 t2, i16 r2, i16 b2);
