/*
 * Runs the shared Do and Undo of commands that put elements at the caret, leaving what is put and
 * how it is found to the subclass hooks. Do checks the place, has the subclass put its elements
 * before the element at the ordinal, and relays out; Undo finds them at the same ordinal, takes
 * them out and rejoins the neighbours.
 */
#include "editing/CommandPutAtCaret.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

void CommandPutAtCaret::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(ordinal_);
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    // Offset 0 is required, because what Do put starts exactly at the ordinal.
    if (!f.RequireInCellIfInTable(at, InCellCode()) || !f.Require(k == 0 && Holds(e) && e->prev, UndoCode())) {
        f.Refuse();
        return;
    }
    // The word joined again may not fit where its head stood, or may fit on
    // the line before.
    BlQK* before = e->prev;
    RelayoutWindow window;
    window.Note(at, before->position, 1);
    TakeOut(f, e);
    before->UpdatePositionsFrom();
    f.document->JoinWithNext(before);
    window.Relayout(f.model, ordinal_);
    f.PlaceCaret(ordinal_);
    f.CheckStamp(stamp_, StampCode());
}

bool CommandPutAtCaret::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const u32 ordinal = placed_ ? ordinal_ : f.model->caret.Ordinal();
    Scroll_Iter at = f.At(ordinal);
    const PlaceCodes codes = DoCodes();
    if (!Ready() || !f.RequireInCellIfInTable(at, codes.inCell) ||
        !f.RequireInsideParagraph(at, codes.insideParagraph) || !Prepare(at))
        return f.Refuse();
    // ordinal_ and placed_ are set only after every check passes, so a refused first Do takes the
    // caret again next time.
    ordinal_ = ordinal;
    placed_ = true;
    RelayoutWindow window;
    window.NoteInsertionAndSplit(at, true);
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    BlQK* before = e->prev;
    PutBefore(*f.document, e);
    before->UpdatePositionsFrom();
    window.Relayout(f.model, ordinal_ + 1);
    f.PlaceCaret(ordinal_ + 1);
    return true;
}
