// Typing: characters, blanks, tabs and Enter as commands, their records and
// caret, Undo and Redo; a character in a pending tool-bar style; Enter in a
// table cell; the selection and the caret mover around typing.
#include "EditFixture.h"
#include "document/BlQK_WordW.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/CharStyleIndex.h"
#include "document/FontDescr.h"
#include "document/StyleParagr.h"
#include "editing/CommandPutaParagr.h"
#include "editing/testsupport/ChainText.h"
#include "view/ScrTable.h"
#include "view/ThreadCaretMover.h"

namespace {

class TypingTest : public EditFixture {
public:
    // A new file's kind of document: paragraphs of the default style
    // reference ("52 00 00"); '|' breaks paragraphs, '#' is a picture.
    void DefaultDocument(const std::string& text) {
        build.Frame();
        build.DefaultParagraph();
        for (char c : text) {
            if (c == '|') {
                build.ParagraphEnd();
                build.DefaultParagraph();
            } else if (c == '#') {
                build.Picture(*world.gc);
            } else {
                build.Text(std::string(1, c));
            }
        }
        // Letters were appended one word each: join them as typed text.
        for (BlQK* e = doc.first; e && e->next;)
            if (doc.JoinWithNext(e) == 0)
                e = e->next;
        doc.first->UpdatePositionsFrom();
        build.ParagraphEnd();
        Show();
    }
    // Each character typed at the caret, '\n' as Enter, '<' Undo, '>' Redo.
    void Type(const std::string& keys) {
        for (char c : keys) {
            if (c == '<')
                context->Undo();
            else if (c == '>')
                context->Redo();
            else if (c == '\n')
                context->ExecuteCommand(new CommandPutaParagr(CaretOrdinal()));
            else
                Model().TypeCharacter(u8(c));
        }
    }
    // The chain between the frame tags (ChainText).
    std::string Chain() const { return ChainText(doc); }
};

TEST_F(TypingTest, CharactersBlanksTabsAndEnterGiveTheseRecordsAndCaret) {
    struct Case {
        const char* what;
        const char* document;
        u32 caret;  // 0: where the layout puts it
        const char* keys;
        const char* records;  // hex records, or the chain when it starts with 'P'
        u32 caretAfter;
    };
    const std::vector<Case> cases = {
        {"an empty document and \"ab c\"", "", 0, "ab c",
         "52 00 00 20 02 61 00 62 00 22 20 01 63 00 53", 6},
        {"two Undos leave \"ab\"", "", 0, "ab c<<", "52 00 00 20 02 61 00 62 00 53", 4},
        {"Redo gives them back", "", 0, "ab c<<>>", "52 00 00 20 02 61 00 62 00 22 20 01 63 00 53", 6},
        {"a blank inside a word splits it", "abcd", 4, " ",
         "52 00 00 20 02 61 00 62 00 22 20 02 63 00 64 00 53", 5},
        {"its Undo joins the halves", "abcd", 4, " <", "52 00 00 20 04 61 00 62 00 63 00 64 00 53", 4},
        {"a tab gives four spaces", "ab", 4, "\t", "52 00 00 20 02 61 00 62 00 22 22 22 22 53", 8},
        {"one Undo removes all four", "ab", 4, "\t<", "52 00 00 20 02 61 00 62 00 53", 4},
        {"Enter after \"ab\" in \"abcd\"", "abcd", 4, "\n",
         "52 00 00 20 02 61 00 62 00 53 52 00 00 20 02 63 00 64 00 53", 6},
        {"its Undo joins the word", "abcd", 4, "\n<", "52 00 00 20 04 61 00 62 00 63 00 64 00 53", 4},
        {"Enter at a paragraph's start leaves it empty", "ab", 2, "\n", "P /P P \"ab\" /P", 4},
        {"after a picture: a new word", "ab#", 5, "x", "P \"ab\" I \"x\" /P", 6},
        {"at a word's end before a space: the word grows", "ab c", 4, "x", "P \"abx\" _ \"c\" /P", 5},
        {"at a word's end before a picture", "ab#", 4, "x", "P \"abx\" I /P", 5},
        {"before a word: into its front", "ab c", 5, "x", "P \"ab\" _ \"xc\" /P", 6},
        {"a blank before a word", "ab c", 5, " ", "P \"ab\" _ _ \"c\" /P", 6},
        {"in an empty second paragraph", "ab|", 6, "x", "P \"ab\" /P P \"x\" /P", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renew();
        DefaultDocument(c.document);
        if (c.caret)
            PlaceCaret(c.caret);
        Type(c.keys);
        if (c.records[0] == 'P')
            EXPECT_EQ(Chain(), c.records);
        else
            EXPECT_EQ(Records(), c.records);
        EXPECT_EQ(CaretOrdinal(), c.caretAfter);
        EXPECT_EQ(Lines(), FreshLines());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        requirements.Clear();
    }
}

TEST_F(TypingTest, APendingStyleTypesTheCharacterBetweenANewAndARestoringPost) {
    DefaultDocument("");
    FakeToolBarValues& bar = context->toolBar;
    const CharStyle plain = defaultStyles->styleRef.GetCharStyle();
    bar.family = StringA("Arial");
    bar.fontHeight = 14;
    bar.bold = 1;
    bar.textColour = plain.textColour.value;
    bar.backgroundColour = plain.textBackground.value;
    Model().pendingStyle = 1;
    const int shows = bar.styleShows;
    Type("x");
    // The bold style is the second character style ever entered: index 1.
    const std::string typed = "52 00 00 54 01 00 20 01 78 00 54 00 00 53";
    EXPECT_EQ(Records(), typed);
    const CharStyle& bold = CharStyleIndex(1).Get();
    EXPECT_EQ(globalStyleTables->fonts.Get(bold.font.value).Bold(), 1);
    EXPECT_EQ(Model().pendingStyle, 0);
    EXPECT_GT(bar.styleShows, shows);
    // Between the character and the restoring post; further typing stays in
    // the new style.
    EXPECT_EQ(CaretOrdinal(), 4u);
    EXPECT_EQ(Model().caret.Element()->GetTypeCode(), BlQKType::kStylePost);
    Type("y<");
    EXPECT_EQ(Records(), typed);
    // One Undo removes all three; Redo brings back the same post though the
    // tool bar now shows another font.
    Type("<");
    EXPECT_EQ(Records(), "52 00 00 53");
    EXPECT_EQ(CaretOrdinal(), 2u);
    bar.bold = 0;
    bar.italic = 1;
    bar.fontHeight = 20;
    Type(">");
    EXPECT_EQ(Records(), typed);
    EXPECT_EQ(CaretOrdinal(), 4u);
    // Without the flag the next character is an ordinary one.
    Type("z");
    EXPECT_EQ(Records(), "52 00 00 54 01 00 20 02 78 00 7a 00 54 00 00 53");
    Type(" more");
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    EXPECT_EQ(Lines(), FreshLines());
    Dump("typing_pending_bold");
}

TEST_F(TypingTest, EnterKeepsTheSplitParagraphsAlignmentMarginsAndSpacing) {
    // Centred, indented on both sides, with space above and between lines
    // and a first-line indent; its text in the bold face.
    StyleParagr shaped;
    shaped.SetAlign(1);
    shaped.StyleParagrMarginLeftI::Set(24);
    shaped.StyleParagrMarginRightI::Set(12);
    shaped.StyleParagrMarginTopI::Set(6);
    shaped.StyleYLineMarginsI::Set(2);
    shaped.StyleFirstLineIndentI::Set(10);
    const CharStyle bold = world.TestFace(12, 1);
    // The document split by hand: two paragraphs of that style.
    auto records = [&](const std::vector<std::string>& paragraphs) {
        DataQK expected;
        DocumentBuilder b(expected, world.TestFace());
        for (const std::string& text : paragraphs) {
            b.Paragraph(bold, shaped);
            b.Text(text);
            b.ParagraphEnd();
        }
        return Hex(RecordsBetweenFrameTags(expected));
    };
    build.Frame();
    build.Paragraph(bold, shaped);
    build.Text("abcd efgh");
    build.ParagraphEnd();
    Show();
    const std::string before = Records();
    ASSERT_EQ(before, records({"abcd efgh"}));
    // Inside "efgh": P 1, abcd 2-5, _ 6, ef 7-8.
    PlaceCaret(9);
    Type("\n");
    EXPECT_EQ(Records(), records({"abcd ef", "gh"}));
    const BlQK* tag = doc.first->next;
    while (tag->next && tag->next->GetTypeCode() != BlQKType::kParagr)
        tag = tag->next;
    ASSERT_NE(tag->next, nullptr);
    const StyleParagr* second = static_cast<const BlQKTagParagr*>(tag->next)->GetParagrStyle();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Equals(shaped));
    EXPECT_EQ(second->Align(), 1);
    EXPECT_EQ(CaretOrdinal(), 11u);
    EXPECT_EQ(Lines(), FreshLines());
    Type("<");
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(CaretOrdinal(), 9u);
    EXPECT_EQ(Lines(), FreshLines());
    Type(">");
    EXPECT_EQ(Records(), records({"abcd ef", "gh"}));
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

TEST_F(TypingTest, EnterInACellSplitsItsParagraphAndTheRowFollows) {
    for (u8 alignment : {0, 1}) {
        SCOPED_TRACE(alignment);
        Renew();
        build.Frame();
        build.Paragraph();
        build.Text("before");
        build.ParagraphEnd();
        build.Table({80, 80}, {{"ab cd", "ef"}, {"gh", "ij"}}, alignment);
        build.Paragraph();
        build.Text("after");
        build.ParagraphEnd();
        Show();
        auto* table = static_cast<ScrTable*>(Model().lines.first->next);
        ASSERT_TRUE(table->IsTable());
        const i32 row0 = table->RowHeight(0);
        const i32 row1 = table->RowHeight(1);
        const i32 height = Model().height;
        const std::string records = Records();
        BlQK* cd = build.cells[0]->next->next->next->next;  // cell, P, ab, space, cd
        ASSERT_EQ(cd->GetTypeCode(), BlQKType::kWord);
        PlaceCaret(cd->position);
        Type("\n");
        EXPECT_EQ(CaretOrdinal(), cd->position);
        EXPECT_EQ(cd->prev->GetTypeCode(), BlQKType::kParagr);
        // One line of the 12-point test face more.
        EXPECT_EQ(table->RowHeight(0), row0 + 16);
        EXPECT_EQ(table->RowHeight(1), row1);
        EXPECT_EQ(Model().height, height + 16);
        EXPECT_EQ(Lines(), FreshLines());
        table = static_cast<ScrTable*>(Model().lines.first->next);
        Dump(alignment == 0 ? "typing_enter_in_cell" : "typing_enter_in_cell_middle");
        Type("<");
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(table->RowHeight(0), row0);
        EXPECT_EQ(Model().height, height);
        EXPECT_EQ(Lines(), FreshLines());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
}

TEST_F(TypingTest, AfterUndoNoSelectionExistsAndCutAndCopyAreOff) {
    DefaultDocument("abc def");
    PlaceCaret(9);
    Type("g");
    Model().SelectOrdinalRange(2, 5);
    ASSERT_TRUE(Model().selection.IsActive());
    ASSERT_TRUE(context->cutDevice.IsEnabled());
    ASSERT_TRUE(context->copyDevice.IsEnabled());
    Type("<");
    EXPECT_FALSE(Model().selection.IsActive());
    EXPECT_FALSE(context->cutDevice.IsEnabled());
    EXPECT_FALSE(context->copyDevice.IsEnabled());
    EXPECT_EQ(CaretOrdinal(), 9u);
    // Typing with a selection drops it too and types at the caret.
    Model().SelectOrdinalRange(2, 5);
    Type("h");
    EXPECT_FALSE(Model().selection.IsActive());
    EXPECT_FALSE(context->cutDevice.IsEnabled());
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

TEST_F(TypingTest, TheMoverLeavesTheCaretAfterACharacterTypedSinceItsReports) {
    build.Frame();
    build.Paragraph();
    build.Text("ab");
    build.Sound(4);
    build.ParagraphEnd();
    Show();
    ThreadCaretMover mover(&Model().caret);
    BlQK* firstBlock = At(4);
    ASSERT_EQ(firstBlock->GetTypeCode(), BlQKType::kLp48);
    PlaceCaret(firstBlock->position);
    // Played samples reported, then playback stopped before the mover
    // caught up; a character typed at the caret.
    mover.AddPlayedSamples(3 * 240);
    context->transportState = IViewModelHost::kPlaying;
    Model().TypeCharacter('x');
    EXPECT_EQ(context->transportState, IViewModelHost::kIdle);
    const u32 afterX = firstBlock->position;
    EXPECT_EQ(CaretOrdinal(), afterX);
    EXPECT_EQ(firstBlock->prev->GetTypeCode(), BlQKType::kWord);
    mover.Pass();
    EXPECT_EQ(CaretOrdinal(), afterX);
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

}  // namespace
