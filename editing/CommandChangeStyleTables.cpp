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
    StyleSteps::Frame f(c, context, undo);
    BlQK* end = nullptr;
    if (!CommandFrame::Require(f.atBegin.IsSeated() && !f.atBegin.InTable(), "CCSCTToSIr1"))
        return f.Refuse();
    BlQKTagTableRow* row = EndRow(f.atEnd, "CCSCTTIr1", &end);
    if (!row)
        return f.Refuse();
    u32 offset = 0;
    BlQK* b = CommandFrame::ElementAt(f.atBegin, &offset);
    const bool split = offset != 0 && f.agent.AppliesTo(b);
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
    Change(f.agent, undo, first, end, doc);
    RenumberThrough(before, row);
    c.end = row->position;
    if (c.splitBegin)
        doc.JoinWithNext(before);
    f.Renumber();
    // Do selects to the last paragraph end of the last row taken.
    return StyleSteps::Finish(c, f, window, undo,
                              {c.begin, CommandFrame::Caret::kNormalizedShowStyle, "gSCI_09", c.begin, end->position});
}

// From the tag of row rA into body text: the cells of rows rA to the last
// and the body text up to the end.
bool TableTop(CommandChangeStyleBase& c, ICommandContext* context, bool undo) {
    StyleSteps::Frame f(c, context, undo);
    BlQKTagTableRow* row = BeginRow(f.atBegin);
    if (!row || !CommandFrame::Require(f.atEnd.IsSeated() && !f.atEnd.InTable(), "CCSCTToSIr00"))
        return f.Refuse();
    u32 offset = 0;
    BlQK* e = CommandFrame::ElementAt(f.atEnd, &offset);
    const bool split = offset != 0 && (undo || f.agent.AppliesTo(e));
    if (!undo)
        c.splitEnd = split;

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    BlQK* end = StyleSteps::EndOfRun(doc, e, offset, split);
    Change(f.agent, undo, row, end, doc);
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
    StyleSteps::Frame f(c, context, undo);
    BlQK* end = nullptr;
    BlQKTagTableRow* row = BeginRow(f.atBegin);
    BlQKTagTableRow* endRow = row ? EndRow(f.atEnd, "CMCITTr1", &end) : nullptr;
    if (!endRow || !CommandFrame::Require(TableAt(f.atBegin) != TableAt(f.atEnd), "SsED0"))
        return f.Refuse();

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    // From the paragraph of row rA's first cell.
    Change(f.agent, undo, row->next->next, end, doc);
    RenumberThrough(row, endRow);
    c.end = endRow->position;
    f.Renumber();
    return StyleSteps::Finish(
        c, f, window, undo,
        {c.begin + 3, CommandFrame::Caret::kNormalizedShowStyle, "gSCI_07", c.begin + 3, end->position});
}

// Every real cell of the block once, from its cell tag to its last
// paragraph end.
bool Subtable(CommandChangeStyleSubtableData& c, ICommandContext* context, bool undo) {
    StyleSteps::Frame f(c, context, undo);
    CellBlock block;
    if (!CommandFrame::Require(f.atBegin.IsSeated() && f.atBegin.InTable(), "CCSSDrr0") ||
        !FindCellBlock(f.atBegin, f.atEnd, "CCSSDrr1", &block))
        return f.Refuse();

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    const CharStyle style = defaultStyles ? defaultStyles->styleRef.GetCharStyle() : CharStyle();
    BlQK* reverted = nullptr;
    for (BlQKTagTableCell* cell : block.cells) {
        BlQK* end = cell->end->prev;
        if (!undo) {
            f.agent.ApplyOverRange(cell, end, style, doc);
            continue;
        }
        // The revert compares restored positions: the cells before this
        // one are restored, so what lies between is renumbered first.
        if (reverted)
            RenumberThrough(reverted->next, cell);
        f.agent.RevertOverRange(cell, end, style, doc);
        reverted = end;
    }
    f.Renumber();
    c.columns = block.columns;
    c.rows = block.rows;
    c.begin = block.first->position + 2;
    c.end = block.last->position + 2;
    return StyleSteps::Finish(c, f, window, undo,
                              {c.begin, CommandFrame::Caret::kShowStyle, "gSCI_12", c.begin, c.end});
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
    RequireCellBlock(s, "CCSSD0");
}

bool CommandChangeStyleSubtableData::Run(ICommandContext* context, bool undo) { return Subtable(*this, context, undo); }
