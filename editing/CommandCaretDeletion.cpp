#include "editing/CommandCaretDeletion.h"

#include "document/BlQKStylePost.h"
#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"

using namespace DeletionHelpers;

bool CommandCaretDeletion::IsWholeElementKind(const BlQK* e) {
    switch (TypeOf(e)) {
    case BlQKType::kSpace:
    case BlQKType::kLp48:
    case BlQKType::kMp3:
        return true;
    case BlQKType::kWord:
        return e->GetLength() == 1;
    default:
        return false;
    }
}

CommandCaretDeletion::Run CommandCaretDeletion::JoinRun(BlQK* pe, BlQK* pt, bool withPostBefore) {
    Run run;
    run.first = withPostBefore ? pe->prev : pe;
    run.last = pt;
    run.joinsParagraphs = true;
    // The second paragraph's text was shown in its tag's character style;
    // after the join the style in force before the run carries on, unless
    // the text sets its own before its first content.
    const u16 wanted = pt->GetStyleIndex();
    if (DataQK::StyleTagFollows(pt->next))
        return run;
    for (;;) {
        const u16 before = StyleIndexBefore(run.first);
        if (SameStyle(before, wanted))
            return run;
        // A style post right before the paragraph end styles nothing once
        // the join puts a post after it: it goes, so that no two posts meet.
        if (TypeOf(run.first->prev) != BlQKType::kStylePost)
            break;
        run.first = run.first->prev;
    }
    run.addPost = true;
    run.postStyle = wanted;
    return run;
}

CommandCaretDeletion::Run CommandBackspace::FindRun(BlQK* e, u32 k) {
    Run run;
    if (k > 0) {
        // Inside a word: the character before the caret.
        if (TypeOf(e) == BlQKType::kWord) {
            run.first = e;
            run.fromOffset = k - 1;
            run.toOffset = k;
        }
        return run;
    }
    for (; e && e->prev; e = e->prev) {
        BlQK* b = e->prev;
        if (TypeOf(b) == BlQKType::kStylePost)
            continue;
        if (IsWholeElementKind(b)) {
            run.first = run.last = b;
            if (TypeOf(b->prev) == BlQKType::kStylePost && TypeOf(e) == BlQKType::kStylePost)
                run.first = b->prev;
        } else if (TypeOf(b) == BlQKType::kWord) {
            run.first = b;
            run.fromOffset = b->GetLength() - 1;
            run.toOffset = b->GetLength();
        } else if (TypeOf(b) == BlQKType::kParagr && TypeOf(b->prev) == BlQKType::kParagrEnd) {
            BlQK* pe = b->prev;
            run = JoinRun(pe, b, TypeOf(pe->prev) == BlQKType::kStylePost && TypeOf(b->next) == BlQKType::kStylePost);
        }
        // Anything else (a picture, the start of the document or of a cell,
        // the paragraph after a table) stays.
        break;
    }
    return run;
}

CommandCaretDeletion::Run CommandDelete::FindRun(BlQK* e, u32 k) {
    Run run;
    if (k > 0) {
        // Inside an element, which only a word has: the character after
        // the caret.
        if (CommandFrame::Require(TypeOf(e) == BlQKType::kWord, "CDr1")) {
            run.first = e;
            run.fromOffset = k;
            run.toOffset = k + 1;
        }
        return run;
    }
    for (; e; e = e->next) {
        if (TypeOf(e) == BlQKType::kStylePost)
            continue;
        if (IsWholeElementKind(e)) {
            run.first = run.last = e;
            if (TypeOf(e->prev) == BlQKType::kStylePost && TypeOf(e->next) == BlQKType::kStylePost)
                run.first = e->prev;
        } else if (TypeOf(e) == BlQKType::kWord) {
            run.first = e;
            run.fromOffset = 0;
            run.toOffset = 1;
        } else if (TypeOf(e) == BlQKType::kParagrEnd && TypeOf(e->next) == BlQKType::kParagr) {
            BlQK* pt = e->next;
            run = JoinRun(e, pt, TypeOf(e->prev) == BlQKType::kStylePost && TypeOf(pt->next) == BlQKType::kStylePost);
        }
        // A picture, the paragraph end before a table, at the end of a cell
        // or of the document stays.
        break;
    }
    return run;
}

bool CommandCaretDeletion::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    if (!placed_) {
        ordinal_ = f.model->caret.IsSeated() ? f.model->caret.Ordinal() : 0;
        placed_ = 1;
    }
    Scroll_Iter at = f.At(ordinal_);
    if (!CommandFrame::RequireInCellIfInTable(at, InCellCode()))
        return f.Refuse();
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    const Run run = e ? FindRun(e, k) : Run();
    if (!run.first)
        return f.Refuse();

    // The window: from the line before the one holding the element before
    // the run (text may flow back onto it; that element may be joined with
    // what follows the run) to the first line after the run's paragraph, or
    // after the second one when the run joins two.
    BlQK* runStart = run.first;
    const u32 runStartOrdinal = runStart->position + (run.last ? 0 : run.fromOffset);
    RelayoutWindow w;
    {
        BlQK* before = run.last ? runStart->prev : (run.fromOffset > 0 ? runStart : runStart->prev);
        const Scroll_Iter from = f.At(runStartOrdinal);
        w.Note(from, before ? before->position : runStartOrdinal, 1, run.joinsParagraphs ? 1 : 0);
    }

    // Characters of a word become an element of their own.
    BlQK* first = run.first;
    BlQK* last = run.last;
    if (!last) {
        if (run.toOffset < first->GetLength())
            f.document->SplitElement(first, run.toOffset);
        if (run.fromOffset > 0) {
            f.document->SplitElement(first, run.fromOffset);
            first = first->next;
        }
        last = first;
    }
    BlQK* before = first->prev;
    BlQK* after = last->next;
    for (BlQK* p = first;;) {
        BlQK* next = p->next;
        const bool end = p == last;
        removed_.Append(f.document->Unlink(p));
        if (end)
            break;
        p = next;
    }
    addedPost_ = run.addPost ? 1 : 0;
    if (run.addPost)
        f.document->InsertBefore(new BlQKTagStylePostA(run.postStyle), after);
    ordinal_ = CloseGap(f, w, before);
    f.PlaceCaret(ordinal_);
    return true;
}

void CommandCaretDeletion::Undo(ICommandContext* context) {
    CommandFrame f(context);
    RelayoutWindow w;
    BlQK* e = ReopenGap(f, w, ordinal_, addedPost_ != 0, !removed_.IsEmpty(), UndoCode());
    if (!e) {
        f.Refuse();
        return;
    }
    BlQK* before = e->prev;
    u32 restored = 0;
    BlQK* lastRestored = nullptr;
    while (BlQK* p = removed_.first) {
        removed_.Unlink(p);
        f.document->InsertBefore(p, e);
        restored += p->GetLength();
        lastRestored = p;
    }
    f.document->JoinWithNext(lastRestored);
    f.document->JoinWithNext(before);
    f.Renumber();
    if (CaretAfterRestoredRun())
        ordinal_ += restored;
    w.Relayout(f.model, ordinal_);
    f.PlaceCaret(ordinal_);
    f.CheckStamp(stamp_, StampCode());
}
