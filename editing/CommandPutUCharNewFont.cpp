/*
 * Do inserts, before the element at the caret, a post of the new style, the typed character and,
 * unless that element is already a style post, a post restoring the style at the caret; Undo finds
 * the new post again, takes it out of the chain and deletes what followed it up to the typed run's
 * end. The new post passes between command and chain: Do hands it to the document and clears the
 * field, Undo unlinks it and keeps it for the next Do.
 */
#include "editing/CommandPutUCharNewFont.h"

#include "document/BlQKStylePost.h"
#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/IToolBarValues.h"
#include "editing/RelayoutWindow.h"
#include "editing/TypedElements.h"

using TypedElements::IsWord;
using TypedElements::MakesSpaces;

// Owned here only while out of the chain; while the step is done the field is null.
CommandPutUCharNewFont::~CommandPutUCharNewFont() { delete post; }

bool CommandPutUCharNewFont::Do(ICommandContext* context) {
    stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    Scroll_Iter at = f.At(begin);
    if (!CanTypeAt(f, at))
        return f.Refuse();
    const CharStyle* current = at.CurrentStyle();
    // With no style in force at the caret the document's default character style is used.
    const CharStyle style = current ? *current : defaultStyles->styleRef.GetCharStyle();
    DataQK& doc = *f.document;
    RelayoutWindow window;
    window.NoteInsertionAndSplit(at, MakesSpaces(character));
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);

    // A style post already standing at e sets its own style, so no restoring post is made.
    BlQKTagStylePostA* restoring = e->GetTypeCode() == BlQKType::kStylePost ? nullptr : new BlQKTagStylePostA(style);
    // Null only before the first Do; a redo reuses the post Undo kept.
    if (!post) {
        CharStyle chosen = style;
        if (globalToolBar)
            globalToolBar->BuildFontDescr(chosen);
        post = new BlQKTagStylePostA(chosen);
    }
    doc.InsertBefore(post, e);
    TypedElements::InsertBefore(doc, character, e);
    if (restoring)
        doc.InsertBefore(restoring, e);
    f.Renumber();
    // The chain holds the post now; clearing keeps the destructor from deleting it.
    post = nullptr;
    end = e->position;
    // The caret goes before the restoring post: with e renumbered to 20, the caret is 19.
    return Typed(f, window, restoring ? end - 1 : end);
}

void CommandPutUCharNewFont::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter at = f.At(begin);
    DataQK& doc = *f.document;
    const auto [newPost, k, after] = FindTyped(at);
    bool ok = f.RequireInCellIfInTable(at, "CPUCNr1") && newPost && k == 0 && after;
    // The post must have neighbours on both sides and be followed by the typed word or a space,
    // not directly by the run's end.
    ok = ok && f.Require(newPost->GetTypeCode() == BlQKType::kStylePost && newPost->prev && newPost->next &&
                             newPost->next != after &&
                             (IsWord(newPost->next) || newPost->next->GetTypeCode() == BlQKType::kSpace),
                         "CPUCNFu");
    if (!ok) {
        f.Refuse();
        return;
    }
    BlQK* before = newPost->prev;
    RelayoutWindow window;
    window.Note(at, begin == 0 ? 0 : begin - 1);
    doc.Unlink(newPost);
    // The kept post must carry no links into the chain it left.
    newPost->prev = newPost->next = nullptr;
    post = static_cast<BlQKTagStylePostA*>(newPost);
    // The character or its spaces, and the restoring post.
    doc.DeleteRange(before->next, after);
    // Mends the word Do split by joining the elements on both sides of the gap.
    doc.JoinWithNext(before);
    TakenBack(f, window, "gSCI_42");
}
