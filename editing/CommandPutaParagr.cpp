/*
 * Do breaks the paragraph by putting a paragraph end and then a new paragraph tag before the
 * element at the caret, after splitting a word the caret stands in; Undo expects exactly that pair
 * at the same ordinal, deletes both and joins what was split. Each side relays out the lines noted
 * before the change and places the caret: after the pair on Do, at the ordinal on Undo.
 */
#include "editing/CommandPutaParagr.h"

#include "document/BlQKTagParagr.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "editing/CommandFrame.h"
#include "editing/RelayoutWindow.h"

bool CommandPutaParagr::Do(ICommandContext* context) {
    stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    Scroll_Iter at = f.At(ordinal);
    if (!f.RequireInCellIfInTable(at, "CPUCr1") || !f.RequireInsideParagraph(at, "CPUCr2"))
        return f.Refuse();
    DataQK& doc = *f.document;
    const CharStyle* current = at.CurrentStyle();
    const CharStyle style = current ? *current : defaultStyles->styleRef.GetCharStyle();
    const BlQKTagParagr* paragraph = at.CurrentParagraph();
    const StyleParagr* paragraphStyle = paragraph ? paragraph->GetParagrStyle() : nullptr;
    // Stands in as the paragraph style when the caret has no current paragraph.
    const StyleParagr plain;
    RelayoutWindow window;
    window.NoteInsertionAndSplit(at, false);
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    // Both go before e in this order, so the chain reads old text, end, new tag, e.
    BlQK* end = new BlQKTagParagrEnd;
    doc.InsertBefore(end, e);
    doc.InsertBefore(new BlQKTagParagr(style, paragraphStyle ? *paragraphStyle : plain), e);
    f.Renumber();
    // The end and the tag take one ordinal each: a caret at 10 moves to 12, the new paragraph's
    // start.
    window.Relayout(f.model, ordinal + 2);
    f.PlaceCaret(ordinal + 2);
    return true;
}

void CommandPutaParagr::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(ordinal);
    DataQK& doc = *f.document;
    u32 k = 0;
    BlQK* end = CommandFrame::ElementAt(at, &k);
    bool ok = f.RequireInCellIfInTable(at, "CPUCu3");
    ok = ok && f.Require(end && k == 0 && end->GetTypeCode() == BlQKType::kParagrEnd, "CPPu");
    ok = ok && f.Require(end->next && end->next->GetTypeCode() == BlQKType::kParagr, "DQKdTP");
    if (!ok) {
        f.Refuse();
        return;
    }
    // From the line of the position (the one before when the paragraph end
    // starts its line) to the line after the next paragraph.
    RelayoutWindow window;
    window.Note(at, ordinal - 1, 0, 1);
    BlQK* before = end->prev;
    // The range stops at the element after the tag, so exactly the end and the tag go.
    doc.DeleteRange(end, end->next->next);
    // A word split by Enter becomes one word again.
    doc.JoinWithNext(before);
    f.Renumber();
    window.Relayout(f.model, ordinal);
    f.PlaceCaret(ordinal);
    f.CheckStamp(stamp, "gSCI_43");
}
