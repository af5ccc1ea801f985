/*
 * Reads what the table-cutting deletions need from a scroll position: the table tag behind its
 * table line, the row tag it stands on right after a row end, and the tags around a table end. It
 * also finds the screen line of a given table tag and wraps the table tag's two split calls, so
 * each answers only the new table.
 */
#include "editing/TableCutHelpers.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "view/ScrTable.h"
#include "view/Scroll_Iter.h"

namespace TableCutHelpers {

BlQKTagTable* TableAt(const Scroll_Iter& at) {
    const Table_Iter* t = at.TableIter();
    return t && t->TableLine() ? t->TableLine()->Table() : nullptr;
}

BlQKTagTableRow* RowTagAfterRowEnd(const Scroll_Iter& at) {
    if (!at.InTable())
        return nullptr;
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    // Only a row tag whose previous element is a row end counts, so a position on a table's first
    // row tag, which follows the table tag, gives null.
    if (!e || e->GetTypeCode() != BlQKType::kRow || !e->prev || e->prev->GetTypeCode() != BlQKType::kRowEnd)
        return nullptr;
    return static_cast<BlQKTagTableRow*>(e);
}

TwoTables TwoTablesAt(const Scroll_Iter& begin, const Scroll_Iter& end) {
    return {TableAt(begin), TableAt(end), RowTagAfterRowEnd(begin), RowTagAfterRowEnd(end)};
}

BlQKTagTable* SplitOffFrom(DataQK& document, BlQKTagTable* table, BlQKTagTableRow* row) {
    BlQKTagTable* tail = nullptr;
    BlQKTagTableEnd* tailEnd = nullptr;
    // The new table's end tag is filled in and dropped here; callers get only its tag.
    table->SplitBelow(document, row, &tail, &tailEnd);
    return tail;
}

BlQKTagTable* SplitOffAbove(DataQK& document, BlQKTagTable* table, BlQKTagTableRow* row) {
    BlQKTagTable* head = nullptr;
    BlQKTagTableEnd* headEnd = nullptr;
    table->SplitAbove(&head, &headEnd, document, row);
    return head;
}

CutTable TableCutBefore(const Scroll_Iter& at) {
    CutTable cut;
    cut.rowEnd = CommandFrame::ElementAt(at, nullptr);
    BlQK* tableEnd = cut.rowEnd ? cut.rowEnd->next : nullptr;
    if (tableEnd && tableEnd->GetTypeCode() == BlQKType::kTableEnd)
        cut.table = static_cast<BlQKTagTableEnd*>(tableEnd)->table;
    cut.after = tableEnd ? tableEnd->next : nullptr;
    return cut;
}

IScrLine* TableLineFrom(IScrLine* from, const BlQKTagTable* table) {
    for (IScrLine* l = from; l; l = l->next)
        if (l->IsTable() && static_cast<ScrTable*>(l)->Table() == table)
            return l;
    return nullptr;
}

}  // namespace TableCutHelpers
