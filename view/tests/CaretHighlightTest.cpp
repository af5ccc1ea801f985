// Highlighting the elements between two positions: normalising the run's
// ends, extending and shrinking a mark, elements that cannot be marked,
// table tags collected in the caller's list, and what is repainted.
#include "CaretFixture.h"
#include "document/CompactMarks.h"

namespace {

using Mark = std::pair<u32, u32>;

class CaretHighlightTest : public CaretFixture {
public:
    // P "abc" space "de" S "fg" PE | P "hi" PE:
    // 1 2     3     4    5 6    7    8 9    10
    void Words() {
        Paragraph();
        Text("abc de");
        StylePost(Face(14));
        Text("fg");
        ParagraphEnd();
        Paragraph();
        Text("hi");
        ParagraphEnd();
    }
    Mark MarkOf(int element) const {
        BlQK* e = At(element);
        return e->TakesMarks() ? Mark{e->GetMarks().start, e->GetMarks().end} : Mark{99, 99};
    }
    std::vector<Mark> Marks(std::initializer_list<int> elements) const {
        std::vector<Mark> m;
        for (int e : elements)
            m.push_back(MarkOf(e));
        return m;
    }
    Scroll_Iter At2(int element, u32 offset) {
        Scroll_Iter it(model.get());
        EXPECT_TRUE(Seat(it, At(element), offset));
        return it;
    }
};

TEST_F(CaretHighlightTest, ExtendingAndShrinkingLeavesExactlyTheWantedOffsets) {
    Words();
    Show();
    enum Op { HF, HB, UF, UB };
    struct Step {
        const char* name;
        Op op;
        int a;
        u32 ao;
        int b;
        u32 bo;
        std::vector<Mark> expected;  // "abc", space, "de", "fg", PE
    };
    const Mark none{0, 0};
    const std::vector<Step> steps = {
        {"inside one word", HF, 2, 1, 2, 2, {{1, 2}, none, none, none, none}},
        {"to offset 0 of the next word ends with the space whole", HF, 2, 2, 4, 0,
         {{1, 3}, {0, 1}, none, none, none}},
        {"on into the next word", HF, 4, 0, 4, 1, {{1, 3}, {0, 1}, {0, 1}, none, none}},
        {"the start moves forward inside the first word", UF, 2, 1, 2, 2, {{2, 3}, {0, 1}, {0, 1}, none, none}},
        {"the start moves forward past the space", UF, 2, 2, 4, 0, {none, none, {0, 1}, none, none}},
        {"the end moves back to the start", UB, 4, 0, 4, 1, {none, none, none, none, none}},
        {"backward over the style post into the next word", HB, 4, 1, 6, 1, {none, none, {1, 2}, {0, 1}, none}},
        {"backward again extends the start of the mark", HB, 2, 1, 4, 1,
         {{1, 3}, {0, 1}, {0, 2}, {0, 1}, none}},
        {"the end moves back into the first word", UB, 2, 2, 6, 1, {{1, 2}, none, none, none, none}},
    };
    // Words and spaces keep a part beside them (a whole mark or none in the
    // element): as many parts are kept as those elements are marked in part.
    const u32 lengths[] = {3, 1, 2, 2};
    const std::size_t partsBefore = compact_marks::PartCount();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const Scroll_Iter a = At2(s.a, s.ao);
        const Scroll_Iter b = At2(s.b, s.bo);
        TableList tables;
        switch (s.op) {
        case HF: Scroll_Iter::HighlightForward(a, b, &tables); break;
        case HB: Scroll_Iter::HighlightBackward(a, b, &tables); break;
        case UF: Scroll_Iter::UnhighlightForward(a, b, &tables); break;
        case UB: Scroll_Iter::UnhighlightBackward(a, b, &tables); break;
        }
        EXPECT_EQ(Marks({2, 3, 4, 6, 7}), s.expected);
        EXPECT_EQ(MarkOf(5), Mark(99, 99));
        EXPECT_TRUE(tables.IsEmpty());
        std::size_t parts = 0;
        for (int i = 0; i < 4; ++i)
            parts += s.expected[size_t(i)] != none && s.expected[size_t(i)] != Mark(0, lengths[i]);
        EXPECT_EQ(compact_marks::PartCount() - partsBefore, parts);
    }
}

TEST_F(CaretHighlightTest, FromAnElementsEndTheRunStartsWithTheNextElement) {
    // At 20 px the first line holds "abc" and the space (18 + 4 px) and ends
    // at the space's end; "de" starts the second line.
    Words();
    LayOut(24);
    ASSERT_EQ(Line(0)->endElement, At(3));
    const Scroll_Iter a = At2(3, 1);  // the first line's end
    const Scroll_Iter b = At2(4, 1);
    Scroll_Iter::HighlightForward(a, b, nullptr);
    EXPECT_EQ(Marks({2, 3, 4}), (std::vector<Mark>{{0, 0}, {0, 0}, {0, 1}}));
}

TEST_F(CaretHighlightTest, ARunInsideOneUnmarkableElementChangesAndRepaintsNothing) {
    Words();
    Show();
    const Scroll_Iter a = At2(5, 0);
    const Scroll_Iter b = At2(6, 0);  // the run is the style post alone
    Fill(view->pane, kMagenta);
    TableList tables;
    Scroll_Iter::HighlightForward(a, b, &tables);
    Scroll_Iter::HighlightBackward(a, b, &tables);
    EXPECT_EQ(Count(view->pane, kMagenta), view->pane.Width() * view->pane.Height());
    EXPECT_EQ(Marks({2, 3, 4, 6, 7}), std::vector<Mark>(5, Mark{0, 0}));
}

TEST_F(CaretHighlightTest, TheRepaintCoversTheChangedElementsAndNotTheLinesBelow) {
    Words();
    Show();
    const Scroll_Iter a = At2(2, 1);
    const Scroll_Iter b = At2(4, 1);
    const i32 x0 = view->pane.left + a.Point().x, x1 = view->pane.left + b.Point().x;
    const i32 top = view->pane.top + a.Point().y;
    Fill(view->pane, kMagenta);
    Scroll_Iter::HighlightForward(a, b, nullptr);
    // The marked part of the first line is drawn again: no magenta is left.
    EXPECT_EQ(Count(Rectl(x0, top, x1, top + 16), kMagenta), 0);
    // The second paragraph's line is left alone.
    const i32 second = view->pane.top + Line(0)->Height();
    EXPECT_EQ(Count(Rectl(view->pane.left, second, view->pane.right, second + Line(1)->Height()), kMagenta),
              view->pane.Width() * Line(1)->Height());
    Dump("highlight");
}

TEST_F(CaretHighlightTest, EveryTableTagPassedIsPushedOnceAndPoppedOnce) {
    Paragraph();
    Text("ab");
    ParagraphEnd();
    BlQKTagTable* table = Table(2, {"cd", "gh"});
    Paragraph();
    Text("ef");
    ParagraphEnd();
    // 1 P, 2 "ab", 3 PE, 4 table ... 17 table end, 18 P, 19 "ef", 20 PE.
    Show();
    const Scroll_Iter a = At2(2, 1);
    const Scroll_Iter b = At2(19, 1);
    struct Case {
        const char* name;
        void (*op)(const Scroll_Iter&, const Scroll_Iter&, TableList*);
        int count;
    };
    const Case cases[] = {
        {"highlight forward", &Scroll_Iter::HighlightForward, 1},
        {"unhighlight forward", &Scroll_Iter::UnhighlightForward, 0},
        {"highlight backward", &Scroll_Iter::HighlightBackward, 1},
        {"unhighlight backward", &Scroll_Iter::UnhighlightBackward, 0},
        {"whole forward", &Scroll_Iter::HighlightWholeForward, 1},
    };
    TableList tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.op(a, b, &tables);
        EXPECT_EQ(tables.Count(), c.count);
        if (c.count == 1) {
            EXPECT_EQ(tables.Top(), table);
        }
    }
    // The whole form marks every element before b's whole.
    EXPECT_EQ(MarkOf(2), Mark(0, 2));
    EXPECT_EQ(MarkOf(8), Mark(0, 2));  // "cd" in the first cell
    EXPECT_EQ(MarkOf(19), Mark(0, 0));
    tables.Clear();
    Scroll_Iter::HighlightWholeBackward(a, b, &tables);
    EXPECT_EQ(tables.Count(), 1);
}

}  // namespace
