/*
 * Implements the table tag, which holds a table's properties, its column widths and row heights,
 * and the cumulative positions x and y that are derived from them. In the element chain the tag is
 * followed by row, cell and paragraph tags and is closed by a table end that points back to it.
 * Many methods walk from next to end and renumber row tags and cell rows so that they match the
 * heights. Every edit of widths or heights is followed by BuildColumnPositions or
 * BuildRowPositions, which also resize the size vectors to the counts in props. Size edits report
 * 4 bytes per entry to the content through AccountSize.
 */
#include "document/BlQKTagTable.h"

#include <algorithm>
#include <cstdio>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/ElementReaders.h"
#include "document/HtmlText.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"

namespace {

// Style reference 0 when no default styles are loaded.
u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

// Positions from sizes: p[0] = gap, p[i] = p[i-1] + sizes[i-1] + gap.
void BuildPositions(std::vector<i64>& p, const std::vector<i32>& sizes, size_t count, i32 gap) {
    // p only grows here; entries past count keep their old values.
    if (p.size() < count + 1)
        p.resize(count + 1);
    // Worked example: sizes {50, 30} with gap 2 give p = {2, 54, 86}.
    p[0] = gap;
    for (size_t i = 1; i <= count; ++i)
        p[i] = p[i - 1] + sizes[i - 1] + gap;
}

// The first index i with p[i+1] >= v; count-1 when there is none.
i16 IndexAt(const std::vector<i64>& p, i16 count, i64 v) {
    // p[i+1] is the edge after entry i and its trailing gap. With p = {2, 54, 86}: v 60 gives 1, v
    // 0 gives 0, v 100 gives the last index 1, and count 0 gives -1.
    for (i16 i = 0; i < count; ++i)
        if (p[size_t(i) + 1] >= v)
            return i;
    return i16(count - 1);
}

// Keeps stored sizes inside [0, limit]; whether any was outside.
bool ClampSizes(std::vector<i32>& sizes, i32 limit) {
    bool clamped = false;
    for (i32& v : sizes) {
        if (v < 0 || v > limit) {
            // For example, with limit 500, -3 becomes 0 and 900 becomes 500.
            v = std::clamp(v, 0, limit);
            clamped = true;
        }
    }
    return clamped;
}

bool IsType(const BlQK* e, u32 type) { return e && e->GetTypeCode() == type; }

bool WriteNumber(IWrStream* s, i64 v) {
    char buf[24];
    // Any i64 printed with %lld takes at most 20 characters, so 24 bytes leaves room for the
    // terminator.
    int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return s->Write(buf, u32(n));
}

// Reads count i32 values in small steps, so a damaged count cannot make a
// large allocation before the bytes are there.
bool ReadSizes(IRdStream& s, std::vector<i32>& out, i32 count) {
    out.clear();
    u8 buf[256];
    while (i32(out.size()) < count) {
        // At most 64 values per read (256 / 4); for example, count 100 reads 64 values and then
        // 36.
        u32 take = u32(std::min<i32>(count - i32(out.size()), i32(sizeof buf / 4)));
        // A short read fails the whole load, and out keeps the values read before it.
        if (!s.Read(buf, take * 4))
            return false;
        for (u32 i = 0; i < take; ++i)
            out.push_back(i32(u32(buf[4 * i]) | u32(buf[4 * i + 1]) << 8 | u32(buf[4 * i + 2]) << 16 |
                              u32(buf[4 * i + 3]) << 24));
    }
    return true;
}

bool WriteSizes(IWrStream* s, const std::vector<i32>& v, i32 count) {
    for (i32 i = 0; i < count; ++i) {
        // Negative sizes are written as their two's-complement bit pattern.
        u32 w = u32(v[size_t(i)]);
        u8 b[4] = {u8(w), u8(w >> 8), u8(w >> 16), u8(w >> 24)};
        if (!s->Write(b, 4))
            return false;
    }
    return true;
}

// Answers for the paragraph tags' walks over a table.
i16 RowIndexOf(const BlQK* row) { return static_cast<const BlQKTagTableRow*>(row)->index; }
i16 NextColumnAfter(const BlQK* cellEnd) {
    const BlQKTagTableCell* c = static_cast<const BlQKTagTableCellEnd*>(cellEnd)->cell;
    // A cell end without a cell gives column 0; otherwise a cell at column 2 with 1 extra column
    // gives 4.
    return c ? i16(c->column + c->extraColumns + 1) : i16(0);
}

BlQK* ReadTable(IRdStream& s) { return BlQKTagTable::CreateFromStream(s); }
// These kinds read no payload bytes: row tags start at index 0, and cell ends start with no cell.
BlQK* ReadTableEnd(IRdStream&) { return new BlQKTagTableEnd(nullptr); }
BlQK* ReadRow(IRdStream&) { return new BlQKTagTableRow(0); }
BlQK* ReadRowEnd(IRdStream&) { return new BlQKTagTableRowEnd; }
BlQK* ReadCell(IRdStream& s) {
    i16 counter = 0;
    return BlQKTagTableCell::CreateFromStream(s, counter, 0);
}
BlQK* ReadCellEnd(IRdStream&) { return new BlQKTagTableCellEnd(nullptr); }

}  // namespace

// The functions that SeekTableCell calls through tableTagQueries.
TableTagQueries tableTagQueries = {RowIndexOf, NextColumnAfter};

// Null for any type other than the six table kinds.
ElementPayloadReader TableTagReader(u8 type) {
    switch (type) {
    case BlQKType::kTable: return ReadTable;
    case BlQKType::kTableEnd: return ReadTableEnd;
    case BlQKType::kRow: return ReadRow;
    case BlQKType::kRowEnd: return ReadRowEnd;
    case BlQKType::kCell: return ReadCell;
    case BlQKType::kCellEnd: return ReadCellEnd;
    default: return nullptr;
    }
}

// ---- construction

BlQKTagTable::BlQKTagTable() {
    // Without default styles, props keeps its own default values.
    if (defaultStyles)
        props = defaultStyles->tableProps;
}

BlQKTagTable::BlQKTagTable(const TableProps& p, i32 columnWidth) : props(p) {
    // Counts below 1 are reported and then raised to 1, so this constructor always yields at least
    // one cell.
    Requirement(p.rows > 0 && p.columns > 0, "BQKT0");
    if (props.rows < 1)
        props.rows = 1;
    if (props.columns < 1)
        props.columns = 1;
    // Columns get at least the minimum width, and rows start at the minimum height.
    InitCellSizes(columnWidth, 0);
    Requirement(x.empty() && y.empty(), "BTTmAC");
    BuildColumnPositions();
    BuildRowPositions();
}

// The base is default-constructed rather than copied from o; only the geometry is copied.
BlQKTagTable::BlQKTagTable(const BlQKTagTable& o)
    : BlQK(), props(o.props), widths(o.widths), x(o.x), heights(o.heights), y(o.y) {}

BlQKTagTable::BlQKTagTable(const BlQKTagTableRow* row, const BlQKTagTable& source)
    : props(source.props), widths(source.widths) {
    // Keeps the rows from row's index to the end. For example, 5 rows and a row index of 2 give a
    // 3-row table holding source heights 2 to 4.
    i16 first = std::clamp<i16>(row->index, 0, source.props.rows);
    props.rows = i16(source.props.rows - first);
    heights.assign(source.heights.begin() + first, source.heights.begin() + source.props.rows);
    BuildColumnPositions();
    BuildRowPositions();
}

BlQKTagTable::BlQKTagTable(const BlQKTagTableRow* first, const BlQKTagTableRow* endRow, const BlQKTagTable& source)
    : props(source.props), widths(source.widths) {
    i16 a = std::clamp<i16>(first->index, 0, source.props.rows);
    // endRow is clamped to no less than first, so a reversed pair gives zero rows.
    i16 b = std::clamp<i16>(endRow->index, a, source.props.rows);
    props.rows = i16(b - a);
    heights.assign(source.heights.begin() + a, source.heights.begin() + b);
    BuildColumnPositions();
    BuildRowPositions();
}

BlQKTagTable::BlQKTagTable(const BlQKTagTable& source, const BlQKTagTableCell* start, i16 n, i16 m)
    : props(source.props) {
    // The block starts at the cell's column and row and is clipped to the source. For example,
    // with 6 columns, start column 4 and n 5, n becomes 2.
    i16 c = std::clamp<i16>(start->column, 0, source.props.columns);
    i16 r = std::clamp<i16>(start->row, 0, source.props.rows);
    n = std::clamp<i16>(n, 0, i16(source.props.columns - c));
    m = std::clamp<i16>(m, 0, i16(source.props.rows - r));
    props.columns = n;
    props.rows = m;
    widths.assign(source.widths.begin() + c, source.widths.begin() + c + n);
    heights.assign(source.heights.begin() + r, source.heights.begin() + r + m);
    BuildColumnPositions();
    BuildRowPositions();
}

// ---- element

BlQK* BlQKTagTable::ClonePart(u32, u32) const {
    Requirement(false, "not applicable");
    return nullptr;
}

// A fixed 14 bytes plus 4 for each column width and each row height; for example, 3 columns and 2
// rows give 34.
u32 BlQKTagTable::GetStoredSize() const { return 14 + 4 * u32(props.columns) + 4 * u32(props.rows); }

bool BlQKTagTable::Write(IWrStream* s) {
    // A line break goes to the side text ahead of the table record.
    WriteTableLineBreak(s);
    return WriteTypeByte(s) && props.Write(*s) && WriteSizes(s, widths, props.columns) &&
           WriteSizes(s, heights, props.rows);
}

void BlQKTagTable::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    // Tables are not fitted as line elements.
    Requirement(false, "use advStyleE");
}

// Stepping forward over the tag pushes onto the style stack, and stepping back pops, so the stack
// matches the caret's side of the tag.
void BlQKTagTable::StepOver(u32* offset, i32*, CharStyleStack* styles, GrCont*) {
    if (*offset == 0) {
        *offset = 1;
        PushStyle(styles);
    }
}

void BlQKTagTable::StepBackOver(u32* offset, i32*, CharStyleStack* styles, GrCont*) {
    if (*offset == 1) {
        *offset = 0;
        PopStyle(styles);
    }
}

void BlQKTagTable::AddPayloadSize(PayloadSizeCounters& c) const {
    // Counter 0 gets the same byte count that Write produces for the record.
    c[0] += GetStoredSize();
    c[2] += 2;
}

bool BlQKTagTable::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    static const char* const kDiv[] = {"\n<div align=left>", "\n<div align=center>", "\n<div align=right>",
                                       "\n<div>"};
    u8 a = props.Alignment();
    // Alignment 3 has no align value, but the table end closes a <div> in
    // every case: a plain one keeps the export balanced.
    Requirement(a != 3, "BTTpTSH0");
    const RectMargins& outer = props.GetOuterMargins();
    const RectMargins& pad = props.GetCellPadding();
    // The outer top and left margins become CSS margins, and the cell padding is written in top,
    // right, bottom, left order; the chain stops at the first failed write.
    return WriteHtmlLiteral(s, kDiv[a]) && WriteHtmlLiteral(s, "\n<table cellpadding=0 style='margin-top:") &&
           WriteNumber(s, outer.top) && WriteHtmlLiteral(s, "px; margin-left:") && WriteNumber(s, outer.left) &&
           WriteHtmlLiteral(s, "px; padding:") && WriteNumber(s, pad.top) && WriteHtmlLiteral(s, "px ") &&
           WriteNumber(s, pad.right) && WriteHtmlLiteral(s, "px ") && WriteNumber(s, pad.bottom) &&
           WriteHtmlLiteral(s, "px ") && WriteNumber(s, pad.left) && WriteHtmlLiteral(s, "px;'>");
}

// ---- records

BlQKTagTable* BlQKTagTable::CreateFromStream(IRdStream& s, bool refuseOutOfRange) {
    // The table starts from the defaults in defaultStyles, and a failed read deletes it, so
    // callers get either null or a table with its positions built.
    BlQKTagTable* t = new BlQKTagTable;
    if (!t->Read(s, refuseOutOfRange)) {
        delete t;
        return nullptr;
    }
    return t;
}

bool BlQKTagTable::Read(IRdStream& s, bool refuseOutOfRange) {
    // The size vectors must still be empty, as they are in a freshly constructed table.
    Requirement(widths.empty() && heights.empty(), "BTTg0");
    if (!props.Read(s))
        return false;
    // A table without columns or rows has no cell to stand in; such a record
    // is damaged.
    if (props.columns < 1 || props.rows < 1)
        return false;
    if (!ReadSizes(s, widths, props.columns) || !ReadSizes(s, heights, props.rows))
        return false;
    // Stored sizes beyond what the editor sets (or negative ones) would make
    // a table no screen shows: clamped, so the document still opens.
    const bool wide = ClampSizes(widths, kMaxStoredWidth);
    const bool tall = ClampSizes(heights, kMaxStoredHeight);
    // With refuseOutOfRange set, a clamped size fails the read; without it the table loads clamped
    // and BTTrSz is reported.
    if ((wide || tall) && refuseOutOfRange)
        return false;
    Requirement(!wide && !tall, "BTTrSz");
    // Clearing first leaves x and y with exactly columns+1 and rows+1 entries, because
    // BuildPositions never shrinks them.
    x.clear();
    y.clear();
    BuildColumnPositions();
    BuildRowPositions();
    return true;
}

bool BlQKTagTable::SkipRecord(IRdStream& s) {
    TableProps p;
    // Negative counts fail; unlike Read, zero counts pass here because the sizes are only skipped.
    if (!p.Read(s) || p.columns < 0 || p.rows < 0)
        return false;
    return s.Skip(4 * u32(p.columns)) && s.Skip(4 * u32(p.rows));
}

// ---- geometry

i32 BlQKTagTable::MinColumnWidth() const {
    const RectMargins& pad = props.GetCellPadding();
    // For example, padding of 3 on the left and 5 on the right gives a minimum width of 22.
    return i32(pad.left) + pad.right + 14;
}

i32 BlQKTagTable::MinRowHeight() const {
    const RectMargins& pad = props.GetCellPadding();
    return i32(pad.top) + pad.bottom + 4;
}

void BlQKTagTable::InitCellSizes(i32 columnWidth, i32) {
    Requirement(widths.empty() && heights.empty(), "BTTmDC");
    // A negative count gives no entries. For example, a requested width of 10 with padding 3 and 5
    // becomes 22.
    widths.assign(size_t(std::max<i16>(props.columns, 0)), std::max(columnWidth, MinColumnWidth()));
    heights.assign(size_t(std::max<i16>(props.rows, 0)), MinRowHeight());
}

void BlQKTagTable::InitColumnWidths(i32 w) {
    Requirement(widths.empty(), "BTTmDC0");
    widths.assign(size_t(std::max<i16>(props.columns, 0)), std::max(w, MinColumnWidth()));
    BuildColumnPositions();
}

void BlQKTagTable::BuildColumnPositions() {
    // Trims widths to the column count, or pads them with zeros, so x ends up with columns+1
    // entries.
    widths.resize(size_t(std::max<i16>(props.columns, 0)));
    BuildPositions(x, widths, widths.size(), props.cellGap);
}

void BlQKTagTable::BuildRowPositions() {
    heights.resize(size_t(std::max<i16>(props.rows, 0)));
    BuildPositions(y, heights, heights.size(), props.cellGap);
}

void BlQKTagTable::FreeRowGeometry() {
    // props.rows is left unchanged, and y has no entries until BuildRowPositions runs again.
    heights.clear();
    y.clear();
}

i64 BlQKTagTable::GetTotalWidth() const {
    const RectMargins& m = props.GetOuterMargins();
    // x[columns] already includes the final gap; for example, 86 with left and right margins of 5
    // gives 96.
    return x[size_t(props.columns)] + i64(m.left) + m.right;
}

i64 BlQKTagTable::GetTotalHeight() const {
    const RectMargins& m = props.GetOuterMargins();
    return y[size_t(props.rows)] + i64(m.top) + m.bottom;
}

// A point past the last edge maps to the last column or row.
i16 BlQKTagTable::ColumnAtX(i32 px) const { return IndexAt(x, props.columns, px); }
i16 BlQKTagTable::RowAtY(i32 py) const { return IndexAt(y, props.rows, py); }

i32 BlQKTagTable::GetLeftOffset(i32 available) const {
    const RectMargins& m = props.GetOuterMargins();
    const i64 inner = x[size_t(props.columns)];
    // 0 places the table at the left margin. 1 centres the inner width, so available 200 and inner
    // 86 give 57. 2 aligns right, so a total of 96 gives 104, or the left margin when the table is
    // too wide. Any other value gives 0.
    switch (props.Alignment()) {
        case 0:
            return m.left;
        case 1:
            return available <= inner ? 0 : i32((available - inner) / 2);
        case 2: {
            const i64 total = GetTotalWidth();
            return total < available ? i32(available - total) : m.left;
        }
        default:
            return 0;
    }
}

i32 BlQKTagTable::GeometryChecksum() const {
    // Unsigned addition wraps on overflow; tables with equal geometry give equal sums.
    u32 sum = u32(props.Checksum());
    for (i16 i = 0; i <= props.columns; ++i)
        sum += u32(x[size_t(i)]);
    for (i16 i = 0; i <= props.rows; ++i)
        sum += u32(y[size_t(i)]);
    for (i16 i = 0; i < props.columns; ++i)
        sum += u32(widths[size_t(i)]);
    for (i16 i = 0; i < props.rows; ++i)
        sum += u32(heights[size_t(i)]);
    return i32(sum);
}

i64 BlQKTagTable::SpanWidth(i16 column, i16 extraColumns) const {
    if (column < 0 || column >= props.columns)
        return 0;
    i64 w = widths[size_t(column)];
    // Each extra column adds its gap and its width, up to the table edge. With widths 50, 30, 40
    // and gap 2, column 0 with 1 extra column gives 82.
    for (i16 k = 1; k <= extraColumns && column + k < props.columns; ++k)
        w += props.cellGap + widths[size_t(column + k)];
    return w;
}

// ---- chain operations

bool BlQKTagTable::BuildEmptyCells(DataQK& content) {
    // at always names the last element inserted. For each row this writes a row tag, then for each
    // column a cell, a default paragraph, a paragraph end and a cell end linked to the cell, then
    // a row end; a table end comes last. It returns false at the first Next failure and keeps what
    // was already inserted.
    BlQK* at = this;
    auto add = [&](BlQK* e) {
        content.InsertAfter(at, e);
        e->RecomputePosition();
        return content.Next(&at);
    };
    for (i16 r = 0; r < props.rows; ++r) {
        if (!add(new BlQKTagTableRow(r)))
            return false;
        for (i16 c = 0; c < props.columns; ++c) {
            BlQKTagTableCell* cell = new BlQKTagTableCell(0, 0, 0, 0);
            if (!add(cell) || !add(new BlQKTagParagr(DefaultStyleRef())) || !add(new BlQKTagParagrEnd) ||
                !add(new BlQKTagTableCellEnd(cell)))
                return false;
        }
        if (!add(new BlQKTagTableRowEnd))
            return false;
    }
    return add(new BlQKTagTableEnd(this));
}

i16 BlQKTagTable::NumberRows() {
    // Starting at -1 gives the first row tag index 0. Each cell takes the index of the row tag
    // before it, and the result is the number of row tags.
    i16 n = -1;
    for (BlQK* e = next; e && e != end; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kRow)
            static_cast<BlQKTagTableRow*>(e)->index = ++n;
        else if (e->GetTypeCode() == BlQKType::kCell)
            static_cast<BlQKTagTableCell*>(e)->row = n;
    }
    return i16(n + 1);
}

void BlQKTagTable::FitRowsToChain() {
    // The chain decides the row count; heights are trimmed or padded with zeros to match it.
    props.rows = NumberRows();
    BuildRowPositions();
}

void BlQKTagTable::DropRowRange(i16 first, i16 endRow) {
    first = std::clamp<i16>(first, 0, props.rows);
    endRow = std::clamp<i16>(endRow, first, props.rows);
    // For example, with 5 rows, dropping [1, 3) gives d 2, and row 4 becomes row 2.
    i16 d = i16(endRow - first);
    for (BlQK* e = next; e && e != end; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kRow) {
            auto* row = static_cast<BlQKTagTableRow*>(e);
            // Rows and cells before endRow keep their indices; only those after the range move up
            // by d.
            if (row->index >= endRow)
                row->index = i16(row->index - d);
        } else if (e->GetTypeCode() == BlQKType::kCell) {
            auto* cell = static_cast<BlQKTagTableCell*>(e);
            if (cell->row >= endRow)
                cell->row = i16(cell->row - d);
        }
    }
    heights.erase(heights.begin() + first, heights.begin() + endRow);
    props.rows = i16(props.rows - d);
    BuildRowPositions();
}

void BlQKTagTable::DropLeadingRows(i16 first, i16 endRow) {
    first = std::clamp<i16>(first, 0, props.rows);
    endRow = std::clamp<i16>(endRow, first, props.rows);
    for (BlQK* e = next; e && e != end; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kRow) {
            auto* row = static_cast<BlQKTagTableRow*>(e);
            // Every row in the chain must lie at or after first.
            Requirement(row->index >= first, "BTTtFRI");
            row->index = i16(row->index - first);
        } else if (e->GetTypeCode() == BlQKType::kCell) {
            auto* cell = static_cast<BlQKTagTableCell*>(e);
            Requirement(cell->row >= first, "BTTtFRI0");
            cell->row = i16(cell->row - first);
        }
    }
    // Unlike DropRowRange, this also drops the heights from endRow on.
    heights = std::vector<i32>(heights.begin() + first, heights.begin() + endRow);
    props.rows = i16(endRow - first);
    BuildRowPositions();
}

void BlQKTagTable::TakeRowsBelow(BlQKTagTable& other) {
    // Moves everything between other and its table end to just before this table's end; an empty
    // other moves nothing.
    if (other.next != other.end)
        end->SpliceBefore(other.next, other.end);
    i16 sum = i16(props.rows + other.props.rows);
    props.rows = sum;
    Requirement(NumberRows() == sum, "BTTgTEARF0");
    // Trimmed to this table's old row count so that other's heights follow its last row directly.
    heights.resize(size_t(sum - other.props.rows));
    heights.insert(heights.end(), other.heights.begin(), other.heights.begin() + other.props.rows);
    BuildRowPositions();
}

void BlQKTagTable::TakeRowsAbove(BlQKTagTable& other) {
    if (other.next != other.end)
        next->SpliceBefore(other.next, other.end);
    i16 sum = i16(props.rows + other.props.rows);
    std::vector<i32> h(other.heights.begin(), other.heights.begin() + other.props.rows);
    h.insert(h.end(), heights.begin(), heights.begin() + props.rows);
    props.rows = sum;
    Requirement(NumberRows() == sum, "BTTgTEARF1");
    heights = std::move(h);
    BuildRowPositions();
}

void BlQKTagTable::MergeWithPrevious(DataQK& content) {
    Requirement(IsType(prev, BlQKType::kTableEnd), "BTTmPT");
    if (!IsType(prev, BlQKType::kTableEnd))
        return;
    BlQKTagTable* other = static_cast<BlQKTagTableEnd*>(prev)->table;
    if (!other)
        return;
    i16 gained = other->props.rows;
    TakeRowsAbove(*other);
    // Counts 4 bytes per gained height, then deletes from other up to this table, which after the
    // splice is just other and its table end.
    content.AccountSize(4 * gained);
    content.DeleteRange(other, this);
}

void BlQKTagTable::MergeWithNext(DataQK& content) {
    BlQK* after = end ? end->next : nullptr;
    Requirement(IsType(after, BlQKType::kTable), "BTTmNT");
    if (!IsType(after, BlQKType::kTable))
        return;
    auto* other = static_cast<BlQKTagTable*>(after);
    BlQKTagTableEnd* otherEnd = other->end;
    i16 gained = other->props.rows;
    TakeRowsBelow(*other);
    content.AccountSize(4 * gained);
    // other's rows now belong to this table, so only other and its table end are removed.
    content.DeleteRange(other, otherEnd->next ? otherEnd->next : nullptr);
}

void BlQKTagTable::SplitAbove(BlQKTagTable** newTable, BlQKTagTableEnd** newEnd, DataQK& content,
                              BlQKTagTableRow* row) {
    Requirement(IsType(row->prev, BlQKType::kRowEnd), "BTTsT");
    SplitAtRow(content, row, true, newTable, newEnd);
}

void BlQKTagTable::SplitBelow(DataQK& content, BlQKTagTableRow* row, BlQKTagTable** newTable,
                              BlQKTagTableEnd** newEnd) {
    Requirement(IsType(row->prev, BlQKType::kRowEnd), "BTTsTF");
    SplitAtRow(content, row, false, newTable, newEnd);
}

void BlQKTagTable::SplitAtRow(DataQK& content, BlQKTagTableRow* row, bool newAbove, BlQKTagTable** newTable,
                              BlQKTagTableEnd** newEnd) {
    i16 oldRows = props.rows;
    i16 k = row->index;
    // The new table starts as a full copy of the geometry, and each side trims its own rows below.
    auto* t = new BlQKTagTable(*this);
    auto* e = new BlQKTagTableEnd(t);
    if (newAbove) {
        content.InsertBefore(t, this);
        content.InsertBefore(e, this);
        // The rows before row move into the new table above; when row is the first, nothing moves.
        if (next != row)
            e->SpliceBefore(next, row);
    } else {
        content.InsertAfter(end, t);
        content.InsertAfter(t, e);
        // row and everything after it, up to this table's end, move into the new table below.
        e->SpliceBefore(row, end);
    }
    // The upper table's rows are the first of its chain; the lower one's
    // start at row k and are numbered afresh from 0.
    BlQKTagTable* upper = newAbove ? t : this;
    BlQKTagTable* lower = newAbove ? this : t;
    // For example, splitting 5 rows at index 2 leaves the lower table 3 rows numbered 0 to 2, and
    // FitRowsToChain leaves the upper table its first 2 heights.
    lower->DropRowRange(0, k);
    upper->FitRowsToChain();
    content.AccountSize(-4 * oldRows);
    *newTable = t;
    *newEnd = e;
}

const BlQKTagTableCell* BlQKTagTable::NextBlockCell(const BlQKTagTableCell* after, i16 c, i16 r, i16 n, i16 m) {
    for (const BlQKTagTableCell* cell = after->NextCell(); cell; cell = cell->NextCell()) {
        // The search stops at the first cell on row r+m or below.
        if (cell->row >= r + m)
            return nullptr;
        // Only columns from c to c+n-1 belong to the block; with c 1 and n 2 these are columns 1
        // and 2.
        if (cell->column >= c && cell->column < c + n)
            return cell;
    }
    return nullptr;
}

namespace {

// Appends a copy of a cell at (column, row) with copies of its contents.
void AppendCellCopy(DataQK& dest, const BlQKTagTableCell* cell, i16 column, i16 row) {
    auto* copy = new BlQKTagTableCell(*cell);
    // Coordinates in the copy are relative to the block's top-left cell.
    copy->column = column;
    copy->row = row;
    dest.Append(copy);
    BlQK* contentEnd = cell->end ? static_cast<BlQK*>(cell->end) : nullptr;
    // The contents are the elements between the cell and its cell end; a cell without any gets
    // just the new cell end.
    if (cell->next && cell->next != contentEnd)
        dest.AppendCopyOfRun(cell->next, contentEnd);
    dest.Append(new BlQKTagTableCellEnd(copy));
}

void AddRunSize(PayloadSizeCounters& c, const BlQK* first, const BlQK* end) {
    for (const BlQK* e = first; e && e != end; e = e->next)
        e->AddPayloadSize(c);
}

}  // namespace

void BlQKTagTable::CopyCellBlock(DataQK& dest, const BlQKTagTableCell* start, i16 n, i16 m) const {
    auto* t = new BlQKTagTable(*this, start, n, m);
    dest.Append(t);
    dest.Append(new BlQKTagTableRow(0));
    AppendCellCopy(dest, start, 0, 0);
    i16 current = 0;
    for (const BlQKTagTableCell* cell = NextBlockCell(start, start->column, start->row, n, m); cell;
         cell = NextBlockCell(cell, start->column, start->row, n, m)) {
        // Row tags in the copy are numbered from 0. For example, start row 3 and a next cell on
        // row 5 add two row-end and row pairs, and current becomes 2.
        while (current < cell->row - start->row) {
            dest.Append(new BlQKTagTableRowEnd);
            dest.Append(new BlQKTagTableRow(++current));
        }
        AppendCellCopy(dest, cell, i16(cell->column - start->column), current);
    }
    // Rows at the block's end in which no cell starts (a cell combined over
    // rows covers them) are kept, empty, so that the copy has every row of
    // the block and such a cell keeps its span.
    while (current < m - 1) {
        dest.Append(new BlQKTagTableRowEnd);
        dest.Append(new BlQKTagTableRow(++current));
    }
    dest.Append(new BlQKTagTableRowEnd);
    dest.Append(new BlQKTagTableEnd(t));
}

bool BlQKTagTable::WriteCellBlock(IWrStream& s, const BlQKTagTableCell* start, i16 n, i16 m) const {
    DataQK block;
    // Builds the copy in a temporary chain and writes it element by element, stopping at the first
    // failed write.
    CopyCellBlock(block, start, n, m);
    for (BlQK* e = block.first; e; e = e->next)
        if (!e->Write(&s))
            return false;
    return true;
}

void BlQKTagTable::AddCellBlockSize(PayloadSizeCounters& c, const BlQKTagTableCell* start, i16 n, i16 m) const {
    // Both counters are reset, then follow CopyCellBlock's output without building it. Counter 0
    // counts 1 byte for each row tag, row end, cell end and table end, and 5 for each cell.
    // Counter 2 adds 2 for the table, each row tag and each cell.
    c[0] = 0;
    c[2] = 0;
    // The clipped table gives the stored size of the block's record.
    BlQKTagTable t(*this, start, n, m);
    c[0] += t.GetStoredSize();
    c[2] += 2;
    c[0] += 6;
    c[2] += 4;
    AddRunSize(c, start->next, start->end);
    c[0] += 1;
    i16 current = 0;
    for (const BlQKTagTableCell* cell = NextBlockCell(start, start->column, start->row, n, m); cell;
         cell = NextBlockCell(cell, start->column, start->row, n, m)) {
        while (current < cell->row - start->row) {
            ++current;
            c[0] += 2;
            c[2] += 2;
        }
        c[0] += 5;
        c[2] += 2;
        AddRunSize(c, cell->next, cell->end);
        c[0] += 1;
    }
    // The empty rows at the block's end, as CopyCellBlock writes them.
    for (; current < m - 1; ++current) {
        c[0] += 2;
        c[2] += 2;
    }
    c[0] += 2;
}

void BlQKTagTable::DeleteEmptyRow(i16 r, DataQK& content) {
    // A row that is not empty stays, and so does the numbering.
    bool deleted = false;
    // A row counts as empty only when its row end directly follows its row tag. Later rows are
    // renumbered down by one, and heights and props.rows are not touched here.
    for (BlQK* e = next; e && e != end;) {
        BlQK* following = e->next;
        if (e->GetTypeCode() == BlQKType::kRow) {
            auto* row = static_cast<BlQKTagTableRow*>(e);
            if (row->index == r) {
                bool empty = IsType(row->next, BlQKType::kRowEnd);
                Requirement(empty, "BTTdER0");
                // A row that is not empty reports BTTdER0 and leaves the chain and the numbering
                // as they were.
                if (!empty)
                    return;
                // The next element is taken after the row end, before deletion, so the loop never
                // touches the deleted tags.
                following = row->next->next;
                content.DeleteRange(row, following);
                deleted = true;
            } else if (row->index > r && deleted) {
                --row->index;
            }
        }
        e = following;
    }
}

void BlQKTagTable::InsertRowTag(i16 r, DataQK& content) {
    // Rows passed with a higher index, and every row from the insertion
    // point on, move one down so that the numbering stays unique.
    BlQK* at = end;
    // at stays at the table end until the first row with index r is found; when none exists, the
    // new tag goes before the table end.
    for (BlQK* e = next; e && e != end; e = e->next) {
        if (e->GetTypeCode() != BlQKType::kRow)
            continue;
        auto* row = static_cast<BlQKTagTableRow*>(e);
        if (row->index == r && at == end)
            at = e;
        // For example, with rows 0, 1, 2 and r 1, old rows 1 and 2 become 2 and 3, and the new row
        // 1 goes before old row 1.
        if (row->index > r || (at != end && row->index >= r))
            ++row->index;
    }
    content.InsertBefore(new BlQKTagTableRow(r), at);
}

// ---- geometry edits

void BlQKTagTable::SetColumnWidth(i16 c, i32 w) {
    // An index outside the table is ignored.
    if (c < 0 || c >= props.columns)
        return;
    widths[size_t(c)] = w;
    BuildColumnPositions();
}

void BlQKTagTable::SetRowHeight(i16 r, i32 h) {
    if (r < 0 || r >= props.rows)
        return;
    heights[size_t(r)] = h;
    BuildRowPositions();
}

void BlQKTagTable::AddToRowHeight(i16 r, i32 d) {
    if (r < 0 || r >= props.rows)
        return;
    heights[size_t(r)] += d;
    // Later positions shift by d instead of being rebuilt, and y[r], the top of row r, stays. With
    // y = {2, 54, 86}, r 0 and d 5 give {2, 59, 91}.
    for (i16 j = i16(r + 1); j <= props.rows; ++j)
        y[size_t(j)] += d;
}

void BlQKTagTable::SetProps(const TableProps& p) {
    // Rebuilding resizes the size vectors to the new counts: extra entries are dropped and new
    // ones start at 0.
    props = p;
    BuildColumnPositions();
    BuildRowPositions();
}

namespace {

// Inserts n sizes at `at` (saved values, or fill); the count inserted.
template <class S>
i32 InsertSizes(std::vector<i32>& v, i16& count, i16 at, const S* saved, i16 n, i32 fill) {
    // at is clamped to [0, count], and n of 0 or less inserts nothing. count is props.columns or
    // props.rows, updated in place.
    at = std::clamp<i16>(at, 0, count);
    std::vector<i32> add(size_t(std::max<i16>(n, 0)));
    for (size_t i = 0; i < add.size(); ++i)
        add[i] = saved ? i32(saved[i]) : fill;
    v.insert(v.begin() + at, add.begin(), add.end());
    count = i16(count + add.size());
    return i32(add.size());
}

// Removes the sizes [first, last], storing them first; the count removed.
template <class S>
i32 RemoveSizes(std::vector<i32>& v, i16& count, i16 first, i16 last, S* saved) {
    first = std::clamp<i16>(first, 0, count);
    // last is clamped to at least first-1, so a reversed or empty range removes nothing. For
    // example, count 4, first 2 and last 9 remove 2.
    last = std::clamp<i16>(last, i16(first - 1), i16(count - 1));
    i16 n = i16(last - first + 1);
    for (i16 i = 0; saved && i < n; ++i)
        saved[i] = S(v[size_t(first + i)]);
    v.erase(v.begin() + first, v.begin() + first + n);
    count = i16(count - n);
    return n;
}

// Size i joins the one before it across the gap between them; false when
// it has none before it.
bool MergeIntoPrevious(std::vector<i32>& v, i16 count, i16 i, i32 gap) {
    if (i < 1 || i >= count)
        return false;
    // The total is kept: widths 50 and 30 with gap 2 become 82, and once the entry is removed the
    // table still spans 86.
    v[size_t(i - 1)] += gap + v[size_t(i)];
    return true;
}

// The size before i gives up `size` and a gap for a new one at i; false
// when i has none before it.
bool MakeRoomAt(std::vector<i32>& v, i16 count, i16 i, i32 size, i32 gap) {
    if (i < 1 || i > count)
        return false;
    // i may equal count, which splits the last entry. For example, 82 giving up 30 plus gap 2
    // leaves 50.
    v[size_t(i - 1)] -= size + gap;
    return true;
}

}  // namespace

void BlQKTagTable::InsertColumnsRestoring(i16 c, const i16* saved, i16 n, DataQK& content) {
    // New columns without saved widths are 20 wide, while new rows start at 0.
    i32 added = InsertSizes(widths, props.columns, c, saved, n, 20);
    BuildColumnPositions();
    content.AccountSize(4 * added);
}

void BlQKTagTable::InsertColumns(i16 c, i16 n, DataQK& content) {
    // The cast fixes the template's S as i16.
    InsertColumnsRestoring(c, static_cast<const i16*>(nullptr), n, content);
}

void BlQKTagTable::RemoveColumnsSaving(i16* saved, i16 first, i16 last, DataQK& content) {
    i32 removed = RemoveSizes(widths, props.columns, first, last, saved);
    BuildColumnPositions();
    content.AccountSize(-4 * removed);
}

void BlQKTagTable::RemoveColumns(i16 first, i16 last, DataQK& content) {
    RemoveColumnsSaving(nullptr, first, last, content);
}

void BlQKTagTable::MergeColumnIntoLeft(i16 c, DataQK& content) {
    if (MergeIntoPrevious(widths, props.columns, c, props.cellGap))
        RemoveColumns(c, c, content);
}

void BlQKTagTable::SplitColumn(i16 c, i32 w, DataQK& content) {
    if (!MakeRoomAt(widths, props.columns, c, w, props.cellGap))
        return;
    // The saved slot is i16 and may not hold w, so the full width is written back after the
    // insertion.
    i16 saved = i16(w);
    InsertColumnsRestoring(c, &saved, 1, content);
    widths[size_t(c)] = w;
    BuildColumnPositions();
}

void BlQKTagTable::InsertRowsRestoring(i16 r, const i32* saved, i16 n, DataQK& content) {
    i32 added = InsertSizes(heights, props.rows, r, saved, n, 0);
    BuildRowPositions();
    content.AccountSize(4 * added);
}

void BlQKTagTable::InsertRows(i16 r, i16 n, DataQK& content) { InsertRowsRestoring(r, nullptr, n, content); }

void BlQKTagTable::RemoveRowsSaving(i32* saved, i16 first, i16 last, DataQK& content) {
    i32 removed = RemoveSizes(heights, props.rows, first, last, saved);
    BuildRowPositions();
    content.AccountSize(-4 * removed);
}

void BlQKTagTable::RemoveRows(i16 first, i16 last, DataQK& content) { RemoveRowsSaving(nullptr, first, last, content); }

void BlQKTagTable::MergeRowIntoPrevious(i16 r, DataQK& content) {
    if (MergeIntoPrevious(heights, props.rows, r, props.cellGap))
        RemoveRows(r, r, content);
}

void BlQKTagTable::SplitRow(i16 r, i32 h, DataQK& content) {
    if (MakeRoomAt(heights, props.rows, r, h, props.cellGap))
        InsertRowsRestoring(r, &h, 1, content);
}
