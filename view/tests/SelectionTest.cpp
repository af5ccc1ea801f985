// Selections: the tracker's gestures, the eight states with their ends and
// kinds, their content, the highlight marks, and the find engine.
#include <algorithm>
#include <string>

#include "SelectionFixture.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_Image.h"
#include "document/DataQK.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "foundation/StringA.h"
#include "view/testsupport/TestElements.h"

namespace {

// Builds one fixed document of body text, a two-column table and a closing paragraph, with
// accessors for cell words, row tags and the model's selection.
class SelectionTest : public SelectionFixture {
public:
    // P "ab" S "cd" S "ef" PE | table of 2 x 3 cells "a0".."b2" | P "after" PE
    void Build() {
        Paragraph();
        Text("ab");
        StylePost(Face(14));
        Text("cd");
        StylePost(Face(12));
        Text("ef");
        ParagraphEnd();
        Table(2, {"a0", "b0", "a1", "b1", "a2", "b2"});
        Paragraph();
        Text("after");
        // The element appended last by Text("after"), taken before the paragraph end is added.
        after = elements.back();
        ParagraphEnd();
        Show();
    }
    // The cell's word sits two links past its cell tag in the tables built here.
    BlQK* Word(int cell) const { return cellTags[size_t(cell)]->next->next; }
    // The row tag directly precedes the row's first cell. With two columns that cell is cellTags[2
    // * row], so row 1 gives cellTags[2].
    BlQK* RowTag(int row) const { return cellTags[size_t(2 * row)]->prev; }
    Selection& Sel() { return model->selection.selection; }
    SelectionTracker& Tracker() { return model->selection; }
    // The current selection's begin and end ordinals as a pair, for direct comparison with
    // expected ranges.
    std::pair<u32, u32> Range() {
        u32 b = 0, e = 0;
        Sel().RangeOrdinals(b, e);
        return {b, e};
    }
    BlQK* after = nullptr;
};

// Each case resets the selection at an origin, extends it to a caret end, and checks the state id,
// the kind, the ordinal range and the count of tables held whole. Kind 1 is a block of cells, and
// kind 2 is a range whose end falls at a row block.
TEST_F(SelectionTest, StatesKindsAndEndsForOriginAndCaretEnd) {
    Build();
    struct Case {
        const char* name;
        BlQK* o;
        u32 oo;
        BlQK* c;
        u32 co;
        i32 state;
        i32 kind;
        u32 begin;
        u32 end;
        int tables;
    };
    BlQK* ab = At(2);
    BlQK* post1 = At(3);
    BlQK* cd = At(4);
    BlQK* ef = At(6);
    BlQK* paraEndBefore = At(7);
    // For example, "style posts" selects "cd" from 0 to 2, yet the range runs from the style post
    // before "cd" to the start of "ef". "Into a table" stops at RowTag(2), past the row holding
    // the end, so one table tag lies inside.
    const std::vector<Case> cases = {
        {"body text ahead", ab, 1, ef, 1, 0, 0, Ord(ab, 1), Ord(ef, 1), 0},
        {"body text behind", ef, 1, ab, 1, 1, 0, Ord(ab, 1), Ord(ef, 1), 0},
        {"style posts at both edges are taken", cd, 0, cd, 2, 0, 0, Ord(post1), Ord(ef), 0},
        {"into a table: past its row block", ab, 1, Word(2), 1, 0, 2, Ord(ab, 1), Ord(RowTag(2)), 1},
        {"back from below into a table: to its row-block start", after, 2, Word(3), 1, 1, 2, Ord(RowTag(1)),
         Ord(after, 2), 0},
        {"within a cell ahead", Word(0), 0, Word(0), 2, 2, 0, Ord(Word(0)), Ord(Word(0), 2), 0},
        {"within a cell behind", Word(0), 2, Word(0), 0, 5, 0, Ord(Word(0)), Ord(Word(0), 2), 0},
        {"to another cell ahead", Word(0), 1, Word(3), 1, 3, 1, Ord(cellTags[0]), Ord(cellTags[3]->end), 0},
        {"to another cell behind", Word(3), 1, Word(0), 1, 6, 1, Ord(cellTags[0]), Ord(cellTags[3]->end), 0},
        {"to the next row's first cell: the block spans both columns", Word(1), 1, Word(2), 1, 3, 1,
         Ord(cellTags[0]), Ord(cellTags[3]->end), 0},
        {"first row to below the table: a body range holding it", Word(0), 1, after, 2, 0, 2, Ord(paraEndBefore),
         Ord(after, 2), 1},
        {"middle row to below the table", Word(2), 1, after, 2, 4, 2, Ord(RowTag(1)), Ord(after, 2), 0},
        {"middle row to above the table", Word(2), 1, ab, 1, 7, 2, Ord(ab, 1), Ord(RowTag(2)), 1},
        {"same position", cd, 1, cd, 1, 0, 0, Ord(cd, 1), Ord(cd, 1), 0},
    };
    // SCOPED_TRACE names the case in any failure message from the checks that follow.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Sel().Reset(Pos(k.o, k.oo));
        Sel().ExtendTo(Pos(k.c, k.co));
        ASSERT_NE(Sel().current, nullptr);
        EXPECT_EQ(Sel().current->StateId(), k.state);
        EXPECT_EQ(Sel().current->Kind(), k.kind);
        EXPECT_EQ(Range(), std::make_pair(k.begin, k.end));
        EXPECT_EQ(Sel().tables.Count(), k.tables);
        // Cell blocks are checked by MarksOfCells in other tests. For every other kind, the marks
        // must match the range exactly, and the table list must equal the number of table tags
        // inside it.
        if (k.kind != 1) {
            EXPECT_EQ(MarksOutside(k.begin, k.end), "");
            EXPECT_EQ(Sel().tables.Count(), TableTagsBetween(k.begin, k.end));
        }
        // Collapsing must clear every mark and the table list, or the next case would start with
        // stale marks.
        Sel().Collapse();
        EXPECT_EQ(MarksOutside(0, 0), "");
        EXPECT_TRUE(Sel().tables.IsEmpty());
    }
}

// The origin is inside "cd" at offset 1. Extending to "ef" gives state 0. Extending back to "ab"
// turns the selection to state 1, with the origin now at the range end. Extending to the origin
// itself empties the selection and clears all marks.
TEST_F(SelectionTest, DraggingBackOverTheOriginTurnsAndOntoItEmpties) {
    Build();
    BlQK* ab = At(2);
    BlQK* ef = At(6);
    Sel().Reset(Pos(At(4), 1));
    Sel().ExtendTo(Pos(ef, 1));
    EXPECT_EQ(Sel().current->StateId(), 0);
    EXPECT_EQ(MarksOutside(Ord(At(4), 1), Ord(ef, 1)), "");
    Sel().ExtendTo(Pos(ab, 1));
    EXPECT_EQ(Sel().current->StateId(), 1);
    EXPECT_EQ(Range(), std::make_pair(Ord(ab, 1), Ord(At(4), 1)));
    EXPECT_EQ(MarksOutside(Ord(ab, 1), Ord(At(4), 1)), "");
    Sel().ExtendTo(Pos(At(4), 1));
    EXPECT_TRUE(Sel().IsEmpty());
    EXPECT_EQ(MarksOutside(0, 0), "");
}

// Selecting a range while another selection stands takes the old marks
// away: only the new range is marked.
TEST_F(SelectionTest, SelectingARangeOverAnotherSelectionLeavesOnlyItsMarks) {
    Build();
    struct Range2 {
        u32 b, e;
    };
    struct Case {
        const char* name;
        Range2 first, second;
    };
    const Range2 body{Ord(At(2), 1), Ord(At(6), 1)};
    const Range2 bodyLater{Ord(At(6), 1), Ord(At(6), 2)};
    const Range2 inCell{Ord(Word(1)), Ord(Word(1), 2)};
    const Range2 block{Ord(Word(0), 1), Ord(Word(3), 1)};
    const Range2 afterTable{Ord(after, 1), Ord(after, 4)};
    const std::vector<Case> cases = {
        {"body text, then later body text", body, bodyLater},
        {"later body text, then body text around it", bodyLater, body},
        {"inside a cell, then body text", inCell, afterTable},
        {"a block of cells, then body text", block, body},
        {"body text, then inside a cell", afterTable, inCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a selection, so only its two ranges are involved.
        model->ClearSelection();
        model->SelectOrdinalRange(c.first.b, c.first.e);
        ASSERT_TRUE(Tracker().IsActive());
        model->SelectOrdinalRange(c.second.b, c.second.e);
        ASSERT_TRUE(Tracker().IsActive());
        // The second range replaces the first: only its ordinals and its marks remain.
        EXPECT_EQ(Range(), std::make_pair(c.second.b, c.second.e));
        EXPECT_EQ(MarksOutside(c.second.b, c.second.e), "");
        model->ClearSelection();
        EXPECT_EQ(MarksOutside(0, 0), "");
    }
}

// From cell 0 to cell 3 the block marks four cells whole and holds no table. Moving within cell 3
// keeps state 3 and adds no repaint, while growing to cell 5 marks all six cells and repaints.
TEST_F(SelectionTest, CellBlockMarksEveryCellAndSameBlockRepaintsNothing) {
    Build();
    Dump("selection_cells_before");
    Sel().Reset(Pos(Word(0), 1));
    Sel().ExtendTo(Pos(Word(3), 1));
    EXPECT_EQ(MarksOfCells({cellTags[0], cellTags[1], cellTags[2], cellTags[3]}), "");
    EXPECT_TRUE(Sel().tables.IsEmpty());
    // The repaint count after the first block is the baseline for the next two checks.
    const size_t repaints = view->repaints.size();
    Sel().ExtendTo(Pos(Word(3), 2));
    EXPECT_EQ(Sel().current->StateId(), 3);
    EXPECT_EQ(view->repaints.size(), repaints);
    Sel().ExtendTo(Pos(Word(5), 1));
    EXPECT_EQ(MarksOfCells({cellTags[0], cellTags[1], cellTags[2], cellTags[3], cellTags[4], cellTags[5]}), "");
    EXPECT_GT(view->repaints.size(), repaints);
    Dump("selection_cells");
    Sel().Collapse();
    EXPECT_EQ(MarksOutside(0, 0), "");
}

// The cell block from the first cell to the second counts the marked elements, tags included, over
// both cells, and checks every marked element is inside them.
TEST_F(SelectionTest, CellBlockInvertsWordsSpacesParagraphEndsAndSoundBlocks) {
    Paragraph();
    Text("ab");
    ParagraphEnd();
    Table(2, {"a b", "~", "c", "d"});
    Paragraph();
    Text("after");
    ParagraphEnd();
    Show();
    // Both ends are at offset 0 of the cells' words, one column apart, which gives block state 3.
    Sel().Reset(Pos(cellTags[0]->next->next, 0));
    Sel().ExtendTo(Pos(cellTags[1]->next->next, 0));
    ASSERT_EQ(Sel().current->StateId(), 3);
    int marked = 0;
    for (BlQK* e = cellTags[0]; e != cellTags[1]->end; e = e->next)
        if (e->IsMarked())
            ++marked;
    EXPECT_EQ(marked, 6);  // "a", space, "b", paragraph end; sound block, paragraph end
    EXPECT_EQ(MarksOfCells({cellTags[0], cellTags[1]}), "");
    model->selection.active = 1;
    model->ClearSelection();
    EXPECT_EQ(MarksOutside(0, 0), "");
    EXPECT_TRUE(Sel().tables.IsEmpty());
}

TEST_F(SelectionTest, CombinedCellsGrowTheBlock) {
    Paragraph();
    Text("ab");
    ParagraphEnd();
    Table(2, {"a0", "b0", "a1", "b1", "a2", "b2"});
    // The first cell of the second row spans the third row too: the cell of
    // the third row's first column is then covered and leaves the chain.
    cellTags[2]->extraRows = 1;
    BlQKTagTableCell* covered = cellTags[4];
    // Removes the covered cell: first its end tag, then the three elements after its tag, then the
    // tag itself. It is also dropped from cellTags, so index 4 is now the cell "b2".
    doc->UnlinkAndDelete(covered->end);
    for (int k = 0; k < 3; ++k)
        doc->UnlinkAndDelete(covered->next);
    doc->UnlinkAndDelete(covered);
    cellTags.erase(cellTags.begin() + 4);
    Paragraph();
    Text("after");
    ParagraphEnd();
    Show();
    // From b1 (column 1, row 1) to a0: the block reaches a1, which spans
    // rows 1 and 2, so it grows to row 2: every cell of the table.
    Sel().Reset(Pos(cellTags[3]->next->next, 1));
    Sel().ExtendTo(Pos(cellTags[0]->next->next, 1));
    EXPECT_EQ(Sel().current->StateId(), 6);
    // The range runs from the first cell tag to the end tag of "b2", the last cell left.
    EXPECT_EQ(Range(), std::make_pair(Ord(cellTags[0]), Ord(cellTags[4]->end)));
    EXPECT_EQ(MarksOfCells(cellTags), "");
}

// Each state's Write output must equal the bytes of the style tables, an optional wave format
// table, and what the table or range writers emit for the same span. The size counters must agree
// with the written length.
TEST_F(SelectionTest, ContentOfEveryStateIsWhatTheWritersWrite) {
    Build();
    BlQK* ab = At(2);
    BlQK* ef = At(6);
    struct Case {
        const char* name;
        BlQK* o;
        u32 oo;
        BlQK* c;
        u32 co;
        i32 state;
    };
    const std::vector<Case> cases = {
        {"AR0", ab, 1, ef, 1, 0},        {"AL0", ef, 1, ab, 1, 1},
        {"BR0", Word(0), 0, Word(0), 2, 2}, {"BR1", Word(0), 1, Word(3), 1, 3},
        {"BR2", Word(2), 1, after, 2, 4},  {"BL0", Word(0), 2, Word(0), 0, 5},
        {"BL1", Word(3), 1, Word(0), 1, 6}, {"BL2", Word(2), 1, ab, 1, 7},
        {"AR0 into the table", ab, 1, Word(2), 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Sel().Reset(Pos(k.o, k.oo));
        Sel().ExtendTo(Pos(k.c, k.co));
        ASSERT_EQ(Sel().current->StateId(), k.state);
        // The selection's own write comes first: the tables it writes must
        // already hold every style its elements refer to.
        CollectingStream written;
        ASSERT_TRUE(Sel().Write(&written));
        // SerializedSize's slot 0 must match the whole written length, and slot 2 must match the
        // body counters filled below.
        PayloadSizeCounters size;
        ASSERT_TRUE(Sel().SerializedSize(size));
        // head holds the style tables and, when there is one, the wave format table. These lead
        // every expected stream.
        CollectingStream head;
        ASSERT_TRUE(globalStyleTables->Write(head));
        if (waveFormatTable) {
            ASSERT_TRUE(waveFormatTable->Write(head));
        }
        const auto [b, e] = Range();
        CollectingStream expected;
        expected.bytes = head.bytes;
        PayloadSizeCounters body;
        // States 3 and 6 are cell blocks. Their expected bytes come from the table's cell-block
        // writer, given the block's width and height.
        if (k.state == 3 || k.state == 6) {
            auto* tl = static_cast<BlQKTagTableCell*>(Sel().current->Begin().Element());
            auto* br = static_cast<BlQKTagTableCellEnd*>(Sel().current->End().Element())->cell;
            // The width counts columns from the top-left cell to the bottom-right cell's last
            // spanned column. For example, tl in column 0 and br in column 1 with no extra columns
            // give 2.
            const i16 cols = i16(br->column + br->extraColumns - tl->column + 1);
            const i16 rows = i16(br->row + br->extraRows - tl->row + 1);
            // Two links before the first cell tag is the table tag, because the first row tag lies
            // between them.
            auto* table = static_cast<BlQKTagTable*>(cellTags[0]->prev->prev);
            ASSERT_TRUE(table->WriteCellBlock(expected, tl, cols, rows));
            table->AddCellBlockSize(body, tl, cols, rows);
        } else {
            // In front of the range, outside any table it covers only partly.
            BlQK* start = doc->first->next;
            BlQKTagTable* endTable = nullptr;
            BlQKTagTableRow* endRow = nullptr;
            const Scroll_Iter& end = Sel().current->End();
            // A range that ends on a row tag ends inside the table, so the writer is told which
            // table and row to stop at.
            if (end.InTable() && end.Element()->GetTypeCode() == BlQKType::kRow) {
                endTable = static_cast<BlQKTagTable*>(cellTags[0]->prev->prev);
                endRow = static_cast<BlQKTagTableRow*>(end.Element());
            }
            const Scroll_Iter& begin = Sel().current->Begin();
            // A range inside cells starts at the begin's paragraph; a begin elsewhere in the table
            // starts at the table tag.
            if (begin.InCell() && end.InCell())
                start = begin.CurrentParagraph();
            else if (begin.InTable())
                start = cellTags[0]->prev->prev;
            ASSERT_TRUE(DataQK::WriteRangeAcrossTables(expected, start, b, e, endTable, endRow));
            DataQK::AddPayloadSizeAcrossTables(body, start, b, e, endTable, endRow);
        }
        EXPECT_EQ(written.bytes, expected.bytes);
        // Written bytes must exceed the head, so an empty body cannot pass.
        EXPECT_GT(written.bytes.size(), head.bytes.size());
        EXPECT_EQ(size[0], u32(written.bytes.size()));
        EXPECT_EQ(size[2], body[2]);
        Sel().Collapse();
    }
}

TEST_F(SelectionTest, TrackerGestures) {
    Build();
    BlQK* ab = At(2);
    BlQK* cd = At(4);
    BlQK* ef = At(6);
    enum Op { Down, Move, Up, Key, EndDrag };
    struct Step {
        const char* name;
        Op op;
        BlQK* e;
        u32 off;
        bool shift;
        bool active;
        i32 state;  // -1: not checked
        u32 begin;
        u32 end;
        int drags;
    };
    // Each gesture starts from a cancelled, reset tracker at the start of "ab", with zero drags.
    // Every step sets Shift and sends one event. It then checks that activity, the Cut and Copy
    // enables and a nonzero drag identity all agree with the step's expected activity.
    auto run = [&](const char* gesture, const std::vector<Step>& steps) {
        SCOPED_TRACE(gesture);
        Tracker().Cancel(Pos(ab, 0));
        Tracker().Reset(Pos(ab, 0));
        selHost.drags = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            Shift(s.shift);
            // An EndDrag step has no element, so the start of "ab" is passed.
            const Scroll_Iter p = s.e ? Pos(s.e, s.off) : Pos(ab, 0);
            switch (s.op) {
            case Down: Tracker().MouseDown(p); break;
            case Move: Tracker().MouseMove(p); break;
            case Up: Tracker().MouseUp(p); break;
            case Key: Tracker().MoveCaretByKey(p); break;
            case EndDrag: Tracker().EndDragWithoutDrop(); break;
            }
            EXPECT_EQ(Tracker().IsActive(), s.active);
            EXPECT_EQ(selHost.cut.IsEnabled(), s.active);
            EXPECT_EQ(selHost.copy.IsEnabled(), s.active);
            EXPECT_EQ(Tracker().DragIdentity() != 0, s.active);
            if (s.state >= 0) {
                EXPECT_EQ(Sel().current->StateId(), s.state);
                EXPECT_EQ(Range(), std::make_pair(s.begin, s.end));
            }
            EXPECT_EQ(selHost.drags, s.drags);
        }
        Shift(false);
    };
    const u32 a1 = Ord(ab, 1), e1 = Ord(ef, 1), c1 = Ord(cd, 1);
    // A plain click only places the origin. A shift+press further on selects from that origin up
    // to the press, and a shift+release keeps it.
    run("click, shift+click ahead",
        {{"press", Down, ab, 1, false, false, -1, 0, 0, 0},
         {"release", Up, ab, 1, false, false, -1, 0, 0, 0},
         {"shift+press ahead", Down, ef, 1, true, true, 0, a1, e1, 0},
         {"shift+release keeps it", Up, ef, 1, true, true, 0, a1, e1, 0}});
    run("click, shift+click behind",
        {{"press", Down, ef, 1, false, false, -1, 0, 0, 0},
         {"release", Up, ef, 1, false, false, -1, 0, 0, 0},
         {"shift+press behind", Down, ab, 1, true, true, 1, a1, e1, 0}});
    // Shift+right from offset 0 selects one character (a1 - 1 to a1); shift+left back onto the
    // origin leaves nothing selected.
    run("shift+arrow back onto the origin",
        {{"press", Down, ab, 0, false, false, -1, 0, 0, 0},
         {"release", Up, ab, 0, false, false, -1, 0, 0, 0},
         {"shift+right", Key, ab, 1, true, true, 0, a1 - 1, a1, 0},
         {"shift+left onto the origin", Key, ab, 0, true, false, -1, 0, 0, 0}});
    // A press inside a selection followed by a release without a move cancels it. It is then reset
    // at the release point, state 0 with the empty range c1 to c1.
    run("drag out, press inside, release without moving",
        {{"press", Down, ab, 1, false, false, -1, 0, 0, 0},
         {"drag", Move, ef, 1, false, true, 0, a1, e1, 0},
         {"release", Up, ef, 1, false, true, 0, a1, e1, 0},
         {"press inside", Down, cd, 1, false, true, 0, a1, e1, 0},
         {"release: cancelled, reset there", Up, cd, 1, false, false, 0, c1, c1, 0}});
    // The selection's end is outside it: a drag from there selects anew.
    run("press at the end ordinal and move: a new selection",
        {{"press", Down, ab, 1, false, false, -1, 0, 0, 0},
         {"drag", Move, ef, 1, false, true, 0, a1, e1, 0},
         {"release", Up, ef, 1, false, true, 0, a1, e1, 0},
         {"press at the end: cancelled", Down, ef, 1, false, false, -1, 0, 0, 0},
         {"move back: selected from the press", Move, cd, 1, false, true, 1, c1, e1, 0},
         {"release keeps it", Up, cd, 1, false, true, 1, c1, e1, 0}});
    // A move after a press inside the selection starts exactly one drag. Once the drag ends
    // without a drop, further moves and the release leave the selection and the drag count alone.
    run("press inside and move: one drag; after it ends moves do nothing",
        {{"press", Down, ab, 1, false, false, -1, 0, 0, 0},
         {"drag", Move, ef, 1, false, true, 0, a1, e1, 0},
         {"release", Up, ef, 1, false, true, 0, a1, e1, 0},
         {"press inside", Down, cd, 1, false, true, 0, a1, e1, 0},
         {"move starts the drag", Move, cd, 2, false, true, 0, a1, e1, 1},
         {"the drag ends without a drop", EndDrag, nullptr, 0, false, true, 0, a1, e1, 1},
         {"moves do nothing", Move, after, 2, false, true, 0, a1, e1, 1},
         {"release keeps the selection", Up, after, 2, false, true, 0, a1, e1, 1}});
    // The indicators bound to Cut and Copy were notified at every switch.
    EXPECT_GT(cutInd.changes, 0);
    // Cut and Copy switch together, so both indicators count the same number of changes.
    EXPECT_EQ(cutInd.changes, copyInd.changes);
    EXPECT_EQ(cutInd.disabled, 0);
}

TEST_F(SelectionTest, PointerOverContentAndOverTheStylePostsAtTheEnd) {
    Build();
    BlQK* ab = At(2);
    BlQK* cd = At(4);
    Tracker().MouseDown(Pos(ab, 0));
    Tracker().MouseMove(Pos(cd, 2));  // the end steps over the style post after "cd"
    Tracker().MouseUp(Pos(cd, 2));
    ASSERT_TRUE(Tracker().IsActive());
    // The end lands on the start of "ef", past the style post at At(5).
    EXPECT_EQ(Range().second, Ord(At(6)));
    // Over the selection the pointer is the arrow; over the style post or past the selection's end
    // it is the I-beam.
    Tracker().MouseMove(Pos(cd, 1));
    EXPECT_EQ(pointerView->pointer, 'A');
    Tracker().MouseMove(Pos(At(5), 0));
    EXPECT_EQ(pointerView->pointer, 'I');
    Tracker().MouseMove(Pos(At(6), 1));
    EXPECT_EQ(pointerView->pointer, 'I');
    // Dropping at either end counts as inside: nothing would move.
    struct Drop {
        const char* name;
        BlQK* e;
        u32 off;
        bool outside;
        bool allowed;
    };
    // A drop at the begin or at the end counts as inside. A drop after the end or into a cell is
    // outside and allowed, while a drop onto a row tag is outside but refused.
    const std::vector<Drop> drops = {
        {"at the begin", ab, 0, false, true},
        {"at the end", At(6), 0, false, true},
        {"after the end", At(6), 1, true, true},
        {"into a cell: plain body text may go there", Word(0), 1, true, true},
        {"onto a row tag", RowTag(1), 0, true, false},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        Tracker().dropPoint = Pos(d.e, d.off);
        EXPECT_EQ(Tracker().DropPointOutsideSelection(), d.outside);
        EXPECT_EQ(Tracker().CanDropAtDropPoint(), d.allowed);
    }
    // Clearing the selection also resets the drag identity to 0.
    model->ClearSelection();
    EXPECT_FALSE(Tracker().IsActive());
    EXPECT_EQ(Tracker().DragIdentity(), 0u);
}

TEST_F(SelectionTest, ExtendingWordByWordRepaintsOnlyTheAddedWord) {
    Paragraph();
    Text("alpha bravo charlie delta echo");
    ParagraphEnd();
    Show();
    // Narrow enough for one word a line: what is repainted shows line by line.
    model->SetWrapWidth(40);
    BlQK* alpha = At(2);
    BlQK* bravo = At(4);
    BlQK* charlie = At(6);
    BlQK* delta = At(8);
    Sel().Reset(Pos(alpha, 0));
    Sel().ExtendTo(Pos(bravo, 0));
    Sel().ExtendTo(Pos(charlie, 0));
    Dump("selection_text");
    // Layout points of the word starts. With one word a line, each next word lies lower.
    const POINT pa = Pos(alpha, 0).Point();
    const POINT pb = Pos(bravo, 0).Point();
    const POINT pc = Pos(charlie, 0).Point();
    const POINT pd = Pos(delta, 0).Point();
    ASSERT_LT(pa.y, pb.y);
    ASSERT_LT(pb.y, pc.y);
    ASSERT_LT(pc.y, pd.y);
    // A strip across the 40-wide text column from one line to another, shifted by the view's
    // origin (20, 10) set in Renew.
    auto band = [&](POINT from, POINT to) { return Rectl(20, 10 + from.y, 20 + 40, 10 + to.y); };
    // Paint everything magenta, then extend by "charlie ".
    Fill(Rectl(0, 0, canvasW, canvasH), kMagenta);
    Sel().ExtendTo(Pos(delta, 0));
    const Rectl untouched = band(pa, pc);
    // The lines of "alpha" and "bravo" stay all magenta, so nothing there was repainted.
    EXPECT_EQ(Count(untouched, kMagenta), untouched.Width() * untouched.Height());
    // The "charlie" line lost some magenta, because the added word was repainted.
    EXPECT_LT(Count(band(pc, pd), kMagenta), band(pc, pd).Width() * band(pc, pd).Height());
    // The strip of one line height below "delta" stays untouched.
    const Rectl after = band(pd, POINT{0, pd.y + (pd.y - pc.y)});
    EXPECT_EQ(Count(after, kMagenta), after.Width() * after.Height());
    EXPECT_EQ(MarksOutside(Ord(alpha), Ord(delta)), "");
    // Taking it back repaints only that word again.
    Fill(Rectl(0, 0, canvasW, canvasH), kMagenta);
    // Shrinking back repaints the "charlie" line, again leaving the lines above it untouched.
    Sel().ExtendTo(Pos(charlie, 0));
    EXPECT_EQ(Count(untouched, kMagenta), untouched.Width() * untouched.Height());
    EXPECT_LT(Count(band(pc, pd), kMagenta), band(pc, pd).Width() * band(pc, pd).Height());
    EXPECT_EQ(MarksOutside(Ord(alpha), Ord(charlie)), "");
}

TEST_F(SelectionTest, WrapWidthChangeRestoresTheSelection) {
    Paragraph();
    Text("one two three four five six seven eight nine ten");
    ParagraphEnd();
    Show();
    // Drags from offset 1 of At(4) to offset 2 of At(12), then releases, leaving an active
    // selection.
    Tracker().MouseDown(Pos(At(4), 1));
    Tracker().MouseMove(Pos(At(12), 2));
    Tracker().MouseUp(Pos(At(12), 2));
    const auto before = Range();
    ASSERT_TRUE(Tracker().IsActive());
    // Rewrapping keeps the same ordinal range, its marks and the enabled Cut.
    model->SetWrapWidth(120);
    ASSERT_TRUE(Tracker().IsActive());
    EXPECT_EQ(Range(), before);
    EXPECT_EQ(MarksOutside(before.first, before.second), "");
    EXPECT_TRUE(selHost.cut.IsEnabled());
    // A zoom change drops the selection.
    selHost.zoom = 48;
    model->OnDisplaySizeChanged();
    EXPECT_FALSE(Tracker().IsActive());
    EXPECT_FALSE(selHost.cut.IsEnabled());
    EXPECT_EQ(MarksOutside(0, 0), "");
}

class FindTest : public SelectionTest {
public:
    // P "Hello world [x]" PE P "ab" picture "cd" PE | cell "ef" | P "gh" PE
    void Doc(const std::string& first) {
        Paragraph();
        Text(first);
        ParagraphEnd();
        Paragraph();
        Text("ab");
        // The sound block between "ab" and "cd" splits them for the search.
        Sound(1);
        Text("cd");
        ParagraphEnd();
        Table(2, {"ef", "gh"});
        Paragraph();
        Text("ij");
        ParagraphEnd();
        Show();
    }
    // Sets the find text and runs Find Next in the given direction. The result tells whether there
    // was a hit.
    bool Find(const char* text, bool forward = true, bool matchCase = false) {
        model->findState.SetFindText(text);
        return model->FindNext(forward, matchCase);
    }
    // The caret's current ordinal.
    u32 CaretOrd() { return model->caret.position.Ordinal(); }
};

TEST_F(FindTest, HitsAndMisses) {
    Doc("Hello world [x]");
    // Ordinals: P 1, "Hello" 2..6, space 7, "world" 8..12, space 13, "[x]" 14..16.
    struct Case {
        const char* name;
        const char* text;
        bool matchCase;
        bool found;
        u32 begin;
        u32 end;
    };
    const u32 hello = Ord(At(2));
    const u32 space = Ord(At(3));
    // For "o w", the hit begins at the last letter of "Hello" (hello + 4 = 6) and ends one past
    // "w": "w" is at space + 1 = 8, so the end is space + 2.
    const std::vector<Case> cases = {
        {"without case", "hELLO", false, true, hello, hello + 5},
        {"with case", "hELLO", true, false, 0, 0},
        {"a blank finds a space", "o w", false, true, hello + 4, space + 2},
        {"brackets are not letters", "{x}", false, false, 0, 0},
        {"@ is not a letter", "`", false, false, 0, 0},
        {"no hit across a sound block", "bc", false, false, 0, 0},
        {"no hit across a cell tag", "ef", false, true, Ord(cellTags[0]->next->next), Ord(cellTags[0]->next->next) + 2},
        {"nor from one cell into the next", "efgh", false, false, 0, 0},
        {"paragraph end is a line feed", "]\ab", false, false, 0, 0},
        {"empty finds nothing", "", false, false, 0, 0},
    };
    // Every case starts with no selection and the caret at the document start.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model->ClearSelection();
        model->caret.position.SetToDocumentStart(model.get());
        ASSERT_EQ(Find(k.text, true, k.matchCase), k.found);
        EXPECT_EQ(Tracker().IsActive(), k.found);
        if (k.found) {
            EXPECT_EQ(Range(), std::make_pair(k.begin, k.end));
        }
    }
}

// A picture sits between "ab" and "cd". "bc" would span it and is not found, while "cd" after it
// is found.
TEST_F(FindTest, NoHitAcrossAPicture) {
    Paragraph();
    Text("ab");
    const std::string bmp = TinyBmp();
    FileBinRdMem in(bmp.data(), u32(bmp.size()));
    Append(new BlQK_Image(in, u32(bmp.size()), ".bmp", *gc));
    Text("cd");
    ParagraphEnd();
    Show();
    ASSERT_EQ(At(3)->GetTypeCode(), BlQKType::kImage);
    model->caret.position.SetToDocumentStart(model.get());
    EXPECT_FALSE(Find("bc"));
    model->caret.position.SetToDocumentStart(model.get());
    EXPECT_TRUE(Find("cd"));
}

TEST_F(FindTest, NoWrapAroundEitherWay) {
    Doc("one two");
    const u32 two = Ord(At(4));
    model->caret.position.SetToDocumentStart(model.get());
    ASSERT_TRUE(Find("two"));
    EXPECT_EQ(Range(), std::make_pair(two, two + 3));
    EXPECT_EQ(CaretOrd(), two);
    // The view is scrolled back to the top before the second search.
    view->y = 0;
    // The second forward search finds no later "two" and does not wrap. The selection goes, and
    // the caret ends after the last hit, at two + 3.
    EXPECT_FALSE(Find("two"));
    EXPECT_FALSE(Tracker().IsActive());
    EXPECT_EQ(CaretOrd(), two + 3);
    // Backward from the document's start finds nothing.
    model->caret.position.SetToDocumentStart(model.get());
    EXPECT_FALSE(Find("one", false));
    // Backward from the end finds the last one first.
    model->caret.position.SetToOrdinal(two + 3);
    ASSERT_TRUE(Find("o", false));
    EXPECT_EQ(Range(), std::make_pair(two + 2, two + 3));
    ASSERT_TRUE(Find("o", false));
    EXPECT_EQ(Range(), std::make_pair(Ord(At(2)), Ord(At(2)) + 1));
    EXPECT_FALSE(Find("o", false));
}

// Find Next goes on after the selection; from a selection that reaches the
// document's end, or from the end itself, it finds nothing, though the text
// is there near the top.
TEST_F(FindTest, FindNextFromTheDocumentsEndFindsNothing) {
    Doc("one two");
    // The last word and the last paragraph end are found by walking back from the chain's end,
    // past any trailing elements.
    BlQK* lastWord = doc->last;
    while (lastWord->GetTypeCode() != BlQKType::kWord)
        lastWord = lastWord->prev;
    BlQK* lastEnd = doc->last;
    while (lastEnd->GetTypeCode() != BlQKType::kParagrEnd)
        lastEnd = lastEnd->prev;
    // end is one past the last paragraph end, so those ranges reach the document's end.
    const u32 ij = Ord(lastWord), two = Ord(At(4)), end = Ord(lastEnd) + 1;
    struct Case {
        const char* name;
        u32 from, to;  // the selection; from == to: only the caret, there
        const char* text;
    } cases[] = {
        {"the last word to the end", ij, end, "one"},
        {"from the first paragraph to the end", two, end, "o"},
        {"the caret after the last word", ij + 2, ij + 2, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->ClearSelection();
        if (c.from == c.to)
            model->caret.position.SetToOrdinal(c.from);
        else
            model->SelectOrdinalRange(c.from, c.to);
        EXPECT_FALSE(Find(c.text));
        EXPECT_FALSE(Tracker().IsActive());
        // After a miss the caret sits no earlier than just after the last word.
        EXPECT_GE(CaretOrd(), ij + 2);
    }
    // The same search from the start finds the text at the top.
    model->caret.position.SetToDocumentStart(model.get());
    EXPECT_TRUE(Find("one"));
}

// The search reads body text straight from the chain up to the next place
// where the text may begin; from every place it finds what a walk over
// every searchable position, one by one, finds: across style posts, not
// across sound or cells, into and out of tables, with and without case,
// with blanks and paragraph ends in the text.
TEST_F(FindTest, TheSearchFindsWhatAWalkOverEveryPositionFinds) {
    Paragraph();
    Text("abc ab");
    StylePost(Face(16));
    Text("c abC");
    Sound(1);
    Text("ab cab");
    ParagraphEnd();
    Table(2, {"ab c", "cab"});
    Paragraph();
    Text("c ab");
    StylePost(Face(12));
    Text("ab c");
    ParagraphEnd();
    Show();
    // A reference search. It starts from the next word start at or after from and tries a match at
    // each searchable position in turn. It gives up when a step fails to advance the ordinal.
    auto walk = [&](const Scroll_Iter& from, const char* text, bool matchCase, u32* begin) {
        FindState reference;
        reference.SetFindText(text);
        Scroll_Iter q(from);
        const u32 start = q.Ordinal();
        // A next word start that lies before the starting ordinal counts as no start at all.
        if (!q.NextWordStart() || q.Ordinal() < start)
            return false;
        for (;;) {
            if (reference.MatchAt(q, matchCase)) {
                *begin = reference.matchBegin;
                return true;
            }
            const u32 before = q.Ordinal();
            q.ForwardToSearchable();
            if (q.Ordinal() <= before)
                return false;
        }
    };
    // Every starting ordinal below the last element's position is tried, for each text and case
    // setting.
    const u32 end = doc->last->position;
    int hits = 0;
    for (const char* text : {"abc", "ab c", "c\nc", "cab", "c a", "b", "abc ab", " c", "\nc", "\n"}) {
        for (bool matchCase : {false, true})
            for (u32 from = 0; from < end; ++from) {
                SCOPED_TRACE(std::string(text) + (matchCase ? " with case from " : " from ") + std::to_string(from));
                // The iterator is copied from the caret, then moved to the document start and from
                // there to the ordinal.
                Scroll_Iter at(model->caret.position);
                at.SetToDocumentStart(model.get());
                at.SetToOrdinal(from);
                u32 want = 0;
                const bool expected = walk(at, text, matchCase, &want);
                model->findState.SetFindText(text);
                // The real search must agree with the reference both on whether there is a hit and
                // on where it begins.
                ASSERT_EQ(model->findState.SearchForward(at, matchCase), expected);
                if (expected) {
                    EXPECT_EQ(model->findState.matchBegin, want);
                    ++hits;
                }
            }
    }
    // Many hits make sure the comparison covers real matches and not only misses.
    EXPECT_GT(hits, 100);
}

TEST_F(FindTest, ReplaceAllOfAByAbEnds) {
    Doc("a a");
    // The host's replacement is not applied here: each Find goes on after the
    // previous hit, and the search ends at the document's end.
    model->caret.position.SetToDocumentStart(model.get());
    int hits = 0;
    // hits < 10 bounds the loop in case the search kept hitting.
    while (Find("a") && hits < 10) {
        EXPECT_TRUE(model->ReplaceSelection(StringW(u"ab")));
        ++hits;
    }
    EXPECT_EQ(hits, 3);  // "a", "a" and the "a" of "ab" in the second paragraph
    ASSERT_EQ(selHost.replacements.size(), 3u);
    EXPECT_EQ(selHost.replacements[0].begin, Ord(At(2)));
    EXPECT_EQ(selHost.replacements[0].end, Ord(At(2)) + 1);
    EXPECT_EQ(selHost.replacements[0].text, u"ab");
}

TEST_F(FindTest, TheReplacementGoesInAsItsUnicode) {
    Doc("x");
    model->caret.position.SetToDocumentStart(model.get());
    ASSERT_TRUE(Find("x"));
    // The replacement mixes Cyrillic, a space and accented Latin letters; the host must receive
    // exactly these UTF-16 units.
    EXPECT_TRUE(model->ReplaceSelection(StringW(u"\u043D\u0435\u0442 \u00E9t\u00E9")));
    ASSERT_EQ(selHost.replacements.size(), 1u);
    EXPECT_EQ(selHost.replacements[0].text, u"\u043D\u0435\u0442 \u00E9t\u00E9");
    // Without a selection nothing is handed over.
    model->ClearSelection();
    // Without a selection, ReplaceSelection returns false and calls no host replacement.
    EXPECT_FALSE(model->ReplaceSelection(StringW(u"y")));
    EXPECT_EQ(selHost.replacements.size(), 1u);
}

TEST_F(FindTest, LettersOfEveryScriptFoldButTimesAndDivideDoNot) {
    const struct {
        char16_t a, b;
        bool caseSensitive, match;
    } cases[] = {
        {u'\u00C9', u'\u00E9', false, true},   // É é
        {u'Z', u'z', false, true},
        {u'\u00D7', u'\u00F7', false, false},  // times, divide
        {u'[', u'{', false, false},
        {u'1', u'\x11', false, false},
        {u'\u00C9', u'\u00E9', true, false},
        {0xFFFF, 0xFFFF, true, false},
        {u'\u0414', u'\u0434', false, true},   // Д д
        {u'\u0401', u'\u0451', false, true},   // Ё ё
        {u'\u0414', u'\u0434', true, false},
        {u'\u03A3', u'\u03C3', false, true},   // Σ σ
        {u'\u0100', u'\u0101', false, true},   // Ā ā
        {u'\u00DF', u's', false, false},        // ß is no s
        {u'\u0434', u'\u0431', false, false},  // д б
    };
    // Each pair is checked both ways, so Matches must give the same answer in either argument
    // order.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(FindState::Matches(c.a, c.b, c.caseSensitive), c.match);
        EXPECT_EQ(FindState::Matches(c.b, c.a, c.caseSensitive), c.match);
    }
}

TEST_F(FindTest, TextsOfEveryScriptAreFound) {
    // One paragraph per case, each searched over the whole document; the
    // find text comes as UTF-8, as the dialog's fields hold it.
    const struct {
        const char16_t* document;
        const char* find;
        bool matchCase;
        std::vector<std::u16string> hits;
    } cases[] = {
        {u"\u0434\u0430 \u0434\u0430", "\u0434\u0410", false, {u"\u0434\u0430", u"\u0434\u0430"}},
        {u"\u043D\u0435\u0442", "\u0434\u0410", true, {}},
        {u"\u041D\u0415\u0422", "\u043D\u0435\u0442", true, {u"\u043D\u0435\u0442"}},
        {u"Gr\u00FC\u00DFe", "GR\u00DCSSE", false, {}},
        {u"\u00E4rger \u00C4rger", "\u00C4RGER", false, {u"\u00E4rger", u"\u00C4rger", u"\u00E4RGER"}},
        {u"\u00E4RGER", "\u00C4rger", true, {u"\u00C4rger"}},
        {u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", "\u03B5\u039B\u039B\u0386\u0394\u0391", false,
         {u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1"}},
    };
    // All paragraphs go into one document, so each search runs over every case's text.
    for (const auto& c : cases) {
        Paragraph();
        Text(std::u16string(c.document));
        ParagraphEnd();
    }
    Show();
    // Hits come from the whole document. For example, the third expected hit of the "ÄRGER" search
    // is the next case's paragraph.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.find) + (c.matchCase ? " with case" : ""));
        model->ClearSelection();
        model->caret.position.SetToDocumentStart(model.get());
        std::vector<std::u16string> hits;
        // At most five hits are collected. Each hit's selected text is read back as UTF-16.
        while (hits.size() < 5 && Find(c.find, true, c.matchCase)) {
            StringW selected(1u);
            ASSERT_TRUE(model->selection.selection.SelectionText(selected));
            hits.emplace_back(selected.Text());
        }
        EXPECT_EQ(hits, c.hits);
    }
}

TEST_F(FindTest, SelectionAsFindText) {
    Doc("Hello world");
    // From inside "Hello" over the paragraph end: from the next word start up
    // to the paragraph end.
    Tracker().MouseDown(Pos(At(2), 2));
    Tracker().MouseMove(Pos(At(7), 1));
    Tracker().MouseUp(Pos(At(7), 1));
    ASSERT_TRUE(Tracker().IsActive());
    model->findState.SetFindText("zz");
    // The selection starts inside "Hello", so the find text becomes the space and "world", up to
    // the paragraph end.
    model->TakeSelectionAsFindText();
    EXPECT_EQ(std::u16string(model->findState.findText.Text()), u" world");
    // A block of cells is not plain body text: nothing changes.
    model->ClearSelection();
    Tracker().MouseDown(Pos(cellTags[0]->next->next, 1));
    Tracker().MouseMove(Pos(cellTags[1]->next->next, 1));
    Tracker().MouseUp(Pos(cellTags[1]->next->next, 1));
    ASSERT_TRUE(Tracker().IsActive());
    // The find text stays as it was, " world".
    model->TakeSelectionAsFindText();
    EXPECT_EQ(std::u16string(model->findState.findText.Text()), u" world");
}

TEST_F(FindTest, SelectionAsFindTextKeepsItsLetters) {
    Paragraph();
    Text(u"\u0434\u0430 \u043D\u0435\u0442 \u0394\u00E9");
    ParagraphEnd();
    Show();
    // "нет Δé": the second word, a space and the third word.
    const u32 no = Ord(At(4));
    // no + 6 covers the three letters of the second word, the space, and the two letters of the
    // third.
    model->SelectOrdinalRange(no, no + 6);
    model->TakeSelectionAsFindText();
    EXPECT_EQ(std::u16string(model->findState.findText.Text()), u"\u043D\u0435\u0442 \u0394\u00E9");
}

TEST_F(FindTest, AHitIsScrolledIntoTheFirstView) {
    Paragraph();
    for (int i = 0; i < 60; ++i)
        Text("filler words here ");
    Text("needle");
    ParagraphEnd();
    Show();
    // Starting at the top, the hit lies below the first view, so Find must scroll down to show it.
    view->y = 0;
    model->caret.position.SetToDocumentStart(model.get());
    ASSERT_TRUE(Find("needle"));
    EXPECT_GT(view->y, 0);
}

}  // namespace
