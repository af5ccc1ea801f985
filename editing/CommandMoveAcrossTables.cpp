/*
 * Carries out and undoes three moves of a run that holds table rows through the shared Do and Undo
 * of CommandMoveAcrossTables. Do takes the stamp and lets the subclass's Move find and split the
 * places, cut the rows into a table of their own, splice the run before the drop element, add
 * paragraph tags at the seams and record ordinals read after Renumber. Undo turns those ordinals
 * back into places. MoveBack checks that the added tags still stand where Move left them, removes
 * them, splices the run back and merges the tables. Undo then checks the stamp.
 */
#include "editing/CommandMoveAcrossTables.h"

#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/PlaceSplits.h"
#include "editing/SpanWindow.h"
#include "editing/TableCutHelpers.h"
#include "view/Scroll.h"

using namespace DeletionHelpers;
using namespace TableCutHelpers;

namespace {

// Zero when no default styles are loaded; every new paragraph tag made below takes this reference.
u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

// The drop point in body text: with no content from there to its
// paragraph's end, the end tag of that paragraph.
bool DropPlace(const Scroll_Iter& d, ChainPlace* out) {
    // Only a seated drop outside every table has a place here, since these moves drop into body
    // text.
    if (!d.IsSeated() || d.InTable())
        return false;
    // The ordinal is kept as given unless the place moves below; the element and the offset into
    // it are read from the iterator.
    out->ordinal = d.Ordinal();
    out->element = CommandFrame::ElementAt(d, &out->offset);
    if (!out->element)
        return false;
    // On a paragraph's start tag: just after it.
    if (out->offset == 0 && TypeOf(out->element) == BlQKType::kParagr && out->element->next) {
        // The ordinal of the element after the start tag; a tag at position 120 with length 1
        // gives 121.
        out->ordinal = out->element->position + out->element->GetLength();
        out->element = out->element->next;
    }
    // inWord means the offset lies strictly inside the element, such as offset 3 of a word of
    // length 5, and the drop stays there. Otherwise an offset above 0 means the drop sits at the
    // element's end, so the rest of the paragraph starts at the next element.
    const bool inWord = out->offset > 0 && out->offset < out->element->GetLength();
    if (!inWord && !DataQK::ParagraphHasContent(out->offset > 0 ? out->element->next : out->element)) {
        BlQK* e = out->element;
        // Walks forward to the paragraph's end tag; a chain without one refuses the drop.
        while (e && TypeOf(e) != BlQKType::kParagrEnd)
            e = e->next;
        if (!e)
            return false;
        // Already on the end tag at offset 0, the place is left as it is.
        if (e != out->element || out->offset > 0) {
            out->element = e;
            out->offset = 0;
            out->ordinal = e->position;
        }
    }
    return true;
}

// A place in body text read as it stands.
ChainPlace PlaceOf(const Scroll_Iter& at, u32 ordinal) {
    ChainPlace p;
    p.ordinal = ordinal;
    p.element = CommandFrame::ElementAt(at, &p.offset);
    return p;
}

// Null for anything but a table end tag; MoveBack uses it both to find the table and to check the
// structure.
BlQKTagTable* TableOfEnd(BlQK* e) {
    return TypeOf(e) == BlQKType::kTableEnd ? static_cast<BlQKTagTableEnd*>(e)->table : nullptr;
}

// Undo closes the seam left at the drop place and the one left where the
// run was cut: the drop's first when the drop lay after the run, else the
// cut's first.
void JoinSeams(DataQK& document, BlQK* atDrop, BlQK* atCut, bool dropAfterRun) {
    document.JoinWithNext(dropAfterRun ? atDrop : atCut);
    document.JoinWithNext(dropAfterRun ? atCut : atDrop);
}

}  // namespace

// ---- the shared steps

bool CommandMoveAcrossTables::Do(ICommandContext* context) {
    // Taken before Move touches the chain; Undo hands it to CheckStamp together with the
    // subclass's code.
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    SpanWindow w;
    if (!Move(f, w))
        return f.Refuse();
    w.Relayout(f);
    // The caret lands at the end of the dropped run, as NoteDropPlace recorded it.
    f.PlaceCaret(dropEnd_);
    return true;
}

void CommandMoveAcrossTables::Undo(ICommandContext* context) {
    CommandFrame f(context);
    // Both ordinals were recorded after Do renumbered, and are read back here as places for
    // MoveBack.
    ChainPlace start = PlaceAt(f, dropStart_);
    ChainPlace dropEnd = PlaceAt(f, dropEnd_);
    SpanWindow w;
    // The drop point is the default caret; only the table-to-table MoveBack replaces it.
    u32 caret = drop_;
    if (!MoveBack(f, w, start, dropEnd, &caret)) {
        f.Refuse();
        return;
    }
    w.Relayout(f);
    f.PlaceCaret(caret);
    f.CheckStamp(stamp_, StampCode());
}

bool CommandMoveAcrossTables::FindDrop(const Scroll_Iter& d, bool structureFound, const char* structureCode,
                                       const char* dropCode, ChainPlace* drop) const {
    // The drop must lie strictly outside begin_ to end_. With begin_ 10 and end_ 40, a drop at 25
    // or at 40 is refused and one at 41 passes.
    const bool outside = drop_ < begin_ || drop_ > end_;
    // Short-circuit order: the structure check reports first, and DropPlace runs only after it has
    // passed.
    return CommandFrame::Require(structureFound && outside, structureCode) &&
           CommandFrame::Require(DropPlace(d, drop), dropCode);
}

bool CommandMoveAcrossTables::FindTableAndText(CommandFrame& f, SpanWindow& w, bool textAtEnd,
                                               TableAndText* out) const {
    // The structure, the drop, the text side in body text, inside its
    // paragraph, the places split (and the paragraph style found).
    static const char* const kCodes[2][5] = {{"CMCTTr5", "CMCTTr6", "CMCTTr7", "CMCTTr8", "CMCTTr9"},
                                             {"CMCTTr0", "CMCTTr1", "CMCTTr2", "CMCTTr3", "CMCTTr4"}};
    // Row 1 of the codes serves the table-then-text move and row 0 the text-then-table move; the
    // five codes follow the order of the checks below.
    const char* const* codes = kCodes[textAtEnd ? 1 : 0];
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const Scroll_Iter d = f.At(drop_);
    // With textAtEnd the run begins in the table and ends in body text; otherwise it begins in
    // body text and ends in the table.
    const Scroll_Iter& tableSide = textAtEnd ? b : e;
    const Scroll_Iter& textSide = textAtEnd ? e : b;
    out->table = TableAt(tableSide);
    out->row = RowTagAfterRowEnd(tableSide);
    // At the end side a current paragraph is also required, because its paragraph style is read
    // below.
    const bool inBodyText =
        textSide.IsSeated() && !textSide.InTable() && (!textAtEnd || textSide.CurrentParagraph());
    // The structure needs a table, the row tag after a row end, and the table's end tag.
    const bool found = FindDrop(d, out->table && out->row && out->table->end, codes[0], codes[1], &out->drop) &&
                       CommandFrame::Require(inBodyText, codes[2]) &&
                       CommandFrame::RequireInsideParagraph(textSide, codes[3]);
    if (!found)
        return false;
    out->text = PlaceOf(textSide, textAtEnd ? end_ : begin_);
    // The styles are copied while the iterators still describe the unsplit chain; the copies are
    // what Move uses after the split.
    out->textStyle = *textSide.CurrentStyle();
    out->dropStyle = *d.CurrentStyle();
    if (textAtEnd)
        out->paragraphStyle = textSide.CurrentParagraph()->GetParagrStyle();
    ChainPlace* places[] = {&out->drop, &out->text};
    // places[0] must be the drop, since SplitForMove notes its ordinal.
    const bool split = SplitForMove(f, w, places, 2);
    // With textAtEnd, a missing paragraph style is reported under the same code as a failed split.
    if (!CommandFrame::Require(split && (!textAtEnd || out->paragraphStyle), codes[4]))
        return false;
    // Read after the split, when drop.at is the element the drop now starts at.
    out->beforeDrop = out->drop.at->prev;
    return true;
}

bool CommandMoveAcrossTables::SplitForMove(const CommandFrame& f, SpanWindow& w, ChainPlace* places[],
                                           int count) const {
    // The drop place's ordinal is noted too, because DropPlace may have moved it forward to its
    // paragraph's end tag, past drop_.
    w.Note(f, {begin_, end_, drop_, places[0]->ordinal});
    return SplitPlaces(*f.document, places, count);
}

void CommandMoveAcrossTables::NoteDropPlace(const BlQK* beforeDrop, const BlQK* dropElement) {
    // Both values are read after Renumber. If beforeDrop ends at 57 and dropElement now stands at
    // 80, the dropped run spans 57 to 80.
    dropStart_ = EndOf(beforeDrop);
    dropEnd_ = dropElement->position;
}

// ---- from rows of a table into the body text after it

bool CommandMoveCompoundTableTopInterv::Move(CommandFrame& f, SpanWindow& w) {
    TableAndText found;
    if (!FindTableAndText(f, w, true, &found))
        return false;
    BlQK* dropEl = found.drop.at;
    BlQK* endEl = found.text.at;
    // The rows from found.row to the table's end become the table tail; the rows above them stay
    // in found.table.
    BlQKTagTable* tail = SplitOffFrom(*f.document, found.table, found.row);
    // The last element of the run, the text just before the cut; it becomes the run's right edge
    // at the drop.
    BlQK* lastMoved = endEl->prev;
    // Moves everything from tail up to endEl, that is the rows and the body text up to the cut,
    // before the drop element.
    dropEl->SpliceBefore(tail, endEl);
    // Closes the drop's paragraph ahead of the moved table, so the table stands between
    // paragraphs.
    f.document->InsertBefore(new BlQKTagParagrEnd, tail);
    // The moved text ends in textStyle, so a post of dropStyle keeps the look of the text after
    // the drop.
    if (!found.textStyle.Equals(found.dropStyle))
        f.document->InsertBefore(new BlQKTagStylePostA(found.dropStyle), dropEl);
    // The cut paragraph's start tag left with the run, so the text remaining at the cut gets a new
    // one with the text end's styles.
    f.document->InsertBefore(new BlQKTagParagr(found.textStyle, *found.paragraphStyle), endEl);
    f.Renumber();
    NoteDropPlace(found.beforeDrop, dropEl);
    // Equals dropEnd_ when no style post was added between the run and the drop element.
    runEnd_ = EndOf(lastMoved);
    cutEnd_ = endEl->position;
    f.document->JoinWithNext(lastMoved);
    return true;
}

bool CommandMoveCompoundTableTopInterv::MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start,
                                                 ChainPlace& dropEnd, u32*) {
    ChainPlace runEnd = PlaceAt(f, runEnd_);
    ChainPlace cutEnd = PlaceAt(f, cutEnd_);
    // Before the cut stand the added paragraph tag and, before that, the end tag of the table the
    // rows were cut from.
    BlQK* tableEnd = cutEnd.element && cutEnd.element->prev ? cutEnd.element->prev->prev : nullptr;
    BlQKTagTable* table = TableOfEnd(tableEnd);
    // Requires the tags Move added: a paragraph end followed by the moved table at the drop start,
    // and a paragraph tag just before the cut.
    const bool ok = start.offset == 0 && TypeOf(start.element) == BlQKType::kParagrEnd &&
                    TypeOf(start.element->next) == BlQKType::kTable && cutEnd.offset == 0 &&
                    TypeOf(cutEnd.element->prev) == BlQKType::kParagr && table && runEnd.element && dropEnd.element;
    if (!CommandFrame::Require(ok, "CMCTTu0"))
        return false;
    w.Note(f, {dropStart_, dropEnd_, cutEnd_, table->position + 1});
    ChainPlace* places[] = {&runEnd, &dropEnd};
    // When runEnd_ equals dropEnd_, nothing stands between the run and the drop element, so one
    // split serves both places.
    SplitPlaces(*f.document, places, runEnd_ == dropEnd_ ? 1 : 2);
    if (runEnd_ == dropEnd_)
        dropEnd.at = runEnd.at;
    BlQK* paragraphEnd = start.element;
    BlQK* before = paragraphEnd->prev;
    BlQK* tail = paragraphEnd->next;
    BlQK* dropEl = dropEnd.at;
    BlQK* runEndEl = runEnd.at;
    BlQK* lastMoved = runEndEl->prev;
    BlQK* endEl = cutEnd.element;
    // Removes in turn the added paragraph end, the style post if there is one, and the added
    // paragraph tag before the cut.
    f.document->UnlinkAndDelete(paragraphEnd);
    if (runEndEl != dropEl)
        f.document->DeleteRange(runEndEl, dropEl);
    f.document->UnlinkAndDelete(endEl->prev);
    // Puts the run, from the table tail to the last moved word, back in front of the text at the
    // cut.
    endEl->SpliceBefore(tail, dropEl);
    // The split-off rows rejoin the table they were cut from.
    table->MergeWithNext(*f.document);
    f.Renumber();
    JoinSeams(*f.document, before, lastMoved, drop_ > end_);
    return true;
}

// ---- from body text into rows of the table after it

bool CommandMoveCompoundTopTableInterv::Move(CommandFrame& f, SpanWindow& w) {
    TableAndText found;
    if (!FindTableAndText(f, w, false, &found))
        return false;
    BlQK* dropEl = found.drop.at;
    BlQK* beginEl = found.text.at;
    BlQK* beforeBegin = beginEl->prev;
    BlQKTagTable* table = found.table;
    // The run is spliced up to table but not including it, so after this call table starts at
    // found.row, and the rows above that row stand in the run ahead of it.
    SplitOffAbove(*f.document, table, found.row);
    // Inserted before the splice, so this tag travels at the run's end and opens a paragraph for
    // the drop's remaining text.
    f.document->InsertBefore(new BlQKTagParagr(DefaultStyleRef()), table);
    // The moved text keeps its look: it starts behind a post of its own
    // style.
    if (!found.textStyle.Equals(found.dropStyle))
        f.document->InsertBefore(new BlQKTagStylePostA(found.textStyle), dropEl);
    // Moves beginEl up to table before the drop element, behind the style post when one was added.
    dropEl->SpliceBefore(beginEl, table);
    // table now follows the text before the cut; this closes that paragraph.
    f.document->InsertBefore(new BlQKTagParagrEnd, table);
    f.Renumber();
    NoteDropPlace(found.beforeDrop, dropEl);
    // After the insertion this ordinal sits on the added paragraph end, which MoveBack checks for.
    cutStart_ = EndOf(beforeBegin);
    runStart_ = beginEl->position;
    f.document->JoinWithNext(found.beforeDrop);
    return true;
}

bool CommandMoveCompoundTopTableInterv::MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start,
                                                 ChainPlace& dropEnd, u32*) {
    ChainPlace runStart = PlaceAt(f, runStart_);
    ChainPlace cut = PlaceAt(f, cutStart_);
    BlQK* table = cut.element ? cut.element->next : nullptr;
    // Requires the added paragraph end at the cut with a table after it, and the added paragraph
    // tag just before the drop element.
    const bool ok = cut.offset == 0 && TypeOf(cut.element) == BlQKType::kParagrEnd &&
                    TypeOf(table) == BlQKType::kTable && dropEnd.offset == 0 && dropEnd.element &&
                    TypeOf(dropEnd.element->prev) == BlQKType::kParagr && start.element && runStart.element;
    if (!CommandFrame::Require(ok, "CMCTTu1"))
        return false;
    w.Note(f, {dropStart_, dropEnd_, cutStart_, table->position + 1});
    ChainPlace* places[] = {&start};
    SplitPlaces(*f.document, places, 1);
    BlQK* before = start.at->prev;
    // With no style post the run begins at the drop start itself, which was just split; otherwise
    // it begins at runStart_.
    BlQK* runEl = runStart_ == dropStart_ ? start.at : runStart.element;
    BlQK* dropEl = dropEnd.element;
    BlQK* beforeBegin = cut.element->prev;
    // Deletes the style post, if there is one.
    if (before->next != runEl)
        f.document->DeleteRange(before->next, runEl);
    // Then the added paragraph tag and the added paragraph end.
    f.document->UnlinkAndDelete(dropEl->prev);
    f.document->UnlinkAndDelete(cut.element);
    // Moves the run back in front of the table; the rows that were split off above then merge back
    // into it.
    table->SpliceBefore(runEl, dropEl);
    static_cast<BlQKTagTable*>(table)->MergeWithPrevious(*f.document);
    f.Renumber();
    JoinSeams(*f.document, before, beforeBegin, drop_ > end_);
    return true;
}

// ---- from rows of one table into rows of a later one

bool CommandMoveCompoundTableOtherTableInterv::Move(CommandFrame& f, SpanWindow& w) {
    const TwoTables t = TwoTablesAt(f.At(begin_), f.At(end_));
    ChainPlace pd;
    // Two distinct tables, a row in each, and the first table's end tag.
    const bool found = t.first && t.second && t.first != t.second && t.firstRow && t.secondRow && t.first->end;
    if (!FindDrop(f.At(drop_), found, "CMCTOr0", "CMCTOr1", &pd))
        return false;
    ChainPlace* places[] = {&pd};
    SplitForMove(f, w, places, 1);
    BlQK* dropEl = pd.at;
    BlQK* beforeDrop = dropEl->prev;
    // The rows from t.firstRow on leave the first table and the rows above t.secondRow leave the
    // second, so the span from tail to t.second holds exactly the moved rows.
    BlQKTagTable* tail = SplitOffFrom(*f.document, t.first, t.firstRow);
    SplitOffAbove(*f.document, t.second, t.secondRow);
    DataQK fragment;
    // The fragment wraps the run: a paragraph end closes the drop's paragraph before it, and a
    // default paragraph tag after it opens a paragraph for the drop's remaining text.
    fragment.Append(new BlQKTagParagrEnd);
    f.document->MoveRunTo(fragment, tail, t.second);
    fragment.Append(new BlQKTagParagr(DefaultStyleRef()));
    f.document->TakeOver(fragment, dropEl);
    // One empty paragraph between the two tables left.
    f.document->InsertBefore(new BlQKTagParagr(DefaultStyleRef()), t.second);
    f.document->InsertBefore(new BlQKTagParagrEnd, t.second);
    f.Renumber();
    NoteDropPlace(beforeDrop, dropEl);
    // The first table's end, read after Renumber; MoveBack finds the empty paragraph and the
    // second table from it.
    tableEnd_ = t.first->end->position;
    return true;
}

bool CommandMoveCompoundTableOtherTableInterv::MoveBack(CommandFrame& f, SpanWindow& w, ChainPlace& start,
                                                        ChainPlace& dropEnd, u32* caret) {
    ChainPlace firstEnd = PlaceAt(f, tableEnd_);
    BlQKTagTable* first = TableOfEnd(firstEnd.element);
    BlQK* paragraph = first ? first->end->next : nullptr;
    BlQK* paragraphEnd = paragraph ? paragraph->next : nullptr;
    BlQK* second = paragraphEnd ? paragraphEnd->next : nullptr;
    // The paragraph tag the fragment ended with.
    BlQK* added = dropEnd.element ? dropEnd.element->prev : nullptr;
    const bool ok = first && firstEnd.offset == 0 && TypeOf(paragraph) == BlQKType::kParagr &&
                    TypeOf(paragraphEnd) == BlQKType::kParagrEnd && TypeOf(second) == BlQKType::kTable &&
                    TypeOf(second->next) == BlQKType::kRow && start.offset == 0 &&
                    TypeOf(start.element) == BlQKType::kParagrEnd && TypeOf(start.element->next) == BlQKType::kTable &&
                    dropEnd.offset == 0 && TypeOf(added) == BlQKType::kParagr;
    if (!CommandFrame::Require(ok, "CMCTOu0"))
        return false;
    w.Note(f, {dropStart_, dropEnd_, first->position + 1, second->position + 1});
    BlQK* before = start.element->prev;
    BlQK* tail = start.element->next;
    BlQK* dropEl = dropEnd.element;
    // Removes the empty paragraph left between the two tables.
    f.document->DeleteRange(paragraph, second);
    // Splices the run's tables back between the first table and the second.
    second->SpliceBefore(tail, added);
    // The first table takes back its cut rows, and the second takes back the rows above its row.
    first->MergeWithNext(*f.document);
    static_cast<BlQKTagTable*>(second)->MergeWithPrevious(*f.document);
    // The fragment's added paragraph end and paragraph tag now stand together at the drop, and
    // both are deleted up to the drop element.
    f.document->DeleteRange(start.element, dropEl);
    f.Renumber();
    f.document->JoinWithNext(before);
    // At the end of the last paragraph before the restored selection's end.
    if (second->prev)
        *caret = second->prev->position;
    return true;
}
