/*
 * Every shape of selection goes through the Run template below: Do takes the stamp, the command's
 * begin and end ordinals become iterators, and a lambda for that shape checks where the ends lie,
 * notes the lines to lay out, may move the stored begin or end, and hands each paragraph in range
 * to the agent. Afterwards the noted lines are laid out again and the caret is placed; Undo then
 * compares the stamp taken by Do. Because the lambda writes the adjusted begin and end back into
 * the command, Undo starts from the ordinals Do settled on rather than from the raw selection.
 */
#include "editing/CommandChangeParagr.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/StyleParagr.h"
#include "editing/ChangeParagrAgent.h"
#include "editing/CommandFrame.h"
#include "editing/FormattingEnds.h"
#include "editing/LinesWindow.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace FormattingEnds;

namespace {

using Caret = CommandFrame::Caret;

// The paragraph gets its style with the agent's field changed (Undo: put
// back).
void Change(ChangeParagrAgent& agent, bool undo, BlQK* e) {
    // The cast relies on callers passing only elements whose type code is kParagr; the agent edits
    // a copy of the style, and the paragraph gets the result only through SetParagrStyle.
    auto* paragraph = static_cast<BlQKTagParagr*>(e);
    StyleParagr style(*paragraph->GetParagrStyle());
    if (undo)
        agent.Revert(style);
    else
        agent.Apply(style);
    paragraph->SetParagrStyle(style);
}

// The paragraph `first` and every paragraph that starts after it and
// before `end`, in chain order (cells of tables on the way included).
void Visit(ChangeParagrAgent& agent, bool undo, BlQK* first, u32 end) {
    // The first paragraph is always changed, even when its position is not below end. With the
    // caret alone (begin = end = 40) inside a paragraph starting at 30, that paragraph changes,
    // and the loop stops at the first later element at 40 or beyond.
    for (BlQK* e = first; e; e = e->next) {
        if (e != first && e->position >= end)
            break;
        if (e->GetTypeCode() == BlQKType::kParagr)
            Change(agent, undo, e);
    }
}

// The steps around the visit: the stamp, the checks, the lines renewed and
// the caret placed. `where` checks the ends, moves the begin and end where
// the class keeps them, and visits; false refuses.
template <class Where>
bool Run(CommandChangeParagrBase& c, ICommandContext* context, bool undo, Caret caret, bool caretAtEnd,
         i32 caretShift, const char* stampCode, Where where) {
    // Only Do takes the stamp; Undo keeps the one Do stored and checks it last.
    if (!undo)
        c.stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    // The iterators are built from the ordinals as they stand at entry, before the lambda may move
    // c.begin or c.end.
    const Scroll_Iter atBegin = f.At(c.begin);
    const Scroll_Iter atEnd = f.At(c.end);
    LinesWindow window;
    // A refusal comes before any paragraph is changed or any line is laid out.
    if (!where(f, atBegin, atEnd, window))
        return f.Refuse();
    window.Relayout(f.model);
    // The lambda has already run, so this uses any begin or end it moved; caretShift is added to
    // whichever end is chosen.
    f.PlaceCaret((caretAtEnd ? c.end : c.begin) + u32(caretShift), caret);
    if (undo)
        f.CheckStamp(c.stamp, stampCode);
    return true;
}

// The caret goes to the end. Each end that lies in a table must lie in a cell, and the begin is
// pulled back to the start of its paragraph.
bool Mult(CommandChangeParagrBase& c, ICommandContext* context, bool undo) {
    return Run(c, context, undo, Caret::kShowStyle, true, 0, "gSCI_05",
               [&](CommandFrame& f, const Scroll_Iter& atBegin, const Scroll_Iter& atEnd, LinesWindow& window) {
                   if (!CommandFrame::RequireInCellIfInTable(atBegin, "CPUCr1") ||
                       !CommandFrame::RequireInCellIfInTable(atEnd, "CPUCr2"))
                       return false;
                   BlQKTagParagr* first = ParagraphHolding(CommandFrame::ElementAt(atBegin, nullptr));
                   if (!CommandFrame::Require(first != nullptr, "CPUCr1"))
                       return false;
                   // The whole paragraph of the begin.
                   c.begin = first->position;
                   // Noted after the begin moved, so the window covers the whole first paragraph.
                   window.Note(f.model, c.begin, c.end, 0);
                   Visit(*c.Agent(), undo, first, c.end);
                   return true;
               });
}

// The begin must be in body text and the end at a row tag. Paragraphs are visited up to that row's
// position, so the rows before it are included.
bool TopTable(CommandChangeParagrBase& c, ICommandContext* context, bool undo) {
    return Run(c, context, undo, Caret::kNormalizedShowStyle, true, 0, "gSCI_04",
               [&](CommandFrame& f, const Scroll_Iter& atBegin, const Scroll_Iter& atEnd, LinesWindow& window) {
                   BlQK* last = nullptr;
                   if (!CommandFrame::Require(atBegin.IsSeated() && !atBegin.InTable(), "CCSCTToSIr1"))
                       return false;
                   BlQKTagTableRow* row = EndRow(atEnd, "CCSCTTIr1", &last);
                   // The paragraph is looked up only once the end row is known, so a refusal for
                   // the end is reported first.
                   BlQKTagParagr* first = row ? ParagraphHolding(CommandFrame::ElementAt(atBegin, nullptr)) : nullptr;
                   if (!row || !CommandFrame::Require(first != nullptr, "CCSCTToSIr1"))
                       return false;
                   c.begin = first->position;
                   window.Note(f.model, c.begin, c.end, 0);
                   Visit(*c.Agent(), undo, first, row->position);
                   return true;
               });
}

// The end must be in body text outside any table. The visit runs up to c.end, through the rest of
// the table and the body text after it.
bool TableTop(CommandChangeParagrBase& c, ICommandContext* context, bool undo) {
    return Run(c, context, undo, Caret::kNormalizedShowStyle, true, 0, "gSCI_03",
               [&](CommandFrame& f, const Scroll_Iter& atBegin, const Scroll_Iter& atEnd, LinesWindow& window) {
                   BlQKTagTableRow* row = BeginRow(atBegin);
                   if (!row || !CommandFrame::Require(atEnd.IsSeated() && !atEnd.InTable(), "CCSCTToSIr00"))
                       return false;
                   window.Note(f.model, c.begin, c.end, 0);
                   // From the paragraph of the row's first cell.
                   Visit(*c.Agent(), undo, row->next->next, c.end);
                   return true;
               });
}

// The two ends must lie in different tables. The end moves to the end row's tag, and the caret
// goes three ordinals past the begin.
bool TableOtherTable(CommandChangeParagrBase& c, ICommandContext* context, bool undo) {
    return Run(c, context, undo, Caret::kNormalizedShowStyle, false, 3, "gSCI_02",
               [&](CommandFrame& f, const Scroll_Iter& atBegin, const Scroll_Iter& atEnd, LinesWindow& window) {
                   BlQK* last = nullptr;
                   BlQKTagTableRow* row = BeginRow(atBegin);
                   BlQKTagTableRow* endRow = row ? EndRow(atEnd, "CMCITTr1", &last) : nullptr;
                   if (!endRow || !CommandFrame::Require(TableAt(atBegin) != TableAt(atEnd), "SsED0"))
                       return false;
                   // Set before the window is noted, so the noted range and Undo both use the row
                   // tag's position.
                   c.end = endRow->position;
                   window.Note(f.model, c.begin, c.end, 0);
                   Visit(*c.Agent(), undo, row->next->next, c.end);
                   return true;
               });
}

// Only paragraphs strictly between a cell's tag and its end element change, once per cell in the
// block.
bool Subtable(CommandChangeParagrSubtableData& c, ICommandContext* context, bool undo) {
    return Run(c, context, undo, Caret::kShowStyle, false, 0, "gSCI_06",
               [&](CommandFrame& f, const Scroll_Iter& atBegin, const Scroll_Iter& atEnd, LinesWindow& window) {
                   CellBlock block;
                   if (!CommandFrame::Require(atBegin.IsSeated() && atBegin.InTable(), "CCSSDrr0") ||
                       !FindCellBlock(atBegin, atEnd, "CCSSDrr1", &block))
                       return false;
                   window.Note(f.model, c.begin, c.end, 0);
                   for (BlQKTagTableCell* cell : block.cells)
                       for (BlQK* e = cell->next; e && e != cell->end; e = e->next)
                           if (e->GetTypeCode() == BlQKType::kParagr)
                               Change(*c.Agent(), undo, e);
                   c.columns = block.columns;
                   c.rows = block.rows;
                   // Positions do not move, so these values are the same after Do and Undo; Run
                   // places the caret at this begin.
                   c.begin = block.first->position + 2;
                   c.end = block.last->position + 2;
                   return true;
               });
}

}  // namespace

bool CommandChangeParagrMult::Run(ICommandContext* context, bool undo) { return Mult(*this, context, undo); }

bool CommandChangeParagrCompoundTopTableInterv::Run(ICommandContext* context, bool undo) {
    return TopTable(*this, context, undo);
}

bool CommandChangeParagrCompoundTableTopInterv::Run(ICommandContext* context, bool undo) {
    return TableTop(*this, context, undo);
}

bool CommandChangeParagrCompoundTableOtherTableInterv::Run(ICommandContext* context, bool undo) {
    return TableOtherTable(*this, context, undo);
}

// A selection that is not a block of cells is reported under "CCSSD0" when the command is
// constructed.
CommandChangeParagrSubtableData::CommandChangeParagrSubtableData(const SelectionTracker& s, ChangeParagrAgent* a)
    : CommandChangeParagrBase(s, a) {
    RequireCellBlock(s, "CCSSD0");
}

bool CommandChangeParagrSubtableData::Run(ICommandContext* context, bool undo) {
    return Subtable(*this, context, undo);
}
