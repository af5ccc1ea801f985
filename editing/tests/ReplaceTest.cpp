// Replacing text: the replacement command on ranges in body text, across
// styles, paragraphs and inside a cell, with Undo and Redo; Replace All
// through the dialog; and what the replace buttons leave alone.
#include <functional>

#include "FindDialogFixture.h"
#include "editing/UndoStack.h"
#include "foundation/StringW.h"
#include "platform/headless/Headless.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"

namespace {

namespace hl = pel::headless;

// Fixture documents whose element ordinals the cases below count on, plus a replacement of an
// ordinal range through the command context, as the Find/Replace dialog would ask for it.
class ReplaceTest : public FindDialogTest {
public:
    // "aa bb" plain, then bold "cc dd": [ 1, aa 2-3, _ 4, bb 5-6, {b} 7,
    // cc 8-9, _ 10, dd 11-12, ] 13.
    void TwoStyles() {
        build.Frame();
        build.Paragraph();
        build.Text("aa bb");
        build.StylePost(world.TestFace(12, 1));
        build.Text("cc dd");
        build.ParagraphEnd();
        ShowDocument();
    }
    // [ 1, aa 2-3, _ 4, bb 5-6, ] 7, [ 8, cc 9-10, _ 11, dd 12-13, ] 14.
    void TwoParagraphs() { Open({"aa bb", "cc dd"}); }
    // A paragraph "top", then a table of one row with the cells "ab cd" and "ef", then a paragraph
    // "end". Cell ordinals come from OrdinalOf rather than fixed numbers, because the table and
    // cell tags take ordinals too.
    void TextAndTable() {
        build.Frame();
        build.Paragraph();
        build.Text("top");
        build.ParagraphEnd();
        build.Table({80, 80}, {{"ab cd", "ef"}});
        build.Paragraph();
        build.Text("end");
        build.ParagraphEnd();
        ShowDocument();
    }
    // The multibyte text is converted to a wide string first. A false result means the command
    // refused the range, for example an empty one, and left no undo step.
    bool Replace(u32 begin, u32 end, const char* text) {
        StringW w(1u);
        w.AssignMultiByte(text);
        return context->ReplaceRange(begin, end, w);
    }
};

TEST_F(ReplaceTest, ARangeIsReplacedAndUndoGivesBackEveryByte) {
    struct Case {
        const char* name;
        std::function<void(ReplaceTest&)> document;
        std::function<u32(ReplaceTest&)> begin;
        u32 length;
        const char* text;
        const char* chain;
    };
    // The ranges are traced on the ordinals in the fixture comments. Begin 5 and length 5 on
    // TwoStyles cover bb, the bold post and cc, so X replaces them and a single post restores bold
    // before the space at 10. Begin 2 and length 5 end just before the post at 7, so the post
    // survives. Begin 3 and length 3 take the second a, the space and the first b, leaving the
    // halves "a" and "b" around Z. On TwoParagraphs, 5 to 11 spans bb, the paragraph end and tag,
    // and cc.
    const std::vector<Case> cases = {
        {"two styles by a plain word: the bold after it comes back with one post",
         [](ReplaceTest& t) { t.TwoStyles(); }, [](ReplaceTest&) { return 5u; }, 5, "X",
         "[ aa _ X {b} _ dd ]"},
        {"up to the bold post: the post itself stays, none is added", [](ReplaceTest& t) { t.TwoStyles(); },
         [](ReplaceTest&) { return 2u; }, 5, "Q", "[ Q {b} cc _ dd ]"},
        {"an empty text deletes", [](ReplaceTest& t) { t.TwoStyles(); }, [](ReplaceTest&) { return 2u; }, 3, "",
         "[ bb {b} cc _ dd ]"},
        {"a tab gives four spaces, each line break one", [](ReplaceTest& t) { t.TwoStyles(); },
         [](ReplaceTest&) { return 11u; }, 2, "a\tb\r\nc", "[ aa _ bb {b} cc _ a _ _ _ _ b _ _ c ]"},
        {"inside words: the halves join the new text", [](ReplaceTest& t) { t.TwoStyles(); },
         [](ReplaceTest&) { return 3u; }, 3, "Z", "[ aZb {b} cc _ dd ]"},
        {"over a paragraph end: one paragraph remains", [](ReplaceTest& t) { t.TwoParagraphs(); },
         [](ReplaceTest&) { return 5u; }, 6, "Y", "[ aa _ Y _ dd ]"},
        {"inside a cell", [](ReplaceTest& t) { t.TextAndTable(); }, [](ReplaceTest& t) { return t.OrdinalOf(u"cd"); },
         2, "xy z", "[ top ] <128> <130> <132> [ ab _ xy _ z ] <133> <132> [ ef ] <133> <131> <129> [ end ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        c.document(*this);
        const std::string before = Records();
        // end is exclusive. After the replacement the caret sits at begin; after Undo it sits at
        // end, behind the restored text.
        const u32 begin = c.begin(*this), end = begin + c.length;
        ASSERT_TRUE(Replace(begin, end, c.text));
        EXPECT_EQ(Chain(), c.chain);
        EXPECT_EQ(DoneCount(), 1u);
        EXPECT_EQ(CaretOrdinal(), begin);
        EXPECT_FALSE(Model().selection.IsActive());
        // An incremental relayout must give the same lines as laying the document out afresh.
        EXPECT_EQ(Lines(), FreshLines());
        // The dump is named after the case's index, taken from its position in the vector.
        Dump(("replaced_" + std::to_string(&c - cases.data())).c_str());
        const std::string replaced = Records();

        context->Undo();
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(CaretOrdinal(), end);
        EXPECT_FALSE(Model().selection.IsActive());
        EXPECT_EQ(Lines(), FreshLines());

        context->Redo();
        EXPECT_EQ(Records(), replaced);
        // The message is evaluated only on failure, when at least one code exists, so front() has
        // an element to return.
        EXPECT_TRUE(requirements.None()) << requirements.Codes().front();
    }
}

// An empty range at 5 has nothing to replace, so the call fails, the records stay the same and no
// step is recorded.
TEST_F(ReplaceTest, AnEmptyRangeIsRefusedAndLeavesNoStep) {
    TwoStyles();
    const std::string before = Records();
    EXPECT_FALSE(Replace(5, 5, "X"));
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(DoneCount(), 0u);
    EXPECT_TRUE(requirements.None());
}

TEST_F(ReplaceTest, ReplaceAllMakesOnePassOneStepPerHit) {
    struct Case {
        const char* name;
        std::vector<std::string> paragraphs;
        const char* find;
        const char* replacement;
        bool caseSensitive;
        const char* chain;
        u32 steps;
    };
    // Hit counts: "a aa" gives 1 + 2 hits and "banana" gives 3, six in all. The a inside an
    // inserted "ab" is never found again, so the pass ends. Without case, "a Aa" has three hits;
    // with case, only the two lowercase ones. "xx yxx" has four x.
    const std::vector<Case> cases = {
        {"the replacement holds the find text", {"a aa", "banana"}, "a", "ab", false,
         "[ ab _ abab ] [ babnabnab ]", 6},
        {"without case, by a text differing only in case", {"a Aa"}, "a", "A", false, "[ A _ AA ]", 3},
        {"with case", {"a Aa"}, "a", "A", true, "[ A _ AA ]", 2},
        {"by nothing", {"xx yxx"}, "x", "", false, "[ _ y ]", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        Open(c.paragraphs);
        // The callback drives the dialog while it is open, and Exit closes it so Run can return.
        Run([&](HWND d) {
            SetText(d, kFindTextEdit, c.find);
            SetText(d, kReplaceTextEdit, c.replacement);
            if (c.caseSensitive)
                Press(d, kCaseSensitiveCheck);
            Press(d, kReplaceAllButton);
            Press(d, kExitButton);
        });
        EXPECT_EQ(Chain(), c.chain);
        EXPECT_EQ(DoneCount(), c.steps);
        EXPECT_FALSE(Model().selection.IsActive());
    }

    // Each hit is its own step; Undo gives back the last one first.
    Renew();
    Open({"cat dog cat bird cat"});
    Run([&](HWND d) {
        SetText(d, kFindTextEdit, "cat");
        SetText(d, kReplaceTextEdit, "cow");
        Press(d, kReplaceAllButton);
        Press(d, kExitButton);
    });
    EXPECT_EQ(Chain(), "[ cow _ dog _ cow _ bird _ cow ]");
    EXPECT_EQ(DoneCount(), 3u);
    context->Undo();
    EXPECT_EQ(Chain(), "[ cow _ dog _ cow _ bird _ cat ]");
    context->Undo();
    EXPECT_EQ(Chain(), "[ cow _ dog _ cat _ bird _ cat ]");
    EXPECT_TRUE(requirements.None());
}

// Sixty paragraphs, far more than the 280-pixel pane shows, with hits near
// the top and far below the view: Replace All leaves the caret after the
// last replacement, and the view shows it there.
TEST_F(ReplaceTest, ReplaceAllShowsTheCaretAfterItsLastHitBelowTheView) {
    // Only paragraphs 1 and 50 hold "cat". Paragraph 50 lies far below the 280-pixel pane, as the
    // assertion on the caret rectangle confirms.
    std::vector<std::string> paragraphs(60, "line");
    paragraphs[1] = "cat line";
    paragraphs[50] = "line cat";
    Open(paragraphs);
    const i32 paneHeight = 280;
    ASSERT_EQ(context->view.OffsetY(), 0);
    // The index 1 picks the second occurrence, the one in paragraph 50.
    const u32 lastHit = OrdinalOf(u"cat", 1);
    PlaceCaret(lastHit);
    ASSERT_GT(Model().CaretRect().top, paneHeight) << "the last hit is below the view";
    // The caret starts before the first hit, so a single forward pass reaches both hits.
    PlaceCaret(OrdinalOf(u"line"));
    Run([&](HWND d) {
        SetText(d, kFindTextEdit, "cat");
        SetText(d, kReplaceTextEdit, "cow");
        Press(d, kReplaceAllButton);
        Press(d, kExitButton);
    });
    ASSERT_EQ(DoneCount(), 2u);
    // "cow" has the same three letters as "cat", so the caret after the last replacement stands at
    // lastHit + 3.
    EXPECT_EQ(CaretOrdinal(), lastHit + 3);
    const Rectl bar = Model().CaretRect();
    const i32 offset = context->view.OffsetY();
    // The view has scrolled so that the whole caret bar lies between the offset and the offset
    // plus the pane height.
    EXPECT_LE(offset, bar.top) << "the caret is above the view";
    EXPECT_LE(bar.bottom, offset + paneHeight) << "the caret is below the view";
    EXPECT_TRUE(requirements.None());
}

TEST_F(ReplaceTest, ReplaceAllAfterFindReplacesTheSelectedHitFirstThenTheOnesAfterIt) {
    // The caret after the first "cat"; Find selects the second, and Replace
    // All takes it and the third, leaving the first: one pass to the end.
    Open({"cat dog cat bird cat"});
    // The caret stands after the first "cat", so Find forward selects the second one.
    PlaceCaret(OrdinalOf(u"dog"));
    const u32 second = OrdinalOf(u"cat", 1);
    Run([&](HWND d) {
        SetText(d, kFindTextEdit, "cat");
        SetText(d, kReplaceTextEdit, "cow");
        Press(d, kFindForwardButton);
        EXPECT_EQ(Selected(), Range(second, second + 3));
        Press(d, kReplaceAllButton);
        Press(d, kExitButton);
    });
    // Replace All starts from the selected hit and runs to the end without wrapping, so the first
    // "cat" is left unchanged.
    EXPECT_EQ(Chain(), "[ cat _ dog _ cow _ bird _ cow ]");
    EXPECT_EQ(DoneCount(), 2u);
    // The selected hit went first: undoing the last step leaves it replaced.
    context->Undo();
    EXPECT_EQ(Chain(), "[ cat _ dog _ cow _ bird _ cat ]");
    context->Undo();
    EXPECT_EQ(Chain(), "[ cat _ dog _ cat _ bird _ cat ]");
    EXPECT_TRUE(requirements.None());
}

TEST_F(ReplaceTest, ReplaceButtonsSearchOnFromTheInsertedText) {
    // "Replace ->" finds a replacement that holds the find text again;
    // "<- Replace" searches back from the begin of the inserted text.
    Open({"ab xx ab"});
    // In "ab xx ab" the second "ab" is selected before the dialog opens, so the first Replace
    // press has a plain selection to replace.
    const u32 second = OrdinalOf(u"ab", 1);
    Model().SelectOrdinalRange(second, second + 2);
    Run([&](HWND d) {
        SetText(d, kFindTextEdit, "ab");
        SetText(d, kReplaceTextEdit, "cab");
        Press(d, kReplaceForwardButton);
        EXPECT_EQ(Chain(), "[ ab _ xx _ cab ]");
        // The forward search starts at the begin of the inserted "cab", so it finds the "ab"
        // inside it at second + 1.
        EXPECT_EQ(Selected(), Range(second + 1, second + 3));
        Press(d, kReplaceBackwardButton);
        // Replacing that inner "ab" by "cab" gives "ccab". The backward search starts from the
        // inserted text's begin and reaches the first "ab".
        EXPECT_EQ(Chain(), "[ ab _ xx _ ccab ]");
        EXPECT_EQ(Selected(), Range(OrdinalOf(u"ab"), OrdinalOf(u"ab") + 2));
        Press(d, kExitButton);
    });
    EXPECT_EQ(DoneCount(), 2u);
}

TEST_F(ReplaceTest, OnlyAPlainSelectionIsReplaced) {
    struct Case {
        const char* name;
        std::function<u32(ReplaceTest&)> from;
        std::function<u32(ReplaceTest&)> to;
        i32 kind;
        bool replaced;
    };
    // A block of cells and a selection running from body text into a cell are not plain, so no
    // button replaces them. "ab" to "cd" + 2 stays inside one cell and is plain.
    const std::vector<Case> cases = {
        {"a block of cells", [](ReplaceTest& t) { return t.OrdinalOf(u"cd"); },
         [](ReplaceTest& t) { return t.OrdinalOf(u"ef") + 1; }, IScrSel::kCellBlock, false},
        {"from body text into a cell", [](ReplaceTest& t) { return t.OrdinalOf(u"top") + 1; },
         [](ReplaceTest& t) { return t.OrdinalOf(u"ab") + 1; }, IScrSel::kCompound, false},
        {"inside one cell", [](ReplaceTest& t) { return t.OrdinalOf(u"ab"); },
         [](ReplaceTest& t) { return t.OrdinalOf(u"cd") + 2; }, IScrSel::kSimple, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        TextAndTable();
        const std::string before = Records();
        Model().SelectOrdinalRange(c.from(*this), c.to(*this));
        // The assertion checks the kind of selection before the buttons run, so the result depends
        // on that kind and not on a failed selection.
        ASSERT_TRUE(Model().selection.IsActive());
        ASSERT_EQ(Model().selection.selection.Current()->Kind(), c.kind);
        Model().ClearSelection();
        // Without a plain selection each replace button only searches on.
        const std::vector<int> buttons = c.replaced ? std::vector<int>{kReplaceForwardButton}
                                                    : std::vector<int>{kReplaceForwardButton, kReplaceAllButton};
        // Each press gets the same range selected again. "zz" never occurs in the document, so
        // every search ends with nothing selected.
        for (int id : buttons) {
            Model().SelectOrdinalRange(c.from(*this), c.to(*this));
            Run([&](HWND d) {
                SetText(d, kFindTextEdit, "zz");
                SetText(d, kReplaceTextEdit, "X");
                Press(d, id);
                EXPECT_EQ(Selected(), "none");
                Press(d, kExitButton);
            });
        }
        // Only the plain case replaces: "ab cd" becomes X in a single step, and the other cell and
        // the body text stay as they were.
        if (c.replaced) {
            EXPECT_EQ(DoneCount(), 1u);
            EXPECT_EQ(Chain(), "[ top ] <128> <130> <132> [ X ] <133> <132> [ ef ] <133> <131> <129> [ end ]");
        } else {
            EXPECT_EQ(Records(), before);
            EXPECT_EQ(DoneCount(), 0u);
        }
    }
}

}  // namespace
