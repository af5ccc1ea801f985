// Backspace and Delete without a selection: what goes at words, spaces,
// sound blocks, style posts and paragraph boundaries, where the caret goes,
// what Undo and Redo give back, and where nothing happens. Ordinals count
// from the frame tag (0); the paragraph tag of the first paragraph is 1.
#include <functional>

#include "DeletionFixture.h"
#include "document/BlQKTagParagr.h"
#include "document/StyleParagr.h"
#include "editing/CommandCaretDeletion.h"

namespace {

class CaretDeletionTest : public DeletionFixture {
public:
    StyleParagr Indented() {
        StyleParagr p;
        p.StyleParagrMarginLeftI::Set(20);
        return p;
    }
    // The records with the first sound block's record taken out: the
    // blocks are copies of one, whose stored envelope is the one the layout
    // made.
    std::string WithoutOneBlock(const std::string& records) const {
        std::string less = records;
        const size_t at = less.find(" 10 ");
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            less.erase(at, 3 * Find(BlQKType::kLp48)->GetStoredSize());
        return less;
    }
};

using Build = std::function<void(CaretDeletionTest&, DocumentBuilder&)>;

TEST_F(CaretDeletionTest, BackspaceAndDeleteRemoveOneUnitAndUndoAndRedoGiveItBack) {
    struct Case {
        const char* name;
        bool backspace;
        Build build;
        u32 caret;
        // The document after Do; none: one sound block less.
        Build after;
        u32 caretAfterDo;
        u32 caretAfterUndo;
    };
    const CharStyle bold = world.TestFace(12, 1);
    const std::vector<Case> cases = {
        // a b c at 2 3 4: the b goes, the halves join again.
        {"backspace inside a word", true, [](auto&, auto& b) { b.Paragraph(), b.Text("abc"), b.ParagraphEnd(); }, 4,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ac"), b.ParagraphEnd(); }, 3, 4},
        // ab 2-3, _ 4, c 5, _ 6, de 7-8.
        {"backspace after a one-letter word takes the word", true,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab c de"), b.ParagraphEnd(); }, 6,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab  de"), b.ParagraphEnd(); }, 5, 6},
        // ab 2-3, _ 4, cd 5-6, _ 7.
        {"backspace after a two-letter word takes its last letter", true,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab cd ef"), b.ParagraphEnd(); }, 7,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab c ef"), b.ParagraphEnd(); }, 6, 7},
        {"backspace after a space joins the words around it", true,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab cd"), b.ParagraphEnd(); }, 5,
         [](auto&, auto& b) { b.Paragraph(), b.Text("abcd"), b.ParagraphEnd(); }, 4, 5},
        // P 1, ab 2-3, /P 4, P 5, cd 6-7: the first paragraph's style
        // reference stays.
        {"backspace at a paragraph's start joins it to the one before", true,
         [](auto& t, auto& b) {
             b.Paragraph(b.face, StyleParagr()), b.Text("ab"), b.ParagraphEnd();
             b.Paragraph(b.face, t.Indented()), b.Text("cd"), b.ParagraphEnd();
         },
         6, [](auto&, auto& b) { b.Paragraph(b.face, StyleParagr()), b.Text("abcd"), b.ParagraphEnd(); }, 4, 6},
        // The second paragraph's text keeps its bold look behind a post.
        {"a joined paragraph in another character style keeps its look", true,
         [bold](auto&, auto& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Paragraph(bold, StyleParagr()), b.Text("cd"), b.ParagraphEnd();
         },
         6, [bold](auto&, auto& b) { b.Paragraph(), b.Text("ab"), b.StylePost(bold), b.Text("cd"), b.ParagraphEnd(); },
         4, 6},
        // ab 2-3, three blocks 4 5 6, /P 7.
        {"backspace after a sound block takes the whole block", true,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab"), b.Sound(3), b.ParagraphEnd(); }, 7, nullptr, 6, 7},
        // x 2, S(bold) 3, a 4, S(face) 5, y 6: the post before the word goes
        // with it, so that two posts never meet.
        {"backspace between two style posts takes the first post too", true,
         [bold](auto&, auto& b) {
             b.Paragraph(), b.Text("x"), b.StylePost(bold), b.Text("a"), b.StylePost(b.face), b.Text("y");
             b.ParagraphEnd();
         },
         5, [](auto&, auto& b) { b.Paragraph(), b.Text("x"), b.StylePost(b.face), b.Text("y"), b.ParagraphEnd(); }, 3,
         5},
        // ab 2-3, S 4, _ 5, S 6, cd 7-8: the caret stays before the posts.
        {"delete before a space between two style posts", false,
         [bold](auto&, auto& b) {
             b.Paragraph(), b.Text("ab"), b.StylePost(bold), b.Text(" "), b.StylePost(b.face), b.Text("cd");
             b.ParagraphEnd();
         },
         4, [](auto&, auto& b) { b.Paragraph(), b.Text("ab"), b.StylePost(b.face), b.Text("cd"), b.ParagraphEnd(); }, 4,
         4},
        {"delete inside a word", false, [](auto&, auto& b) { b.Paragraph(), b.Text("abc"), b.ParagraphEnd(); }, 3,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ac"), b.ParagraphEnd(); }, 3, 3},
        {"delete before a two-letter word takes its first letter", false,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab cd"), b.ParagraphEnd(); }, 5,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab d"), b.ParagraphEnd(); }, 5, 5},
        {"delete at a paragraph's end joins the next one", false,
         [](auto& t, auto& b) {
             b.Paragraph(), b.Text("ab"), b.ParagraphEnd();
             b.Paragraph(b.face, t.Indented()), b.Text("cd"), b.ParagraphEnd();
         },
         4, [](auto&, auto& b) { b.Paragraph(), b.Text("abcd"), b.ParagraphEnd(); }, 4, 4},
        {"delete before a sound block takes the whole block", false,
         [](auto&, auto& b) { b.Paragraph(), b.Text("ab"), b.Sound(2), b.ParagraphEnd(); }, 4, nullptr, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        build.Frame();
        c.build(*this, build);
        Show();
        const std::string before = Records();
        const std::string want =
            c.after ? Expected([&](DocumentBuilder& b) { c.after(*this, b); }) : WithoutOneBlock(before);
        PlaceCaret(c.caret);
        ASSERT_TRUE(c.backspace ? Model().DeleteBackward() : Model().DeleteForward());
        EXPECT_EQ(Records(), want);
        EXPECT_EQ(CaretOrdinal(), c.caretAfterDo);
        EXPECT_TRUE(LinesAsFresh());
        const std::string afterDo = Lines();
        context->Undo();
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(CaretOrdinal(), c.caretAfterUndo);
        EXPECT_TRUE(LinesAsFresh());
        context->Redo();
        EXPECT_EQ(Records(), want);
        EXPECT_EQ(Lines(), afterDo);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        requirements.Clear();
    }
}

// Sound blocks at one point per four blocks: the first block of each four
// shows the group's point, the others nothing. Taking one block out of the
// run regroups what follows it as a fresh layout groups it, and Undo gives
// every group back: none of the blocks keeps leading a group, or keeps
// following one, because it did before.
TEST_F(CaretDeletionTest, ABlockTakenOutOfAWaveZoomRunRegroupsTheRunAndUndoRegroupsItBack) {
    CharStyle quarter = world.TestFace();
    quarter.waveHoriz.SetStored(-2);
    // "ab" 2-3, then the blocks from 4.
    auto run = [&](int blocks) {
        Renew();
        build.Frame();
        build.Paragraph(quarter, StyleParagr());
        build.Text("ab");
        build.Sound(blocks);
        build.ParagraphEnd();
        Show();
    };
    run(11);
    const std::string eleven = Records();
    run(10);
    const std::string ten = Records();
    ASSERT_NE(ten, eleven);
    struct Case {
        const char* name;
        bool backspace;
        u32 caret;
    };
    const Case cases[] = {
        {"delete the first block, which leads the first group", false, 4},
        {"delete a block that follows the first group's leader", false, 5},
        {"delete the block that leads the second group", false, 8},
        {"backspace after the last block of the first group", true, 8},
        {"backspace after the last block", true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(11);
        PlaceCaret(c.caret);
        ASSERT_TRUE(c.backspace ? Model().DeleteBackward() : Model().DeleteForward());
        EXPECT_EQ(Records(), ten);
        EXPECT_TRUE(LinesAsFresh());
        context->Undo();
        EXPECT_EQ(Records(), eleven);
        EXPECT_TRUE(LinesAsFresh());
        context->Redo();
        EXPECT_EQ(Records(), ten);
        context->Undo();
        EXPECT_EQ(Records(), eleven);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        requirements.Clear();
    }
}

TEST_F(CaretDeletionTest, WhereNothingMayGoNothingHappensAndTheHistoryStays) {
    struct Case {
        const char* name;
        bool backspace;
        std::function<u32(CaretDeletionTest&)> caret;
    };
    // P ab /P | table "cd" "ef" | P gh I ij /P
    build.Frame();
    build.Paragraph(), build.Text("ab"), build.ParagraphEnd();
    build.Table({60, 60}, {{"cd", "ef"}});
    build.Paragraph(), build.Text("gh"), build.Picture(*world.gc), build.Text("ij"), build.ParagraphEnd();
    Show();
    const std::vector<Case> cases = {
        {"backspace at the document's start", true, [](auto& t) { return t.Word("ab"); }},
        {"backspace at a cell's start", true, [](auto& t) { return t.Word("ef"); }},
        {"backspace after a picture", true, [](auto& t) { return t.Word("ij"); }},
        {"backspace at the start of the paragraph after a table", true, [](auto& t) { return t.Word("gh"); }},
        {"delete before a picture", false, [](auto& t) { return t.Word("gh", 2); }},
        {"delete before the paragraph end before a table", false, [](auto& t) { return t.Word("ab", 2); }},
        {"delete at a cell's end", false, [](auto& t) { return t.Word("cd", 2); }},
        {"delete at the document's end", false, [](auto& t) { return t.Word("ij", 2); }},
    };
    // Something undone in the history, which a refused command must leave.
    PlaceCaret(Word("ab", 1));
    ASSERT_TRUE(context->ExecuteCommand(new CommandBackspace));
    context->Undo();
    const std::string records = Records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 at = c.caret(*this);
        PlaceCaret(at);
        EXPECT_FALSE(c.backspace ? Model().DeleteBackward() : Model().DeleteForward());
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(DoneCount(), 0u);
        EXPECT_TRUE(context->stack.CanRedo());
        EXPECT_EQ(CaretOrdinal(), at);
        EXPECT_FALSE(Model().caret.Hidden());
    }
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

}  // namespace
