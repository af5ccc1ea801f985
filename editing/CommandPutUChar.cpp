#include "editing/CommandPutUChar.h"

#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/RelayoutWindow.h"
#include "editing/TypedElements.h"

using TypedElements::IsWord;
using TypedElements::MakesSpaces;

bool CommandPutUChar::Do(ICommandContext* context) {
    stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    Scroll_Iter at = f.At(begin);
    if (!CanTypeAt(f, at))
        return f.Refuse();
    DataQK& doc = *f.document;
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    const bool spaces = MakesSpaces(character);
    RelayoutWindow window;
    window.NoteInsertion(at, spaces, spaces && IsWord(e) && k > 0);

    BlQK_WordW* word = nullptr;
    if (IsWord(e) && !spaces) {
        word = static_cast<BlQK_WordW*>(e);
    } else if (!IsWord(e) && k == 0 && IsWord(e->prev) && !spaces) {
        word = static_cast<BlQK_WordW*>(e->prev);
        k = word->GetLength();
    }
    if (word) {
        WCHAR units[2];
        const u32 n = TypedElements::UnitsOf(character, units);
        for (u32 i = 0; i < n; ++i)
            doc.InsertCharInWord(word, k + i, units[i]);
        f.Renumber();
        end = begin + n;
    } else {
        if (IsWord(e) && k > 0) {
            at.SplitElementAtPosition();
            e = CommandFrame::ElementAt(at, &k);
        }
        TypedElements::InsertBefore(doc, character, e);
        f.Renumber();
        end = e->position;
    }
    return Typed(f, window, end);
}

void CommandPutUChar::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(begin);
    DataQK& doc = *f.document;
    // What Do inserted: the character's units in a word, a word of just
    // them, or the spaces from e up to the element at the end ordinal.
    WCHAR units[2];
    const u32 n = TypedElements::UnitsOf(character, units);
    const auto [e, k, after] = FindTyped(at);
    bool ok = f.RequireInCellIfInTable(at, "CPUCu3") && e;
    if (ok && IsWord(e))
        ok = f.Require(e->GetLength() == n ? k == 0 : k + n <= e->GetLength(), "CPUCu2");
    else if (ok)
        ok = f.Require(e->GetTypeCode() == BlQKType::kSpace && k == 0 && after && after != e, "CPUCu2");
    if (!ok) {
        f.Refuse();
        return;
    }
    // Two element steps back (one when the first reaches a paragraph tag):
    // the word before may take the units back.
    BlQK* step = k > 0 ? e : e->prev;
    if (step && step->GetTypeCode() != BlQKType::kParagr && step->prev)
        step = step->prev;
    RelayoutWindow window;
    window.Note(at, step ? step->position : begin);

    BlQK* before = e->prev;
    if (IsWord(e) && e->GetLength() == n) {
        doc.UnlinkAndDelete(e);
    } else if (IsWord(e)) {
        for (u32 i = 0; i < n; ++i)
            doc.RemoveCharFromWord(static_cast<BlQK_WordW*>(e), k);
    } else {
        doc.DeleteRange(e, after);
        // A word split by the blank becomes one word again.
        doc.JoinWithNext(before);
    }
    TakenBack(f, window, "gSCI_41");
}
