// Character and paragraph formatting through the view model's entry points:
// what a style change leaves in the chain (posts inserted, re-indexed,
// removed; words split and joined), the selection after it, Undo giving
// the records back byte for byte; tables and blocks of cells; the style
// waiting for the next typed character; paragraph changes; table
// properties and the border drag.
#include <string>
#include <vector>

#include "EditFixture.h"
#include "InsertTestSupport.h"
#include "document/BlQKStylePost.h"
#include "document/BlQK_WordW.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyle.h"
#include "document/FontDescr.h"
#include "document/StyleParagr.h"
#include "document/StyleTables.h"
#include "editing/ChangeParagrAgents.h"
#include "editing/CommandChangeStyle.h"
#include "editing/StyleChangeAgent.h"
#include "editing/StyleChangeAgents.h"
#include "editing/UndoStack.h"
#include "editing/testsupport/ChainText.h"
#include "view/MouseCaptForVertTBord.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"
#include "widgets/WinMsg.h"
#include "win/user.h"

namespace {

class FormattingTest : public EditFixture {
public:
    // The default style with the font made bold and/or italic.
    CharStyle Styled(u8 bold, u8 italic) const {
        CharStyle s = defaultStyles->styleRef.GetCharStyle();
        FontDescr font = s.font.GetFontDescr();
        font.SetBold(bold);
        font.SetItalic(italic);
        s.font.SetFontDescr(font);
        return s;
    }
    // Paragraphs of the default style reference; '|' starts a new
    // paragraph, '*' is a bold post, '/' an italic one, '~' a plain one;
    // '+' ends a word where the next one starts.
    void Lay(const std::string& text) {
        Renew();
        requirements.Clear();
        build.Frame();
        build.DefaultParagraph();
        std::string run;
        auto flush = [&] {
            build.Text(run);
            run.clear();
        };
        for (char c : text) {
            switch (c) {
            case '|': flush(); build.ParagraphEnd(); build.DefaultParagraph(); break;
            case '*': flush(); build.StylePost(Styled(1, 0)); break;
            case '/': flush(); build.StylePost(Styled(0, 1)); break;
            case '~': flush(); build.StylePost(Styled(0, 0)); break;
            case '+': flush(); break;
            default: run += c; break;
            }
        }
        flush();
        build.ParagraphEnd();
        Show();
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        before = Records();
    }
    // "top", a table of one column and `rows` rows ("r0", "r1", ...), "end".
    void LayRows(int rows) {
        Renew();
        requirements.Clear();
        build.Frame();
        build.DefaultParagraph();
        build.Text("top");
        build.ParagraphEnd();
        std::vector<std::vector<std::string>> cells;
        for (int r = 0; r < rows; ++r)
            cells.push_back({"r" + std::to_string(r)});
        table = build.Table({60}, cells);
        build.DefaultParagraph();
        build.Text("end");
        build.ParagraphEnd();
        Show();
        before = Records();
    }
    // What a style shows: b bold, i italic, v<n> a vertical wave zoom other
    // than the default.
    static std::string Code(const CharStyle& s) {
        std::string c;
        const FontDescr& font = s.font.GetFontDescr();
        if (font.Bold())
            c += 'b';
        if (font.Italic())
            c += 'i';
        if (s.waveVert.Stored() != CharStyle().waveVert.Stored())
            c += "v" + std::to_string(s.waveVert.Stored());
        return c;
    }
    // The chain between the frame tags (ChainText), each tag followed by
    // the code of its style.
    std::string Chain() const { return ChainText(doc, Code); }
    // The word with this text.
    BlQK* Word(const std::string& text) const {
        for (BlQK* e = doc.first; e; e = e->next) {
            if (e->GetTypeCode() != BlQKType::kWord)
                continue;
            auto* w = static_cast<BlQK_WordW*>(e);
            std::string t;
            for (u32 i = 0; i < w->GetLength(); ++i)
                t += char(w->Text()[i]);
            if (t == text)
                return e;
        }
        return nullptr;
    }
    // The code of the style in effect at an element: its nearest post or
    // paragraph tag before it.
    std::string CodeAt(const BlQK* e) const {
        for (const BlQK* p = e ? e->prev : nullptr; p; p = p->prev) {
            if (p->GetTypeCode() == BlQKType::kStylePost)
                return Code(static_cast<const BlQKTagStylePostA*>(p)->GetCharStyle());
            if (p->GetTypeCode() == BlQKType::kParagr)
                return Code(*static_cast<const BlQKTagParagr*>(p)->GetCharStyleValue());
        }
        return "?";
    }
    BlQK* RowTag(int index) const {
        for (BlQK* e = doc.first; e; e = e->next)
            if (e->GetTypeCode() == BlQKType::kRow && static_cast<BlQKTagTableRow*>(e)->index == index)
                return e;
        return nullptr;
    }
    std::vector<BlQKTagParagr*> Paragraphs() const {
        std::vector<BlQKTagParagr*> all;
        for (BlQK* e = doc.first; e; e = e->next)
            if (e->GetTypeCode() == BlQKType::kParagr)
                all.push_back(static_cast<BlQKTagParagr*>(e));
        return all;
    }
    void Select(u32 a, u32 b) {
        Model().ClearSelection();
        Model().SelectOrdinalRange(a, b);
    }
    std::pair<u32, u32> Selected() {
        u32 a = 0, b = 0;
        if (Model().selection.IsActive())
            Model().selection.selection.RangeOrdinals(a, b);
        return {a, b};
    }
    u32 Done() const { return context->stack.DoneCount(); }
    void ExpectSound() {
        EXPECT_EQ(Lines(), FreshLines());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        requirements.Clear();
    }

    std::string before;
    BlQKTagTable* table = nullptr;
};

TEST_F(FormattingTest, BoldOverPartsOfTwoWordsSplitsThemSelectsTheRunAndUndoJoinsThem) {
    // P 1, "Hello" 2-6, space 7, "World" 8-12, /P 13.
    Lay("Hello World");
    Select(4, 10);
    Model().SetBoldOn();
    ASSERT_EQ(Done(), 1u);
    EXPECT_EQ(Chain(), "P \"He\" Sb \"llo\" _ \"Wo\" S \"rld\" /P");
    // He 2-3, post 4, llo 5-7, space 8, Wo 9-10, post 11, rld 12: the run
    // from the bold post up to "rld", its restoring post inside.
    EXPECT_EQ(Selected(), std::make_pair(4u, 12u));
    const std::string bold = Records();

    // A second action goes over the same run: the bold post becomes bold
    // italic, the restoring post stays outside.
    Model().SetItalicOn();
    ASSERT_EQ(Done(), 2u);
    EXPECT_EQ(Chain(), "P \"He\" Sbi \"llo\" _ \"Wo\" S \"rld\" /P");
    ExpectSound();

    context->Undo();
    EXPECT_EQ(Records(), bold);
    context->Undo();
    EXPECT_EQ(Chain(), "P \"Hello\" _ \"World\" /P");
    EXPECT_EQ(Records(), before);
    ExpectSound();
    context->Redo();
    EXPECT_EQ(Records(), bold);
    ExpectSound();
}

TEST_F(FormattingTest, CharacterStylesLeaveThesePostsAndUndoGivesTheRecordsBack) {
    enum Action { kBold, kVerticalZoom };
    struct Case {
        const char* what;
        const char* document;
        u32 a, b;
        Action action;
        const char* chain;
    };
    const Case cases[] = {
        // P 1, post 2, "one" 3-5, post 6, "two" 7-9, /P 10.
        {"first word bold already: no leading post; the repeating post goes, its words join; no post before /P",
         "*one~two", 3, 10, kBold, "P Sb \"onetwo\" /P"},
        // P 1, "one" 2-4, space 5, "two" 6-8, italic post 9, "three" 10-14.
        {"a post at the run's end stays out of it", "one two/three", 2, 9, kBold,
         "P Sb \"one\" _ \"two\" Si \"three\" /P"},
        // P 1, "Hello" 2-6, space 7, bold post 8, "big" 9-11, /P 12, P 13,
        // "my" 14-15, space 16, "World" 17-21, /P 22.
        {"a wave zoom from inside a word to inside a word over text", "Hello *big|my World", 4, 19, kVerticalZoom,
         "P \"Hello\" _ Sbv3 \"big\" /P Pv3 \"my\" _ S \"World\" /P"},
        // The paragraph tag just before the end's word closes the run.
        {"a style tag right before the end stays out of the run", "Hello *big|World", 4, 16, kVerticalZoom,
         "P \"Hello\" _ Sbv3 \"big\" /P P \"World\" /P"},
        {"already bold throughout: kept, its Undo changes nothing", "*one two", 3, 10, kBold,
         "P Sb \"one\" _ \"two\" /P"},
        // P 1, post 2, "ab" 3-4, "cd" 5-6, /P 7: two words that met before
        // stay two.
        {"words that met without a post are not joined", "*ab+cd", 5, 7, kBold, "P Sb \"ab\" \"cd\" /P"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Lay(k.document);
        context->toolBar.waveVert = 3;
        Select(k.a, k.b);
        const u32 done = Done();
        if (k.action == kBold)
            Model().SetBoldOn();
        else
            Model().SetSoundZoomVert();
        ASSERT_EQ(Done(), done + 1);
        EXPECT_EQ(Chain(), k.chain);
        ExpectSound();
        const std::string changed = Records();
        context->Undo();
        EXPECT_EQ(Records(), before);
        ExpectSound();
        context->Redo();
        EXPECT_EQ(Records(), changed);
        ExpectSound();
    }
}

// A run longer than the pane, selected with the view scrolled into its
// middle, then unselected; then made bold (Do selects it again from the
// top) and undone: each time the pane shows what a full repaint draws.
TEST_F(FormattingTest, ARunLongerThanThePaneSelectedOrRestyledDrawsWhatAFullRepaintDraws) {
    std::string text = "Alpha beta gamma";
    for (int i = 1; i < 40; ++i)
        text += "|Alpha beta gamma";
    Lay(text);
    CanvasView& view = context->view;
    auto pane = [&] {
        Model().HideCaret();
        std::vector<COLORREF> pixels;
        for (i32 y = view.pane.top; y < view.pane.bottom; ++y)
            for (i32 x = view.pane.left; x < view.pane.right; ++x)
                pixels.push_back(world.Pixel(x, y));
        return pixels;
    };
    auto expectFullRepaintAlike = [&](const char* when) {
        const std::vector<COLORREF> shown = pane();
        view.RepaintAll();
        EXPECT_EQ(pane(), shown) << when;
        return shown;
    };
    const u32 begin = Word("Alpha")->position;
    const u32 end = doc.last->prev->position;
    view.ScrollToY(200);
    const std::vector<COLORREF> plain = pane();
    Select(begin, end);
    ASSERT_EQ(view.OffsetY(), 200);
    Dump("long-run-selected");
    EXPECT_NE(expectFullRepaintAlike("selected"), plain);
    Model().ClearSelection();
    ASSERT_EQ(view.OffsetY(), 200);
    EXPECT_EQ(pane(), plain);

    Select(begin, end);
    Model().SetBoldOn();
    ASSERT_EQ(Done(), 1u);
    Dump("long-run-bold");
    expectFullRepaintAlike("bold");
    context->Undo();
    expectFullRepaintAlike("undone");
}

TEST_F(FormattingTest, AWaveZoomInsideOneWordIsRefusedAndTheHistoryStays) {
    Lay("Hello World");
    context->toolBar.waveVert = 3;
    Select(3, 5);
    Model().SetSoundZoomVert();
    EXPECT_EQ(Done(), 0u);
    EXPECT_EQ(Records(), before);
    ExpectSound();
}

TEST_F(FormattingTest, FromBodyTextToARowTagTheRowsBeforeItChange) {
    LayRows(5);
    const u32 begin = Word("top")->position;
    // A selection ending inside row 2 ends on the tag of row 3.
    Select(begin, Word("r2")->position + 1);
    ASSERT_EQ(Selected(), std::make_pair(begin, u32(RowTag(3)->position)));
    Model().SetBoldOn();
    ASSERT_EQ(Done(), 1u);
    const char* const words[] = {"top", "r0", "r1", "r2", "r3", "r4", "end"};
    const char* const codes[] = {"b", "b", "b", "b", "", "", ""};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(CodeAt(Word(words[i])), codes[i]) << words[i];
    ExpectSound();
    context->Undo();
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(CaretOrdinal(), begin);
    ExpectSound();
}

TEST_F(FormattingTest, ABlockOfCellsChangesACombinedCellOnce) {
    Renew();
    build.Frame();
    build.DefaultParagraph();
    build.Text("top");
    build.ParagraphEnd();
    // "a" spans both columns of row 0; "c" and "d" below.
    table = build.Table({40, 40}, {{"a"}, {"c", "d"}});
    build.cells[0]->extraColumns = 1;
    build.DefaultParagraph();
    build.Text("end");
    build.ParagraphEnd();
    Show();
    before = Records();
    requirements.Clear();

    Select(Word("a")->position, Word("d")->position + 1);
    ASSERT_TRUE(Model().selection.IsActive());
    auto* agent = new StyleChangeAgentFont_Bold(1);
    auto* command = new CommandChangeStyleSubtableData(Model().selection, agent);
    ASSERT_TRUE(context->ExecuteCommand(command));
    EXPECT_EQ(command->columns, 2);
    EXPECT_EQ(command->rows, 2);
    for (const char* w : {"a", "c", "d"})
        EXPECT_EQ(CodeAt(Word(w)), "b") << w;
    EXPECT_EQ(CodeAt(Word("top")), "");
    EXPECT_EQ(CodeAt(Word("end")), "");
    // One change in each of the three cells, none twice.
    std::vector<u32> positions;
    for (auto* n = agent->Records().first; n; n = n->next)
        positions.push_back(n->item->position);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_LT(positions[0], positions[1]);
    EXPECT_LT(positions[1], positions[2]);
    ExpectSound();
    context->Undo();
    EXPECT_EQ(Records(), before);
    EXPECT_TRUE(agent->IsEmpty());
    ExpectSound();
}

TEST_F(FormattingTest, WithoutASelectionTheStyleWaitsForTheNextCharacter) {
    FakeToolBarValues* bar = nullptr;
    struct Case {
        const char* what;
        const char* document;
        u32 caret;
        bool pending;
        const char* chainAfterX;
    };
    // P 1, "ab" 2-3, /P 4 (or a bold post at 2 and "ab" 3-4, /P 5).
    const Case cases[] = {
        {"plain caret style: the character is bold", "ab", 4, true, "P \"ab\" Sb \"x\" S /P"},
        {"bold caret style: an ordinary character", "*ab", 5, false, "P Sb \"abx\" /P"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Lay(k.document);
        bar = &context->toolBar;
        bar->bold = 1;
        PlaceCaret(k.caret);
        Model().SetBoldOn();
        EXPECT_EQ(Model().pendingStyle != 0, k.pending);
        EXPECT_EQ(Done(), 0u);
        EXPECT_EQ(Records(), before);
        Model().TypeCharacter('x');
        EXPECT_EQ(Chain(), k.chainAfterX);
        EXPECT_EQ(Model().pendingStyle, 0);
        ExpectSound();
    }

    // A caret move and a command each drop the waiting style.
    Lay("ab cd");
    PlaceCaret(3);
    Model().SetBoldOn();
    ASSERT_EQ(Model().pendingStyle, 1);
    PlaceCaret(4);
    EXPECT_EQ(Model().pendingStyle, 0);
    Model().SetBoldOn();
    ASSERT_EQ(Model().pendingStyle, 1);
    Model().ApplyParagraphChange(new ChangeParagrAgent_LeftMarg(20));
    EXPECT_EQ(Done(), 1u);
    EXPECT_EQ(Model().pendingStyle, 0);
    Model().TypeCharacter('x');
    EXPECT_EQ(Chain(), "P \"abx\" _ \"cd\" /P");

    // A family not yet in the tables is entered only when it is applied.
    Lay("ab cd");
    context->toolBar.family = StringA("Nowhere Sans");
    const u32 names = globalStyleTables->names.Count();
    PlaceCaret(3);
    Model().SetFontFamily();
    EXPECT_EQ(Model().pendingStyle, 1);
    EXPECT_EQ(globalStyleTables->names.Count(), names);
    Select(2, 4);
    Model().SetFontFamily();
    ASSERT_EQ(Done(), 1u);
    EXPECT_EQ(globalStyleTables->names.Count(), names + 1);
    const auto* post = static_cast<BlQKTagStylePostA*>(Word("ab")->prev);
    ASSERT_EQ(post->GetTypeCode(), BlQKType::kStylePost);
    EXPECT_TRUE(post->GetCharStyle().font.GetFontDescr().GetFamilyName().Equals("Nowhere Sans"));
    ExpectSound();
}

TEST_F(FormattingTest, ParagraphChangesGoToTheSelectedParagraphsAndUndoRestoresThem) {
    // Three paragraphs with left margins of 0, 10 and 30 points.
    Renew();
    build.Frame();
    const u16 margins[] = {0, 10, 30};
    for (u16 m : margins) {
        StyleParagr ps;
        ps.StyleParagrMarginLeftI::Set(m);
        build.Paragraph(build.face, ps);
        build.Text("p" + std::to_string(m));
        build.ParagraphEnd();
    }
    Show();
    before = Records();
    auto leftMargins = [&] {
        std::vector<u16> v;
        for (BlQKTagParagr* p : Paragraphs())
            v.push_back(p->GetParagrStyle()->MarginLeft());
        return v;
    };
    auto alignments = [&] {
        std::vector<u8> v;
        for (BlQKTagParagr* p : Paragraphs())
            v.push_back(p->GetParagrStyle()->Align());
        return v;
    };

    Select(Word("p0")->position, Word("p30")->position + 2);
    auto* agent = new ChangeParagrAgent_LeftMarg(20);
    Model().ApplyParagraphChange(agent);
    ASSERT_EQ(Done(), 1u);
    EXPECT_EQ(leftMargins(), (std::vector<u16>{20, 20, 20}));
    // 20 points at 96 pixels per inch: 26.67, rounded.
    EXPECT_EQ(Paragraphs()[0]->GetParagrStyle()->StyleParagrMarginLeftI::Pixels(), 27);
    EXPECT_FALSE(agent->IsQueueEmpty());
    ExpectSound();
    context->Undo();
    EXPECT_EQ(leftMargins(), (std::vector<u16>{0, 10, 30}));
    EXPECT_TRUE(agent->IsQueueEmpty());
    EXPECT_EQ(Records(), before);
    ExpectSound();

    // A collection of two changes over the last two paragraphs, from the
    // middle of the second.
    Select(Word("p10")->position + 1, Word("p30")->position + 1);
    auto* both = new ChangeParagrAgentColl;
    auto* left = new ChangeParagrAgent_LeftMarg(5);
    auto* align = new ChangeParagrAgent_Align4(2);
    both->Add(left);
    both->Add(align);
    Model().ApplyParagraphChange(both);
    EXPECT_EQ(leftMargins(), (std::vector<u16>{0, 5, 5}));
    EXPECT_EQ(alignments(), (std::vector<u8>{0, 2, 2}));
    ExpectSound();
    context->Undo();
    EXPECT_EQ(Records(), before);
    EXPECT_TRUE(left->IsQueueEmpty());
    EXPECT_TRUE(align->IsQueueEmpty());

    // Two changes of one field: Undo gives back what the first took.
    Select(Word("p0")->position, Word("p30")->position + 2);
    auto* twice = new ChangeParagrAgentColl;
    twice->Add(new ChangeParagrAgent_LeftMarg(5));
    twice->Add(new ChangeParagrAgent_LeftMarg(15));
    Model().ApplyParagraphChange(twice);
    EXPECT_EQ(leftMargins(), (std::vector<u16>{15, 15, 15}));
    context->Undo();
    EXPECT_EQ(leftMargins(), (std::vector<u16>{0, 10, 30}));
    EXPECT_EQ(Records(), before);

    // The caret alone: exactly its paragraph.
    Model().ClearSelection();
    PlaceCaret(Word("p10")->position + 1);
    Model().ApplyParagraphChange(new ChangeParagrAgent_Align4(1));
    EXPECT_EQ(alignments(), (std::vector<u8>{0, 1, 0}));
    ExpectSound();

    // The tool bar's alignment group: the caret paragraph's own alignment
    // builds nothing, another one changes it; nothing while unchanged.
    const u32 done = Done();
    context->alignmentChanged = 1;
    context->alignment = 1;
    Model().SetParagraphAlignment();
    EXPECT_EQ(Done(), done);
    context->alignment = 3;
    Model().SetParagraphAlignment();
    EXPECT_EQ(Done(), done + 1);
    EXPECT_EQ(alignments(), (std::vector<u8>{0, 3, 0}));
    context->alignmentChanged = 0;
    context->alignment = 2;
    Model().SetParagraphAlignment();
    EXPECT_EQ(Done(), done + 1);
    ExpectSound();
}

TEST_F(FormattingTest, AParagraphChangeFromBodyTextToARowTagChangesTheRowsBeforeIt) {
    LayRows(4);
    Select(Word("top")->position, Word("r1")->position + 1);
    ASSERT_EQ(Selected().second, RowTag(2)->position);
    Model().ApplyParagraphChange(new ChangeParagrAgent_Align4(1));
    ASSERT_EQ(Done(), 1u);
    std::vector<u8> v;
    for (BlQKTagParagr* p : Paragraphs())
        v.push_back(p->GetParagrStyle()->Align());
    // top, r0 .. r3, end.
    EXPECT_EQ(v, (std::vector<u8>{1, 1, 1, 0, 0, 0}));
    BlQKTagTableCell* row2 = build.cells[2];
    EXPECT_TRUE(Model().caret.InCell());
    EXPECT_GT(CaretOrdinal(), row2->position);
    EXPECT_LT(CaretOrdinal(), row2->end->position);
    ExpectSound();
    context->Undo();
    EXPECT_EQ(Records(), before);
    ExpectSound();
}

TEST_F(FormattingTest, TablePropertiesUnchangedBuildNothingAndABorderDragIsOneStep) {
    Renew();
    build.Frame();
    build.DefaultParagraph();
    build.Text("top");
    build.ParagraphEnd();
    table = build.Table({50, 40}, {{"a", "b"}});
    build.DefaultParagraph();
    build.Text("end");
    build.ParagraphEnd();
    Show();
    before = Records();
    PlaceCaret(Word("a")->position);

    EXPECT_TRUE(Model().ChangeTable(table->props));
    EXPECT_EQ(Done(), 0u);

    struct Case {
        const char* what;
        std::vector<i16> xs;  // the press, the moves, the release
        u32 steps;
        i32 width;
    };
    const Case cases[] = {
        {"a 15-pixel drag", {100, 104, 109, 115}, 1, 65},
        {"a press and release without a move", {100, 100}, 0, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The press seats the hit position where the drag starts.
        Model().hitPosition.ResetToStartLike(Model().caret);
        Model().hitPosition.SetToOrdinal(Word("a")->position);
        MouseCaptForVertTBord& drag = Model().borderDrag;
        drag.Begin(nullptr, k.xs[0]);
        for (size_t i = 1; i + 1 < k.xs.size(); ++i) {
            WinMsg move;
            move.message = WM_MOUSEMOVE;
            move.lParam = LPARAM(u16(k.xs[i]));
            drag.HandleMouse(move);
        }
        WinMsg up;
        up.message = WM_LBUTTONUP;
        up.lParam = LPARAM(u16(k.xs.back()));
        drag.HandleMouse(up);
        EXPECT_EQ(Done(), k.steps);
        EXPECT_EQ(table->widths[0], k.width);
        ExpectSound();
        if (k.steps) {
            context->Undo();
            EXPECT_EQ(table->widths[0], 50);
            EXPECT_EQ(Records(), before);
            ExpectSound();
        }
    }
}

}  // namespace
