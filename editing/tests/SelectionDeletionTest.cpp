// Deleting the selection, by the command its kind and its ends choose: body
// text across styles, rows of a table into body text, one table into the
// next, a block of cells, a whole table; and Undo giving everything back
// byte for byte.
#include <functional>

#include "DeletionFixture.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTableCell.h"
#include "document/CharStyleIndex.h"
#include "document/StyleParagr.h"
#include "view/ScrTable.h"

namespace {

class SelectionDeletionTest : public DeletionFixture {
public:
    // A fresh document of what `content` builds between the frame tags,
    // laid out.
    void ShowNew(const std::function<void(DocumentBuilder&)>& content) {
        Renew();
        build.Frame();
        content(build);
        Show();
    }
    // The records of a cell's content, from its paragraph tag to its end.
    std::string CellContent(int nth) const {
        const BlQK* cell = Find(BlQKType::kCell, nth);
        std::string bytes;
        for (const BlQK* e = cell->next; e && e->GetTypeCode() != BlQKType::kCellEnd; e = e->next) {
            struct Sink : IWrStream {
                bool Write(const void* b, u32 n) override {
                    s->append(static_cast<const char*>(b), n);
                    return true;
                }
                std::string* s;
            } sink;
            sink.s = &bytes;
            const_cast<BlQK*>(e)->Write(&sink);
        }
        return Hex(bytes);
    }
};

TEST_F(SelectionDeletionTest, EachKindOfSelectionGoesAndUndoGivesItBack) {
    const CharStyle bold = world.TestFace(12, 1);
    StyleParagr indented;
    indented.StyleParagrMarginLeftI::Set(20);
    struct Case {
        const char* name;
        std::function<void(DocumentBuilder&)> build;
        // The selection's ends, from the built document.
        std::function<std::pair<u32, u32>(SelectionDeletionTest&)> ends;
        const char* shape;
        std::function<void(SelectionDeletionTest&)> more;
    };
    const std::vector<Case> cases = {
        // ab 2-3, S(bold) 4, cd 5-6: b S c goes; d keeps its bold look.
        {"body text across two styles",
         [&](DocumentBuilder& b) { b.Paragraph(), b.Text("ab"), b.StylePost(bold), b.Text("cd"), b.ParagraphEnd(); },
         [](auto& t) { return std::make_pair(t.Word("ab", 1), t.Word("cd", 1)); }, "P a S d /P",
         [&](SelectionDeletionTest& t) {
             auto* post = static_cast<BlQKTagStylePostA*>(t.Find(BlQKType::kStylePost));
             EXPECT_EQ(post->style, CharStyleIndex(bold).index);
             EXPECT_EQ(t.CaretOrdinal(), post->position + 1);
         }},
        // From inside row 2 into "xy": rows 0 and 1 stay; "y zw" is a
        // paragraph of the end paragraph's style reference again.
        {"from a table's third row into body text",
         [&](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Table({60}, {{"r0"}, {"r1"}, {"r2"}});
             b.Paragraph(b.face, indented), b.Text("xy zw"), b.ParagraphEnd();
         },
         [](auto& t) { return std::make_pair(t.Word("r2", 1), t.Word("xy", 1)); },
         "P ab /P T R C P r0 /P /C /R R C P r1 /P /C /R /T P S y _ zw /P",
         [&](SelectionDeletionTest& t) {
             auto* p = static_cast<BlQKTagParagr*>(t.Find(BlQKType::kParagr, 3));
             EXPECT_EQ(p->style, BlQKTagParagr(t.world.TestFace(), indented).style);
             EXPECT_EQ(t.CaretOrdinal(), t.Word("y"));
         }},
        // From inside a1 into b0: a1, the paragraph between, b0 go; one empty
        // paragraph stays between the tables, with the caret.
        {"from one table into the next",
         [&](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Table({60}, {{"a0"}, {"a1"}});
             b.Paragraph(), b.Text("mid"), b.ParagraphEnd();
             b.Table({60}, {{"b0"}, {"b1"}});
             b.Paragraph(), b.Text("cd"), b.ParagraphEnd();
         },
         [](auto& t) { return std::make_pair(t.Word("a1", 1), t.Word("b0", 1)); },
         "P ab /P T R C P a0 /P /C /R /T P /P T R C P b1 /P /C /R /T P cd /P",
         [](SelectionDeletionTest& t) { EXPECT_EQ(t.CaretOrdinal(), t.Find(BlQKType::kTableEnd)->position + 2); }},
        // From "de" into the second row of the table: the text up to the
        // table and the first row go.
        {"from body text into a table's second row",
         [&](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab de"), b.ParagraphEnd();
             b.Table({60}, {{"r0"}, {"r1"}});
             b.Paragraph(), b.Text("cd"), b.ParagraphEnd();
         },
         [](auto& t) { return std::make_pair(t.Word("de", 1), t.Word("r0", 1)); },
         "P ab _ d /P T R C P r1 /P /C /R /T P cd /P",
         [](SelectionDeletionTest& t) { EXPECT_EQ(t.CaretOrdinal(), t.Word("d", 1)); }},
        // Two cells of the first row: each keeps one empty paragraph of the
        // default style, the second row keeps its text.
        {"a block of cells",
         [&](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Table({40, 40, 40}, {{"a", "b", "c"}, {"d", "e", "f"}});
             b.Paragraph(), b.Text("cd"), b.ParagraphEnd();
         },
         [](auto& t) { return std::make_pair(t.Word("a"), t.Word("b", 1)); },
         "P ab /P T R C P /P /C C P /P /C C P c /P /C /R R C P d /P /C C P e /P /C C P f /P /C /R /T P cd /P",
         [](SelectionDeletionTest& t) {
             EXPECT_EQ(t.CellContent(0), "52 00 00 53");
             EXPECT_EQ(t.CellContent(1), "52 00 00 53");
             EXPECT_NE(t.CellContent(2), "52 00 00 53");
             EXPECT_EQ(t.CaretOrdinal(), t.Find(BlQKType::kCell)->position + 2);
         }},
        {"inside one cell",
         [&](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Table({90}, {{"abc def|gh"}});
             b.Paragraph(), b.Text("cd"), b.ParagraphEnd();
         },
         [](auto& t) { return std::make_pair(t.Word("abc", 1), t.Word("gh", 1)); },
         "P ab /P T R C P ah /P /C /R /T P cd /P",
         [](SelectionDeletionTest& t) { EXPECT_EQ(t.CaretOrdinal(), t.Word("ah", 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowNew(c.build);
        const std::string before = Records();
        const auto [begin, end] = c.ends(*this);
        Select(begin, end);
        ASSERT_TRUE(Model().selection.IsActive());
        ASSERT_TRUE(Model().DeleteBackward());
        EXPECT_EQ(Shape(), c.shape);
        c.more(*this);
        EXPECT_FALSE(Model().selection.IsActive());
        EXPECT_TRUE(LinesAsFresh());
        const std::string afterDo = Records();
        context->Undo();
        EXPECT_EQ(Records(), before);
        EXPECT_TRUE(LinesAsFresh());
        context->Redo();
        EXPECT_EQ(Records(), afterDo);
        EXPECT_TRUE(LinesAsFresh());
        EXPECT_TRUE(Model().CheckLineList());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        requirements.Clear();
    }
}

// Where Do added a style post at the gap to keep the text after it in its
// look, Undo puts the run back only while that post stands there. With the
// post taken out behind the command's back, Undo refuses with the
// command's code and leaves the document as it is.
TEST_F(SelectionDeletionTest, UndoRefusesWhereTheStylePostDoAddedIsGone) {
    const CharStyle bold = world.TestFace(12, 1);
    struct Case {
        const char* name;
        std::function<void(DocumentBuilder&)> build;
        // The selection's ends, or (equal ends) the caret for a backspace.
        std::function<std::pair<u32, u32>(SelectionDeletionTest&)> ends;
        const char* shapeAfterDo;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"a selection across two styles",
         [&](DocumentBuilder& b) { b.Paragraph(), b.Text("ab"), b.StylePost(bold), b.Text("cd"), b.ParagraphEnd(); },
         [](auto& t) { return std::make_pair(t.Word("ab", 1), t.Word("cd", 1)); }, "P a S d /P", "CMCITTu0"},
        {"a backspace joining a bold paragraph",
         [&](DocumentBuilder& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Paragraph(bold, StyleParagr()), b.Text("cd"), b.ParagraphEnd();
         },
         [](auto& t) { return std::make_pair(t.Word("cd"), t.Word("cd")); }, "P ab S cd /P", "CBu0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowNew(c.build);
        const auto [begin, end] = c.ends(*this);
        if (begin == end)
            PlaceCaret(begin);
        else
            Select(begin, end);
        ASSERT_TRUE(Model().DeleteBackward());
        ASSERT_EQ(Shape(), c.shapeAfterDo);
        PlaceCaret(Word(begin == end ? "ab" : "a"));
        doc.UnlinkAndDelete(Find(BlQKType::kStylePost));
        doc.first->UpdatePositionsFrom();
        context->LayOut();
        PlaceCaret(Word(begin == end ? "ab" : "a"));
        const std::string spoiled = Records();
        ASSERT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        context->Undo();
        EXPECT_EQ(Records(), spoiled);
        EXPECT_EQ(requirements.Codes(), std::vector<std::string>{c.code});
        EXPECT_TRUE(LinesAsFresh());
        requirements.Clear();
    }
}

}  // namespace
