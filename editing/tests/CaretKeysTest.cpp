// The caret keys: Left and Right at the ends, a long step near the end,
// Up and Down across lines and into tables, Home and End, Shift extending
// the selection, the document's ends, and a move that the caret mover must
// not undo after playback stopped.
#include <functional>

#include "DeletionFixture.h"
#include "platform/headless/Headless.h"
#include "view/ThreadCaretMover.h"
#include "win/user.h"

namespace {

class CaretKeysTest : public DeletionFixture {
public:
    ~CaretKeysTest() override { pel::headless::SetKeyState(VK_SHIFT, false); }
    void Shift(bool down) { pel::headless::SetKeyState(VK_SHIFT, down); }
    u32 LineStart(int n) const {
        const IScrLine* l = context->model.lines.first;
        while (n-- > 0 && l)
            l = l->next;
        return l ? l->StartOrdinal() : 0;
    }
};

TEST_F(CaretKeysTest, KeysMoveTheCaretWhereAnEditorsUserExpectsIt) {
    // P 1, "one two three ... twenty" wrapping over several lines, /P;
    // then a table of "cd" and "gh"; then P "ef" /P.
    build.Frame();
    build.Paragraph();
    build.Text(
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
        "seventeen eighteen nineteen twenty");
    build.ParagraphEnd();
    build.Table({60, 60}, {{"cd", "gh"}});
    build.Paragraph(), build.Text("ef"), build.ParagraphEnd();
    Show();
    ASSERT_GE(Model().lines.first->next->StartOrdinal(), Word("four"));
    const u32 end = Word("ef", 2);
    struct Case {
        const char* name;
        std::function<u32(CaretKeysTest&)> from;
        std::function<void(Scroll&)> keys;
        std::function<u32(CaretKeysTest&)> to;
        bool inCell;
    };
    const std::vector<Case> cases = {
        {"Left at the document's start stays", [](auto& t) { return t.Word("one"); },
         [](Scroll& m) { m.MoveCaretBy(-1); }, [](auto& t) { return t.Word("one"); }, false},
        {"Right at the document's end stays", [end](auto&) { return end; }, [](Scroll& m) { m.MoveCaretBy(1); },
         [end](auto&) { return end; }, false},
        {"a 16-step move near the end stops there", [](auto& t) { return t.Word("ef"); },
         [](Scroll& m) { m.MoveCaretBy(16); }, [end](auto&) { return end; }, false},
        {"Right inside a word moves one letter", [](auto& t) { return t.Word("three", 1); },
         [](Scroll& m) { m.MoveCaretBy(1); }, [](auto& t) { return t.Word("three", 2); }, false},
        {"Left from a cell's start goes before the paragraph end of the cell before",
         [](auto& t) { return t.Word("gh"); }, [](Scroll& m) { m.MoveCaretBy(-1); },
         [](auto& t) { return t.Word("cd", 2); }, true},
        {"Down from mid-line goes to the next line's start", [](auto& t) { return t.Word("two", 1); },
         [](Scroll& m) { m.MoveCaretVertically(1); }, [](auto& t) { return t.LineStart(1); }, false},
        {"Up from the line after a table enters its last cell", [](auto& t) { return t.Word("ef", 1); },
         [](Scroll& m) { m.MoveCaretVertically(-1); }, [](auto& t) { return t.Word("gh", 2); }, true},
        {"Down into a table enters its first cell", [](auto& t) { return t.Word("twenty", 2); },
         [](Scroll& m) { m.MoveCaretVertically(1); }, [](auto& t) { return t.Word("cd"); }, true},
        {"Home steps over the paragraph tag", [](auto& t) { return t.Word("two", 2); },
         [](Scroll& m) { m.MoveCaretToLineStart(); }, [](auto& t) { return t.Word("one"); }, false},
        {"End stops before the paragraph end", [](auto& t) { return t.Word("ef", 1); },
         [](Scroll& m) { m.MoveCaretToLineEnd(); }, [](auto& t) { return t.Word("ef", 2); }, false},
        {"Home in a cell goes to the cell line's start", [](auto& t) { return t.Word("gh", 1); },
         [](Scroll& m) { m.MoveCaretToLineStart(); }, [](auto& t) { return t.Word("gh"); }, true},
        {"the document's start", [](auto& t) { return t.Word("ef", 1); },
         [](Scroll& m) { m.MoveCaretToDocumentStart(); }, [](auto& t) { return t.Word("one"); }, false},
        {"the document's end", [](auto& t) { return t.Word("two"); }, [](Scroll& m) { m.MoveCaretToDocumentEnd(); },
         [end](auto&) { return end; }, false},
    };
    const std::string records = Records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCaret(c.from(*this));
        c.keys(Model());
        EXPECT_EQ(CaretOrdinal(), c.to(*this));
        EXPECT_EQ(Model().caret.InCell(), c.inCell);
        EXPECT_FALSE(Model().caret.Hidden());
        EXPECT_FALSE(Model().selection.IsActive());
    }
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(DoneCount(), 0u);
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

TEST_F(CaretKeysTest, ShiftExtendsTheSelectionAndAPlainMoveCancelsIt) {
    build.OneParagraphDocument("abcdef gh");
    Show();
    u32 begin = 0, end = 0;
    // Right after the document was laid out, the selection starts at the
    // caret.
    Shift(true);
    Model().MoveCaretBy(1);
    ASSERT_TRUE(Model().selection.IsActive());
    Model().selection.selection.RangeOrdinals(begin, end);
    EXPECT_EQ(begin, Word("abcdef"));
    EXPECT_EQ(end, Word("abcdef", 1));
    Shift(false);
    Model().ClearSelection();

    const u32 start = Word("abcdef", 1);
    PlaceCaret(start);
    Shift(true);
    for (int i = 0; i < 3; ++i)
        Model().MoveCaretBy(1);
    ASSERT_TRUE(Model().selection.IsActive());
    Model().selection.selection.RangeOrdinals(begin, end);
    EXPECT_EQ(begin, start);
    EXPECT_EQ(end, start + 3);
    EXPECT_TRUE(Model().caret.Hidden());
    EXPECT_TRUE(context->cutDevice.IsEnabled());
    Shift(false);
    Model().MoveCaretBy(-1);
    EXPECT_FALSE(Model().selection.IsActive());
    EXPECT_FALSE(context->cutDevice.IsEnabled());
    EXPECT_EQ(CaretOrdinal(), start + 2);
    EXPECT_FALSE(Model().caret.Hidden());

    // Shift with the document's end selects from the caret to the end.
    Shift(true);
    Model().MoveCaretToDocumentEnd();
    ASSERT_TRUE(Model().selection.IsActive());
    Model().selection.selection.RangeOrdinals(begin, end);
    EXPECT_EQ(begin, start + 2);
    EXPECT_EQ(end, Word("gh", 2));
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

// Shift as it stood when the key or the click was made, not as it stands
// now: a key handled late (Shift let go since, its release still queued)
// still selects, and one handled before Shift's own press has come through
// does not. The state as of the message is the one the last retrieved
// message left; "now" is the keyboard's.
TEST_F(CaretKeysTest, ShiftCountsAsItWasWhenTheKeyOrClickWasMade) {
    namespace hl = pel::headless;
    build.OneParagraphDocument("abcdef gh");
    Show();
    const u32 start = Word("abcdef", 1), target = Word("abcdef", 4);
    PlaceCaret(target);
    const Rectl targetBar = Model().CaretRect();
    auto takeQueued = [] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    };
    struct Case {
        const char* name;
        bool asOfMessage, now;
        std::function<void()> act;
        bool selects;
        u32 caret;  // without a selection
    };
    const std::vector<Case> cases = {
        {"Right, Shift let go since", true, false, [this] { Model().MoveCaretBy(1); }, true, start + 1},
        {"Right before Shift's press came through", false, true, [this] { Model().MoveCaretBy(1); }, false, start + 1},
        {"a click, Shift let go since", true, false,
         [&] {
             Model().MouseDown(targetBar.left + 1, (targetBar.top + targetBar.bottom) / 2);
             Model().MouseUp(targetBar.left + 1, (targetBar.top + targetBar.bottom) / 2);
         },
         true, target},
        {"a click before Shift's press came through", false, true,
         [&] {
             Model().MouseDown(targetBar.left + 1, (targetBar.top + targetBar.bottom) / 2);
             Model().MouseUp(targetBar.left + 1, (targetBar.top + targetBar.bottom) / 2);
         },
         false, target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shift(false);
        Model().ClearSelection();
        PlaceCaret(start);
        // The states apart: a message of Shift's press retrieved, then its
        // release made and still queued; or its press made and queued.
        if (c.asOfMessage) {
            hl::KeyDown(VK_SHIFT);
            takeQueued();
        }
        if (c.now != c.asOfMessage) {
            if (c.now)
                hl::KeyDown(VK_SHIFT);
            else
                hl::KeyUp(VK_SHIFT);
        }
        ASSERT_EQ((GetKeyState(VK_SHIFT) & 0x8000) != 0, c.asOfMessage);
        ASSERT_EQ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0, c.now);
        c.act();
        takeQueued();
        EXPECT_EQ(Model().selection.IsActive(), c.selects);
        u32 begin = 0, end = 0;
        Model().selection.selection.RangeOrdinals(begin, end);
        if (c.selects) {
            EXPECT_EQ(begin, start);
            EXPECT_EQ(end, c.caret);
        } else {
            EXPECT_EQ(begin, end);
            EXPECT_EQ(CaretOrdinal(), c.caret);
        }
    }
    Shift(false);
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

// A document far longer than the pane, a paragraph of one line each: the
// document's ends and the line keys bring the caret into the first view as
// far as it needs and no farther, the caret's line at the pane's foot when
// the caret went down, at its top when it went up.
TEST_F(CaretKeysTest, TheCaretKeysScrollAsLittleAsBringsTheCaretIntoView) {
    build.Frame();
    for (int i = 0; i < 100; ++i)
        build.Paragraph(), build.Text("line " + std::to_string(i)), build.ParagraphEnd();
    Show();
    const i32 paneHeight = 280;
    ASSERT_GT(Model().height, 4 * paneHeight);
    const i32 lineHeight = Model().lines.first->Height();
    ASSERT_EQ(Model().height, 100 * lineHeight) << "lines of one height";
    const i32 end = Model().height - paneHeight;  // the last line at the pane's foot
    struct Case {
        const char* name;
        u32 from;
        i32 viewAt;  // the view's offset before the key
        std::function<void(Scroll&)> key;
        u32 to;
        i32 offset;  // the view's offset after it
    } cases[] = {
        {"to the end", Word("line"), 0, [](Scroll& m) { m.MoveCaretToDocumentEnd(); }, Word("99", 2), end},
        {"to the end, its last line shown", Word("line", 0, 90), end + 3,
         [](Scroll& m) { m.MoveCaretToDocumentEnd(); }, Word("99", 2), end + 3},
        {"to the start", Word("99", 2), Model().height, [](Scroll& m) { m.MoveCaretToDocumentStart(); },
         Word("line"), 0},
        {"to the start from the middle", Word("50"), Model().height / 2,
         [](Scroll& m) { m.MoveCaretToDocumentStart(); }, Word("line"), 0},
        {"a line down past the pane's foot", Word("line", 0, 20), 21 * lineHeight - paneHeight,
         [](Scroll& m) { m.MoveCaretVertically(1); }, Word("line", 0, 21), 22 * lineHeight - paneHeight},
        {"a line up past the pane's top", Word("line", 0, 60), 60 * lineHeight,
         [](Scroll& m) { m.MoveCaretVertically(-1); }, Word("line", 0, 59), 59 * lineHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCaret(c.from);
        context->view.ScrollToY(c.viewAt);
        c.key(Model());
        ASSERT_EQ(CaretOrdinal(), c.to);
        const Rectl bar = Model().CaretRect();
        const i32 offset = context->view.OffsetY();
        EXPECT_EQ(offset, c.offset);
        EXPECT_LE(offset, bar.top);
        EXPECT_LE(bar.bottom, offset + paneHeight);
        EXPECT_FALSE(Model().caret.Hidden());
    }
    EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
}

TEST_F(CaretKeysTest, AMoveAfterAStoppedPlaybackIsNotUndoneByTheMover) {
    build.Frame();
    build.Paragraph(), build.Text("ab"), build.Sound(6), build.ParagraphEnd();
    Show();
    ThreadCaretMover mover(&Model().caret);
    const u32 at = Word("ab", 2);
    PlaceCaret(at);
    // The player reported two blocks, then playback stopped; Right comes
    // before the mover's last pass.
    mover.AddPlayedSamples(480);
    Model().MoveCaretBy(1);
    mover.Pass();
    EXPECT_EQ(CaretOrdinal(), at + 1);
    EXPECT_TRUE(requirements.None());
}

}  // namespace
