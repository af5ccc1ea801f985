/*
 * Implements the cell start and end tags. A cell is stored as a five-byte record: its type byte
 * and two little-endian 16-bit spans, after a line break on the text side streams. Reading rejects
 * negative spans. In HTML a cell becomes a td whose width comes from the walk's table. NextCell
 * jumps from a cell's end tag to the next cell tag; NextInBlock uses it to visit an n by m block
 * in chain order, which BlockLayoutsMatch uses to compare two blocks. Neither tag supports
 * ClonePart or Fit.
 */
#include "document/BlQKTagTableCell.h"

#include <cstdio>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/HtmlText.h"
#include "document/HtmlWalk_Iter.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"

namespace {

BlQK* NotApplicable() {
    Requirement(false, "not applicable");
    return nullptr;
}

bool WriteNumber(IWrStream* s, i64 v) {
    char buf[24];
    // 24 bytes hold any 64-bit value with its sign and the terminator; only the n digits are
    // written, never the terminator.
    int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return s->Write(buf, u32(n));
}

// A cell's walk over its block: past the block when its row is at or below
// the block's last row + 1, or in the last row right of the block.
bool PastBlock(const BlQKTagTableCell* cell, i16 c, i16 r, i16 n, i16 m) {
    // Example: c=2, r=1, n=2, m=3 covers rows 1 to 3, so a cell in row 4, or in row 3 at column 4,
    // ends the walk.
    return cell->row >= r + m || (cell->row == r + m - 1 && cell->column >= c + n);
}

const BlQKTagTableCell* NextInBlock(const BlQKTagTableCell* after, i16 c, i16 r, i16 n, i16 m, bool* past) {
    *past = false;
    // Cells outside columns [c, c+n) but still above the end are skipped; reaching the table end
    // returns null with *past left false.
    for (const BlQKTagTableCell* cell = after->NextCell(); cell; cell = cell->NextCell()) {
        if (PastBlock(cell, c, r, n, m)) {
            *past = true;
            return nullptr;
        }
        if (cell->column >= c && cell->column < c + n)
            return cell;
    }
    return nullptr;
}

}  // namespace

BlQK* BlQKTagTableCell::ClonePart(u32, u32) const { return NotApplicable(); }

bool BlQKTagTableCell::Write(IWrStream* s) {
    WriteTableLineBreak(s);
    // The 5 bytes match GetStoredSize.
    u8 rec[5] = {u8(GetTypeCode()), u8(u16(extraColumns)), u8(u16(extraColumns) >> 8), u8(u16(extraRows)),
                 u8(u16(extraRows) >> 8)};
    return s->Write(rec, 5);
}

void BlQKTagTableCell::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    Requirement(false, "use advStyleE");
}

bool BlQKTagTableCell::WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) {
    static const char* const kVAlign[] = {"top", "middle", "bottom", ""};
    const BlQKTagTable* table = walk ? walk->table : nullptr;
    // Without a walk table the width is written as 0 and valign and cell CSS are left out.
    const i64 width = table ? table->SpanWidth(column, extraColumns) : 0;
    if (!WriteHtmlLiteral(s, "\n<td"))
        return false;
    // Spans count extra cells, so extraColumns 2 gives colspan=3.
    if (extraColumns > 0 && !(WriteHtmlLiteral(s, " colspan=") && WriteNumber(s, extraColumns + 1)))
        return false;
    if (extraRows > 0 && !(WriteHtmlLiteral(s, " rowspan=") && WriteNumber(s, extraRows + 1)))
        return false;
    if (table && !(WriteHtmlLiteral(s, " valign=") && WriteHtmlLiteral(s, kVAlign[table->props.CellAlignment()])))
        return false;
    if (!(WriteHtmlLiteral(s, " style='width:") && WriteNumber(s, width) && WriteHtmlLiteral(s, "px;")))
        return false;
    if (table && !table->props.WriteCellStyleCss(*s))
        return false;
    return WriteHtmlLiteral(s, "'>");
}

bool BlQKTagTableCell::Read(IRdStream& s) {
    u8 b[4];
    if (!s.Read(b, 4))
        return false;
    // Bytes 0x02, 0x00 give 2; 0xFF, 0xFF give -1, which fails below.
    extraColumns = i16(u16(b[0] | b[1] << 8));
    extraRows = i16(u16(b[2] | b[3] << 8));
    // A negative span covers nothing and would index before the grid.
    return extraColumns >= 0 && extraRows >= 0;
}

BlQKTagTableCell* BlQKTagTableCell::CreateFromStream(IRdStream& s, i16& counter, i16 row) {
    auto* cell = new BlQKTagTableCell(0, 0, counter, row);
    if (!cell->Read(s)) {
        delete cell;
        return nullptr;
    }
    // Only the extra columns are added: counter 3 with extraColumns 2 leaves 5.
    counter = i16(counter + cell->extraColumns);
    return cell;
}

i32 BlQKTagTableCell::GeometryKey() const {
    // Example: column 1, row 2, extraColumns 1, extraRows 0 gives 4096 + 32768 + 8 = 36872.
    return i32(column) * 4096 + i32(row) * 16384 + i32(extraColumns) * 8 + i32(extraRows) * 32;
}

const BlQKTagTableCell* BlQKTagTableCell::NextCell() const {
    // Starting after the end tag skips the cell's own content; a cell with no end starts at
    // itself.
    const BlQK* e = end ? static_cast<const BlQK*>(end) : this;
    for (e = e->next; e; e = e->next) {
        u32 t = e->GetTypeCode();
        if (t == BlQKType::kCell)
            return static_cast<const BlQKTagTableCell*>(e);
        if (t == BlQKType::kTableEnd)
            return nullptr;
    }
    return nullptr;
}

bool BlQKTagTableCell::BlockLayoutsMatch(const BlQKTagTableCell* a, const BlQKTagTableCell* b, i16 n, i16 m) {
    if (a->extraColumns != b->extraColumns || a->extraRows != b->extraRows)
        return false;
    const i16 ca = a->column, ra = a->row, cb = b->column, rb = b->row;
    const BlQKTagTableCell* x = a;
    const BlQKTagTableCell* y = b;
    bool past = false;
    // Both walks advance in step, each comparing the cell's offset from its block's start cell and
    // its spans.
    while ((x = NextInBlock(x, ca, ra, n, m, &past)) != nullptr) {
        y = NextInBlock(y, cb, rb, n, m, &past);
        if (!y)
            return false;
        if (x->column - ca != y->column - cb || x->row - ra != y->row - rb || x->extraColumns != y->extraColumns ||
            x->extraRows != y->extraRows)
            return false;
    }
    // Once a has no more block cells, b must have none either, or its block holds extra cells.
    return NextInBlock(y, cb, rb, n, m, &past) == nullptr;
}

BlQKTagTableCellEnd::BlQKTagTableCellEnd(BlQKTagTableCell* c) : cell(c) {
    if (c)
        c->end = this;
}

BlQK* BlQKTagTableCellEnd::ClonePart(u32, u32) const { return NotApplicable(); }

void BlQKTagTableCellEnd::Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32*) {
    Requirement(false, "use advStyleE");
}

bool BlQKTagTableCellEnd::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    // If the element two before this end is a paragraph tag, a non-breaking space is written
    // before the cell closes.
    const BlQK* twoBack = prev ? prev->prev : nullptr;
    if (twoBack && twoBack->GetTypeCode() == BlQKType::kParagr && !WriteHtmlLiteral(s, "&nbsp;"))
        return false;
    return WriteHtmlLiteral(s, "</td>");
}
