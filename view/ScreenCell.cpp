/*
 * Makes and queries the screen cells of a table grid. A real cell owns a ScrollS for its cell tag,
 * laid out at the cell's width less the padding. A placeholder holds only a master pointer and
 * answers span and content questions through that master. Widths and heights come from the table
 * tag's position and size arrays through Spanned, with each span clamped to the table's last
 * column or row.
 */
#include "view/ScreenCell.h"

#include <algorithm>
#include <atomic>

#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "view/ScrollS.h"

namespace {

// The span of a cell from column (row) `at`, the sizes and positions given.
template <class V, class W>
i32 Spanned(const V& pos, const W& sizes, i32 at, i32 extra) {
    // A cell with no extra columns or rows takes just its own size entry.
    if (extra <= 0)
        return TableArrayEntry(sizes, at);
    // For example, with x = {0, 50, 120}, widths = {40, 60, 30}, at 0 and extra 2, the result is
    // 120 - 0 + 30 = 150: from the first column's left edge to the third column's right edge, gaps
    // included.
    return TableArrayEntry(pos, at + extra) - TableArrayEntry(pos, at) + TableArrayEntry(sizes, at + extra);
}

// Screen cells made so far in the process.
std::atomic<u32> madeCells{0};

}  // namespace

ScreenCell::ScreenCell(CharStyle* running, i16 c, i16 r, BlQKTagTable* t, BlQKTagTableCell* tag, DataQK* document,
                       ViewList* views, GrCont* gc)
    : ScreenCell(c, r, t, tag, document, views, gc) {
    // The delegated constructor has already set the width to -1, so this layout runs even when the
    // padded width clamps to 0.
    content->SetWidthAndRelayout(std::max<i32>(0, Width() - t->props.GetCellPaddingWidth()), running);
}

ScreenCell::ScreenCell(i16 c, i16 r, BlQKTagTable* t, BlQKTagTableCell* tag, DataQK* document, ViewList* views,
                       GrCont* gc)
    : content(new ScrollS(document, tag, BlQKType::kCellEnd, gc, views)),
      table(t),
      cell(tag),
      column(c),
      row(r),
      serial(++madeCells) {
    // The first layout always runs, even at width 0.
    content->width = -1;
}

// A placeholder has no content, table or tag of its own, so Relayout does nothing for it and its
// queries read the master.
ScreenCell::ScreenCell(i16 c, i16 r, ScreenCell* m) : master(m), column(c), row(r), serial(++madeCells) {}

ScreenCell::~ScreenCell() { delete content; }

void ScreenCell::DropContent() {
    delete content;
    content = nullptr;
}

void ScreenCell::MakePlaceholderOf(ScreenCell* newMaster) {
    // Only a real cell frees its content and drops its tag; a placeholder being moved just takes
    // the new master, so content is never deleted twice.
    if (!master) {
        DropContent();
        cell = nullptr;
    }
    master = newMaster;
}

i32 ScreenCell::Width() const {
    if (!cell || !table)
        return 0;
    // The span is cut to the columns left of the table. For example, in column 3 of 5 columns,
    // extraColumns 4 gives extra 1.
    const i32 extra = std::min<i32>(cell->extraColumns, table->props.columns - 1 - column);
    return Spanned(table->x, table->widths, column, extra);
}

i32 ScreenCell::Height() const {
    if (!cell || !table)
        return 0;
    const i32 extra = std::min<i32>(cell->extraRows, table->props.rows - 1 - row);
    return Spanned(table->y, table->heights, row, extra);
}

void ScreenCell::Relayout() {
    if (content && table)
        content->SetWidthAndRelayoutDefault(std::max<i32>(0, Width() - table->props.GetCellPaddingWidth()));
}

i32 ScreenCell::ContentAreaHeight() const {
    const ScreenCell* m = Master();
    // A placeholder reports the master's whole spanned height less the vertical padding, so every
    // entry of a combined cell agrees.
    return m->table ? m->Height() - m->table->props.GetCellPaddingHeight() : 0;
}

i32 ScreenCell::ContentHeight() const {
    const ScreenCell* m = Master();
    return m->content ? m->content->height : 0;
}

i32 ScreenCell::ContentWidth() const {
    const ScreenCell* m = Master();
    return m->content ? m->content->width : 0;
}

i16 ScreenCell::ExtraColumns() const {
    const BlQKTagTableCell* t = Master()->cell;
    return t ? t->extraColumns : 0;
}

i16 ScreenCell::ExtraRows() const {
    const BlQKTagTableCell* t = Master()->cell;
    return t ? t->extraRows : 0;
}

BlQKTagTableCell* ScreenCell::CellElement() const { return Master()->cell; }

bool ScreenCell::IsRowContinuation() const { return master && master->row != row; }
bool ScreenCell::IsColumnContinuation() const { return master && master->column != column; }

// A real cell always ends its own spans. A placeholder ends its span only in the master's last row
// or column: with the master at row 2 and extraRows 1, that is row 3.
bool ScreenCell::EndsRowSpan() const { return !master || row == master->row + master->ExtraRows(); }
bool ScreenCell::EndsColumnSpan() const { return !master || column == master->column + master->ExtraColumns(); }

bool ScreenCell::ReachesLastCell() const {
    const BlQKTagTable* t = Master()->table;
    // Uses this entry's own row and column plus the master's extra counts, so a real cell tells
    // whether its span touches the table's bottom right corner.
    return t && row + ExtraRows() + 1 == t->props.rows && column + ExtraColumns() + 1 == t->props.columns;
}

void ScreenCell::MarkSoundBlocks(bool on) {
    if (master || !cell)
        return;
    const BlQK* stop = cell->end;
    // Walks the elements from the cell tag up to its end tag. Each is marked over its whole length
    // when on and given an empty mark when off; placeholders and tagless cells mark nothing.
    for (BlQK* e = cell->next; e && e != stop; e = e->next) {
        e->SetMarks({0, on ? e->GetLength() : 0});
    }
}

void ScreenCell::HighlightSoundBlocks() { MarkSoundBlocks(true); }
void ScreenCell::ClearSoundHighlight() { MarkSoundBlocks(false); }

u32 ScreenCell::Checksum() const {
    // Every entry contributes its place, for example row 1 and column 2 give 256 + 256 = 512. Only
    // real cells with a tag add their content signature and geometry key.
    u32 s = u32(row) * 256 + u32(column) * 128;
    if (!master && cell)
        s += (content ? content->Signature() : 0) + u32(cell->GeometryKey());
    return s;
}
