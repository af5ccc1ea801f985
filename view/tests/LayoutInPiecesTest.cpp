// A document laid out in pieces (what the view shows first, the rest a few
// lines at a time) ends with exactly the lines of a layout made whole: the
// same entries with the same extents, geometry and styles, the same height
// and content width, the caret, the selection and the reading place kept,
// and the same picture. So does content that arrives in pieces. The first
// piece already paints what the view shows as the whole layout does.
#include <algorithm>
#include <tuple>

#include "TableFixture.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "foundation/ByteStreams.h"
#include "view/Scroll_Iter.h"

namespace {

class PiecesHost : public FakeHost {
public:
    bool LaysOutInPieces() override { return pieces; }
    void LayoutPiecesPending() override { ++pendings; }

    bool pieces = false;
    int pendings = 0;
};

// What a laid-out document is: each entry (start and end ordinal, table or
// not, its signature over geometry and styles), the extent, the caret and
// the selection, the view's offset.
struct Layout {
    std::vector<std::tuple<u32, u32, bool, u32>> entries;
    i32 height = 0;
    i32 contentWidth = 0;
    u32 caret = 0;
    bool selection = false;
    u32 selBegin = 0;
    u32 selEnd = 0;
    i32 offsetY = 0;
    std::vector<COLORREF> pane;

    bool operator==(const Layout& o) const {
        return entries == o.entries && height == o.height && contentWidth == o.contentWidth && caret == o.caret &&
               selection == o.selection && selBegin == o.selBegin && selEnd == o.selEnd && offsetY == o.offsetY &&
               pane == o.pane;
    }
};

std::string Words(int seed, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i)
            s += ' ';
        const int n = 1 + (seed * 7 + i * 13) % 9;
        for (int k = 0; k < n; ++k)
            s += char('a' + (seed + i * 3 + k) % 26);
    }
    return s;
}

class LayoutInPiecesTest : public TableTest {
public:
    void SetUp() override {
        TableTest::SetUp();
        UsePiecesHost();
    }
    void UsePiecesHost() { model->SetHost(&pieces); }
    // A new document and model; the old view leaves the list first.
    void Restart() {
        if (model && view)
            model->RemoveView(view.get());
        NewDocument();
        UsePiecesHost();
    }

    // Sixty paragraphs in four looks and two faces, with style posts, words
    // wider than the pane and a table in the middle.
    void Build() {
        const CharStyle bold = Face(12, 1);
        const CharStyle large = Face(18);
        for (int k = 0; k < 60; ++k) {
            Para p;
            p.align = u8(k % 4);
            p.left = 4 * (k % 3);
            p.right = 8 * (k % 2);
            p.top = k % 5 == 0 ? 8 : 0;
            p.lineMargin = k % 7 == 0 ? 4 : 0;
            p.indent = k % 4 == 0 ? 12 : 0;
            Paragraph(p, k % 6 == 3 ? &large : nullptr);
            Text(Words(k, 6 + k % 11));
            if (k % 5 == 2) {
                StylePost(bold);
                Text(" " + Words(k + 1, 4));
                StylePost(face);
            }
            if (k % 9 == 4)
                Text(" " + std::string(140, char('m' + k % 5)));
            Text(" " + Words(k + 2, 3 + k % 5));
            ParagraphEnd();
            if (k == 30) {
                AddTable(TableLook(), {60, 90, 70},
                         {{{"one|two"}, {"three"}, {Words(3, 9)}}, {{"x"}, {Words(5, 6) + "|y"}, {"z"}}});
            }
        }
        End();
    }

    Layout Record() {
        Layout r;
        for (IScrLine* l = model->lines.first; l; l = l->next)
            r.entries.emplace_back(l->StartOrdinal(), l->EndOrdinal(), l->IsTable(), l->Signature());
        r.height = model->height;
        r.contentWidth = model->secondWidth;
        r.caret = model->caret.position.IsSeated() ? model->caret.position.Ordinal() : ~0u;
        r.selection = model->SelectionExists();
        if (r.selection)
            model->selection.selection.RangeOrdinals(r.selBegin, r.selEnd);
        r.offsetY = view->y;
        model->HideCaret();
        r.pane = Pixels(view->pane);
        model->ShowCaret();
        return r;
    }

    // Runs the pending layout to its end, a few lines at a time; the pieces
    // it took.
    int Finish() {
        model->linesPerPiece = 7;
        int pieces = 0;
        while (model->ContinueLayout(1000))
            ++pieces;
        EXPECT_FALSE(model->LayoutPending());
        return pieces + 1;
    }

    PiecesHost pieces;
};

TEST_F(LayoutInPiecesTest, AFullRelayoutInPiecesShowsTheViewFirstAndEndsAsAWholeOne) {
    Build();
    model->AddView(view.get());
    model->RelayoutAll();
    const Layout whole = Record();
    const size_t all = whole.entries.size();
    ASSERT_GT(all, 100u);

    pieces.pieces = true;
    model->piecesFromSize = 0;
    RequirementRecorder codes;
    Fill(view->pane, kMagenta);
    model->RelayoutAll();
    ASSERT_TRUE(model->LayoutPending());
    EXPECT_EQ(pieces.pendings, 1);
    // What the view shows is laid out, and painted as the whole layout
    // paints it; not much more is.
    EXPECT_LT(size_t(LineCount()), all / 4);
    model->HideCaret();
    EXPECT_EQ(Pixels(view->pane), whole.pane);
    model->ShowCaret();
    EXPECT_GT(Finish(), 10);
    EXPECT_TRUE(Record() == whole);
    EXPECT_TRUE(codes.None());
}

// A re-wrap with the view reading in the middle of the document, a
// selection and the caret in view: narrower, then wider again.
TEST_F(LayoutInPiecesTest, AReWrapInPiecesKeepsTheReadingPlaceAndEndsAsAWholeOne) {
    struct Case {
        i32 narrow;
        i32 readAt;  // the view's offset before the re-wrap
        u32 caretOffset;  // from the first ordinal the view shows
    };
    for (const Case& c : {Case{250, 900, 40}, Case{150, 1500, 5}, Case{330, 0, 20}}) {
        std::vector<Layout> results;
        for (bool inPieces : {false, true}) {
            Restart();
            pieces.pieces = inPieces;
            model->piecesFromSize = 0;
            Build();
            view->pane = Rectl(20, 10, 380, 290);
            model->AddView(view.get());
            pieces.pieces = false;
            model->RelayoutAll();
            pieces.pieces = inPieces;
            view->y = c.readAt;
            Scroll_Iter top(model.get());
            top.SetToDocumentStart(model.get());
            top.SetToPoint(0, c.readAt + 1);
            const u32 first = top.Ordinal();
            model->SelectOrdinalRange(first + c.caretOffset, first + c.caretOffset + 30);
            RequirementRecorder codes;
            for (i32 w : {c.narrow, 360}) {
                view->pane.right = view->pane.left + w;
                model->SetWrapWidthFromView();
                if (inPieces) {
                    ASSERT_TRUE(model->LayoutPending()) << w;
                    EXPECT_GT(Finish(), 3) << w;
                }
                results.push_back(Record());
            }
            EXPECT_TRUE(codes.None()) << c.narrow << " " << inPieces << " " << (codes.None() ? "" : codes.Codes()[0]);
        }
        ASSERT_EQ(results.size(), 4u);
        EXPECT_TRUE(results[0] == results[2]) << "narrowed to " << c.narrow << " from " << c.readAt;
        EXPECT_TRUE(results[1] == results[3]) << "widened again from " << c.readAt;
        EXPECT_GT(results[0].offsetY, c.readAt > 0 ? 0 : -1);
    }
}

// The view's first picture after a re-wrap in pieces is the one the whole
// re-wrap ends with, the reading place where it was.
TEST_F(LayoutInPiecesTest, TheFirstPieceOfAReWrapShowsWhatTheWholeOneShows) {
    Layout whole;
    for (bool inPieces : {false, true}) {
        Restart();
        model->piecesFromSize = 0;
        Build();
        model->AddView(view.get());
        model->RelayoutAll();
        view->y = 1200;
        model->HideCaret();
        pieces.pieces = inPieces;
        view->pane.right = view->pane.left + 220;
        model->SetWrapWidthFromView();
        model->HideCaret();
        const std::vector<COLORREF> shown = Pixels(view->pane);
        if (!inPieces) {
            whole = Record();
            continue;
        }
        ASSERT_TRUE(model->LayoutPending());
        EXPECT_EQ(shown, whole.pane);
        Finish();
        EXPECT_TRUE(Record() == whole);
    }
}

// Text that arrives in pieces makes the elements the whole text makes, and
// the layout waits for each paragraph to be whole. The pieces are made by
// amount (one piece of about 97 characters a turn, seven lines a turn), so
// that the turns are the same on a fast machine and a slow one.
TEST_F(LayoutInPiecesTest, TextArrivingInPiecesEndsAsTheWholeText) {
    std::string text;
    for (int k = 0; k < 400; ++k) {
        text += Words(k, 3 + k % 9);
        const char* breaks[] = {"\n", "\r\n", "\n\r", "\r", "\n\n", "\t", " \r\n"};
        text += breaks[k % 7];
        if (k % 50 == 7)
            text += std::string(300, 'q');
    }
    std::vector<std::pair<std::vector<std::tuple<u32, u32, u32>>, Layout>> results;
    for (bool inPieces : {false, true}) {
        Restart();
        pieces.pieces = inPieces;
        model->piecesFromSize = 0;
        Paragraph();
        BlQK* end = Append(new BlQKTagParagrEnd);
        End();
        FileBinRdMem in(text.data(), u32(text.size()));
        doc->arrivalPieceChars = 97;
        if (inPieces) {
            doc->InsertTextFileInPieces(in, end, 200);
            ASSERT_NE(doc->ArrivingParagraph(), nullptr);
        } else {
            doc->InsertTextFileBefore(in, end);
            end->UpdateChainPositions();
        }
        model->AddView(view.get());
        model->RelayoutAll();
        if (inPieces) {
            ASSERT_TRUE(model->LayoutPending());
            doc->arrivalPiecesPerTurn = 1;
            model->linesPerPiece = 7;
            // After every turn the lines stop at the paragraph still
            // arriving.
            size_t turns = 0;
            bool arriving = true;
            do {
                const BlQK* growing = doc->ArrivingParagraph();
                ASSERT_EQ(growing != nullptr, arriving) << "turn " << turns;
                if (growing) {
                    for (IScrLine* l = model->lines.first; l; l = l->next)
                        ASSERT_LT(l->StartOrdinal(), growing->position + 1) << "turn " << turns;
                }
                arriving = doc->ContinueArriving(1000);
                ++turns;
            } while (arriving | model->ContinueLayout(1000));
            // A piece ends at the first line break after its 97 characters:
            // it holds at most 97 and the longest line.
            size_t longest = 0, line = 0;
            for (char c : text) {
                line = c == '\n' || c == '\r' ? 0 : line + 1;
                longest = std::max(longest, line);
            }
            EXPECT_GE(turns, text.size() / (97 + longest + 2));
        }
        std::vector<std::tuple<u32, u32, u32>> chain;
        for (BlQK* e = doc->first; e; e = e->next) {
            u32 text = 0;
            if (e->GetTypeCode() == BlQKType::kWord) {
                const auto* w = static_cast<BlQK_WordW*>(e);
                for (u32 i = 0; i < w->GetLength(); ++i)
                    text = text * 31 + w->Text()[i];
            }
            chain.emplace_back(e->GetTypeCode(), e->position, text);
        }
        chain.emplace_back(0xFFFF, u32(doc->Size()), 0);
        results.emplace_back(chain, Record());
    }
    EXPECT_EQ(results[0].first, results[1].first);
    const Layout& a = results[0].second;
    const Layout& b = results[1].second;
    EXPECT_EQ(a.entries, b.entries);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.contentWidth, b.contentWidth);
    EXPECT_EQ(a.caret, b.caret);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_TRUE(a.pane == b.pane);
}

}  // namespace
