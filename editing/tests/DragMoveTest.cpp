// A selection dragged and dropped again in its own document: moved there,
// or copied with Ctrl, as one command that the selection's kind and the
// places of its ends and of the drop point choose; Undo giving the
// document back byte for byte and Redo giving the first result again.
#include <functional>
#include <vector>

#include "DeletionFixture.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagTable.h"
#include "document/CharStyleIndex.h"
#include "view/ScrTable.h"

namespace {

class DragMoveTest : public DeletionFixture {
public:
    // Selects [begin, end), sets the drop point as a drop on the document
    // does, and runs the builder.
    bool DragTo(u32 begin, u32 end, u32 drop, bool copy) {
        Select(begin, end);
        Scroll_Iter d(Model().caret);
        d.SetToOrdinal(drop);
        Model().selection.dropPoint = d;
        Model().selection.droppedHere = 1;
        return copy ? Model().DropCopySelection() : Model().DropMoveSelection();
    }
    u16 PostStyle(int nth) const {
        return static_cast<const BlQKTagStylePostA*>(Find(BlQKType::kStylePost, nth))->style;
    }
};

using Ord = std::function<u32(DragMoveTest&)>;

enum class UndoCaret { kDrop, kBegin, kUnchecked };

struct Case {
    const char* name;
    std::function<void(DocumentBuilder&)> build;
    Ord begin, end, drop;
    bool copy;
    const char* shape;
    // Where the caret stands after Do, in the new document.
    Ord caretAfterDo;
    UndoCaret caretAfterUndo;
    std::function<void(DragMoveTest&)> more;
};

void RunCase(DragMoveTest& t, const Case& c) {
    SCOPED_TRACE(c.name);
    t.Renew();
    t.build.Frame();
    c.build(t.build);
    t.Show();
    const std::string before = t.Records();
    const u32 begin = c.begin(t), end = c.end(t), drop = c.drop(t);
    ASSERT_TRUE(t.DragTo(begin, end, drop, c.copy)) << ::testing::PrintToString(t.requirements.Codes());
    EXPECT_EQ(t.Shape(), c.shape);
    if (c.caretAfterDo) {
        EXPECT_EQ(t.CaretOrdinal(), c.caretAfterDo(t));
    }
    if (c.more)
        c.more(t);
    EXPECT_FALSE(t.Model().selection.IsActive());
    EXPECT_TRUE(t.LinesAsFresh());
    EXPECT_TRUE(t.Model().CheckLineList());
    const std::string afterDo = t.Records();
    t.context->Undo();
    EXPECT_EQ(t.Records(), before);
    if (c.caretAfterUndo != UndoCaret::kUnchecked) {
        EXPECT_EQ(t.CaretOrdinal(), c.caretAfterUndo == UndoCaret::kDrop ? drop : begin);
    }
    EXPECT_TRUE(t.LinesAsFresh());
    t.context->Redo();
    EXPECT_EQ(t.Records(), afterDo);
    EXPECT_TRUE(t.LinesAsFresh());
    EXPECT_TRUE(t.Model().CheckLineList());
    t.context->Undo();
    EXPECT_EQ(t.Records(), before);
    EXPECT_TRUE(t.requirements.None()) << ::testing::PrintToString(t.requirements.Codes());
    t.requirements.Clear();
}

Ord W(const char* word, u32 offset = 0, int nth = 0) {
    return [=](DragMoveTest& t) { return t.Word(word, offset, nth); };
}

TEST_F(DragMoveTest, RunsMovedInAndBetweenFlowsKeepTheirLookAndJoinAtTheSeams) {
    const CharStyle bold = world.TestFace(12, 1);
    const CharStyle plain = world.TestFace();
    const StyleParagr ps;
    const std::vector<Case> cases = {
        // "bb" leaves a post with its own (bold) style at the cut and
        // arrives between a bold post and a plain one: "ee" stays plain.
        {"a bold word into a plain paragraph",
         [&](DocumentBuilder& b) {
             b.Paragraph(bold, ps), b.Text("aa bb cc"), b.ParagraphEnd();
             b.Paragraph(), b.Text("dd ee"), b.ParagraphEnd();
         },
         W("bb"), W("bb", 2), W("ee"), false, "P aa _ S _ cc /P P dd _ S bb S ee /P", W("ee"), UndoCaret::kDrop,
         [&](DragMoveTest& t) {
             EXPECT_EQ(t.PostStyle(0), CharStyleIndex(bold).index);
             EXPECT_EQ(t.PostStyle(1), CharStyleIndex(bold).index);
             EXPECT_EQ(t.PostStyle(2), CharStyleIndex(plain).index);
         }},
        // Equal styles: no post at the drop point, and "e" "b" "f" meet
        // without one, so they are one word; the cut still gets its post.
        {"part of a word into another word of the same style",
         [](DocumentBuilder& b) { b.Paragraph(), b.Text("ab cd ef"), b.ParagraphEnd(); }, W("ab", 1), W("ab", 2),
         W("ef", 1), false, "P a S _ cd _ ebf /P", W("ebf", 2), UndoCaret::kDrop, nullptr},
        {"a word moved back to the start of the previous paragraph",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("xy"), b.ParagraphEnd();
             b.Paragraph(), b.Text("ab cd"), b.ParagraphEnd();
         },
         W("cd"), W("cd", 2), W("xy"), false, "P cdxy /P P ab _ S /P", W("cdxy", 2), UndoCaret::kDrop, nullptr},
        {"a table between the ends travels with the run",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("aa"), b.ParagraphEnd();
             b.Table({60}, {{"x"}});
             b.Paragraph(), b.Text("bb"), b.ParagraphEnd();
             b.Paragraph(), b.Text("cc"), b.ParagraphEnd();
         },
         W("aa"), W("bb", 2), W("cc"), false, "P S /P P aa /P T R C P x /P /C /R /T P bbcc /P", W("bbcc", 2),
         UndoCaret::kDrop, nullptr},
        {"inside one cell",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({90}, {{"ab cd|ef"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("cd"), W("cd", 2), W("ef"), false, "P top /P T R C P ab _ S /P P cdef /P /C /R /T P end /P", W("cdef", 2),
         UndoCaret::kDrop, nullptr},
        {"from a cell into body text",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({90}, {{"ab cd|ef"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("cd"), W("cd", 2), W("end"), false, "P top /P T R C P ab _ S /P P ef /P /C /R /T P cdend /P",
         W("cdend", 2), UndoCaret::kDrop, nullptr},
        {"from body text into a cell",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({90}, {{"ab cd|ef"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("top"), W("top", 3), W("ef"), false, "P S /P T R C P ab _ cd /P P topef /P /C /R /T P end /P",
         W("topef", 3), UndoCaret::kDrop, nullptr},
        {"between two cells of one table",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({60, 60}, {{"ab cd", "x"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("cd"), W("cd", 2), W("x"), false, "P top /P T R C P ab _ S /P /C C P cdx /P /C /R /T P end /P", W("cdx", 2),
         UndoCaret::kBegin, nullptr},
        {"from a cell of one table into a cell of the next, backwards",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({60}, {{"x"}});
             b.Paragraph(), b.Text("mid"), b.ParagraphEnd();
             b.Table({60}, {{"ab cd"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("cd"), W("cd", 2), W("x", 1), false,
         "P top /P T R C P xcd /P /C /R /T P mid /P T R C P ab _ S /P /C /R /T P end /P", W("xcd", 3),
         UndoCaret::kBegin, nullptr},
    };
    for (const Case& c : cases)
        RunCase(*this, c);
}

TEST_F(DragMoveTest, RowsTravelAsTablesOfTheirOwn) {
    const std::vector<Case> cases = {
        // Rows r1 and r2 with the paragraph after the table, to the start
        // of the text: two tables, the moved text joined with "top".
        {"the last rows and the paragraph after, to the document start",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({60}, {{"r0"}, {"r1"}, {"r2"}});
             b.Paragraph(), b.Text("after"), b.ParagraphEnd();
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("r1", 1), W("after", 5), W("top"), false,
         "P /P T R C P r1 /P /C /R R C P r2 /P /C /R /T P aftertop /P T R C P r0 /P /C /R /T P /P P end /P",
         W("aftertop", 5), UndoCaret::kDrop, nullptr},
        // Into an empty paragraph: the material goes before its end tag.
        {"into an empty paragraph",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Paragraph(), b.ParagraphEnd();
             b.Paragraph(), b.Text("mid"), b.ParagraphEnd();
             b.Table({60}, {{"r0"}, {"r1"}, {"r2"}});
             b.Paragraph(), b.Text("after"), b.ParagraphEnd();
         },
         W("r1", 1), W("after", 5), [](DragMoveTest& t) { return u32(t.Find(BlQKType::kParagrEnd, 1)->position); },
         false,
         "P top /P P /P T R C P r1 /P /C /R R C P r2 /P /C /R /T P after /P P mid /P T R C P r0 /P /C /R /T P /P",
         [](DragMoveTest& t) { return t.Word("after", 5); }, UndoCaret::kDrop, nullptr},
        // Rows a1 and b0 (a selection ending in a row takes that row): the
        // remnants a0 and b1 are separated by one
        // empty paragraph.
        {"from a row of one table to a row of the next",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("top"), b.ParagraphEnd();
             b.Table({60}, {{"a0"}, {"a1"}});
             b.Paragraph(), b.Text("mid"), b.ParagraphEnd();
             b.Table({60}, {{"b0"}, {"b1"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("a1", 1), W("b0", 1), W("end"), false,
         "P top /P T R C P a0 /P /C /R /T P /P T R C P b1 /P /C /R /T P /P T R C P a1 /P /C /R /T P mid /P "
         "T R C P b0 /P /C /R /T P end /P",
         W("end"), UndoCaret::kUnchecked, nullptr},
        // From "cd" into the table's first row: the text and row r0.
        {"from body text into the rows of the table after it",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab cd"), b.ParagraphEnd();
             b.Table({60}, {{"r0"}, {"r1"}});
             b.Paragraph(), b.Text("end"), b.ParagraphEnd();
         },
         W("cd"), W("r0", 1), W("end"), false,
         "P ab _ /P T R C P r1 /P /C /R /T P cd /P T R C P r0 /P /C /R /T P end /P", W("end"), UndoCaret::kDrop,
         nullptr},
    };
    for (const Case& c : cases)
        RunCase(*this, c);
}

TEST_F(DragMoveTest, BlocksOfCellsMoveIntoCellsOrBecomeATable) {
    auto table = [](std::vector<std::vector<std::string>> rows) {
        return [rows](DocumentBuilder& b) {
            b.Paragraph(), b.Text("top"), b.ParagraphEnd();
            b.Table(std::vector<i32>(rows[0].size(), 40), rows);
            b.Paragraph(), b.Text("end"), b.ParagraphEnd();
        };
    };
    auto sourceCellStart = [](DragMoveTest& t) { return t.Find(BlQKType::kCell)->position + 2; };
    const std::vector<Case> cases = {
        // A 2 x 2 block onto the last column: only its left column fits.
        {"onto a cell of the last column",
         table({{"a", "b", "c"}, {"d", "e", "f"}}), W("a"), W("e", 1), W("c"), false,
         "P top /P T R C P /P /C C P b /P /C C P a /P /C /R R C P /P /C C P e /P /C C P d /P /C /R /T P end /P",
         sourceCellStart, UndoCaret::kUnchecked, nullptr},
        // b and c one cell to the left, over themselves.
        {"overlapping its own place",
         table({{"a", "b", "c"}}), W("b"), W("c", 1), W("a"), false,
         "P top /P T R C P b /P /C C P c /P /C C P /P /C /R /T P end /P",
         [](DragMoveTest& t) { return t.Find(BlQKType::kCell, 1)->position + 2; }, UndoCaret::kUnchecked, nullptr},
        // Row 0 into the middle of "end": a paragraph end, the new table and
        // a paragraph of the default style with the rest of the word.
        {"into body text",
         table({{"a", "b"}, {"c", "d"}}), W("a"), W("b", 1), W("end", 1), false,
         "P top /P T R C P /P /C C P /P /C /R R C P c /P /C C P d /P /C /R /T P e /P T R C P a /P /C C P b /P /C /R "
         "/T P nd /P",
         W("nd"), UndoCaret::kDrop, nullptr},
        // Copies: a 2 x 3 block onto the last row copies its first row.
        {"a copy onto the last row",
         table({{"a", "b", "c", "d"}, {"e", "f", "g", "h"}, {"i", "j", "k", "l"}}), W("a"), W("j", 1), W("k"), true,
         "P top /P T R C P a /P /C C P b /P /C C P c /P /C C P d /P /C /R R C P e /P /C C P f /P /C C P g /P /C C P h "
         "/P /C /R R C P i /P /C C P j /P /C C P a /P /C C P b /P /C /R /T P end /P",
         W("a", 0, 1), UndoCaret::kUnchecked, nullptr},
        // Each destination gets its source's former content.
        {"an overlapping copy",
         table({{"a", "b", "c"}}), W("b"), W("c", 1), W("a"), true,
         "P top /P T R C P b /P /C C P c /P /C C P c /P /C /R /T P end /P", W("b"), UndoCaret::kUnchecked, nullptr},
    };
    for (const Case& c : cases)
        RunCase(*this, c);
}

TEST_F(DragMoveTest, CopiesAreFramedByPostsOnlyWhereStylesDiffer) {
    const CharStyle bold = world.TestFace(12, 1);
    const StyleParagr ps;
    const std::vector<Case> cases = {
        {"part of a word into a word of the same style",
         [](DocumentBuilder& b) { b.Paragraph(), b.Text("abc xyz"), b.ParagraphEnd(); }, W("abc", 1), W("abc", 2),
         W("xyz", 1), true, "P abc _ xbyz /P", W("xbyz", 2), UndoCaret::kDrop, nullptr},
        {"part of a bold word into a plain one",
         [&](DocumentBuilder& b) {
             b.Paragraph(bold, ps), b.Text("abc"), b.ParagraphEnd();
             b.Paragraph(), b.Text("xyz"), b.ParagraphEnd();
         },
         W("abc", 1), W("abc", 2), W("xyz", 1), true, "P abc /P P x S b S yz /P",
         [](DragMoveTest& t) { return t.Word("yz"); }, UndoCaret::kDrop,
         [&](DragMoveTest& t) { EXPECT_EQ(t.PostStyle(0), CharStyleIndex(bold).index); }},
        {"across a table into body text",
         [](DocumentBuilder& b) {
             b.Paragraph(), b.Text("aa"), b.ParagraphEnd();
             b.Table({60}, {{"x"}});
             b.Paragraph(), b.Text("bb"), b.ParagraphEnd();
             b.Paragraph(), b.Text("cc"), b.ParagraphEnd();
         },
         W("aa"), W("bb", 2), W("cc", 2), true,
         "P aa /P T R C P x /P /C /R /T P bb /P P ccaa /P T R C P x /P /C /R /T P bb /P", W("bb", 2, 1),
         UndoCaret::kDrop, nullptr},
    };
    for (const Case& c : cases)
        RunCase(*this, c);
}

TEST_F(DragMoveTest, RefusedDropsLeaveTheDocumentAndTheHistory) {
    struct Refusal {
        const char* name;
        std::function<void(DocumentBuilder&)> build;
        std::function<void(DragMoveTest&)> prepare;
        Ord begin, end, drop;
        bool copy;
    };
    auto tables = [](DocumentBuilder& b) {
        b.Paragraph(), b.Text("top"), b.ParagraphEnd();
        b.Table({40, 40, 40, 40}, {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}});
        b.Paragraph(), b.Text("mid"), b.ParagraphEnd();
        b.Table({40}, {{"x"}, {"y"}});
        b.Paragraph(), b.Text("end"), b.ParagraphEnd();
    };
    // P 1, ab 2-3, S(bold) 4, cd 5-6, /P 7; then a bold and a plain
    // paragraph.
    const CharStyle bold = world.TestFace(12, 1);
    auto posts = [bold](DocumentBuilder& b) {
        b.Paragraph(), b.Text("ab"), b.StylePost(bold), b.Text("cd"), b.ParagraphEnd();
        b.Paragraph(bold, StyleParagr()), b.Text("xy"), b.ParagraphEnd();
        b.Paragraph(), b.Text("uv"), b.ParagraphEnd();
    };
    auto post = [](DragMoveTest& t) { return t.Word("cd") - 1; };
    const std::vector<Refusal> refusals = {
        // A copy of a style post alone brings nothing to see.
        {"a style post alone copied where its style is in force", posts, nullptr, post, W("cd"), W("xy", 1), true},
        {"a style post alone copied into text of another style", posts, nullptr, post, W("cd"), W("uv", 1), true},
        {"a drop inside the selection", tables, nullptr, W("top"), W("mid", 2), W("top", 1), false},
        {"a drop inside the selection itself", tables, nullptr, W("top"), W("end", 2), W("mid", 1), false},
        {"a copy inside the selection itself", tables, nullptr, W("top"), W("end", 2), W("mid", 1), true},
        {"rows moved into a cell", tables, nullptr, W("y", 1), W("end", 2), W("a"), false},
        {"an interval across tables copied into a cell", tables, nullptr, W("top"), W("mid", 2), W("x"), true},
        // c and d combined: a block of two single cells does not fit.
        {"a block onto a combined cell",
         tables,
         [](DragMoveTest& t) {
             t.Select(t.Word("c"), t.Word("d", 1));
             ASSERT_TRUE(t.Model().CombineCells());
         },
         W("a"), W("b", 1), W("c"), false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Renew();
        build.Frame();
        r.build(build);
        Show();
        if (r.prepare)
            r.prepare(*this);
        const std::string before = Records();
        const u32 done = DoneCount();
        EXPECT_FALSE(DragTo(r.begin(*this), r.end(*this), r.drop(*this), r.copy));
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(DoneCount(), done);
        requirements.Clear();
    }
}

}  // namespace

#include "editing/SelectionDrag.h"

namespace {

// As a person does it: "one " selected with the mouse, the drop point
// found from where the pointer is released, the move built by the drag's
// end.
TEST_F(DragMoveTest, ASelectionMadeWithTheMouseMovesToThePointerPlace) {
    build.Frame();
    build.Paragraph(), build.Text("one two word"), build.ParagraphEnd();
    Show();
    auto pointAt = [&](u32 ordinal) {
        Scroll_Iter it(Model().caret);
        it.SetToOrdinal(ordinal);
        return it.Point();
    };
    const POINT a = pointAt(Word("one")), b = pointAt(Word("two")), c = pointAt(Word("word"));
    const i32 y = a.y + 4;
    Model().MouseDown(a.x, y);
    Model().MouseMove(b.x, y);
    Model().MouseUp(b.x, y);
    ASSERT_TRUE(Model().selection.IsActive());
    Model().selection.dropPoint.SetToPoint(c.x, y);
    Model().selection.droppedHere = 1;
    ASSERT_TRUE(MoveDraggedSelectionHere(Model(), false)) << ::testing::PrintToString(requirements.Codes());
    // The cut leaves a post with the style of the text after it.
    EXPECT_EQ(Shape(), "P S two _ one _ word /P");
}

}  // namespace

namespace {

// Moves between two cells of one table: each row takes the height its
// tallest cell needs, so a row shrinks only as far as its other cells
// allow. Heights are counted in lines of the test face (16 pixels) above
// the height of a row of one line.
TEST_F(DragMoveTest, RowsFollowTheCellsAMoveBetweenCellsChanges) {
    // A row of one line, laid out afresh.
    build.Frame();
    build.Paragraph(), build.Text("top"), build.ParagraphEnd();
    build.Table({60, 60}, {{"x", "y"}});
    build.Paragraph(), build.Text("end"), build.ParagraphEnd();
    Show();
    const i32 oneLine = static_cast<BlQKTagTable*>(Find(BlQKType::kTable))->heights[0];
    ASSERT_GT(oneLine, 16);
    auto rows = [&](std::vector<i32> lines) {
        std::vector<i32> px;
        for (i32 n : lines)
            px.push_back(oneLine + 16 * (n - 1));
        return px;
    };
    struct RowCase {
        const char* name;
        std::vector<std::vector<std::string>> cells;
        std::vector<i32> before, after;
    };
    // "a2" with its paragraph end moves from the cell holding a1|a2|a3 to
    // the start of "x": that cell loses a line, the drop cell gains one.
    const std::vector<RowCase> cases = {
        {"both cells in one row", {{"a1|a2|a3", "x"}}, {3}, {2}},
        {"into a cell of an upper row", {{"x", "y"}, {"a1|a2|a3", "z"}}, {1, 3}, {2, 2}},
        {"into a cell of a lower row", {{"a1|a2|a3", "y"}, {"x", "z"}}, {3, 1}, {2, 2}},
        {"a row another cell keeps tall", {{"a1|a2|a3", "q1|q2|q3"}, {"x", "z"}}, {3, 1}, {3, 2}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        build.Frame();
        build.Paragraph(), build.Text("top"), build.ParagraphEnd();
        build.Table({60, 60}, c.cells);
        build.Paragraph(), build.Text("end"), build.ParagraphEnd();
        Show();
        auto* table = static_cast<BlQKTagTable*>(Find(BlQKType::kTable));
        EXPECT_EQ(table->heights, rows(c.before));
        ASSERT_TRUE(DragTo(Word("a2"), Word("a3"), Word("x"), false));
        EXPECT_EQ(table->heights, rows(c.after));
        EXPECT_TRUE(LinesAsFresh());
        context->Undo();
        EXPECT_EQ(table->heights, rows(c.before));
        EXPECT_TRUE(requirements.None());
    }
}

}  // namespace

namespace {

// A word dropped where the pointer stands in a cell, to the right of the
// cell's text or in an empty cell: it lands at the end of the cell's last
// paragraph, as a click there puts the caret, instead of the move being
// refused for a drop point on the cell's end tag. The cut keeps a style
// post, as every move leaves one there.
TEST_F(DragMoveTest, AWordDroppedRightOfACellsTextLandsAtItsEnd) {
    struct Drop {
        const char* name;
        const char* cellWord;  // the cell's word ("" for the empty cell)
        const char* shape;
    } drops[] = {
        {"into the empty cell", "", "P S /P T R C P cell /P /C C P x /P /C /R R C P abc /P /C C P /P /C /R /T P /P"},
        {"right of a cell's word", "cell",
         "P S /P T R C P cellabc /P /C C P x /P /C /R R C P /P /C C P /P /C /R /T P /P"},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        Renew();
        build.Frame();
        build.Paragraph(), build.Text("abc"), build.ParagraphEnd();
        build.Table({300, 300}, {{"cell", "x"}, {"", ""}});
        build.Paragraph(), build.ParagraphEnd();
        Show();
        const std::string before = Records();
        // The point: 200 pixels right of the start of the cell's first
        // line, well past its text, in the middle of the line's height.
        Scroll_Iter at(Model().caret);
        if (*d.cellWord) {
            at.SetToOrdinal(Word(d.cellWord, 0));
        } else {
            at.SetToOrdinal(Word("cell", 0));
            at.SetToPoint(at.Point().x, at.Point().y + 40);
            ASSERT_TRUE(at.InCell());
        }
        const POINT p = at.Point();
        Select(Word("abc", 0), Word("abc", 3));
        Model().selection.SetDropPointAt(p.x + 200, p.y + 4);
        Model().selection.droppedHere = 1;
        ASSERT_TRUE(Model().selection.CanDropAtDropPoint());
        ASSERT_TRUE(Model().DropMoveSelection()) << ::testing::PrintToString(requirements.Codes());
        EXPECT_EQ(Shape(), d.shape);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        context->Undo();
        EXPECT_EQ(Records(), before);
        requirements.Clear();
    }
}

}  // namespace
