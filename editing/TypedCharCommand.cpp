/*
 * Does the steps common to typed-character commands: the placement check before Do, relayout and
 * caret after Do, finding what Do inserted for Undo, and resetting end, relayout, caret and stamp
 * after Undo.
 */
#include "editing/TypedCharCommand.h"

#include "document/BlQK.h"
#include "editing/CommandFrame.h"
#include "editing/RelayoutWindow.h"

bool TypedCharCommand::CanTypeAt(const CommandFrame& f, const Scroll_Iter& at) {
    return f.RequireInCellIfInTable(at, "CPUCr1") && f.RequireInsideParagraph(at, "CPUCr2");
}

bool TypedCharCommand::Typed(CommandFrame& f, RelayoutWindow& w, u32 caret) const {
    w.Relayout(f.model, end);
    f.PlaceCaret(caret);
    return true;
}

TypedCharCommand::Found TypedCharCommand::FindTyped(const Scroll_Iter& at) const {
    Found found{nullptr, 0, nullptr};
    found.element = CommandFrame::ElementAt(at, &found.offset);
    found.after = found.element;
    // Walks forward from the element at begin to the first one positioned at or after end; null
    // when the chain runs out first.
    while (found.after && found.after->position < end)
        found.after = found.after->next;
    return found;
}

void TypedCharCommand::TakenBack(CommandFrame& f, RelayoutWindow& w, const char* stampCode) {
    f.Renumber();
    end = begin;
    w.Relayout(f.model, begin);
    f.PlaceCaret(begin);
    f.CheckStamp(stamp, stampCode);
}
