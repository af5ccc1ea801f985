// Full and partial relayout: lines, returned shifts, what is repainted below,
// and the content width widening at once.
#include "ViewFixture.h"
#include "document/BlQKSpace.h"
#include "document/BlQK_WordW.h"
#include "view/Scroll_Iter.h"

namespace {

constexpr i32 kFarBelow = 1 << 30;

class RelayoutTest : public ViewTest {
public:
    // Three paragraphs wrapped at the pane's 360 px: 0 F, 1 P, 2..., the
    // second paragraph's tag and end are remembered.
    void Build() {
        Paragraph();
        Text("first paragraph");
        ParagraphEnd();
        second = static_cast<int>(elements.size());
        Paragraph({.top = 4});
        Text("second paragraph of a few words");
        secondEnd = static_cast<int>(elements.size());
        ParagraphEnd();
        Paragraph({.top = 4});
        Text("third");
        ParagraphEnd();
        Show();
        model->HideCaret();
    }
    // The second paragraph's first line and its origin, and the first line
    // after it with its origin.
    struct Span {
        IScrLine* first;
        POINT origin;
        IScrLine* kept;
        POINT keptOrigin;
    };
    Span SecondParagraph() {
        Scroll_Iter it(model.get());
        it.SetToDocumentStart(model.get());
        it.SetToOrdinal(At(second)->position);
        Span s;
        s.first = it.Line();
        s.origin = it.LineOrigin();
        s.kept = it.NextParagraphLine(&s.keptOrigin);
        return s;
    }
    // Words put before the second paragraph's end.
    void Grow(const std::string& words) {
        for (char c : words) {
            BlQK* e = c == ' ' ? static_cast<BlQK*>(new BlQKTagSpace) : new BlQK_WordW(std::string(1, c).c_str());
            doc->InsertBefore(e, At(secondEnd));
        }
        doc->first->UpdatePositionsFrom();
    }
    std::vector<COLORREF> FreshPaint() {
        model->RelayoutAll();
        model->HideCaret();
        return Pixels(view->pane);
    }
    bool RepaintedBelow(i32 y) const {
        for (const Rectl& r : view->repaints)
            if (r.left == 0 && r.top == y && r.right == model->secondWidth && r.bottom == kFarBelow)
                return true;
        return false;
    }

    int second = 0;
    int secondEnd = 0;
};

TEST_F(RelayoutTest, TheEmptyDocumentGivesOneLineAndTheCaretAfterTheParagraphTag) {
    Paragraph();
    ParagraphEnd();
    RequirementRecorder codes;
    Fill(view->pane, kMagenta);
    Show();
    EXPECT_TRUE(codes.None());
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(model->height, Line(0)->Height());
    EXPECT_EQ(model->caret.position.Ordinal(), 2u);
    EXPECT_EQ(model->caret.position.Element(), At(2));
    EXPECT_TRUE(model->LaidOut());
    EXPECT_EQ(view->paneBackgrounds, 1);
    // The area below the only line is repainted down to 2^30.
    EXPECT_TRUE(RepaintedBelow(model->height));
    EXPECT_EQ(Count(view->pane, kMagenta), 0);
    const Rectl below(view->pane.left, view->pane.top + model->height, view->pane.right, view->pane.bottom);
    EXPECT_EQ(Count(below, kWhite), below.Width() * below.Height());
    EXPECT_EQ(host.styleShows, 1);
    EXPECT_EQ(host.shownElement, At(2));
}

TEST_F(RelayoutTest, PartialRelayoutReturnsTheShiftOfTheKeptLines) {
    Build();
    RequirementRecorder codes;
    const std::string before = Extents();
    const i32 height = model->height;

    // Unchanged: shift 0, nothing repainted below.
    {
        Span s = SecondParagraph();
        ASSERT_NE(s.kept, nullptr);
        const CharStyle style = *s.first->StartCharStyle();
        for (IScrLine* l = s.first; l != s.kept;) {
            IScrLine* next = l->next;
            model->UnlinkLine(l);
            l = next;
        }
        view->repaints.clear();
        ElemPos p(At(second), 0);
        POINT q = s.origin;
        EXPECT_EQ(model->RelayoutRange(&p, &q, s.kept, &s.keptOrigin, &style), 0);
        model->RecomputeExtent();
        EXPECT_EQ(Extents(), before);
        EXPECT_EQ(model->height, height);
        EXPECT_TRUE(view->repaints.empty());
    }
    // The same paragraph replaced: nothing repainted below either.
    {
        Span s = SecondParagraph();
        view->repaints.clear();
        model->RelayoutReplacingLines(ElemPos(At(second), 0), s.first, s.origin, s.kept, s.keptOrigin);
        EXPECT_EQ(Extents(), before);
        EXPECT_TRUE(view->repaints.empty());
    }
    // Gaining a line: the shift is the new line's height and everything below
    // is repainted at once.
    {
        Span s = SecondParagraph();
        const CharStyle style = *s.first->StartCharStyle();
        Grow(" a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m");
        for (IScrLine* l = s.first; l != s.kept;) {
            IScrLine* next = l->next;
            model->UnlinkLine(l);
            l = next;
        }
        ElemPos p(At(second), 0);
        POINT q = s.origin;
        const i32 shift = model->RelayoutRange(&p, &q, s.kept, &s.keptOrigin, &style);
        EXPECT_EQ(shift, 16);
        EXPECT_EQ(q.y, s.keptOrigin.y + 16);
        model->RecomputeExtent();
        EXPECT_EQ(model->height, height + 16);
    }
    EXPECT_TRUE(codes.None());
}

TEST_F(RelayoutTest, ReplacingLinesThatGrowRepaintsBelowLikeAFreshLayout) {
    Build();
    const i32 height = model->height;
    Span s = SecondParagraph();
    // The caret stands in the paragraph that is replaced, the mouse position
    // before it.
    model->caret.position.SetToOrdinal(At(second)->position + 3);
    model->ShowCaret();
    const u32 caret = model->caret.position.Ordinal();
    Grow(" a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m");
    view->repaints.clear();
    RequirementRecorder codes;
    model->RelayoutReplacingLines(ElemPos(At(second), 0), s.first, s.origin, s.kept, s.keptOrigin);
    EXPECT_TRUE(codes.None());
    EXPECT_EQ(model->height, height + 16);
    EXPECT_TRUE(RepaintedBelow(s.keptOrigin.y + 16));
    // Positions on replaced lines are never used stale: they wait to be set
    // again by ordinal.
    EXPECT_FALSE(model->caret.position.IsSeated());
    EXPECT_TRUE(model->hitPosition.IsSeated());
    model->HideCaret();
    model->caret.position.SetToDocumentStart(model.get());
    model->caret.position.SetToOrdinal(caret);
    EXPECT_EQ(model->caret.position.Ordinal(), caret);
    const std::string partial = Extents();
    const std::vector<COLORREF> shown = Pixels(view->pane);
    EXPECT_EQ(shown, FreshPaint());
    EXPECT_EQ(Extents(), partial);
}

TEST_F(RelayoutTest, TheLastParagraphIsAppendedWithoutAShift) {
    Build();
    const std::string before = Extents();
    IScrLine* last = model->lines.last;
    POINT origin{0, model->height - last->Height()};
    const CharStyle style = *last->StartCharStyle();
    ElemPos p(last->startElement, 0);
    model->UnlinkLine(last);
    POINT q = origin;
    const POINT none = origin;
    RequirementRecorder codes;
    EXPECT_EQ(model->RelayoutRange(&p, &q, nullptr, &none, &style), 0);
    EXPECT_TRUE(codes.None());
    EXPECT_EQ(Extents(), before);
    EXPECT_EQ(q.y, model->height);
}

TEST_F(RelayoutTest, ALineWiderThanTheDocumentWidensItAtOnce) {
    TestView other(model.get(), Rectl(20, 10, 380, 290));
    model->AddView(view.get());
    model->AddView(&other);
    Paragraph();
    Text("short");
    ParagraphEnd();
    Paragraph({.left = 400});
    Text("wide");
    ParagraphEnd();
    End();
    model->RelayoutAll();
    // 400 px margin, then "w" alone overflows: 'w' 4 + 119 % 8 = 11 px.
    EXPECT_EQ(model->secondWidth, 400 + 11);
    for (TestView* v : {view.get(), &other}) {
        EXPECT_EQ(v->barContentWidth, 400 + 11);
        EXPECT_GT(v->horizontalUpdates, 0);
    }
    model->RemoveView(&other);
}

}  // namespace
