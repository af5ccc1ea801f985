// The caret bar on a headless canvas: its size and colour, what hiding it
// restores inside a word, at a boundary and in a table cell, and the states
// of showing, hiding, deactivating and activating.
#include "CaretFixture.h"

#include <functional>

#include "view/ScrTable.h"

namespace {

class CaretBarTest : public CaretFixture {
public:
    // "ab" then a 24-point "cd": the line's tallest element is 32 px high.
    void TwoSizes() {
        Paragraph();
        Text("ab ab");
        StylePost(Face(24));
        Text("cd");
        StylePost(face);
        ParagraphEnd();
    }
    CaretA& Caret() { return model->caret; }
    // The document rectangle r on the canvas (no scrolling).
    Rectl OnCanvas(const Rectl& r) const {
        return Rectl(r.left + view->pane.left, r.top + view->pane.top, r.right + view->pane.left,
                     r.bottom + view->pane.top);
    }
    Rectl Bar() {
        Rectl r;
        Caret().CaretRect(r);
        return OnCanvas(r);
    }
    int GreenInPane() const { return Count(view->pane, kGreen); }
    void PlaceCaret(BlQK* e, u32 offset) {
        Caret().Hide();
        ASSERT_TRUE(Seat(Caret(), e, offset));
        Caret().Show();
    }
};

TEST_F(CaretBarTest, TheBarIsThreePixelsWideAndAsHighAsTheTallestElementOfItsLine) {
    TwoSizes();
    Show();
    PlaceCaret(At(2), 1);
    const Rectl bar = Bar();
    EXPECT_EQ(bar.Width(), 3);
    EXPECT_EQ(bar.Height(), 32);
    EXPECT_EQ(Count(bar, kGreen), 3 * 32);
    EXPECT_EQ(GreenInPane(), 3 * 32);
    // Left x: "a" is 5 px from the line's left edge, which starts at the pane.
    EXPECT_EQ(bar.left, view->pane.left + 5);
    Dump("caret_in_word");
}

TEST_F(CaretBarTest, HidingRestoresTheExactPixelsUnderTheBar) {
    TwoSizes();
    Show();
    struct Case {
        const char* name;
        int element;
        u32 offset;
    };
    const Case cases[] = {
        {"inside a word", 2, 1},
        {"at a boundary before a space", 3, 0},
        {"at a boundary before the larger word", 6, 0},
        {"before the paragraph end", 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Caret().Hide();
        ASSERT_TRUE(Seat(Caret(), At(c.element), c.offset));
        const Rectl around(Bar().left - 6, Bar().top - 2, Bar().right + 6, Bar().bottom + 2);
        const std::vector<COLORREF> before = Pixels(around);
        Caret().Show();
        EXPECT_EQ(Count(Bar(), kGreen), Bar().Width() * Bar().Height());
        if (c.element == 3)
            Dump("caret_at_boundary");
        Caret().Hide();
        EXPECT_EQ(Pixels(around), before);
        EXPECT_EQ(GreenInPane(), 0);
    }
}

TEST_F(CaretBarTest, InACellTheBarStaysInsideTheCellAndIsErasedWithin) {
    // The cell's word grows towards the cell's right edge, up to where the
    // paragraph end wraps: every bar stays inside the cell, and hiding it
    // restores the pane.
    for (int k : {1, 6, 10}) {
        Fresh();
        Paragraph();
        Text("ab");
        ParagraphEnd();
        Table(2, {std::string(size_t(k), 'h'), "x"});
        Paragraph();
        Text("ef");
        ParagraphEnd();
        Show();
        ASSERT_TRUE(model->lines.first->next->IsTable());
        Caret().Hide();
        // The far side of the first cell's paragraph end is its content end;
        // the caret stands before the paragraph end, after the word.
        ASSERT_TRUE(Seat(Caret(), At(9), 0));
        Caret().NormalizeCaretPosition();
        ASSERT_TRUE(Caret().InCell());
        Rectl cell;
        const Table_Iter* t = Caret().TableIter();
        t->TableLine()->CellRect(&cell, t->TableOrigin(), t->Column(), t->Row());
        ASSERT_EQ(Caret().Element(), At(9));
        const std::vector<COLORREF> before = Pixels(view->pane);
        Caret().Show();
        const Rectl bar = Bar();
        const Rectl cellOnCanvas = OnCanvas(cell);
        EXPECT_GE(bar.left, cellOnCanvas.left);
        EXPECT_LE(bar.right, cellOnCanvas.right);
        EXPECT_GE(bar.top, cellOnCanvas.top);
        EXPECT_LE(bar.bottom, cellOnCanvas.bottom);
        EXPECT_EQ(Count(bar, kGreen), 3 * 16);
        EXPECT_EQ(GreenInPane(), 3 * 16);
        if (k == 10)
            Dump("caret_in_cell");
        Caret().Hide();
        EXPECT_EQ(Pixels(view->pane), before);
    }
}

// Where nothing is typed yet the bar is as high as a character typed there
// would stand: an empty paragraph, one whose text style is 24 points, and
// an empty cell. Hiding it restores the pane.
TEST_F(CaretBarTest, InAnEmptyParagraphOrCellTheBarIsAsHighAsItsText) {
    struct Case {
        const char* name;
        std::function<void(CaretBarTest&)> build;
        int element;  // the caret stands before it
        i32 height;
        bool inCell;
    } cases[] = {
        {"an empty paragraph", [](CaretBarTest& t) { t.Paragraph(), t.ParagraphEnd(); }, 2, 16, false},
        {"an empty paragraph of 24 points",
         [](CaretBarTest& t) { t.Paragraph(), t.StylePost(t.Face(24)), t.ParagraphEnd(); }, 3, 32, false},
        {"an empty cell", [](CaretBarTest& t) { t.Table(2, {"", "x"}); }, 5, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Paragraph(), Text("ab"), ParagraphEnd();
        c.build(*this);
        Paragraph(), Text("ef"), ParagraphEnd();
        Show();
        Caret().Hide();
        ASSERT_TRUE(Seat(Caret(), At(c.element + 3), 0));
        Caret().NormalizeCaretPosition();
        ASSERT_EQ(Caret().InCell(), c.inCell);
        const std::vector<COLORREF> before = Pixels(view->pane);
        Caret().Show();
        const Rectl bar = Bar();
        EXPECT_EQ(bar.Height(), c.height);
        EXPECT_EQ(Count(bar, kGreen), 3 * c.height);
        EXPECT_EQ(GreenInPane(), 3 * c.height);
        Caret().Hide();
        EXPECT_EQ(Pixels(view->pane), before);
    }
}

TEST_F(CaretBarTest, StatesOfShowingHidingAndActivation) {
    TwoSizes();
    Show();
    PlaceCaret(At(2), 1);
    const int full = 3 * 32;
    struct Step {
        const char* op;
        u8 enabled;
        u8 hidden;
        int green;
    };
    const Step steps[] = {
        {"hide", 1, 1, 0},  {"hide", 1, 1, 0},       {"show", 1, 0, full},   {"deactivate", 0, 1, 0},
        {"show", 0, 1, 0},  {"hide", 0, 1, 0},       {"refresh", 0, 1, 0},   {"activate", 1, 0, 0},
        {"paint", 1, 0, full}, {"deactivate", 0, 1, 0}, {"activate", 1, 0, 0}, {"show", 1, 0, full},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.op);
        const std::string op = s.op;
        if (op == "hide")
            Caret().Hide();
        else if (op == "show")
            Caret().Show();
        else if (op == "deactivate")
            globalCaretActivity->Deactivate();
        else if (op == "activate")
            globalCaretActivity->Activate();
        else if (op == "refresh")
            Caret().Refresh();
        else
            model->DrawCaret();  // the end of a pane's paint
        EXPECT_EQ(Caret().enabled, s.enabled);
        EXPECT_EQ(Caret().hidden, s.hidden);
        EXPECT_EQ(GreenInPane(), s.green);
    }
}

TEST_F(CaretBarTest, ANewCaretDrawsNothing) {
    TwoSizes();
    Show();
    Caret().Hide();
    const std::vector<COLORREF> before = Pixels(view->pane);
    CaretA fresh(model.get());
    EXPECT_EQ(fresh.enabled, 0);
    EXPECT_EQ(fresh.hidden, 0);
    ASSERT_TRUE(Seat(fresh, At(2), 1));
    fresh.Show();
    fresh.Refresh();
    fresh.Hide();
    EXPECT_EQ(fresh.hidden, 0);
    EXPECT_EQ(Pixels(view->pane), before);
}

}  // namespace
