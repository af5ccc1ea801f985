// The command frame: the stamp and its check, the relayout windows in body
// text and in cells, refusing before any change, the class chosen by the
// selection, the caret members and what the context does for every command.
#include <functional>
#include <thread>

#include "EditFixture.h"
#include "FrameTestCommands.h"
#include "document/BlQK_WordW.h"
#include "document/BlQKTagTable.h"
#include "editing/SelectionCase.h"
#include "foundation/ProcessObjects.h"
#include "view/ThreadCaretMover.h"

namespace {

// Adds lookups by word text and by element type, and a document builder shared by the relayout and
// refusal tests.
class CommandFrameTest : public EditFixture {
public:
    // The ordinal of the first word with this text, plus an offset.
    u32 Word(const std::string& text, u32 offset = 0) const {
        // Walks the elements in order and compares each word's text with the ASCII text widened to
        // UTF-16. Word("three", 2) is two positions into "three". With no match it records a
        // failure and returns 0.
        for (BlQK* e = doc.first; e; e = e->next) {
            if (e->GetTypeCode() != BlQKType::kWord)
                continue;
            auto* w = static_cast<BlQK_WordW*>(e);
            if (std::u16string(w->Text(), w->GetLength()) == std::u16string(text.begin(), text.end()))
                return e->position + offset;
        }
        ADD_FAILURE() << "no word " << text;
        return 0;
    }
    // First element with this type code in document order, or null.
    BlQK* Find(u32 type) const {
        for (BlQK* e = doc.first; e; e = e->next)
            if (e->GetTypeCode() == type)
                return e;
        return nullptr;
    }
    // A paragraph long enough to wrap at 360 px, a 2 x 1 table with
    // `alignment`, and a short paragraph.
    void TextAndTable(u8 alignment) {
        // Two 60 px columns hold "abcdefgh" and "ij kl" with the given alignment (0, 1 or 2 in the
        // cases below).
        build.Frame();
        build.Paragraph();
        build.Text("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                   "sixteen seventeen eighteen nineteen twenty");
        build.ParagraphEnd();
        build.Table({60, 60}, {{"abcdefgh", "ij kl"}}, alignment);
        build.Paragraph();
        build.Text("tail");
        build.ParagraphEnd();
        Show();
    }
};

// Each case types a space at one ordinal and requires the incremental lines after Do to equal a
// fresh layout. Undo must restore the records, caret and lines, Redo must give Do's lines again,
// and no requirement may fire.
TEST_F(CommandFrameTest, RelayoutWindowsGiveTheLinesOfAFreshLayoutInBodyTextAndCells) {
    struct Case {
        const char* where;
        u8 alignment;
        std::function<u32(CommandFrameTest&)> ordinal;
    };
    const std::vector<Case> cases = {
        {"inside a word of the first line", 0, [](CommandFrameTest& t) { return t.Word("three", 2); }},
        {"at the start of a wrapped line", 0,
         [](CommandFrameTest& t) {
             // Second line of the layout, so the space lands exactly where a wrapped line starts.
             IScrLine* second = t.Model().lines.first->next;
             return second->StartOrdinal();
         }},
        {"in the last word of the paragraph", 0, [](CommandFrameTest& t) { return t.Word("twenty", 3); }},
        {"in a cell, top aligned", 0, [](CommandFrameTest& t) { return t.Word("abcdefgh", 4); }},
        {"in a cell, middle aligned", 1, [](CommandFrameTest& t) { return t.Word("kl", 1); }},
        {"in a cell, bottom aligned, before a word", 2, [](CommandFrameTest& t) { return t.Word("ij"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Renew before each case, so no case sees another's document or history.
        Renew();
        TextAndTable(c.alignment);
        const std::string records = Records();
        const std::string lines = Lines();
        const u32 at = c.ordinal(*this);
        ASSERT_TRUE(context->ExecuteCommand(new TestSpaceCommand(at)));
        EXPECT_NE(Records(), records);
        // The caret stands after the inserted space.
        EXPECT_EQ(CaretOrdinal(), at + 1);
        const std::string afterDo = Lines();
        EXPECT_EQ(afterDo, FreshLines());
        context->Undo();
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(CaretOrdinal(), at);
        EXPECT_EQ(Lines(), lines);
        context->Redo();
        EXPECT_EQ(Lines(), afterDo);
        // On failure, prints the codes of the requirements that fired.
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        requirements.Clear();
    }
}

// With the noJoin fault, Undo leaves the word's halves apart. The stamp check must then fire
// gSCI_99, and the records differ. With no fault, nothing fires and the records return.
TEST_F(CommandFrameTest, AFaultyUndoIsReportedByTheStampCheck) {
    build.OneParagraphDocument("abcd efg");
    Show();
    const std::string records = Records();
    struct Case {
        const char* fault;
        SpaceFaults faults;
        bool reported;
    };
    SpaceFaults noJoin;
    noJoin.noJoin = true;
    for (const Case& c : {Case{"none", SpaceFaults(), false}, Case{"the halves left apart", noJoin, true}}) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(context->ExecuteCommand(new TestSpaceCommand(Word("abcd", 2), c.faults)));
        context->Undo();
        EXPECT_EQ(requirements.Fired("gSCI_99"), c.reported);
        EXPECT_EQ(Records() == records, !c.reported);
        requirements.Clear();
    }
}

// GetDocumentSize must always equal a recount from scratch. The recount is the duration checksum
// plus the size, plus the layout signature, plus for each element its type code, start position
// and twice its length. A word of length 4 at position 3 adds its type code plus 3 plus 8.
TEST_F(CommandFrameTest, TheKeptDocumentSizeEqualsAWalk) {
    build.OneParagraphDocument("abcd efg");
    Show();
    // What a walk over every element, counting positions, and over every
    // line gives.
    auto walked = [&] {
        u32 sum = doc.Duration().Checksum() + u32(doc.Size()), at = 0;
        for (const BlQK* e = doc.first; e; e = e->next) {
            sum += e->GetTypeCode() + at + 2 * e->GetLength();
            at += e->GetLength();
        }
        return sum + Model().LayoutSignature();
    };
    u32 stamp = 0;
    struct Step {
        const char* what;
        std::function<void()> run;
        bool changes;
    };
    const std::vector<Step> steps = {
        {"laid out", [] {}, true},
        {"a space typed", [&] { context->ExecuteCommand(new TestSpaceCommand(Word("abcd", 2))); }, true},
        {"undone", [&] { context->Undo(); }, true},
        {"redone", [&] { context->Redo(); }, true},
        {"a word added outside any command",
         [&] {
             // Inserted and renumbered outside any command, so the kept size must follow direct
             // document changes too.
             doc.InsertBefore(new BlQK_WordW("zz"), doc.last->prev);
             doc.first->UpdatePositionsFrom();
         },
         true},
        {"the history cleared", [&] { context->stack.Clear(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        EXPECT_EQ(context->GetDocumentSize(), walked());
        // Each step but clearing the history must change the stamp; clearing leaves document and
        // layout alone.
        EXPECT_EQ(context->GetDocumentSize() != stamp, step.changes);
        stamp = context->GetDocumentSize();
    }
}

// One command done and one undone first, so a refusal can be seen to keep the redo entry. Every
// refusal must fire exactly its code: TSCd0 on table and row tags, TSCd1 on the paragraph tag. It
// must also leave records, lines, status updates, history and a visible caret unchanged.
TEST_F(CommandFrameTest, ACheckBeforeAnyChangeRefusesAndLeavesEverythingAsItWas) {
    TextAndTable(0);
    ASSERT_TRUE(context->ExecuteCommand(new TestSpaceCommand(Word("two", 1))));
    ASSERT_TRUE(context->ExecuteCommand(new TestSpaceCommand(Word("four", 1))));
    context->Undo();
    const std::string records = Records();
    const std::string lines = Lines();
    const int statusUpdates = context->statusUpdates;
    struct Case {
        const char* where;
        u32 ordinal;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"on the table tag", Find(BlQKType::kTable)->position, "TSCd0"},
        {"on a row tag", Find(BlQKType::kRow)->position, "TSCd0"},
        {"on the first paragraph tag", Find(BlQKType::kParagr)->position, "TSCd1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_FALSE(context->ExecuteCommand(new TestSpaceCommand(c.ordinal)));
        EXPECT_TRUE(requirements.Fired(c.code));
        EXPECT_EQ(requirements.Codes().size(), 1u);
        requirements.Clear();
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(context->statusUpdates, statusUpdates);
        // A refused command must not touch the history: the undone command stays redoable and one
        // stays done.
        EXPECT_TRUE(context->stack.CanRedo());
        EXPECT_EQ(context->stack.DoneCount(), 1u);
        EXPECT_FALSE(Model().caret.Hidden());
    }
}

TEST_F(CommandFrameTest, TheSelectionChoosesTheCommandClass) {
    build.Frame();
    build.Paragraph();
    build.Text("abc def");
    build.ParagraphEnd();
    build.Table({60, 60}, {{"gh", "ij"}, {"qr", "st"}});
    build.Paragraph();
    build.Text("kl");
    build.ParagraphEnd();
    build.Table({60}, {{"mn"}, {"uv"}});
    build.Paragraph();
    build.Text("op");
    build.ParagraphEnd();
    Show();
    // A selection leaving a table takes its rows whole: an end inside the
    // table stands on the boundary of a row, on the table line.
    struct Case {
        const char* selection;
        u32 begin;
        u32 end;
        SelectionCase want;
    };
    const std::vector<Case> cases = {
        {"body text", Word("abc"), Word("def", 2), SelectionCase::kCompoundTopTopOrSimple},
        {"one cell", Word("gh"), Word("gh", 2), SelectionCase::kSimpleInACell},
        {"two cells of a table", Word("gh", 1), Word("ij", 1), SelectionCase::kSubtableData},
        {"body text into a table's first row", Word("def", 1), Word("gh", 1), SelectionCase::kCompoundTopTable},
        {"a table's second row into body text", Word("qr", 1), Word("kl", 1), SelectionCase::kCompoundTableTop},
        {"a table's second row into another table", Word("qr", 1), Word("mn", 1),
         SelectionCase::kCompoundTableOtherTable},
        {"across a whole table", Word("def", 1), Word("op", 1), SelectionCase::kCompoundTopTopOrSimple},
    };
    // Cleared first, so each case starts from no selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        Model().ClearSelection();
        Model().SelectOrdinalRange(c.begin, c.end);
        ASSERT_TRUE(Model().selection.IsActive());
        EXPECT_EQ(ChooseSelectionCase(Model()), c.want);
    }
    EXPECT_TRUE(requirements.None());
}

TEST_F(CommandFrameTest, CaretMembersPlaceTheCaretDropPendingMovesAndShowTheStyle) {
    build.Frame();
    build.Paragraph();
    build.Text("ab");
    build.StylePost(world.TestFace(12, 1));
    build.Text(" cd");
    build.Sound(3);
    build.ParagraphEnd();
    Show();
    ThreadCaretMover mover(&Model().caret);
    FakeToolBarValues& toolBar = context->toolBar;
    BlQK* post = Find(BlQKType::kStylePost);
    BlQK* paragraph = Find(BlQKType::kParagr);

    // Samples are added before each move, so the reset to 0 shows that the move dropped them.
    mover.AddPlayedSamples(480);
    toolBar.styleShows = 0;
    Model().SetCaretToOrdinal(Word("cd", 1));
    EXPECT_EQ(CaretOrdinal(), Word("cd", 1));
    EXPECT_EQ(mover.PlayedSamples(), 0);
    // Each caret placement shows the style once, for the caret's own element.
    EXPECT_EQ(toolBar.styleShows, 1);
    EXPECT_EQ(toolBar.shownElement, Model().caret.Element());

    // Normalised: off the paragraph tag onto the first content.
    mover.AddPlayedSamples(240);
    // Normalised: from the paragraph tag the caret moves onto the tag's first word, "ab".
    Model().SetCaretToOrdinalNormalized(paragraph->position);
    EXPECT_EQ(CaretOrdinal(), Word("ab"));
    EXPECT_EQ(mover.PlayedSamples(), 0);

    // With a selection the style shown is that of its first content
    // element: the word after the post the selection starts at.
    Model().SelectOrdinalRange(post->position, Word("cd", 1));
    ASSERT_TRUE(Model().selection.IsActive());
    // Nulled first, so the check below sees a fresh show and not the earlier one.
    toolBar.shownElement = nullptr;
    Model().SetCaretToOrdinal(Word("cd", 1));
    ASSERT_NE(toolBar.shownElement, nullptr);
    EXPECT_TRUE(toolBar.shownElement->IsContent());
    // The post's position plus one is the word " cd" that follows it.
    EXPECT_EQ(toolBar.shownElement->position, post->position + 1);

    // Re-seated at the start: the caret, the hit position and the selection.
    mover.AddPlayedSamples(240);
    // Resets caret, hit position and selection to the first line's start together, and drops
    // pending samples.
    Model().ReseatCaretAtStart();
    EXPECT_EQ(CaretOrdinal(), Model().lines.first->StartOrdinal());
    EXPECT_EQ(Model().hitPosition.Ordinal(), Model().lines.first->StartOrdinal());
    EXPECT_EQ(mover.PlayedSamples(), 0);
    EXPECT_TRUE(Model().selection.selection.IsEmpty());
    EXPECT_TRUE(requirements.None());
}

// Runs a check inside Do.
class ProbeCommand : public ICommand {
public:
    // Do and Undo both run the probe; the test counts three probes, from Execute, Undo and Redo.
    explicit ProbeCommand(std::function<void()> probe) : probe(std::move(probe)) {}
    bool Do(ICommandContext*) override {
        probe();
        return true;
    }
    void Undo(ICommandContext*) override { probe(); }
    std::function<void()> probe;
};

TEST_F(CommandFrameTest, TheContextRunsCommandsUnderTheLockAndAnswersForTheToolBar) {
    build.OneParagraphDocument("ab");
    Show();
    int lockedOut = 0;
    // Tries the document lock from another thread while the command runs; a failed TryEnter means
    // the context holds it. Joining makes the count final before it is read.
    auto probe = [&] {
        std::thread other([&] {
            if (!documentLock->TryEnter())
                ++lockedOut;
            else
                documentLock->Leave();
        });
        other.join();
    };
    EXPECT_TRUE(context->ExecuteCommand(new ProbeCommand(probe)));
    context->Undo();
    context->Redo();
    EXPECT_EQ(lockedOut, 3);
    // Undo and Redo stop the transport first.
    EXPECT_EQ(context->transportStops, 2);

    // The zoom index comes from the global tool bar. With none, GetZoomIndex gives 32 and
    // ShowStyle reaches no tool bar.
    context->toolBar.zoom = 64;
    EXPECT_EQ(context->GetZoomIndex(), 64);
    const int shows = context->toolBar.styleShows;
    context->ShowStyle(nullptr, nullptr, nullptr);
    EXPECT_EQ(context->toolBar.styleShows, shows + 1);
    globalToolBar = nullptr;
    EXPECT_EQ(context->GetZoomIndex(), 32);
    context->ShowStyle(nullptr, nullptr, nullptr);
    EXPECT_EQ(context->toolBar.styleShows, shows + 1);
    // Restored, so the fixture's teardown sees the tool bar it set.
    globalToolBar = &context->toolBar;
}

}  // namespace
