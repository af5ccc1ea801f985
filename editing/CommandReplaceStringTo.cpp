#include "editing/CommandReplaceStringTo.h"

#include "document/BlQK.h"
#include "document/CharStyle.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"
#include "view/Scroll_Iter.h"

namespace {

bool IsWord(const BlQK* e) { return e && e->GetTypeCode() == BlQKType::kWord; }

// Joins e with the element after it when both are words.
void JoinWords(DataQK& document, BlQK* e) {
    if (IsWord(e) && IsWord(e->next))
        document.JoinWithNext(e);
}

// The paragraphs (and tables) that begin inside [from, end) at the level
// of from: the lines between the range's first paragraph and its last.
int ParagraphsStartingIn(const BlQK* from, const BlQK* end) {
    int count = 0, depth = 0;
    for (const BlQK* e = from; e && e != end; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kParagr:
            if (depth == 0)
                ++count;
            break;
        case BlQKType::kTable:
            if (depth++ == 0)
                ++count;
            break;
        case BlQKType::kTableEnd:
            --depth;
            break;
        default:
            break;
        }
    }
    return count;
}

// Whether text can stand where the element is: it is content, or the
// paragraph end after it.
bool TextPlace(const BlQK* e) {
    if (!e)
        return false;
    switch (e->GetTypeCode()) {
    case BlQKType::kWord:
    case BlQKType::kSpace:
    case BlQKType::kStylePost:
    case BlQKType::kParagrEnd:
    case BlQKType::kImage:
    case BlQKType::kLp48:
    case BlQKType::kMp3:
        return true;
    default:
        return false;
    }
}

// The element that holds the ordinal (its start when the ordinal is the
// start of an element).
BlQK* ElementHolding(const Scroll_Iter& at) {
    u32 offset = 0;
    return CommandFrame::ElementAt(at, &offset);
}

// The length of the elements from first up to, not including, end.
u32 LengthOfRun(const BlQK* first, const BlQK* end) {
    u32 n = 0;
    for (const BlQK* e = first; e && e != end; e = e->next)
        n += e->GetLength();
    return n;
}

// Splits the element at the iterator when the iterator lies inside it;
// the element that then starts there.
BlQK* SplitAt(Scroll_Iter& at) {
    if (at.InsideElement())
        at.SplitElementAtPosition();
    return ElementHolding(at);
}

}  // namespace

CommandReplaceStringTo::CommandReplaceStringTo(u32 begin, u32 end, const StringW& text)
    : begin(begin), end(end), after(begin), text(text.Length() + 1) {
    this->text.Assign(text.Text());
}

bool CommandReplaceStringTo::Do(ICommandContext* context) {
    stamp = CommandFrame::Stamp(context);
    CommandFrame f(context);
    if (end <= begin)
        return f.Refuse();
    Scroll_Iter atEnd = f.At(end);
    Scroll_Iter atBegin = f.At(begin);
    if (!f.RequireInCellIfInTable(atBegin, "CRSTd0") || !f.RequireInCellIfInTable(atEnd, "CRSTd1") ||
        !f.Require(atBegin.CellContent() == atEnd.CellContent(), "CRSTd2"))
        return f.Refuse();
    // Text goes in at the begin, and what follows the end must close what
    // the begin's paragraph opened: a range from or up to a structure tag
    // (a paragraph's or a table's) is not replaced.
    if (!TextPlace(ElementHolding(atBegin)) || !TextPlace(ElementHolding(atEnd)))
        return f.Refuse();
    const CharStyle* styleAtBegin = atBegin.CurrentStyle();
    const CharStyle* styleAtEnd = atEnd.CurrentStyle();
    if (!f.Require(styleAtBegin && styleAtEnd, "CRSTd3"))
        return f.Refuse();
    const CharStyle beginStyle = *styleAtBegin, endStyle = *styleAtEnd;
    BlQK* first = ElementHolding(atBegin);
    RelayoutWindow window;
    window.Note(atBegin, first->position, 1, ParagraphsStartingIn(first, ElementHolding(atEnd)));

    BlQK* e = SplitAt(atEnd);
    atBegin = f.At(begin);
    BlQK* b = SplitAt(atBegin);
    BlQK* p = b->prev;
    f.document->MoveRangeKeepingStyle(removed, b, beginStyle, e, endStyle);
    f.document->InsertTextAfter(p, text);
    // What follows the inserted text (and the post that brings the end's
    // style back) starts here; joining words does not move it.
    after = begin + LengthOfRun(p->next, e);
    JoinWords(*f.document, e->prev);
    JoinWords(*f.document, p);
    f.Renumber();
    window.Relayout(f.model, begin);
    f.PlaceCaret(begin);
    return true;
}

void CommandReplaceStringTo::Undo(ICommandContext* context) {
    CommandFrame f(context);
    Scroll_Iter atBegin = f.At(begin);
    if (!f.RequireInCellIfInTable(atBegin, "CRSTu0")) {
        f.Refuse();
        return;
    }
    RelayoutWindow window;
    window.Note(atBegin, ElementHolding(atBegin)->position, 1);
    Scroll_Iter atAfter = f.At(after);
    BlQK* a = SplitAt(atAfter);
    atBegin = f.At(begin);
    BlQK* p = SplitAt(atBegin)->prev;
    if (after != begin)
        f.document->DeleteRange(p->next, a);
    f.document->TakeOver(removed, a);
    JoinWords(*f.document, a->prev);
    JoinWords(*f.document, p);
    f.Renumber();
    window.Relayout(f.model, begin);
    f.PlaceCaret(end);
    f.CheckStamp(stamp, "gSCI_22");
}

bool ICommandContext::ReplaceRange(u32 begin, u32 end, const StringW& text) {
    return ExecuteCommand(new CommandReplaceStringTo(begin, end, text));
}
