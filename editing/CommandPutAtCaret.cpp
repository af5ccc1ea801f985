#include "editing/CommandPutAtCaret.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

u32 CommandPutAtCaret::PlaceFor(const CommandFrame& f) const {
    return placed_ ? ordinal_ : f.model->caret.Ordinal();
}

void CommandPutAtCaret::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(ordinal_);
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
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

BlQK* CommandPutAtCaret::OpenAt(RelayoutWindow& w, Scroll_Iter& at) {
    w.NoteInsertionAndSplit(at, true);
    return CommandFrame::ElementAt(at, nullptr);
}

bool CommandPutAtCaret::Put(CommandFrame& f, RelayoutWindow& w, BlQK* before) const {
    before->UpdatePositionsFrom();
    w.Relayout(f.model, ordinal_ + 1);
    f.PlaceCaret(ordinal_ + 1);
    return true;
}
