/*
 * Finds what encloses a chain element by walking prev links, and checks the element shapes a
 * formatting command needs around table rows and cell blocks. Positions become elements through
 * CommandFrame::ElementAt and tables through the Table_Iter's table line. Every shape check goes
 * through CommandFrame::Require before any pointer it guards is followed.
 */
#include "editing/FormattingEnds.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyleIndex.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/Scroll_Iter.h"
#include "view/Table_Iter.h"

namespace FormattingEnds {

namespace {

bool Is(const BlQK* e, u32 type) { return e && e->GetTypeCode() == type; }

// Takes no null; its callers pass only elements already found in the chain.
bool IsTableTag(const BlQK* e) { return BlQKType::IsTableOrFrameTag(e->GetTypeCode()); }

}  // namespace

CharStyle StyleBefore(const BlQK* e) {
    // Starts at e's predecessor, so a style post at e itself does not count; a null e goes
    // straight to the default.
    for (const BlQK* p = e ? e->prev : nullptr; p; p = p->prev)
        if (p->IsStylePost())
            return CharStyleIndex(p->GetStyleIndex()).Get();
    return defaultStyles ? defaultStyles->styleRef.GetCharStyle() : CharStyle();
}

void RenumberThrough(BlQK* from, BlQK* to) {
    // Each element recomputes its position from its predecessor, so walking forward keeps every
    // predecessor current; if `to` is never met, the walk runs to the chain's end.
    for (BlQK* e = from; e; e = e->next) {
        e->RecomputePosition();
        if (e == to)
            break;
    }
}

BlQKTagParagr* ParagraphHolding(BlQK* e) {
    for (; e; e = e->prev) {
        if (Is(e, BlQKType::kParagr))
            return static_cast<BlQKTagParagr*>(e);
        // A table or frame tag met first ends the search, so no paragraph tag behind it is
        // returned.
        if (IsTableTag(e))
            return nullptr;
    }
    return nullptr;
}

BlQKTagTableCell* CellHolding(BlQK* e) {
    if (Is(e, BlQKType::kCellEnd))
        return static_cast<BlQKTagTableCellEnd*>(e)->cell;
    for (; e; e = e->prev) {
        if (Is(e, BlQKType::kCell))
            return static_cast<BlQKTagTableCell*>(e);
        if (IsTableTag(e))
            return nullptr;
    }
    return nullptr;
}

BlQKTagTable* TableAt(const Scroll_Iter& at) {
    const Table_Iter* t = at.TableIter();
    return t && t->TableLine() ? t->TableLine()->Table() : nullptr;
}

BlQKTagTableRow* BeginRow(const Scroll_Iter& at) {
    if (!CommandFrame::Require(at.IsSeated() && at.InTable(), "CMCITTr0"))
        return nullptr;
    BlQK* row = CommandFrame::ElementAt(at, nullptr);
    // Short-circuiting keeps row->next and row->next->next from being read once an earlier check
    // fails.
    if (!CommandFrame::Require(Is(row, BlQKType::kRow), "CMCITTr01") ||
        !CommandFrame::Require(Is(row->next, BlQKType::kCell), "CMCITTr14") ||
        !CommandFrame::Require(Is(row->next->next, BlQKType::kParagr), "CMCITTr24"))
        return nullptr;
    return static_cast<BlQKTagTableRow*>(row);
}

BlQKTagTableRow* EndRow(const Scroll_Iter& at, const char* tableCode, BlQK** lastParagraphEnd) {
    if (!CommandFrame::Require(at.IsSeated() && at.InTable(), tableCode))
        return nullptr;
    BlQK* row = CommandFrame::ElementAt(at, nullptr);
    if (!CommandFrame::Require(Is(row, BlQKType::kRow), "CMCITTr01") ||
        !CommandFrame::Require(Is(row->prev, BlQKType::kRowEnd), "CMCITTr02"))
        return nullptr;
    // Rows in which no cell starts (every grid place covered from above)
    // hold nothing: the last cell is further back.
    BlQK* rowEnd = row->prev;
    // Example: paragraph end, cell end, row end 1, row 2, row end 2, then row 3 at the position.
    // The walk steps from row end 2 back to row end 1, whose predecessor is the cell end, and
    // stops there.
    while (Is(rowEnd->prev, BlQKType::kRow) && Is(rowEnd->prev->prev, BlQKType::kRowEnd))
        rowEnd = rowEnd->prev->prev;
    if (!CommandFrame::Require(Is(rowEnd->prev, BlQKType::kCellEnd) && Is(rowEnd->prev->prev, BlQKType::kParagrEnd),
                               "CMCITTr03"))
        return nullptr;
    const BlQKTagTable* table = TableAt(at);
    if (!CommandFrame::Require(table && Is(table->next, BlQKType::kRow) && Is(table->next->next, BlQKType::kCell),
                               "CMCITTr34"))
        return nullptr;
    *lastParagraphEnd = rowEnd->prev->prev;
    return static_cast<BlQKTagTableRow*>(row);
}

bool FindCellBlock(const Scroll_Iter& begin, const Scroll_Iter& end, const char* code, CellBlock* block) {
    *block = CellBlock();
    BlQKTagTable* table = TableAt(begin);
    BlQKTagTableCell* first = table ? CellHolding(CommandFrame::ElementAt(begin, nullptr)) : nullptr;
    BlQKTagTableCell* last = table && TableAt(end) == table ? CellHolding(CommandFrame::ElementAt(end, nullptr))
                                                            : nullptr;
    if (!CommandFrame::Require(first && last, code))
        return false;
    // The last cell's far corner, spans included. A cell at column 2 with 1 extra column gives 3,
    // so a first cell at column 1 makes the block 3 columns wide.
    const i16 c2 = i16(last->column + last->extraColumns);
    const i16 r2 = i16(last->row + last->extraRows);
    if (!CommandFrame::Require(first->column <= c2 && first->row <= r2, code))
        return false;
    block->first = first;
    block->last = last;
    block->column = first->column;
    block->row = first->row;
    block->columns = i16(c2 - first->column + 1);
    block->rows = i16(r2 - first->row + 1);
    // Stops at the first cell that starts below the block. A cell kept for its starting column may
    // still span past c2.
    for (BlQKTagTableCell* c = first; c && c->row <= r2; c = c->NextCell()) {
        if (c->column < first->column || c->column > c2)
            continue;
        if (!CommandFrame::Require(c->end && Is(c->end->prev, BlQKType::kParagrEnd), code))
            return false;
        block->cells.push_back(c);
    }
    return true;
}

}  // namespace FormattingEnds
