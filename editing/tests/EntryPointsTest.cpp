// The view model's editing entry points: what each builds from the caret
// and the selection, and what each refuses to build.
#include <functional>

#include "DeletionFixture.h"

namespace {

class EntryPointsTest : public DeletionFixture {};

TEST_F(EntryPointsTest, EnterBreaksTheParagraphAtTheCaret) {
    struct Case {
        const char* name;
        u32 offset;  // of the caret in "abcd"
        const char* shape;
    };
    for (const Case& c : {Case{"inside a word", 2, "P ab /P P cd /P P kl /P"},
                          Case{"at the paragraph's end", 4, "P abcd /P P /P P kl /P"}}) {
        SCOPED_TRACE(c.name);
        Renew();
        build.Frame();
        build.Paragraph(), build.Text("abcd"), build.ParagraphEnd();
        build.Paragraph(), build.Text("kl"), build.ParagraphEnd();
        Show();
        const std::string before = Records();
        PlaceCaret(Word("abcd", c.offset));
        const int stops = context->transportStops;
        ASSERT_TRUE(Model().InsertParagraphBreak());
        EXPECT_EQ(context->transportStops, stops + 1);
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(DoneCount(), 1u);
        EXPECT_TRUE(LinesAsFresh());
        context->Undo();
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(CaretOrdinal(), Word("abcd", c.offset));
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
}

TEST_F(EntryPointsTest, DeletingTheCaretsTableJoinsTheParagraphsAroundIt) {
    build.Frame();
    build.Paragraph(), build.Text("ab"), build.ParagraphEnd();
    build.Table({60, 60}, {{"cd", "ef"}, {"gh", "ij"}});
    build.Paragraph(), build.Text("kl"), build.ParagraphEnd();
    Show();
    const std::string before = Records();
    PlaceCaret(Word("ij", 1));
    ASSERT_TRUE(Model().DeleteTableAtCaret());
    // The paragraph end before the table and the tag after it went too;
    // the words on both sides now touch and are one.
    EXPECT_EQ(Shape(), "P abkl /P");
    EXPECT_EQ(CaretOrdinal(), Word("abkl", 2));
    EXPECT_TRUE(LinesAsFresh());
    context->Undo();
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(Shape(), "P ab /P T R C P cd /P /C C P ef /P /C /R R C P gh /P /C C P ij /P /C /R /T P kl /P");
    EXPECT_TRUE(LinesAsFresh());
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

TEST_F(EntryPointsTest, ATableWithoutItsParagraphTagsAroundItIsNotDeleted) {
    // Two tables one after the other: the first has no paragraph tag after
    // it, the second no paragraph end before it.
    build.Frame();
    build.Paragraph(), build.Text("ab"), build.ParagraphEnd();
    build.Table({60}, {{"cd"}});
    build.Table({60}, {{"ef"}});
    build.Paragraph(), build.Text("kl"), build.ParagraphEnd();
    Show();
    requirements.Clear();
    const std::string before = Records();
    struct Case {
        const char* table;
        const char* word;
        const char* code;
    };
    for (const Case& c : {Case{"the first", "cd", "SdT_2"}, Case{"the second", "ef", "SdT_1"}}) {
        SCOPED_TRACE(c.table);
        PlaceCaret(Word(c.word, 1));
        EXPECT_FALSE(Model().DeleteTableAtCaret());
        EXPECT_TRUE(requirements.Fired(c.code));
        requirements.Clear();
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(DoneCount(), 0u);
        EXPECT_FALSE(Model().caret.Hidden());
    }
    // Outside a table nothing happens.
    PlaceCaret(Word("kl", 1));
    EXPECT_FALSE(Model().DeleteTableAtCaret());
    EXPECT_EQ(Records(), before);
}

}  // namespace
