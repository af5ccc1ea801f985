/*
 * Walks a position along an element chain one element at a time. Stepping forward over an element
 * at offset 0 pushes its table, row, cell or table end tag onto the matching stack and its style
 * onto the style stack. Stepping back over it pops them again. SetToOrdinal repeats these steps
 * until it reaches an ordinal.
 */
#include "document/ElemPos_Iter.h"

#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "foundation/Requirement.h"

namespace {

// Pops e only when it is on top; otherwise the requirement with that code fails and the stack is
// left unchanged.
template <class T>
void PopIfTop(StackT<T*>& stack, BlQK* e, const char* code) {
    bool top = !stack.IsEmpty() && static_cast<BlQK*>(stack.Top()) == e;
    Requirement(top, code);
    if (top)
        stack.Drop();
}

}  // namespace

// The walk starts in style 0; nothing is interned for it (a style interned
// here would stay in the document's tables).
ElemPos_Iter::ElemPos_Iter(BlQK* start) : element(start) {}

bool ElemPos_Iter::StepForward() {
    if (!element || !element->next)
        return false;
    if (offset != 0) {
        offset = 0;
        element = element->next;
        return true;
    }
    switch (element->GetTypeCode()) {
    case BlQKType::kTable: tables.Push(static_cast<BlQKTagTable*>(element)); break;
    case BlQKType::kRow: rows.Push(static_cast<BlQKTagTableRow*>(element)); break;
    case BlQKType::kCell: cells.Push(static_cast<BlQKTagTableCell*>(element)); break;
    case BlQKType::kTableEnd: tableEnds.Push(static_cast<BlQKTagTableEnd*>(element)); break;
    default: break;
    }
    element->PushStyle(&styles);
    element = element->next;
    return true;
}

bool ElemPos_Iter::StepBack() {
    // From inside an element, a back step only returns to its start; the offset must be below the
    // element's length.
    if (offset != 0) {
        Requirement(offset < element->GetLength(), "SLIgp2");
        offset = 0;
        return true;
    }
    if (!element || !element->prev)
        return false;
    element = element->prev;
    switch (element->GetTypeCode()) {
    case BlQKType::kTable: PopIfTop(tables, element, "SLIgp3"); break;
    case BlQKType::kCell: PopIfTop(cells, element, "SLIgp4"); break;
    case BlQKType::kRow: PopIfTop(rows, element, "SLIgp5"); break;
    case BlQKType::kTableEnd: PopIfTop(tableEnds, element, "SLIgp6"); break;
    default: break;
    }
    element->PopStyle(&styles);
    return true;
}

void ElemPos_Iter::SetToOrdinal(u32 ordinal) {
    // A target before the end of the current element is reached backwards, popping as it goes. For
    // example, an element at 10 of length 5 with ordinal 12 gives offset 2 without moving.
    if (ordinal < element->position + element->GetLength()) {
        while (ordinal < element->position && StepBack()) {
        }
        offset = ordinal - element->position;
        return;
    }
    while (element->position < ordinal && StepForward()) {
    }
    if (element->position == ordinal) {
        offset = 0;
        return;
    }
    // The forward walk overshot, so the ordinal lies inside the previous element. It is re-entered
    // directly, without popping, and the offset is measured from its start.
    if (element->position > ordinal && element->prev)
        element = element->prev;
    Requirement(element->position < ordinal, "SLIgp0");
    offset = element->position < ordinal ? ordinal - element->position : 0;
}
