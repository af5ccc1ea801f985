#include "editing/CommandInsertExtern.h"

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/CharStyleIndex.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/FragmentShape.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "foundation/Requirement.h"

CommandInsertExtern::CommandInsertExtern(DataQK* fragment, u32 ordinal)
    : ordinal_(ordinal), end_(ordinal), fragment_(fragment) {
    Requirement(fragment != nullptr && !fragment->IsEmpty(), "CIEC");
}

CommandInsertExtern::~CommandInsertExtern() {
    if (owned_)
        delete fragment_;
}

void CommandInsertExtern::NoteDroppedPost(const CharStyle& style) {
    dropped_ = -1;
    BlQKTagStylePostA* post = DataQK::FirstStylePostBeforeContent(fragment_->first);
    if (!post || !CharStyleIndex(post->GetStyleIndex()).Equals(style))
        return;
    dropped_ = 0;
    for (BlQK* e = fragment_->first; e != post; e = e->next)
        ++dropped_;
    droppedStyle_ = post->GetStyleIndex();
}

void CommandInsertExtern::RestoreDroppedPost() {
    if (dropped_ < 0)
        return;
    BlQK* at = fragment_->first;
    for (i32 n = dropped_; n > 0 && at; --n)
        at = at->next;
    fragment_->InsertBefore(new BlQKTagStylePostA(droppedStyle_), at);
}

bool CommandInsertExtern::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    if (!fragment_ || !FragmentShape::HoldsMoreThanStylePosts(*fragment_))
        return f.Refuse();
    Scroll_Iter at = f.At(ordinal_);
    if (!f.RequireInCellIfInTable(at, "CBr1") || !f.RequireInsideParagraph(at, "CBr2"))
        return f.Refuse();
    const bool inCell = at.InCell();
    // Cells hold paragraphs, never tables: a table goes into cells through
    // CommandInsertExternTAsSubTable.
    if (inCell && !f.Require(!FragmentShape::HoldsTable(*fragment_), "CBr3"))
        return f.Refuse();
    const CharStyle* styleHere = at.CurrentStyle();
    const BlQKTagParagr* paragraph = at.CurrentParagraph();
    if (!f.Require(styleHere != nullptr && paragraph != nullptr, "CBr4"))
        return f.Refuse();
    const CharStyle style = *styleHere;

    RelayoutWindow window;
    window.NoteInsertionAndSplit(at, true);
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    BlQK* before = e->prev;
    if (!inCell)
        FragmentShape::CloseParagraphsAroundTables(*fragment_, paragraph->style);
    // A fragment without a style of its own (a recording, plain text) is
    // in the style where it goes: it needs no post restoring that style.
    if (!FragmentShape::HoldsStyleTag(*fragment_))
        fragment_->InsertBefore(new BlQKTagStylePostA(style), fragment_->first);
    NoteDroppedPost(style);
    f.document->InsertFragmentBefore(e, style, *fragment_);
    before->UpdatePositionsFrom();
    end_ = e->position;
    // The seams: the fragment's last word with the word after it, the word
    // before the fragment with its first.
    f.document->JoinWithNext(e->prev);
    f.document->JoinWithNext(before);
    window.Relayout(f.model, end_);
    owned_ = true;
    f.PlaceCaret(end_, CommandFrame::Caret::kShowStyle);
    return true;
}

void CommandInsertExtern::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter atEnd = f.At(end_);
    Scroll_Iter at = f.At(ordinal_);
    if (!f.RequireInCellIfInTable(at, "CBu1") || !f.RequireInCellIfInTable(atEnd, "CBu2") ||
        !f.Require(end_ > ordinal_ && at.InCell() == atEnd.InCell(), "CBu3")) {
        f.Refuse();
        return;
    }
    // From the line holding the start of the element split at the insertion
    // point, one line earlier (the word joined again may flow back), to the
    // first line after the paragraph that held the end of the content.
    u32 k = 0;
    const BlQK* first = CommandFrame::ElementAt(at, &k);
    RelayoutWindow window;
    window.Note(at, first->position, 1, FragmentShape::ParagraphStartsIn(first, end_));

    if (atEnd.InsideElement())
        atEnd.SplitElementAtPosition();
    BlQK* end = CommandFrame::ElementAt(atEnd, nullptr);
    at = f.At(ordinal_);
    if (at.InsideElement())
        at.SplitElementAtPosition();
    BlQK* before = CommandFrame::ElementAt(at, nullptr)->prev;
    f.document->MoveRunTo(*fragment_, before->next, end);
    RestoreDroppedPost();
    before->UpdatePositionsFrom();
    f.document->JoinWithNext(before);
    window.Relayout(f.model, ordinal_);
    f.PlaceCaret(ordinal_, CommandFrame::Caret::kShowStyle);
    f.CheckStamp(stamp_, "gSCI_25");
}
