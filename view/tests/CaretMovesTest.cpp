// Where the caret rests and how it moves: the rules, unit steps, line moves
// into and out of tables, and the walk to the next sound block. Expected
// positions are element indices of the built chain (0 is the frame tag).
#include <functional>

#include "CaretFixture.h"

namespace {

class CaretMovesTest : public CaretFixture {
public:
    // P "ab" PE | table of two cells "cd", "gh" | P "ef" PE:
    //  1 2 3      4 5 6 7 8 9 10 11 12 13 14 15 16 17   18 19 20
    void TwoCellTable() {
        Paragraph();
        Text("ab");
        ParagraphEnd();
        Table(2, {"cd", "gh"});
        Paragraph();
        Text("ef");
        ParagraphEnd();
    }
    // P S(zoom -2) eight blocks PE: 1 2 3..10 11.
    void WaveGroups() {
        Paragraph();
        StylePost(WaveStyle(-2));
        Sound(8);
        ParagraphEnd();
    }
};

struct Place {
    int element;
    u32 offset;
};

TEST_F(CaretMovesTest, CaretRulesPlaceTheCaretWhereAnEditorsUserExpectsIt) {
    struct Case {
        const char* name;
        std::function<void(CaretMovesTest&)> build;
        i32 wrap;
        Place from;
        Place expected;
        bool inCell;
    };
    const std::vector<Case> cases = {
        {"inside a word nothing changes",
         [](CaretMovesTest& t) {
             t.Paragraph();
             t.Text("abc");
             t.ParagraphEnd();
         },
         300, {2, 1}, {2, 1}, false},
        {"far side of a paragraph end goes to its near side",
         [](CaretMovesTest& t) {
             t.Paragraph();
             t.Text("ab");
             t.ParagraphEnd();
         },
         300, {3, 1}, {3, 0}, false},
        // "abcdabcd" is 5+6+7+8 twice = 52 px; the paragraph end (10 px) does
        // not fit beside it at 56 px and starts the second line.
        {"far side of a paragraph end that starts its line",
         [](CaretMovesTest& t) {
             t.Paragraph();
             t.Text("abcdabcd");
             t.ParagraphEnd();
         },
         56, {3, 1}, {3, 0}, false},
        {"on the table tag it enters the first cell",
         [](CaretMovesTest& t) { t.TwoCellTable(); }, 300, {4, 0}, {8, 0}, true},
        {"on a cell end it enters the next cell", [](CaretMovesTest& t) { t.TwoCellTable(); }, 300, {10, 0},
         {13, 0}, true},
        {"between two content elements it rests after the first, before the style posts",
         [](CaretMovesTest& t) {
             t.Paragraph();
             t.Text("ab");
             t.StylePost(t.Face(14));
             t.StylePost(t.Face(12));
             t.Text("cd");
             t.ParagraphEnd();
         },
         300, {5, 0}, {3, 0}, false},
        {"at a paragraph start it rests after the opening style posts",
         [](CaretMovesTest& t) {
             t.Paragraph();
             t.StylePost(t.Face(14));
             t.Text("ab");
             t.ParagraphEnd();
         },
         300, {1, 0}, {3, 0}, false},
        {"hidden followers of a zoom group are skipped", [](CaretMovesTest& t) { t.WaveGroups(); }, 300, {4, 0},
         {7, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        c.build(*this);
        LayOut(c.wrap);
        Scroll_Iter it(model.get());
        ASSERT_TRUE(Seat(it, At(c.from.element), c.from.offset));
        it.NormalizeCaretPosition();
        EXPECT_EQ(it.Element(), At(c.expected.element));
        EXPECT_EQ(it.Offset(), c.expected.offset);
        EXPECT_EQ(it.InCell(), c.inCell);
    }
}

TEST_F(CaretMovesTest, TheLongWordLeavesTheParagraphEndToTheNextLine) {
    Paragraph();
    Text("abcdabcd");
    ParagraphEnd();
    LayOut(56);
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Line(1)->startElement, At(3));
}

TEST_F(CaretMovesTest, StepsLeftAndRight) {
    struct Case {
        const char* name;
        std::function<void(CaretMovesTest&)> build;
        bool right;
        Place from;
        bool moved;
        Place expected;
        bool inCell;
        bool sameX;
    };
    auto plain = [](CaretMovesTest& t) {
        t.Paragraph();
        t.Text("ab");
        t.ParagraphEnd();
    };
    auto twoParagraphs = [](CaretMovesTest& t) {
        t.Paragraph();
        t.Text("ab");
        t.ParagraphEnd();
        t.Paragraph();
        t.StylePost(t.Face(14));
        t.Text("cd");
        t.ParagraphEnd();
    };
    auto posts = [](CaretMovesTest& t) {
        t.Paragraph();
        t.Text("ab");
        t.StylePost(t.Face(14));
        t.StylePost(t.Face(12));
        t.Text("cd");
        t.ParagraphEnd();
    };
    auto table = [](CaretMovesTest& t) { t.TwoCellTable(); };
    auto waves = [](CaretMovesTest& t) { t.WaveGroups(); };
    const std::vector<Case> cases = {
        {"right at the last paragraph end", plain, true, {3, 0}, false, {3, 0}, false, true},
        {"left at the first paragraph's start", plain, false, {2, 0}, false, {2, 0}, false, true},
        {"right inside a word crosses one character", plain, true, {2, 0}, true, {2, 1}, false, false},
        {"right at a paragraph end to the next paragraph's first shown element", twoParagraphs, true, {3, 0},
         true, {6, 0}, false, false},
        {"left at a paragraph's start first crosses its opening style post", twoParagraphs, false, {6, 0}, true,
         {5, 0}, false, true},
        {"left right after the paragraph tag to the previous paragraph's end", twoParagraphs, false, {5, 0},
         true, {3, 0}, false, false},
        {"right at a paragraph end into the first cell of a table", table, true, {3, 0}, true, {8, 0}, true,
         false},
        {"left after a table into the last cell, far side of its paragraph end", table, false, {19, 0}, true,
         {14, 1}, true, false},
        {"a style post takes one press without moving x", posts, true, {3, 0}, true, {4, 0}, false, true},
        {"the next style post takes the next press", posts, true, {4, 0}, true, {5, 0}, false, true},
        {"four blocks of a zoom group take one press right", waves, true, {3, 0}, true, {7, 0}, false, false},
        {"and one press left", waves, false, {7, 0}, true, {3, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        c.build(*this);
        LayOut(300);
        Scroll_Iter it(model.get());
        ASSERT_TRUE(Seat(it, At(c.from.element), c.from.offset));
        const i32 x = it.Point().x;
        EXPECT_EQ(c.right ? it.StepRight() : it.StepLeft(), c.moved);
        EXPECT_EQ(it.Element(), At(c.expected.element));
        EXPECT_EQ(it.Offset(), c.expected.offset);
        EXPECT_EQ(it.InCell(), c.inCell);
        EXPECT_EQ(it.Point().x == x, c.sameX);
    }
}

TEST_F(CaretMovesTest, TheZoomGroupShowsOneBlockInFour) {
    WaveGroups();
    LayOut(300);
    Scroll_Iter it(model.get());
    int shown = 0;
    for (int k = 3; k <= 10; ++k) {
        ASSERT_TRUE(Seat(it, At(k), 0));
        shown += At(k)->ApplyDisplayStyle(it.CurrentStyle());
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(CaretMovesTest, VerticalMovesEnterAndLeaveTables) {
    TwoCellTable();
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(2), 0));
    // Down from the line above: the first cell's first line start.
    EXPECT_TRUE(it.MoveLine(true));
    EXPECT_TRUE(it.InCell());
    EXPECT_EQ(it.Element(), At(7));
    EXPECT_EQ(it.Offset(), 0u);
    // Down again: the next cell in chain order.
    EXPECT_TRUE(it.MoveLine(true));
    EXPECT_TRUE(it.InCell());
    EXPECT_EQ(it.Element(), At(12));
    // Down out of the last cell: the line below, at its start.
    EXPECT_TRUE(it.MoveLine(true));
    EXPECT_FALSE(it.InTable());
    EXPECT_EQ(it.Element(), At(18));
    EXPECT_FALSE(it.MoveLine(true));
    // Up from the line below: the end of the last cell's last line.
    EXPECT_TRUE(it.MoveLine(false));
    EXPECT_TRUE(it.InCell());
    EXPECT_EQ(it.Element(), At(14));
    EXPECT_EQ(it.Offset(), 1u);
}

TEST_F(CaretMovesTest, MoveByLinesEndsPastParagraphTagsAndStylePosts) {
    Paragraph();
    Text("ab");
    ParagraphEnd();
    Paragraph();
    StylePost(Face(14));
    Text("cd");
    ParagraphEnd();
    Paragraph();
    Text("ef");
    ParagraphEnd();
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(2), 1));
    it.MoveByLines(1);
    EXPECT_EQ(it.Element(), At(6));
    it.MoveByLines(-1);
    EXPECT_EQ(it.Element(), At(2));
    EXPECT_EQ(it.Offset(), 0u);
    it.MoveByLines(5);  // refusals are ignored: the last line
    EXPECT_EQ(it.Element(), At(9));
    ASSERT_TRUE(Seat(it, At(2), 1));
    EXPECT_TRUE(it.ToNextParagraph());
    EXPECT_EQ(it.Element(), At(4));
}

TEST_F(CaretMovesTest, ToNextSoundBlockWalksBlocksThroughCellsInReadingOrder) {
    Paragraph();
    Text("ab");
    Sound(2);
    ParagraphEnd();
    Table(2, {"~", "~"});
    Paragraph();
    Sound(1);
    ParagraphEnd();
    // 1 P, 2 "ab", 3 4 blocks, 5 PE, 6 table, 7 row, 8 cell, 9 P, 10 block,
    // 11 PE, 12 cell end, 13 cell, 14 P, 15 block, 16 PE, 17 cell end,
    // 18 row end, 19 table end, 20 P, 21 block, 22 PE.
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(2), 0));
    for (int expected : {3, 4, 10, 15, 21}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(it.ToNextSoundBlock());
        EXPECT_EQ(it.Element(), At(expected));
        EXPECT_EQ(it.Offset(), 0u);
    }
    EXPECT_FALSE(it.ToNextSoundBlock());
    EXPECT_EQ(it.Element(), At(22));
    EXPECT_EQ(it.Offset(), 0u);
}

TEST_F(CaretMovesTest, ToNextSoundBlockWithoutSoundEndsBeforeTheLastParagraphEnd) {
    Paragraph();
    Text("ab cd");
    ParagraphEnd();
    Paragraph();
    Text("ef");
    ParagraphEnd();
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(2), 1));
    EXPECT_FALSE(it.ToNextSoundBlock());
    EXPECT_EQ(it.Element(), At(8));
    EXPECT_EQ(it.Offset(), 0u);
}

TEST_F(CaretMovesTest, SelectionEndsMoveByTableRows) {
    Paragraph();
    Text("ab");
    ParagraphEnd();
    Table(2, {"c", "d", "e", "f"});
    Paragraph();
    Text("gh");
    ParagraphEnd();
    // 1 P, 2 "ab", 3 PE, 4 table, 5 row 0, 6 cell, 7 P, 8 "c", ..., 17 row 1,
    // 18 cell, 19 P, 20 "e", ..., 28 row end, 29 table end, 30 P, 31 "gh".
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(8), 0));
    it.ToNextTableRow();  // onto the next row's tag
    EXPECT_EQ(it.Element(), At(17));
    ASSERT_TRUE(it.TableIter());
    EXPECT_EQ(it.TableIter()->State(), Table_Iter::kRowTag);
    ASSERT_TRUE(Seat(it, At(20), 0));
    it.ToNextTableRow();  // out of the last row: the next content element
    EXPECT_FALSE(it.InTable());
    EXPECT_EQ(it.Element(), At(31));
    ASSERT_TRUE(Seat(it, At(20), 0));
    it.ToTableRowStart();  // the row's own tag
    EXPECT_EQ(it.Element(), At(17));
    ASSERT_TRUE(Seat(it, At(8), 0));
    it.ToTableRowStart();  // the first row: before the preceding paragraph's end
    EXPECT_FALSE(it.InTable());
    EXPECT_EQ(it.Element(), At(3));
    EXPECT_EQ(it.Offset(), 0u);
}

}  // namespace
