// The view model's insertion and table entry points: Insert Table, Insert
// Picture, Delete Columns and Rows, Combine and Split Cells, and a block of
// cells dropped into body text; what each builds from the caret and the
// selection, what each refuses, and Undo.
#include <functional>

#include "DeletionFixture.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTableCell.h"
#include "document/DefaultStyles.h"
#include "platform/headless/Headless.h"
#include "view/Scroll.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;

class TableEntryPointsTest : public DeletionFixture {
public:
    // "top", a table of cells given row by row, "end".
    void Lay(const std::vector<i32>& widths, const std::vector<std::vector<std::string>>& rows) {
        Renew();
        build.Frame();
        build.Paragraph(), build.Text("top"), build.ParagraphEnd();
        build.Table(widths, rows);
        build.Paragraph(), build.Text("end"), build.ParagraphEnd();
    }
    // After a kept step: Undo gives the records back with the lines of a
    // fresh layout, and nothing was reported.
    void ExpectUndo(const std::string& before) {
        EXPECT_TRUE(LinesAsFresh());
        context->Undo();
        EXPECT_EQ(Records(), before);
        EXPECT_TRUE(LinesAsFresh());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
    void ExpectNothingDone(const std::string& before) {
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(DoneCount(), 0u);
        EXPECT_FALSE(Model().caret.Hidden());
    }
};

TEST_F(TableEntryPointsTest, InsertTableGoesAfterAParagraphOrSplitsItAndTheCaretGoesIntoTheFirstCell) {
    TableProps props = defaultStyles->tableProps;
    props.columns = 2;
    props.rows = 1;
    const char* table = "T R C P /P /C C P /P /C /R /T";
    struct Case {
        const char* name;
        const char* text;
        u32 offset;  // of the caret in the word
        bool post;   // a style post after the word
        std::string shape;
    };
    const Case cases[] = {
        // Nothing follows the caret in its paragraph: the table goes after
        // it and an empty paragraph follows the table.
        {"at a paragraph's end", "abcd", 4, false, std::string("P abcd /P ") + table + " P /P P kl /P"},
        // The post stays in its paragraph; the empty paragraph after the
        // table goes on in the style it set.
        {"before a style post that ends a paragraph", "abcd", 4, true,
         std::string("P abcd S /P ") + table + " P S /P P kl /P"},
        {"in mid-paragraph", "abcd", 2, false, std::string("P ab /P ") + table + " P cd /P P kl /P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        build.Frame();
        build.Paragraph(), build.Text(c.text);
        if (c.post)
            build.StylePost(world.TestFace(12, 1));
        build.ParagraphEnd();
        build.Paragraph(), build.Text("kl"), build.ParagraphEnd();
        Show();
        const std::string before = Records();
        const u16 style = static_cast<BlQKTagParagr*>(Find(BlQKType::kParagr))->style;
        PlaceCaret(Word(c.text, c.offset));
        Model().pendingStyle = 1;
        const int stops = context->transportStops;
        ASSERT_TRUE(Model().InsertNewTable(props));
        EXPECT_EQ(context->transportStops, stops + 1);
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(DoneCount(), 1u);
        // The paragraph after the table (the fourth tag: the caret's, then
        // the two cells') has the caret paragraph's style reference.
        EXPECT_EQ(static_cast<BlQKTagParagr*>(Find(BlQKType::kParagr, 3))->style, style);
        // At the end of the first cell's empty paragraph: after its cell
        // tag and paragraph tag.
        EXPECT_EQ(CaretOrdinal(), Find(BlQKType::kCell)->position + 2);
        EXPECT_TRUE(Model().caret.InCell());
        EXPECT_EQ(Model().pendingStyle, 0);
        EXPECT_FALSE(Model().caret.Hidden());
        Dump((std::string("insert-table-") + std::to_string(&c - cases)).c_str());
        ExpectUndo(before);
    }

    // In a table nothing is built.
    Lay({60}, {{"cd"}});
    Show();
    const std::string before = Records();
    PlaceCaret(Word("cd", 1));
    EXPECT_FALSE(Model().InsertNewTable(props));
    EXPECT_TRUE(requirements.Fired("SiT0"));
    ExpectNothingDone(before);
}

// A table far higher than the 280-pixel pane: the view shows the caret in
// its first cell, and scrolls no farther than that takes, wherever the view
// stood; Undo shows the caret where it was.
TEST_F(TableEntryPointsTest, InsertTableShowsTheCaretInTheFirstCell) {
    TableProps props = defaultStyles->tableProps;
    props.columns = 3;
    props.rows = 99;
    const i32 paneHeight = 280;
    constexpr int kLastShown = -1;  // the last paragraph whose line the view at the top shows whole
    struct Case {
        const char* name;
        int paragraph;  // of the caret, at its end
        bool scrolledToIt;  // the view scrolled so that it is the top line
        bool moves;  // the first row is below the view
    } cases[] = {
        {"in the first paragraph", 0, false, false},
        {"in the fortieth, scrolled to it", 39, true, false},
        {"in the paragraph on the last line shown", kLastShown, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        build.Frame();
        for (int i = 0; i < 60; ++i)
            build.Paragraph(), build.Text("line"), build.ParagraphEnd();
        Show();
        const i32 lineHeight = Model().lines.first->Height();
        ASSERT_EQ(Model().height, 60 * lineHeight) << "lines of one height";
        const int paragraph = c.paragraph == kLastShown ? paneHeight / lineHeight - 1 : c.paragraph;
        const i32 viewAt = c.scrolledToIt ? paragraph * lineHeight : 0;
        context->view.ScrollToY(viewAt);
        ASSERT_EQ(context->view.OffsetY(), viewAt);
        PlaceCaret(Word("line", 4, paragraph));
        const Rectl before = Model().CaretRect();
        ASSERT_TRUE(Model().InsertNewTable(props));
        ASSERT_TRUE(Model().caret.InCell());
        ASSERT_GT(Model().height, 4 * paneHeight);
        const Rectl bar = Model().CaretRect();
        const i32 offset = context->view.OffsetY();
        EXPECT_LE(offset, bar.top) << "the caret is above the view";
        EXPECT_LE(bar.bottom, offset + paneHeight) << "the caret is below the view";
        // The first row stands right under the caret's paragraph: the view
        // has not moved when that row was in it.
        if (c.moves) {
            EXPECT_GT(offset, viewAt);
        } else {
            EXPECT_EQ(offset, viewAt);
        }
        context->Undo();
        EXPECT_EQ(Model().CaretRect().top, before.top);
        if (!c.moves) {
            EXPECT_EQ(context->view.OffsetY(), viewAt);
        }
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
}

TEST_F(TableEntryPointsTest, APictureThatDoesNotLoadIsReportedOnceAndAddsNoStep) {
    const std::string bmp = TinyBmp();
    const std::string junk = "not a picture at all";
    struct Case {
        const char* name;
        const u8* bytes;
        u32 length;
        const char* extension;
    };
    const Case bad[] = {
        {"bytes of no picture", reinterpret_cast<const u8*>(junk.data()), u32(junk.size()), ".png"},
        {"a BMP cut short", reinterpret_cast<const u8*>(bmp.data()), 30, ".bmp"},
        {"no bytes", nullptr, 0, ".jpg"},
    };
    build.Frame();
    build.Paragraph(), build.Text("ab"), build.ParagraphEnd();
    Show();
    const std::string before = Records();
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        PlaceCaret(Word("ab", 1));
        EXPECT_FALSE(Model().InsertImage(c.bytes, c.length, c.extension));
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].text, "We can not insert this image!");
        EXPECT_EQ(hl::ModalLog()[0].caption, "Pelmaret message");
        EXPECT_EQ(hl::ModalLog()[0].type, UINT(MB_OK));
        ExpectNothingDone(before);
    }

    // A picture that loads goes in at the caret, splitting the word.
    hl::ClearModal();
    PlaceCaret(Word("ab", 1));
    ASSERT_TRUE(Model().InsertImage(reinterpret_cast<const u8*>(bmp.data()), u32(bmp.size()), ".bmp"));
    EXPECT_TRUE(hl::ModalLog().empty());
    EXPECT_EQ(Shape(), "P a I b /P");
    EXPECT_EQ(DoneCount(), 1u);
    ExpectUndo(before);
}

TEST_F(TableEntryPointsTest, DeleteColumnsAndRowsTakeTheCellsSpanOrTheWholeTable) {
    struct Case {
        const char* name;
        std::vector<i32> widths;
        std::vector<std::vector<std::string>> rows;
        std::function<void(TableEntryPointsTest&)> prepare;  // spans, caret, selection
        bool columns;
        const char* shape;
    };
    const std::vector<Case> cases = {
        {"one column at the caret", {40, 40}, {{"a", "b"}, {"c", "d"}},
         [](auto& t) { t.PlaceCaret(t.Word("b", 1)); }, true,
         "P top /P T R C P a /P /C /R R C P c /P /C /R /T P end /P"},
        // A block over every column: the table goes with the paragraph end
        // before it and the tag after it, "top" and "end" now touch.
        {"every column of a selected block", {40, 40}, {{"a", "b"}, {"c", "d"}},
         [](auto& t) { t.Select(t.Word("a"), t.Word("d", 1)); }, true, "P topend /P"},
        {"the one row of a selected block", {40, 40}, {{"a", "b"}, {"c", "d"}},
         [](auto& t) { t.Select(t.Word("c"), t.Word("d", 1)); }, false,
         "P top /P T R C P a /P /C C P b /P /C /R /T P end /P"},
        {"every row at the caret of a one-row table", {40}, {{"a"}},
         [](auto& t) { t.PlaceCaret(t.Word("a", 1)); }, false, "P topend /P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(c.widths, c.rows);
        Show();
        const std::string before = Records();
        c.prepare(*this);
        ASSERT_TRUE(c.columns ? Model().DeleteTableColumns() : Model().DeleteTableRows());
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(DoneCount(), 1u);
        ExpectUndo(before);
    }

    // A cell spanning rows 0 and 1: Delete Rows at it deletes both.
    Lay({40, 40}, {{"a", "b"}, {"c"}, {"d", "e"}});
    build.cells[0]->extraRows = 1;
    build.cells[2]->column = 1;
    Show();
    const std::string before = Records();
    PlaceCaret(Word("a", 1));
    ASSERT_TRUE(Model().DeleteTableRows());
    EXPECT_EQ(Shape(), "P top /P T R C P d /P /C C P e /P /C /R /T P end /P");
    ExpectUndo(before);

    // Outside a cell nothing happens.
    PlaceCaret(Word("top", 1));
    EXPECT_FALSE(Model().DeleteTableColumns());
    EXPECT_FALSE(Model().DeleteTableRows());
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(DoneCount(), 0u);
}

TEST_F(TableEntryPointsTest, CombineAndSplitReachTheirCommandsOnlyFromABlockAndACell) {
    // Combining the first row: "b" follows "a" in the first cell, and the
    // column the combined cell covers in every row leaves the table.
    Lay({40, 40}, {{"a", "b"}});
    Show();
    std::string before = Records();
    Select(Word("a"), Word("b", 1));
    ASSERT_TRUE(Model().CombineCells());
    EXPECT_EQ(Shape(), "P top /P T R C P a /P P b /P /C /R /T P end /P");
    ExpectUndo(before);
    // Without a block selection: reported, nothing built.
    PlaceCaret(Word("a", 1));
    EXPECT_FALSE(Model().CombineCells());
    EXPECT_TRUE(requirements.Fired("ScH0"));
    requirements.Clear();
    EXPECT_EQ(DoneCount(), 0u);

    // Splitting a cell that spans both columns of the first row: a new
    // empty cell takes the second place.
    Lay({40, 40}, {{"a"}, {"c", "d"}});
    build.cells[0]->extraColumns = 1;
    Show();
    before = Records();
    PlaceCaret(Word("a", 1));
    ASSERT_TRUE(Model().SplitCell());
    EXPECT_EQ(Shape(), "P top /P T R C P a /P /C C P /P /C /R R C P c /P /C C P d /P /C /R /T P end /P");
    ExpectUndo(before);
    // Outside a cell: reported, nothing built.
    PlaceCaret(Word("top", 1));
    EXPECT_FALSE(Model().SplitCell());
    EXPECT_TRUE(requirements.Fired("SsC0"));
    EXPECT_EQ(Records(), before);
}

TEST_F(TableEntryPointsTest, ABlockOfCellsDroppedIntoBodyTextBecomesATableOfItsOwn) {
    Lay({40, 40, 40}, {{"a", "b", "c"}, {"d", "e", "f"}});
    Show();
    const std::string before = Records();
    // The block b..f, dropped at the end of "end": a table of those four
    // cells after that paragraph, and an empty paragraph after it.
    Select(Word("b"), Word("f", 1));
    Scroll_Iter drop(Model().caret);
    drop.SetToOrdinal(Word("end", 3));
    Model().selection.dropPoint = drop;
    ASSERT_TRUE(Model().DropCellBlockAsTable());
    Dump("drop-cell-block");
    EXPECT_EQ(Shape(),
              "P top /P T R C P a /P /C C P b /P /C C P c /P /C /R R C P d /P /C C P e /P /C C P f /P /C /R /T "
              "P end /P T R C P b /P /C C P c /P /C /R R C P e /P /C C P f /P /C /R /T P /P");
    ExpectUndo(before);

    // A drop point in a cell is not body text.
    Select(Word("b"), Word("f", 1));
    Scroll_Iter inCell(Model().caret);
    inCell.SetToOrdinal(Word("a", 1));
    Model().selection.dropPoint = inCell;
    EXPECT_FALSE(Model().DropCellBlockAsTable());
    EXPECT_TRUE(requirements.Fired("CCSTTLr1"));
    EXPECT_EQ(Records(), before);
}

}  // namespace
