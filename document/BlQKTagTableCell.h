// The cell start and end tags. A cell tag stands once, in the row where the
// cell starts, with its span (extra columns and rows beyond the first); its
// column and row numbers live in memory only.
#pragma once

#include <utility>

#include "document/BlQKTypeByteTag.h"
#include "foundation/ByteStreams.h"

class BlQKTagTableCellEnd;

class BlQKTagTableCell : public BlQK {
public:
    i16 column;
    i16 row;
    i16 extraColumns;
    i16 extraRows;
    BlQKTagTableCellEnd* end = nullptr;

    BlQKTagTableCell(i16 extraCols, i16 extraRowsIn, i16 col, i16 rowIn)
        : column(col), row(rowIn), extraColumns(extraCols), extraRows(extraRowsIn) {}
    // The span only; the copier sets column and row.
    BlQKTagTableCell(const BlQKTagTableCell& o)
        : BlQK(), column(0), row(0), extraColumns(o.extraColumns), extraRows(o.extraRows) {}
    BlQKTagTableCell& operator=(const BlQKTagTableCell&) = delete;

    BlQK* Clone() const override { return nullptr; }
    BlQK* ClonePart(u32 from, u32 to) const override;
    u32 GetTypeCode() const override { return BlQKType::kCell; }
    u32 GetStoredSize() const override { return 5; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void AddPayloadSize(PayloadSizeCounters& c) const override {
        c[0] += 5;
        c[2] += 2;
    }
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;

    // Reads the two spans; a negative span fails.
    bool Read(IRdStream& s);
    static bool SkipPayload(IRdStream& s) { return s.Skip(4); }
    // A new cell at column *counter of `row`; on success the counter grows by
    // the extra columns. Null on a short or damaged record.
    static BlQKTagTableCell* CreateFromStream(IRdStream& s, i16& counter, i16 row);
    i32 GeometryKey() const;
    // Whether the n x m blocks from a and from b have the same cell structure.
    static bool BlockLayoutsMatch(const BlQKTagTableCell* a, const BlQKTagTableCell* b, i16 n, i16 m);
    // The next cell tag after this cell's end, or null at the table end.
    const BlQKTagTableCell* NextCell() const;
    BlQKTagTableCell* NextCell() { return const_cast<BlQKTagTableCell*>(std::as_const(*this).NextCell()); }
};

class BlQKTagTableCellEnd : public BlQKTypeByteTag<BlQKType::kCellEnd> {
public:
    BlQKTagTableCell* cell;

    // Sets the cell's end link when a cell is given.
    explicit BlQKTagTableCellEnd(BlQKTagTableCell* c);

    BlQK* Clone() const override { return nullptr; }
    BlQK* ClonePart(u32 from, u32 to) const override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
};
