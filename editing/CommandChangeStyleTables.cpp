// The character style change over selections that take table rows whole
// (from body text into a table, out of a table into body text, from one
// table into another) and over a block of cells.
#include "document/BlQK.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/ElementPainting.h"
#include "editing/CommandChangeStyle.h"
#include "editing/CommandChangeStyleSteps.h"
#include "editing/CommandFrame.h"
#include "editing/FormattingEnds.h"
#include "editing/ICommandContext.h"
#include "editing/LinesWindow.h"
#include "editing/StyleChangeAgent.h"
#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace FormattingEnds;

namespace {

void Change(StyleChangeAgent& agent, bool undo, BlQK* first, BlQK* end, DataQK& doc) {
    const CharStyle style = StyleBefore(first);
    if (undo)
        agent.RevertOverRange(first, end, style, doc);
    else
        agent.ApplyOverRange(first, end, style, doc);
}

// Do (undo false) or Undo from body text to the tag of row rB: the body
// text from the begin and the cells of rows 0 to rB - 1.
bool TopTable(CommandChangeStyleBase& c, ICommandContext* context, bool undo) {
    StyleChangeAgent& agent = *c.Agent();
    if (!undo)
        c.stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter atBegin = f.At(c.begin);
    const Scroll_Iter atEnd = f.At(c.end);
    BlQK* end = nullptr;
    if (!CommandFrame::Require(atBegin.IsSeated() && !atBegin.InTable(), "CCSCTToSIr1"))
        return f.Refuse();
    BlQKTagTableRow* row = EndRow(atEnd, "CCSCTTIr1", &end);
    if (!row)
        return f.Refuse();
    u32 offset = 0;
    BlQK* b = CommandFrame::ElementAt(atBegin, &offset);
    const bool split = offset != 0 && agent.AppliesTo(b);
    if (!undo)
        c.splitBegin = split;

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    BlQK* first = b;
    if (split)
        doc.SplitElement(b, offset);
    if (offset != 0)
        first = b->next;
    BlQK* before = first->prev;
    Change(agent, undo, first, end, doc);
    RenumberThrough(before, row);
    c.end = row->position;
    if (c.splitBegin)
        doc.JoinWithNext(before);
    f.Renumber();
    window.Relayout(f.model);
    if (undo) {
        f.PlaceCaret(c.begin, CommandFrame::Caret::kNormalizedShowStyle);
        f.CheckStamp(c.stamp, "gSCI_09");
    } else {
        // To the last paragraph end of the last row taken.
        StyleSteps::Reselect(f, c.begin, end->position);
    }
    return true;
}

// From the tag of row rA into body text: the cells of rows rA to the last
// and the body text up to the end.
bool TableTop(CommandChangeStyleBase& c, ICommandContext* context, bool undo) {
    StyleChangeAgent& agent = *c.Agent();
    if (!undo)
        c.stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter atBegin = f.At(c.begin);
    const Scroll_Iter atEnd = f.At(c.end);
    BlQKTagTableRow* row = BeginRow(atBegin);
    if (!row || !CommandFrame::Require(atEnd.IsSeated() && !atEnd.InTable(), "CCSCTToSIr00"))
        return f.Refuse();
    u32 offset = 0;
    BlQK* e = CommandFrame::ElementAt(atEnd, &offset);
    const bool split = offset != 0 && (undo || agent.AppliesTo(e));
    if (!undo)
        c.splitEnd = split;

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    BlQK* end = e;
    if (split) {
        doc.SplitElement(e, offset);
        end = e->next;
    }
    Change(agent, undo, row, end, doc);
    RenumberThrough(row, end);
    c.end = end->position;
    if (c.splitEnd)
        doc.JoinWithNext(end->prev);
    f.Renumber();
    window.Relayout(f.model);
    if (undo) {
        f.PlaceCaret(c.end, CommandFrame::Caret::kNormalizedShowStyle);
        f.CheckStamp(c.stamp, "gSCI_08");
        return true;
    }
    // From the first place inside the row's first cell; the caret at the
    // end.
    f.model->ReselectRange(c.begin + 3, c.end);
    {
        DocumentLockScope lock;
        f.model->caret.SetToOrdinal(c.end);
        f.model->caret.NormalizeCaretPosition();
        f.model->caret.DropPendingMoves();
    }
    f.model->ShowCaret();
    context->UpdateStatusBar();
    return true;
}

// From the tag of row rA of one table to the tag of row rB of another: A's
// rows from rA, the body text between, B's rows before rB.
bool TableOtherTable(CommandChangeStyleBase& c, ICommandContext* context, bool undo) {
    StyleChangeAgent& agent = *c.Agent();
    if (!undo)
        c.stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter atBegin = f.At(c.begin);
    const Scroll_Iter atEnd = f.At(c.end);
    BlQK* end = nullptr;
    BlQKTagTableRow* row = BeginRow(atBegin);
    BlQKTagTableRow* endRow = row ? EndRow(atEnd, "CMCITTr1", &end) : nullptr;
    if (!endRow || !CommandFrame::Require(TableAt(atBegin) != TableAt(atEnd), "SsED0"))
        return f.Refuse();

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    // From the paragraph of row rA's first cell.
    Change(agent, undo, row->next->next, end, doc);
    RenumberThrough(row, endRow);
    c.end = endRow->position;
    f.Renumber();
    window.Relayout(f.model);
    if (undo) {
        f.PlaceCaret(c.begin + 3, CommandFrame::Caret::kNormalizedShowStyle);
        f.CheckStamp(c.stamp, "gSCI_07");
    } else {
        StyleSteps::Reselect(f, c.begin + 3, end->position);
    }
    return true;
}

// Every real cell of the block once, from its cell tag to its last
// paragraph end.
bool Subtable(CommandChangeStyleSubtableData& c, ICommandContext* context, bool undo) {
    StyleChangeAgent& agent = *c.Agent();
    if (!undo)
        c.stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter atBegin = f.At(c.begin);
    const Scroll_Iter atEnd = f.At(c.end);
    CellBlock block;
    if (!CommandFrame::Require(atBegin.IsSeated() && atBegin.InTable(), "CCSSDrr0") ||
        !FindCellBlock(atBegin, atEnd, "CCSSDrr1", &block))
        return f.Refuse();

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    const CharStyle style = defaultStyles ? defaultStyles->styleRef.GetCharStyle() : CharStyle();
    BlQK* reverted = nullptr;
    for (BlQKTagTableCell* cell : block.cells) {
        BlQK* end = cell->end->prev;
        if (!undo) {
            agent.ApplyOverRange(cell, end, style, doc);
            continue;
        }
        // The revert compares restored positions: the cells before this
        // one are restored, so what lies between is renumbered first.
        if (reverted)
            RenumberThrough(reverted->next, cell);
        agent.RevertOverRange(cell, end, style, doc);
        reverted = end;
    }
    f.Renumber();
    c.columns = block.columns;
    c.rows = block.rows;
    c.begin = block.first->position + 2;
    c.end = block.last->position + 2;
    window.Relayout(f.model);
    if (undo) {
        f.PlaceCaret(c.begin, CommandFrame::Caret::kShowStyle);
        f.CheckStamp(c.stamp, "gSCI_12");
    } else {
        StyleSteps::Reselect(f, c.begin, c.end);
    }
    return true;
}

}  // namespace

bool CommandChangeStyleCompoundTopTableInterv::Run(ICommandContext* context, bool undo) {
    return TopTable(*this, context, undo);
}

bool CommandChangeStyleCompoundTableTopInterv::Run(ICommandContext* context, bool undo) {
    return TableTop(*this, context, undo);
}

bool CommandChangeStyleCompoundTableOtherTableInterv::Run(ICommandContext* context, bool undo) {
    return TableOtherTable(*this, context, undo);
}

CommandChangeStyleSubtableData::CommandChangeStyleSubtableData(const SelectionTracker& s, StyleChangeAgent* a)
    : CommandChangeStyleBase(s, a) {
    const IScrSel* current = s.selection.Current();
    Requirement(current && current->Kind() == IScrSel::kCellBlock, "CCSSD0");
}

bool CommandChangeStyleSubtableData::Run(ICommandContext* context, bool undo) { return Subtable(*this, context, undo); }
