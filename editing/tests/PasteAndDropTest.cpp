// Paste and drops into a document through the command context: text of
// other programs and the editor's own blocks inserted at the caret or the
// drop point as one undoable command, tables into cells, refusals that
// leave the document and the history as they were, and whole drags of the
// selection from its document.
#include <functional>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQK_WordW.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "editing/COMDropTargetDQK.h"
#include "editing/COMObjDataQKCopy.h"
#include "editing/ClipboardFragment.h"
#include "editing/FormatEtc.h"
#include "editing/SelectionDrag.h"
#include "editing/UndoStack.h"
#include "foundation/ByteStreams.h"
#include "platform/headless/Headless.h"
#include "platform/core/DisplayBackend.h"
#include "view/Scroll.h"

namespace {

namespace hl = pel::headless;

// The elements between the frame tags: words as their text, "_" a space,
// "|" a paragraph end, "P" a paragraph tag, "S" a style post, "[" "]" a
// table's tags, "{" "}" a cell's (rows left out).
std::string Shape(const DataQK& d) {
    std::string s;
    for (const BlQK* e = d.first; e; e = e->next) {
        std::string item;
        switch (e->GetTypeCode()) {
        case BlQKType::kWord: {
            const auto* w = static_cast<const BlQK_WordW*>(e);
            for (u32 i = 0; i < w->GetLength(); ++i)
                item += char(w->Text()[i]);
            break;
        }
        case BlQKType::kSpace: item = "_"; break;
        case BlQKType::kParagrEnd: item = "|"; break;
        case BlQKType::kParagr: item = "P"; break;
        case BlQKType::kStylePost: item = "S"; break;
        case BlQKType::kTable: item = "["; break;
        case BlQKType::kTableEnd: item = "]"; break;
        case BlQKType::kCell: item = "{"; break;
        case BlQKType::kCellEnd: item = "}"; break;
        default: break;
        }
        if (!item.empty())
            s += (s.empty() ? "" : " ") + item;
    }
    return s;
}

std::vector<u8> Bytes(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

// An own block holding the fragment: header with its length, the global
// style and wave-format tables, the fragment's records.
std::vector<u8> OwnBlockOf(DataQK& fragment) {
    struct Collect : IWrStream {
        bool Write(const void* p, u32 n) override {
            bytes.insert(bytes.end(), static_cast<const u8*>(p), static_cast<const u8*>(p) + n);
            return true;
        }
        std::vector<u8> bytes;
    } body;
    globalStyleTables->Write(body);
    waveFormatTable->Write(body);
    fragment.WriteAll(body);
    const u32 length = u32(body.bytes.size()) + 9;
    std::vector<u8> out{0x11, 0x11, 0x22, 0x22, 4, u8(length), u8(length >> 8), u8(length >> 16), u8(length >> 24)};
    out.insert(out.end(), body.bytes.begin(), body.bytes.end());
    return out;
}

class PasteAndDropTest : public EditFixture {
protected:
    void SetUp() override {
        EnsureWaveFormatTable();
        if (pel::BackendIsHeadless())
            hl::ClearModal();
        ASSERT_EQ(OleInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        if (pel::BackendIsHeadless())
            hl::EmptyForeignClipboard();
        OleUninitialize();
    }
    // The paragraph "abcd" with the caret at "ab|cd".
    void Abcd() {
        Renew();
        build.OneParagraphDocument("abcd");
        Show();
        PlaceCaret(At(2)->position + 2);
    }
    u32 Done() { return context->stack.DoneCount(); }
    // Pastes what another program put on the clipboard.
    bool PasteForeign(std::vector<hl::ClipBlock> blocks) {
        hl::SetForeignClipboard(std::move(blocks));
        return Model().PasteFromClipboard();
    }
    // Undo gives the records before, Redo the records after.
    void ExpectOneUndo(const std::string& before) {
        const std::string after = Records();
        context->Undo();
        EXPECT_EQ(Records(), before);
        context->Redo();
        EXPECT_EQ(Records(), after);
        EXPECT_EQ(Lines(), FreshLines());
    }
};

TEST_F(PasteAndDropTest, TextOfOtherProgramsPastesAtTheCaretAsOneCommand) {
    // Text takes the style at the caret; its new paragraphs are in the
    // default style, so a post gives the rest of the caret's paragraph its
    // look back.
    struct Case {
        const char* what;
        std::vector<hl::ClipBlock> blocks;
        const char* shape;
    } cases[] = {
        {"CR LF", {{CF_TEXT, Bytes(std::string("x\r\ny", 5))}}, "P abx | P y S cd |"},
        {"LF CR", {{CF_TEXT, Bytes(std::string("x\n\ry", 5))}}, "P abx | P y S cd |"},
        {"two LF", {{CF_TEXT, Bytes(std::string("x\n\ny", 5))}}, "P abx | P | P y S cd |"},
        {"a tab", {{CF_TEXT, Bytes(std::string("x\ty", 4))}}, "P abx _ _ _ _ ycd |"},
        {"UTF-16 before ANSI", {{CF_TEXT, Bytes("q")}, {CF_UNICODETEXT, {'u', 0, 'v', 0, 0, 0}}}, "P abuvcd |"},
        {"ANSI without a terminator", {{CF_TEXT, Bytes("xyz")}}, "P abxyzcd |"},
        {"UTF-16 of an odd size", {{CF_UNICODETEXT, {'x', 0, 'y', 0, 'z'}}}, "P abxycd |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Abcd();
        const std::string before = Records();
        ASSERT_TRUE(PasteForeign(c.blocks));
        EXPECT_EQ(Shape(doc), c.shape);
        EXPECT_EQ(Done(), 1u);
        ExpectOneUndo(before);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
}

TEST_F(PasteAndDropTest, NothingToPasteOrADamagedBlockLeavesDocumentAndHistory) {
    std::vector<u8> damaged = Bytes(std::string("\x11\x11\x22\x22\x04\x12\x00\x00\x00", 9));
    damaged.insert(damaged.end(), {0x20, 0x03, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00, 0x00});
    // Another editor's table of one cell with the top byte of its column
    // width changed: the width record follows the tables, the table's type
    // byte and its 13 bytes of properties.
    DataQK table;
    DocumentBuilder b(table, world.TestFace());
    b.Table({40}, {{"x"}});
    DataQK none;
    const size_t tablesEnd = OwnBlockOf(none).size();
    std::vector<u8> wideTable = OwnBlockOf(table);
    ASSERT_EQ(wideTable[tablesEnd], 0x80);
    wideTable[tablesEnd + 14 + 3] = 0x7F;
    struct Case {
        const char* what;
        std::vector<hl::ClipBlock> blocks;
    } cases[] = {
        {"an empty clipboard", {}},
        {"a picture only", {{2, {1, 2, 3}}}},
        {"empty text", {{CF_TEXT, {0}}}},
        {"a damaged own block beside its text", {{kOwnClipboardFormat, damaged}, {CF_TEXT, Bytes("abc")}}},
        {"an own block of another version", {{kOwnClipboardFormat, {0x11, 0x11, 0x22, 0x22, 3, 9, 0, 0, 0}}}},
        {"an own table block with a width out of bounds", {{kOwnClipboardFormat, wideTable}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Abcd();
        const std::string before = Records();
        Model().HideCaret();
        EXPECT_FALSE(PasteForeign(c.blocks));
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(Done(), 0u);
        EXPECT_FALSE(Model().caret.Hidden());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
}

TEST_F(PasteAndDropTest, CopiedContentPastesAsItWasWhenCopied) {
    // The source and the empty target share their paragraph tag.
    auto document = [this](const std::string& text) {
        Renew();
        build.Frame();
        build.Paragraph();
        build.Text(text);
        build.ParagraphEnd();
        Show();
    };
    document("ab c");
    const std::string copied = Records();
    Model().SelectAll();
    ASSERT_TRUE(Model().CopySelectionToClipboard());
    // Edited after the copy: the clipboard keeps what was copied.
    PlaceCaret(At(2)->position);
    Model().TypeCharacter('z');
    ASSERT_NE(Records(), copied);
    document("");
    const std::string empty = Records();
    ASSERT_TRUE(Model().PasteFromClipboard());
    EXPECT_EQ(Records(), copied);
    ExpectOneUndo(empty);
}

TEST_F(PasteAndDropTest, AWholeTableFillsCellsWhereAnythingElseWithCellsGoesNowhere) {
    struct Case {
        const char* what;
        std::function<void(DocumentBuilder&)> fragment;
        bool inserted;
        const char* shape;  // of the target table's cells
    } cases[] = {
        {"a table of one row", [](DocumentBuilder& b) { b.Table({40, 40}, {{"x", "y"}}); }, true,
         "{ P x | } { P y | } { P c | } { P d | }"},
        {"text, then a table", [](DocumentBuilder& b) {
             b.Text("t");
             b.ParagraphEnd();
             b.Table({40}, {{"x"}});
             b.Paragraph();
             b.Text("u");
         }, false, "{ P a | } { P b | } { P c | } { P d | }"},
        {"text alone", [](DocumentBuilder& b) { b.Text("t"); }, true, "{ P ta | } { P b | } { P c | } { P d | }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renew();
        build.Frame();
        build.DefaultParagraph();
        build.ParagraphEnd();
        build.Table({40, 40}, {{"a", "b"}, {"c", "d"}});
        build.DefaultParagraph();
        build.ParagraphEnd();
        Show();
        // Built apart and offered as another editor's block.
        DataQK fragment;
        DocumentBuilder b(fragment, world.TestFace());
        c.fragment(b);
        const std::vector<u8> block = OwnBlockOf(fragment);
        // The caret at the start of the first cell's word.
        PlaceCaret(build.cells[0]->next->next->position);
        const std::string before = Records();
        EXPECT_EQ(PasteForeign({{kOwnClipboardFormat, block}}), c.inserted);
        const std::string shape = Shape(doc);
        const size_t open = shape.find('['), close = shape.rfind(']');
        ASSERT_NE(open, std::string::npos);
        EXPECT_EQ(shape.substr(open + 2, close - open - 3), c.shape);
        EXPECT_EQ(Done(), c.inserted ? 1u : 0u);
        if (c.inserted)
            ExpectOneUndo(before);
        else
            EXPECT_EQ(Records(), before);
    }
}

TEST_F(PasteAndDropTest, DropsInsertAtThePointOrMarkTheDraggedSelection) {
    Abcd();
    // Where the caret would stand at "abc|d".
    PlaceCaret(At(2)->position + 3);
    Rectl bar;
    Model().caret.CaretRect(bar);
    PlaceCaret(At(2)->position);
    const std::string before = Records();

    // Another program's text goes in at the point, as one command.
    hl::SetForeignClipboard({{CF_TEXT, Bytes("xy")}});
    IDataObject* foreign = nullptr;
    ASSERT_EQ(OleGetClipboard(&foreign), S_OK);
    EXPECT_TRUE(context->DropData(bar.left + 1, bar.top + 2, foreign));
    EXPECT_EQ(Shape(doc), "P abcxyd |");
    EXPECT_EQ(Done(), 1u);
    ExpectOneUndo(before);
    foreign->Release();

    // A block that does not read is refused and changes nothing.
    hl::SetForeignClipboard({{kOwnClipboardFormat, {0x11, 0x11, 0x22, 0x22, 4, 0x40, 0, 0, 0, 0x20}}});
    ASSERT_EQ(OleGetClipboard(&foreign), S_OK);
    const std::string now = Records();
    EXPECT_FALSE(context->DropData(bar.left + 1, bar.top + 2, foreign));
    EXPECT_EQ(Records(), now);
    EXPECT_EQ(Done(), 1u);
    foreign->Release();

    // The selection being dragged, dropped back on its document: the drop
    // point is marked for the source, nothing goes in.
    Model().SelectAll();
    auto* dragged = new COMObjDataQKCopy(&Model().selection);
    dragged->AddRef();
    EXPECT_TRUE(context->DropData(bar.left + 1, bar.top + 2, dragged));
    EXPECT_EQ(Model().selection.droppedHere, 1);
    EXPECT_TRUE(Model().selection.IsActive());
    EXPECT_EQ(Records(), now);
    EXPECT_EQ(Done(), 1u);
    dragged->Release();
}

TEST_F(PasteAndDropTest, CutAndAMoveElsewhereDeleteTheSelectionAsOneCommand) {
    // Selects "bc" of "abcd", as a mouse drag does.
    auto selectBc = [this] {
        Abcd();
        PlaceCaret(At(2)->position + 1);
        Scroll& m = Model();
        m.HideCaret();
        m.selection.Reset(m.caret);
        m.selection.Begin();
        Scroll_Iter end(m.caret);
        end.SetToOrdinal(At(2)->position + 3);
        m.selection.selection.ExtendTo(end);
        m.ShowCaret();
        ASSERT_TRUE(m.selection.IsActive());
    };
    struct Case {
        const char* what;
        bool select;
        std::function<bool(Scroll&)> act;
        bool changed;
        const char* clipboard;  // the clipboard block's shape: a copy starts with the style post of its begin
    } cases[] = {
        {"Cut", true, [](Scroll& m) { return m.CutSelection(); }, true, "S bc"},
        {"Cut without a selection", false, [](Scroll& m) { return m.CutSelection(); }, false, "zz"},
        {"a move to another program", true, [](Scroll& m) { return DeleteDraggedSelection(m); }, true, "zz"},
        {"a move elsewhere without a selection", false, [](Scroll& m) { return DeleteDraggedSelection(m); },
         false, "zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::SetForeignClipboard({{CF_TEXT, Bytes("zz")}});
        if (c.select)
            selectBc();
        else
            Abcd();
        const std::string before = Records();
        EXPECT_EQ(c.act(Model()), c.changed);
        EXPECT_EQ(Shape(doc), c.changed ? "P ad |" : "P abcd |");
        EXPECT_EQ(Done(), c.changed ? 1u : 0u);
        if (c.changed)
            ExpectOneUndo(before);
        IDataObject* clip = nullptr;
        ASSERT_EQ(OleGetClipboard(&clip), S_OK);
        ClipboardRead r = ReadDataObjectFragment(clip);
        clip->Release();
        ASSERT_NE(r.fragment, nullptr);
        EXPECT_EQ(Shape(*r.fragment), c.clipboard);
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
}

}  // namespace
