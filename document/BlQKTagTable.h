// The start tag of a table in the element chain. It owns the table's look
// (TableProps) and geometry: column widths and row heights with the
// cumulative x and y positions derived from them (x[0] = gap, x[i] =
// x[i-1] + widths[i-1] + gap; y likewise). Rows and cells follow it as tags
// up to its BlQKTagTableEnd. Besides its element duties it offers the
// structural operations on whole tables: empty tables, merging, splitting,
// cell-block copies and the column and row edits with their size accounting.
#pragma once

#include <vector>

#include "document/BlQK.h"
#include "document/ElementReaders.h"
#include "document/TableProps.h"

class BlQKTagTableEnd;
class BlQKTagTableRow;
class BlQKTagTableCell;

class BlQKTagTable : public BlQK {
public:
    // A column width read from a body is at most this (the largest width the
    // properties dialog sets); a row height, which follows its content, at
    // most kMaxStoredHeight. Larger stored sizes are clamped and reported.
    static constexpr i32 kMaxStoredWidth = 32767;
    static constexpr i32 kMaxStoredHeight = 1 << 24;

    TableProps props;
    std::vector<i32> widths;
    // Positions are sums over up to 32767 columns or rows: 64-bit.
    std::vector<i64> x;
    std::vector<i32> heights;
    std::vector<i64> y;
    BlQKTagTableEnd* end = nullptr;

    // Properties of the default styles, no geometry (the reader's start).
    BlQKTagTable();
    // Every column max(w, minimum width), every row the minimum height.
    BlQKTagTable(const TableProps& p, i32 columnWidth);
    // Same properties and geometry, no end.
    BlQKTagTable(const BlQKTagTable& o);
    // Rows from `row` to the end of `source`.
    BlQKTagTable(const BlQKTagTableRow* row, const BlQKTagTable& source);
    // Rows [first, endRow) of `source`.
    BlQKTagTable(const BlQKTagTableRow* first, const BlQKTagTableRow* endRow, const BlQKTagTable& source);
    // The block of n columns and m rows from `start`.
    BlQKTagTable(const BlQKTagTable& source, const BlQKTagTableCell* start, i16 n, i16 m);
    BlQKTagTable& operator=(const BlQKTagTable&) = delete;

    // ---- element
    BlQK* Clone() const override { return nullptr; }
    BlQK* ClonePart(u32 from, u32 to) const override;
    u32 GetTypeCode() const override { return BlQKType::kTable; }
    u32 GetStoredSize() const override;
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    bool CanJoinNext() const override { return false; }
    void AddPayloadSize(PayloadSizeCounters& c) const override;
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;

    // ---- records
    // The tag of a record's payload; null when it is short or its column or
    // row count is below 1 (nothing large is allocated before the bytes are
    // there). Widths and heights beyond the stored limits are clamped and
    // reported ("BTTrSz"); the table still reads. With refuseOutOfRange (a
    // fragment from the clipboard or a drop, which is taken whole or not at
    // all) such sizes make the record fail instead, with no report.
    static BlQKTagTable* CreateFromStream(IRdStream& s, bool refuseOutOfRange = false);
    bool Read(IRdStream& s, bool refuseOutOfRange = false);
    static bool SkipRecord(IRdStream& s);

    i16 Columns() const { return props.columns; }
    i16 Rows() const { return props.rows; }

    // ---- geometry
    i32 MinColumnWidth() const;
    i32 MinRowHeight() const;
    void InitCellSizes(i32 columnWidth, i32 rowHeight);
    void InitColumnWidths(i32 w);
    void BuildColumnPositions();
    void BuildRowPositions();
    void FreeRowGeometry();
    static u32 RowGeometrySize(i32 n) { return u32(4 * n); }
    i64 GetTotalWidth() const;
    i64 GetTotalHeight() const;
    i16 ColumnAtX(i32 px) const;
    i16 RowAtY(i32 py) const;
    i32 GetLeftOffset(i32 available) const;
    i32 GeometryChecksum() const;

    // ---- chain operations (content: the DataQK holding the table)
    bool BuildEmptyCells(DataQK& content);
    i16 NumberRows();
    void FitRowsToChain();
    void DropRowRange(i16 first, i16 endRow);
    void DropLeadingRows(i16 first, i16 endRow);
    void TakeRowsBelow(BlQKTagTable& other);
    void TakeRowsAbove(BlQKTagTable& other);
    void MergeWithPrevious(DataQK& content);
    void MergeWithNext(DataQK& content);
    void SplitAbove(BlQKTagTable** newTable, BlQKTagTableEnd** newEnd, DataQK& content, BlQKTagTableRow* row);
    void SplitBelow(DataQK& content, BlQKTagTableRow* row, BlQKTagTable** newTable, BlQKTagTableEnd** newEnd);
    void CopyCellBlock(DataQK& dest, const BlQKTagTableCell* start, i16 n, i16 m) const;
    bool WriteCellBlock(IWrStream& s, const BlQKTagTableCell* start, i16 n, i16 m) const;
    void AddCellBlockSize(PayloadSizeCounters& c, const BlQKTagTableCell* start, i16 n, i16 m) const;
    void DeleteEmptyRow(i16 r, DataQK& content);
    void InsertRowTag(i16 r, DataQK& content);

    // ---- geometry edits; those taking content account 4 bytes per entry
    void SetColumnWidth(i16 c, i32 w);
    void SetRowHeight(i16 r, i32 h);
    void AddToRowHeight(i16 r, i32 d);
    void SetProps(const TableProps& p);
    void InsertColumns(i16 c, i16 n, DataQK& content);
    void InsertColumnsRestoring(i16 c, const i16* saved, i16 n, DataQK& content);
    void RemoveColumns(i16 first, i16 last, DataQK& content);
    void RemoveColumnsSaving(i16* saved, i16 first, i16 last, DataQK& content);
    void MergeColumnIntoLeft(i16 c, DataQK& content);
    void SplitColumn(i16 c, i32 w, DataQK& content);
    void InsertRows(i16 r, i16 n, DataQK& content);
    void InsertRowsRestoring(i16 r, const i32* saved, i16 n, DataQK& content);
    void RemoveRows(i16 first, i16 last, DataQK& content);
    void RemoveRowsSaving(i32* saved, i16 first, i16 last, DataQK& content);
    void MergeRowIntoPrevious(i16 r, DataQK& content);
    void SplitRow(i16 r, i32 h, DataQK& content);

    // The width of a cell at `column` spanning extra columns (gaps between).
    i64 SpanWidth(i16 column, i16 extraColumns) const;

private:
    // Splits the table before row, which starts a row: a copy of this table
    // with its own end takes the rows above row (newAbove) or the rows from
    // row down, and each table keeps the geometry of its own rows.
    void SplitAtRow(DataQK& content, BlQKTagTableRow* row, bool newAbove, BlQKTagTable** newTable,
                    BlQKTagTableEnd** newEnd);
    // Walks the block's cells after `start`: the next cell of columns
    // [c, c+n) with row below r+m, or null.
    static const BlQKTagTableCell* NextBlockCell(const BlQKTagTableCell* after, i16 c, i16 r, i16 n, i16 m);
};

// The stateless reader of a table record (0x80 to 0x85; null for any other
// type): the tag alone, unnumbered and unlinked. The body reader numbers and
// links the tags itself; these serve whoever reads single records.
ElementPayloadReader TableTagReader(u8 type);
