// Splitting and joining at a position with the lines kept in step, and the
// search walk around the document.
#include "CaretFixture.h"

namespace {

struct LineShape {
    BlQK* start;
    u32 startOffset;
    BlQK* end;
    u32 endOffset;
    bool operator==(const LineShape&) const = default;
};

class CaretEditSearchTest : public CaretFixture {
public:
    std::vector<LineShape> Shapes() const {
        std::vector<LineShape> v;
        for (IScrLine* l = model->lines.first; l; l = l->next)
            v.push_back({l->startElement, l->startOffset, l->endElement, l->endOffset});
        return v;
    }
};

TEST_F(CaretEditSearchTest, SplitAndJoinKeepTheLinesAsAFreshLayoutWouldHaveThem) {
    // At 40 px: "ab cd " (34 px) on the first line, "abcd " (30 px) alone on
    // the second, "gh ij" on the third. Split after "ab" or "abc", the head
    // (11 or 18 px) still does not fit beside "ab cd ".
    Paragraph();
    Text("ab cd abcd gh ij");
    ParagraphEnd();
    LayOut(40);
    ASSERT_EQ(LineCount(), 3);
    BlQK* word = At(6);
    ASSERT_EQ(Line(1)->startElement, word);
    for (u32 offset : {2u, 3u}) {
        SCOPED_TRACE(offset);
        Scroll_Iter it(model.get());
        it.SetToDocumentStart(model.get());
        it.SetToOrdinal(word->position + offset);
        ASSERT_EQ(it.Element(), word);
        const u32 ordinal = it.Ordinal();
        const POINT point = it.Point();
        ASSERT_TRUE(it.SplitElementAtPosition());
        BlQK* tail = word->next;
        EXPECT_EQ(word->GetLength(), offset);
        EXPECT_EQ(tail->GetLength(), 4 - offset);
        EXPECT_EQ(it.Element(), tail);
        EXPECT_EQ(it.Offset(), 0u);
        EXPECT_EQ(it.Point().x, point.x);
        EXPECT_EQ(it.Point().y, point.y);
        EXPECT_EQ(it.Ordinal(), ordinal);
        const std::vector<LineShape> repaired = Shapes();
        model->RelayoutAll();
        EXPECT_EQ(Shapes(), repaired);

        it.SetToDocumentStart(model.get());
        it.SetToOrdinal(ordinal);
        ASSERT_EQ(it.Element(), tail);
        EXPECT_TRUE(it.JoinAtPosition());
        EXPECT_EQ(it.Ordinal(), ordinal);
        EXPECT_EQ(word->GetLength(), 4u);
        EXPECT_EQ(word->next, At(7));
        const std::vector<LineShape> joined = Shapes();
        model->RelayoutAll();
        EXPECT_EQ(Shapes(), joined);
    }
}

TEST_F(CaretEditSearchTest, SplitAndJoinRefuseWhereTheyDoNotApply) {
    Paragraph();
    Text("ab cd");
    ParagraphEnd();
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(3), 0));  // a boundary
    EXPECT_FALSE(it.SplitElementAtPosition());
    EXPECT_EQ(At(2)->next, At(3));
    // At the boundary between a space and a word nothing joins, but the
    // position comes back.
    const u32 ordinal = it.Ordinal();
    EXPECT_TRUE(it.JoinAtPosition());
    EXPECT_EQ(it.Ordinal(), ordinal);
    EXPECT_EQ(At(2)->next, At(3));
    ASSERT_TRUE(Seat(it, At(4), 1));  // inside a word
    EXPECT_FALSE(it.JoinAtPosition());
}

TEST_F(CaretEditSearchTest, TheSearchWalkWrapsAndStopsOnSearchableKinds) {
    // P S "ab" S "cd" PE | table with one cell "x" | P block PE:
    // 1 2 3    4 5    6    7 8 9 10 11 12 13 14 15   16 17  18
    Paragraph();
    StylePost(Face(14));
    Text("ab");
    StylePost(Face(12));
    Text("cd");
    ParagraphEnd();
    Table(1, {"x"});
    Paragraph();
    Sound(1);
    ParagraphEnd();
    LayOut(300);
    struct Case {
        const char* name;
        int from;
        u32 fromOffset;
        int expected;
        u32 expectedOffset;
    };
    const Case forward[] = {
        {"inside a word one unit", 3, 0, 3, 1},
        {"over the style post to the next word", 3, 1, 5, 0},
        {"into the table at the cell tag", 6, 0, 9, 0},
        {"the block after the table", 16, 0, 17, 0},
        {"from the last paragraph end around to the start", 18, 0, 3, 0},
    };
    for (const Case& c : forward) {
        SCOPED_TRACE(c.name);
        Scroll_Iter it(model.get());
        ASSERT_TRUE(Seat(it, At(c.from), c.fromOffset));
        it.ForwardToSearchable();
        EXPECT_EQ(it.Element(), At(c.expected));
        EXPECT_EQ(it.Offset(), c.expectedOffset);
    }
    const Case back[] = {
        {"back over the style post into the word", 5, 0, 3, 1},
        {"back from the document start around to the end", 3, 0, 18, 0},
    };
    for (const Case& c : back) {
        SCOPED_TRACE(c.name);
        Scroll_Iter it(model.get());
        ASSERT_TRUE(Seat(it, At(c.from), c.fromOffset));
        EXPECT_TRUE(it.BackToSearchable());
        EXPECT_EQ(it.Element(), At(c.expected));
        EXPECT_EQ(it.Offset(), c.expectedOffset);
    }
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(17), 0));
    EXPECT_TRUE(it.NextWordStart());  // over the block to the paragraph end
    EXPECT_EQ(it.Element(), At(18));
}

TEST_F(CaretEditSearchTest, BackToSearchableAnswersFalseAfterAFullTurn) {
    Paragraph();
    ParagraphEnd();
    LayOut(300);
    Scroll_Iter it(model.get());
    ASSERT_TRUE(Seat(it, At(2), 0));
    EXPECT_FALSE(it.BackToSearchable());
    EXPECT_EQ(it.Element(), At(2));
}

TEST_F(CaretEditSearchTest, CharAtGivesWhatTheSearchCompares) {
    Paragraph();
    Text("ab c");
    Sound(1);
    ParagraphEnd();
    Table(1, {"x"});
    Paragraph();
    ParagraphEnd();
    // 1 P, 2 "ab", 3 space, 4 "c", 5 block, 6 PE, 7 table, 8 row, 9 cell.
    LayOut(300);
    struct Case {
        int element;
        u32 offset;
        u16 expected;
    };
    const Case cases[] = {
        {2, 0, u16('a')}, {2, 1, u16('b')}, {3, 0, 0x20}, {6, 0, 0x0A}, {5, 0, 0xFFFF}, {9, 0, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Scroll_Iter it(model.get());
        ASSERT_TRUE(Seat(it, At(c.element), c.offset));
        EXPECT_EQ(it.CharAt(), c.expected);
    }
}

}  // namespace
