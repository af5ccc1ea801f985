// The insertion commands on small documents in the test face: the records
// a paste, a picture, a pair of wave zoom posts and a recording leave
// between the frame tags, worked out by hand, and what Undo and Redo make
// of them; the refusals and who frees a refused fragment.
#include <functional>

#include "EditFixture.h"
#include "InsertTestSupport.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/BlQK_Image.h"
#include "document/CharStyleIndex.h"
#include "editing/CommandInsertExtern.h"
#include "editing/CommandInsertExternTAsSubTable.h"
#include "editing/CommandPutImage.h"
#include "editing/CommandPutStylePostsToChangeSoundStyle.h"
#include "editing/UndoStack.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace {

// Records as hex: a word, a style post, a paragraph tag (u16 little-endian
// payloads), joined by blanks.
std::string Word(const std::string& text) {
    // Each character becomes a little-endian u16 after a head holding the length; for example,
    // Word("ab") gives "20 02 61 00 62 00".
    char head[16];
    std::snprintf(head, sizeof head, "20 %02x", unsigned(text.size()));
    std::string s = head;
    for (char c : text) {
        char unit[16];
        std::snprintf(unit, sizeof unit, " %02x 00", unsigned(c));
        s += unit;
    }
    return s;
}
// The index goes low byte first; for example, Tag(0x54, 0x0102) gives "54 02 01".
std::string Tag(u8 type, u16 index) {
    char s[16];
    std::snprintf(s, sizeof s, "%02x %02x %02x", type, index & 0xFF, index >> 8);
    return s;
}
// Empty parts are skipped, so no doubled blank appears. For example, Join({"a", "", "b"}) gives "a
// b". A fragment with no records between its frame tags can therefore stand in a list.
std::string Join(std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts)
        if (!p.empty())
            s += (s.empty() ? "" : " ") + p;
    return s;
}

class InsertCommandsTest : public EditFixture {
public:
    // The paragraph "abcd" in the test face; the caret's place "ab|cd".
    u32 Abcd() {
        build.OneParagraphDocument("abcd");
        Show();
        return At(2)->position + 2;
    }
    u16 Face() const { return CharStyleIndex(world.TestFace()).index; }
    u16 Bold() const { return CharStyleIndex(world.TestFace(12, 1)).index; }
    // The paragraph tag's record, as the document was built.
    std::string ParagraphTag() const { return Records().substr(0, 8); }
    // This lets a test check that a refused command left no step on the undo stack.
    u32 Done() const { return context->stack.DoneCount(); }
    // The lines kept by the commands must equal a layout made from nothing. No requirement may
    // have fired, and the codes that did fire are printed.
    void ExpectFreshLayoutAndNoReport() {
        EXPECT_EQ(Lines(), FreshLines());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
};

// Each case builds its fragment before the command takes it, so the expected records can be read
// from the fragment itself.
TEST_F(InsertCommandsTest, APasteGoesInWithItsStyleBoundariesAndUndoAndRedoAreExact) {
    struct Case {
        const char* what;
        // Builds the fragment; answers the records expected after the Do,
        // given the paragraph tag's record.
        std::function<std::string(InsertCommandsTest&, DataQK&, const std::string&)> fragment;
    };
    const std::vector<Case> cases = {
        {"a table closes the paragraph and opens one of its style after it",
         [](InsertCommandsTest& t, DataQK& d, const std::string& p) {
             DocumentBuilder b(d, t.world.TestFace());
             BlQKTagTable* table = b.Table({40}, {{"x"}});
             // The row as a fresh layout fits it: one line and the padding.
             table->SetRowHeight(0, 16 + table->props.GetCellPaddingHeight());
             // The table's records are read from the fragment now, before the command takes it.
             // The paragraph around the caret is closed before them and reopened with the same tag
             // after them.
             return Join({p, Word("ab"), "53", Hex(RecordsBetweenFrameTags(d)), p, Word("cd"), "53"});
         }},
        {"a first post repeating the caret's style is dropped, the words join",
         [](InsertCommandsTest& t, DataQK& d, const std::string& p) {
             DocumentBuilder b(d, t.world.TestFace());
             // The post repeats the caret's style, so it is dropped. Then "ab", "xy" and "cd"
             // merge into one word.
             b.StylePost(t.world.TestFace());
             b.Text("xy");
             return Join({p, Word("abxycd"), "53"});
         }},
        {"content ending in another style is followed by a restoring post",
         [](InsertCommandsTest& t, DataQK& d, const std::string& p) {
             DocumentBuilder b(d, t.world.TestFace());
             b.StylePost(t.world.TestFace(12, 1));
             b.Text("xy");
             // A post to bold goes before "xy", and a post back to the face goes before "cd".
             return Join({p, Word("ab"), Tag(0x54, t.Bold()), Word("xy"), Tag(0x54, t.Face()), Word("cd"), "53"});
         }},
        {"whole paragraphs in between",
         [](InsertCommandsTest& t, DataQK& d, const std::string& p) {
             DocumentBuilder b(d, t.world.TestFace());
             b.Text("x");
             b.ParagraphEnd();
             b.Paragraph();
             b.Text("y z");
             // The blank in "y z" stays between the words "y" and "zcd". The open last paragraph
             // takes the caret paragraph's rest.
             return Join({p, Word("abx"), "53", p, Word("y"), "22", Word("zcd"), "53"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Renew gives each case a new document, so no case sees another's edits.
        Renew();
        const u32 at = Abcd();
        const std::string before = Records();
        // The fragment is handed to the command. After a successful Do, the command must own it.
        auto* fragment = new DataQK;
        const std::string expected = c.fragment(*this, *fragment, ParagraphTag());
        auto* command = new CommandInsertExtern(fragment, at);
        ASSERT_TRUE(context->ExecuteCommand(command));
        EXPECT_TRUE(command->OwnsFragment());
        EXPECT_EQ(Records(), expected);
        // The caret ends where the command says the pasted content ends.
        EXPECT_EQ(CaretOrdinal(), command->EndOrdinal());
        ExpectFreshLayoutAndNoReport();
        context->Undo();
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(CaretOrdinal(), at);
        ExpectFreshLayoutAndNoReport();
        // A redo adds no second paragraph end, tag or post.
        context->Redo();
        EXPECT_EQ(Records(), expected);
        ExpectFreshLayoutAndNoReport();
    }
}

// From the second column the target has one column and three rows left. So the 3 x 3 fragment
// fills b0, b1 and b2 with "p", "s" and "v", and "a0" to "a2" stay.
TEST_F(InsertCommandsTest, ATablePastedIntoCellsFillsTheRoomThereAndUndoGivesTheCellsBack) {
    // 2 columns, 3 rows; the fragment 3 x 3, pasted at the first row's
    // second cell: one column and three rows are filled.
    build.Frame();
    build.Paragraph();
    build.ParagraphEnd();
    build.Table({40, 40}, {{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2|c2"}});
    build.Paragraph();
    build.ParagraphEnd();
    Show();
    BlQKTagTable* table = InsertTestSupport::Tables(doc)[0];
    const std::string before = Records();
    auto* fragment = new DataQK;
    DocumentBuilder(*fragment, world.TestFace()).Table({30, 30, 30}, {{"p", "q", "r"}, {"s", "t", "u"}, {"v", "w", "x"}});
    // "b0" is the cell's first word: after its paragraph tag.
    const u32 inB0 = build.cells[1]->position + 3;
    auto* command = new CommandInsertExternTAsSubTable(fragment, inB0);
    ASSERT_TRUE(context->ExecuteCommand(command));
    EXPECT_EQ(command->Columns(), 1);
    EXPECT_EQ(command->Rows(), 3);
    ScrTable* line = InsertTestSupport::LineOf(Model(), table);
    const char* expected[3][2] = {{"a0", "p"}, {"a1", "s"}, {"a2", "v"}};
    for (i16 r = 0; r < 3; ++r)
        for (i16 c = 0; c < 2; ++c)
            EXPECT_EQ(InsertTestSupport::CellText(*line, c, r), expected[r][c]) << c << "," << r;
    // The fragment's cells outside the block stay in it.
    EXPECT_EQ(InsertTestSupport::CellText(*fragment, 1, 0), "q");
    EXPECT_EQ(InsertTestSupport::CellText(*fragment, 0, 1), "");
    EXPECT_EQ(CaretOrdinal(), build.cells[1]->position + 2);
    ExpectFreshLayoutAndNoReport();
    context->Undo();
    EXPECT_EQ(Records(), before);
    ExpectFreshLayoutAndNoReport();
    context->Redo();
    // The table's line is found again after the redo, because the relayout may have replaced it.
    line = InsertTestSupport::LineOf(Model(), table);
    EXPECT_EQ(InsertTestSupport::CellText(*line, 1, 2), "v");
    ExpectFreshLayoutAndNoReport();
}

// The fragment's first cell spans both columns, which the target's cells do not match. So the
// paste must be refused without touching the document.
TEST_F(InsertCommandsTest, ATableWhoseCombinedCellsDoNotLineUpIsRefusedAndStaysTheCallers) {
    build.Frame();
    build.Paragraph();
    build.ParagraphEnd();
    build.Table({40, 40}, {{"a", "b"}, {"c", "d"}});
    build.Paragraph();
    build.ParagraphEnd();
    Show();
    ScrTable* line = InsertTestSupport::LineOf(Model(), InsertTestSupport::Tables(doc)[0]);
    ASSERT_NE(line, nullptr);
    const std::string before = Records();
    const u32 done = Done();
    auto* fragment = new DataQK;
    DocumentBuilder f(*fragment, world.TestFace());
    f.Table({30, 30}, {{"p", "q"}, {"r", "s"}});
    f.cells[0]->extraColumns = 1;  // p spans both columns
    auto* command = new CommandInsertExternTAsSubTable(fragment, build.cells[0]->position + 2);
    EXPECT_FALSE(context->ExecuteCommand(command));
    EXPECT_EQ(Records(), before);
    // A refusal adds no undo step.
    EXPECT_EQ(Done(), done);
    // This refusal is an answer of the command, not a failed requirement.
    EXPECT_TRUE(requirements.None());
    // The refused command left the fragment to the caller, so it is freed here once.
    delete fragment;
}

TEST_F(InsertCommandsTest, APictureInAWordSplitsItAndUndoJoinsItAndRedoPutsTheSameObject) {
    const u32 at = Abcd();
    const std::string before = Records();
    BlQK_Image* picture = InsertTestSupport::LonePicture(*world.gc, world.TestFace());
    // The picture goes into a throwaway chain only to read its record. It is then unlinked and its
    // links cleared, so `alone` ends empty and the picture is detached.
    DataQK alone;
    alone.Append(picture);
    const std::string pictureRecord = Hex(RecordsBetweenFrameTags(alone));
    alone.Unlink(picture);
    picture->prev = picture->next = nullptr;
    PlaceCaret(at);
    auto* command = new CommandPutImage(picture);
    ASSERT_TRUE(context->ExecuteCommand(command));
    EXPECT_EQ(Records(), Join({ParagraphTag(), Word("ab"), pictureRecord, Word("cd"), "53"}));
    // The picture takes one ordinal, so the caret lands just after it.
    EXPECT_EQ(CaretOrdinal(), at + 1);
    // While the picture is in the document the command holds nothing. Undo hands the same object
    // back to it.
    EXPECT_EQ(command->Held(), nullptr);
    ExpectFreshLayoutAndNoReport();
    context->Undo();
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(command->Held(), picture);
    ExpectFreshLayoutAndNoReport();
    context->Redo();
    // Redo puts the very object back, not a copy.
    EXPECT_EQ(doc.Locate(at).element, picture);
    ExpectFreshLayoutAndNoReport();
}

TEST_F(InsertCommandsTest, AWaveZoomWithNothingSelectedPutsTwoPostsWithTheCaretBetween) {
    struct Case {
        const char* what;
        i8 horizontal, vertical;
        // The changing post's zooms; the command is refused when unset.
        bool kept;
        i8 postHorizontal, postVertical;
    };
    // With both zooms set, only the horizontal one changes in the post. When neither differs from
    // the caret's style, nothing happens and the command is refused.
    const Case cases[] = {
        {"horizontal", 2, 0, true, 2, 0},
        {"vertical, the horizontal as the caret's", 0, -1, true, 0, -1},
        {"both differ: the horizontal only", 3, 1, true, 3, 0},
        {"the caret style's own zooms", 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renew();
        const u32 at = Abcd();
        const std::string before = Records();
        const u32 done = Done();
        PlaceCaret(at);
        // Negative zooms go through u8; for example, -1 is passed as 255.
        ASSERT_EQ(context->ExecuteCommand(new CommandPutStylePostsToChangeSoundStyle(u8(c.horizontal), u8(c.vertical))),
                  c.kept);
        if (!c.kept) {
            EXPECT_EQ(Records(), before);
            EXPECT_EQ(Done(), done);
            continue;
        }
        CharStyle changed = world.TestFace();
        changed.waveHoriz.SetStored(c.postHorizontal);
        changed.waveVert.SetStored(c.postVertical);
        // The changed post and then a post back to the face both go between "ab" and "cd". The
        // caret sits between them, at at + 1, and takes the changed style.
        EXPECT_EQ(Records(), Join({ParagraphTag(), Word("ab"), Tag(0x54, CharStyleIndex(changed).index),
                                   Tag(0x54, Face()), Word("cd"), "53"}));
        EXPECT_EQ(CaretOrdinal(), at + 1);
        EXPECT_TRUE(Model().caret.CurrentStyle()->Equals(changed));
        ExpectFreshLayoutAndNoReport();
        context->Undo();
        EXPECT_EQ(Records(), before);
        ExpectFreshLayoutAndNoReport();
    }
}

TEST_F(InsertCommandsTest, ARecordingGoesInAsOneStepAndARefusedOneStaysTheCallers) {
    build.Frame();
    build.Paragraph();
    build.Text("ab");
    build.ParagraphEnd();
    build.Table({40}, {{"x"}});
    build.Paragraph();
    build.ParagraphEnd();
    Show();
    const std::string before = Records();
    // At(2) is the word "ab", so one past its position lies after "a".
    const u32 at = At(2)->position + 1;  // after "a"
    DataQK* recording = InsertTestSupport::Recording(20, world.TestFace());
    std::vector<BlQK*> blocks;
    // The blocks are collected before the insertion, so the checks below compare object identity.
    for (BlQK* e = recording->first; e; e = e->next)
        blocks.push_back(e);
    ASSERT_TRUE(context->InsertRecording(recording, at));
    // "a", the very blocks recorded, "b": no post around them, since they
    // take the style where they go.
    BlQK* e = At(2);
    // The word is cut to "a", which still starts where "ab" did.
    EXPECT_EQ(e->position, at - 1);
    EXPECT_EQ(e->GetLength(), 1u);
    for (BlQK* block : blocks) {
        e = e->next;
        EXPECT_EQ(e, block);
    }
    EXPECT_EQ(e->next->GetTypeCode(), BlQKType::kWord);
    // Each block takes one ordinal, so "b" starts 20 past the caret.
    EXPECT_EQ(e->next->position, at + 20);
    EXPECT_EQ(e->next->next->GetTypeCode(), BlQKType::kParagrEnd);
    EXPECT_EQ(CaretOrdinal(), at + 20);
    ExpectFreshLayoutAndNoReport();
    context->Undo();
    EXPECT_EQ(Records(), before);
    ExpectFreshLayoutAndNoReport();

    // The recording display hands what it recorded at the caret to the
    // host as one step.
    PlaceCaret(at);
    // Twenty blocks of 240 silent samples are appended between the begin and end calls.
    Model().BeginRecordingInsert();
    i16 silence[240] = {};
    for (int k = 0; k < 20; ++k)
        Model().AppendRecordedBlock(silence, 240);
    // The count is read after the appends, so the check covers only what EndRecordingInsert adds:
    // exactly one step.
    const u32 done = Done();
    Model().EndRecordingInsert();
    EXPECT_EQ(Done(), done + 1);
    e = At(2);
    for (int k = 0; k < 20; ++k) {
        e = e->next;
        // Each appended block becomes one element of this type, in the order appended.
        EXPECT_EQ(e->GetTypeCode(), BlQKType::kLp48);
    }
    EXPECT_EQ(e->next->position, at + 20);
    ExpectFreshLayoutAndNoReport();
    context->Undo();
    EXPECT_EQ(Records(), before);

    // Where nothing may go in, the host answers false, the history stays,
    // and the fragment is the caller's to free (once: AddressSanitizer
    // reports a second free or a leak).
    struct Refusal {
        const char* where;
        u32 ordinal;
        const char* code;
    };
    BlQKTagTable* table = InsertTestSupport::Tables(doc)[0];
    // The ordinal is on the table tag, on a cell tag, or on the paragraph tag that follows the
    // table's end. These fire "CBr1", "CBr1" and "CBr2".
    const Refusal refusals[] = {
        {"on the table tag", table->position, "CBr1"},
        {"on a cell tag", build.cells[0]->position, "CBr1"},
        {"on the paragraph tag after the table", table->end->next->position, "CBr2"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.where);
        // The requirements are cleared each time, so Fired sees only this attempt's code.
        requirements.Clear();
        const u32 done = Done();
        // The undo above left a step to redo, and a refused insertion must not drop it.
        const u32 redoable = context->stack.UndoneCount();
        DataQK* refused = InsertTestSupport::Recording(3, world.TestFace());
        EXPECT_FALSE(context->InsertRecording(refused, r.ordinal));
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(Done(), done);
        EXPECT_EQ(context->stack.UndoneCount(), redoable);
        EXPECT_TRUE(requirements.Fired(r.code));
        delete refused;
    }
}

}  // namespace
