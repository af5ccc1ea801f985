// The character style change within one text flow: body text (whole tables
// inside the run included) or one cell.
#include "editing/CommandChangeStyle.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "editing/CommandChangeStyleSteps.h"
#include "editing/CommandFrame.h"
#include "editing/FormattingEnds.h"
#include "editing/ICommandContext.h"
#include "editing/LinesWindow.h"
#include "editing/StyleChangeAgent.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using FormattingEnds::RenumberThrough;
using FormattingEnds::StyleBefore;

namespace StyleSteps {

// Do finishes here: the changed range is selected again, then the caret is shown, then the status
// bar is updated.
void Reselect(CommandFrame& f, u32 a, u32 b) {
    f.model->ReselectRange(a, b);
    f.model->ShowCaret();
    f.context->UpdateStatusBar();
}

namespace {

// Called inside Frame's base initializer, so Do stamps the context before CommandFrame is built
// from it.
ICommandContext* Stamped(CommandChangeStyleBase& c, ICommandContext* context, bool undo) {
    if (!undo)
        c.stamp = CommandFrame::Stamp(context);
    return context;
}

}  // namespace

Frame::Frame(CommandChangeStyleBase& c, ICommandContext* context, bool undo)
    : CommandFrame(Stamped(c, context, undo)), agent(*c.Agent()), atBegin(At(c.begin)), atEnd(At(c.end)) {}

// The lines are laid out before the caret or the selection is set; Undo checks the stamp only
// after its caret is placed.
bool Finish(CommandChangeStyleBase& c, Frame& f, const LinesWindow& window, bool undo, const Ending& ending) {
    window.Relayout(f.model);
    if (undo) {
        f.PlaceCaret(ending.caret, ending.how);
        f.CheckStamp(c.stamp, ending.stampCode);
    } else {
        Reselect(f, ending.a, ending.b);
    }
    return true;
}

bool RunInFlow(CommandChangeStyleBase& c, ICommandContext* context, bool undo, const FlowRules& rules) {
    Frame f(c, context, undo);
    StyleChangeAgent& agent = f.agent;
    // Do refuses an empty or reversed selection outright; Undo, with its stored ordinals, does not
    // take this check.
    if ((!undo && c.begin >= c.end) || !rules.placesHold(f.atBegin, f.atEnd))
        return f.Refuse();
    u32 endOffset = 0;
    u32 beginOffset = 0;
    BlQK* e = CommandFrame::ElementAt(f.atEnd, &endOffset);
    BlQK* b = CommandFrame::ElementAt(f.atBegin, &beginOffset);
    // An element the agent does not apply to is never split: the end steps
    // back to its start, the begin on to its end. Undo splits an end that
    // lies inside a word: two words Do joined again.
    const bool splitEnd = endOffset != 0 && (rules.splitAny || undo || agent.AppliesTo(e));
    const bool splitBegin = beginOffset != 0 && (rules.splitAny || agent.AppliesTo(b));
    if (!undo) {
        c.splitEnd = splitEnd;
        c.splitBegin = splitBegin;
    }
    // With the end 3 into a word at position 20 that is not split, endAt is 20, so the run stops
    // before that word.
    const u32 endAt = endOffset != 0 && !splitEnd ? e->position : c.end;
    const u32 beginAt = beginOffset != 0 && !splitBegin ? b->position + b->GetLength() : c.begin;
    // Only Undo reports an empty run, under undoRunCode; Do with an empty run refuses without a
    // report.
    if (!CommandFrame::Require(beginAt < endAt || !undo, rules.undoRunCode) || beginAt >= endAt)
        return f.Refuse();

    LinesWindow window;
    window.Note(f.model, c.begin, c.end, 1);
    DataQK& doc = *f.document;
    // The end is split first: when both ends lie in one word, splitting at the begin first would
    // leave endOffset measured against a shorter first part.
    BlQK* end = EndOfRun(doc, e, endOffset, splitEnd);
    BlQK* first = b;
    if (splitBegin) {
        doc.SplitElement(b, beginOffset);
        first = b->next;
    } else if (beginOffset != 0) {
        first = b->next;
    }
    // Taken before the change, so renumbering and the rejoin at the begin have a fixed element to
    // start from.
    BlQK* before = first->prev;
    const CharStyle style = StyleBefore(first);
    if (undo)
        agent.RevertOverRange(first, end, style, doc);
    else
        agent.ApplyOverRange(first, end, style, doc);
    // Renumbering here lets end->position below give the run's new end.
    RenumberThrough(before, end);
    c.end = end->position;
    // Words split at either end are whole again where no post stands
    // between their parts.
    if (c.splitEnd)
        doc.JoinWithNext(end->prev);
    if (c.splitBegin)
        doc.JoinWithNext(before);
    f.Renumber();
    return Finish(c, f, window, undo,
                  {rules.undoCaretAtEnd ? c.end : c.begin, CommandFrame::Caret::kShowStyle, rules.stampCode, c.begin,
                   c.end});
}

BlQK* EndOfRun(DataQK& document, BlQK* e, u32 offset, bool split) {
    if (!split)
        return e;
    document.SplitElement(e, offset);
    return e->next;
}

}  // namespace StyleSteps

// ---- body text

namespace {

// The end is checked first, so a misplaced end is reported under its own code even when the begin
// is misplaced too.
bool InBody(const Scroll_Iter& begin, const Scroll_Iter& end) {
    return CommandFrame::Require(end.IsSeated() && !end.InTable(), "CCSCTToSIr00") &&
           CommandFrame::Require(begin.IsSeated() && !begin.InTable(), "CCSCTToSIr01");
}

bool InOneCell(const Scroll_Iter& begin, const Scroll_Iter& end) {
    return CommandFrame::Require(begin.InCell() && end.InCell() && begin.CellContent() == end.CellContent(),
                                 "CMCITTr10");
}

// Body text splits only elements the agent applies to, and Undo leaves the caret at the end; in a
// cell any element is split, and the caret returns to the begin.
const StyleSteps::FlowRules kBodyRules{InBody, false, true, "CCSCTToSIu0", "gSCI_10"};
const StyleSteps::FlowRules kCellRules{InOneCell, true, false, "CMCITTu10", "gSCI_11"};

}  // namespace

bool CommandChangeStyleCompoundTopTopOrSimpleInterv::Run(ICommandContext* context, bool undo) {
    return StyleSteps::RunInFlow(*this, context, undo, kBodyRules);
}

// ---- one cell

bool CommandChangeStyleSimpleIntervInACell::Run(ICommandContext* context, bool undo) {
    return StyleSteps::RunInFlow(*this, context, undo, kCellRules);
}
