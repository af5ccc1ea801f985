// Painting through the views: a pane from the lines, partial repaints, the
// off-screen pixmap and the caret bar. The canvas outside the view's pane is
// blue and must stay so.
#include "ViewFixture.h"
#include "document/BlQK_WordW.h"
#include "view/Scroll_Iter.h"

namespace {

// Fixture that builds a fixed sample and compares pane images: each test lays it out with Show,
// records a reference with Pixels, covers a region in magenta, repaints it some way, and expects
// the reference back with the blue outside view->pane untouched.
class PaintingTest : public ViewTest {
public:
    // Styled text, a justified and a centred paragraph and sound blocks.
    void BuildSample() {
        const CharStyle big = Face(18, 1);
        Paragraph({.left = 8, .top = 8, .indent = 16, .align = 3});
        Text("Pelmaret lays out words and spaces into lines as wide as the pane and spreads");
        StylePost(big);
        Text(" justified lines");
        StylePost(face);
        Text(" to both margins so that the last line alone keeps its natural width.");
        ParagraphEnd();
        Paragraph({.top = 8, .align = 1});
        Text("A centred paragraph");
        ParagraphEnd();
        Paragraph({.left = 4, .top = 8});
        Text("Speech: ");
        // The sound blocks get WaveStyle(3); the wave test applies the same style to the first
        // kLp48 block it finds.
        StylePost(WaveStyle(3));
        Sound(12);
        StylePost(face);
        Text(" and after it more text.");
        ParagraphEnd();
    }
    // Pane is in canvas coordinates, and PaneArea is its pixel count, the expected count when a
    // whole pane should be one colour.
    Rectl Pane() const { return view->pane; }
    i32 PaneArea() const { return Pane().Width() * Pane().Height(); }
    // Blue outside the pane, everywhere.
    int OutsidePaneNotBlue() const {
        // Counts canvas pixels that are not kBlue and lie outside the pane's half-open rectangle,
        // where right and bottom are excluded; 0 means no drawing leaked past the clip.
        int n = 0;
        for (i32 py = 0; py < canvasH; ++py)
            for (i32 px = 0; px < canvasW; ++px)
                if ((px < Pane().left || px >= Pane().right || py < Pane().top || py >= Pane().bottom) &&
                    Pixel(px, py) != kBlue)
                    ++n;
        return n;
    }
    // Where two pane images differ: the first few points, or "".
    std::string Diff(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) const {
        // Both vectors are the pane in row-major order, so index i is the point (i % width, i /
        // width); with width 360, index 725 is (5,2). At most four differing points are listed,
        // and an empty string means equal images.
        std::string s;
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size() && n < 4; ++i) {
            if (a[i] == b[i])
                continue;
            ++n;
            s += "(" + std::to_string(i32(i) % Pane().Width()) + "," + std::to_string(i32(i) / Pane().Width()) + ") ";
        }
        return s;
    }
    void PaintPane() {
        // The first two arguments are the canvas position of the document's origin, the pane
        // corner minus the view's scroll; with view->y = 30, document row 30 lands on the pane's
        // top row.
        model->PaintRect(Pane().left - view->x, Pane().top - view->y, Pane());
    }
};

TEST_F(PaintingTest, APaneIsCoveredByLinesAndPage) {
    BuildSample();
    RequirementRecorder codes;
    Show();
    Dump("document");
    ASSERT_GE(LineCount(), 5);
    EXPECT_TRUE(codes.None());
    EXPECT_EQ(OutsidePaneNotBlue(), 0);
    // Laying out painted the whole pane already.
    EXPECT_EQ(Count(Pane(), kBlue), 0);

    Fill(Pane(), kMagenta);
    PaintPane();
    EXPECT_EQ(Count(Pane(), kMagenta), 0);
    // model->height is the laid-out document height; the assert on the next line needs the sample
    // to end above the pane's foot, leaving a strip that must be plain white.
    const i32 below = Pane().top + model->height;
    ASSERT_LT(below, Pane().bottom);
    const Rectl empty(Pane().left, below, Pane().right, Pane().bottom);
    EXPECT_EQ(Count(empty, kWhite), empty.Width() * empty.Height());
    EXPECT_EQ(OutsidePaneNotBlue(), 0);
    // Text and sound are there: not everything is white.
    EXPECT_GT(PaneArea() - Count(Pane(), kWhite), 1000);
    EXPECT_TRUE(codes.None());
}

TEST_F(PaintingTest, ARepaintedRectangleEqualsAFullPaint) {
    BuildSample();
    Show();
    // The caret is hidden before the reference is taken, so no caret bar is in it for repaints to
    // match.
    model->HideCaret();
    const std::vector<COLORREF> full = Pixels(Pane());
    struct Case {
        const char* name;
        Rectl r;  // document coordinates
    } cases[] = {
        {"inside a word", Rectl(30, 12, 37, 20)},
        {"across lines", Rectl(0, 5, 200, 70)},
        {"the right strip of a line", Rectl(300, 0, 360, 40)},
        {"below the last line", Rectl(10, model->height - 5, 100, model->height + 40)},
        {"partly outside the pane", Rectl(-30, -30, 400, 50)},
        {"the sound blocks' line", Rectl(0, model->height - 60, 360, model->height)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(Pane(), kMagenta);
        // Each case starts from a fully repainted pane, so a failing case does not carry over into
        // the next.
        PaintPane();  // restore
        Rectl m(c.r);
        // MapClipRect turns the document rectangle into canvas coordinates clipped to the pane and
        // returns false when nothing is left; only that part is covered, and RepaintDocumentRect
        // must restore it exactly.
        ASSERT_TRUE(view->MapClipRect(m));
        Fill(m, kMagenta);
        view->RepaintDocumentRect(c.r);
        EXPECT_EQ(Diff(Pixels(Pane()), full), "");
        EXPECT_EQ(OutsidePaneNotBlue(), 0);
    }
}

TEST_F(PaintingTest, AScrolledViewDrawsOnlyInsideItsPane) {
    BuildSample();
    Show();
    const std::vector<COLORREF> top = Pixels(Rectl(Pane().left, Pane().top + 30, Pane().right, Pane().top + 60));
    view->ScrollToY(30);
    ASSERT_EQ(view->y, 30);
    // After scrolling by 30, the rows that were at pane offsets 30 to 60 must appear at 0 to 30.
    EXPECT_EQ(Pixels(Rectl(Pane().left, Pane().top, Pane().right, Pane().top + 30)), top);
    EXPECT_EQ(OutsidePaneNotBlue(), 0);
    // Drawing broadcasts clip as well.
    defaultStyles->caret.useInverse = 0;
    list->FillRect(Rectl(-100, -100, 1000, 1000), defaultStyles->caret);
    EXPECT_EQ(Count(Pane(), kGreen), PaneArea());
    EXPECT_EQ(OutsidePaneNotBlue(), 0);
}

TEST_F(PaintingTest, ElementPartsGoThroughTheGrowingPixmapIntoEveryView) {
    BuildSample();
    Show();
    TestView second(model.get(), Rectl(20, 10, 380, 290));
    model->AddView(&second);
    model->HideCaret();
    const std::vector<COLORREF> full = Pixels(Pane());
    // A word of the first line repainted through the pixmap, over magenta.
    Scroll_Iter at(model.get());
    at.SetToDocumentStart(model.get());
    // At the document start the iterator stands before the first word; NextElement moves onto it,
    // as the assert two lines down checks.
    at.NextElement();  // the first word
    BlQK* word = at.Element();
    ASSERT_EQ(word->GetTypeCode(), BlQKType::kWord);
    Rectl rest;
    at.ElementRestRect(rest);
    Rectl m(rest);
    view->MapClipRect(m);
    Fill(m, kMagenta);
    i32 lineHeight = at.TallestHeight();
    list->PaintElementPart(word, 0, word->GetLength(), at.Point(), &lineHeight, at.CurrentScrLine()->Descent(),
                           at.CurrentStyle(), at.CurrentParagraphStyle(), nullptr);
    EXPECT_EQ(Diff(Pixels(Pane()), full), "");
    // The pixmap has grown to the word's width and the line's tallest height.
    EXPECT_EQ(pixmap->Width(), rest.Width());
    EXPECT_EQ(pixmap->FrameHeight(), at.TallestHeight());
    // A narrower part leaves the pixmap as large as it was.
    list->PaintElementPart(word, 0, 1, at.Point(), &lineHeight, 4, at.CurrentStyle(), at.CurrentParagraphStyle(),
                           nullptr);
    EXPECT_EQ(pixmap->Width(), rest.Width());
    // Clipped at a right edge: only the part left of it is copied.
    Fill(m, kMagenta);
    // The clip is in document coordinates and 5 px wide from the word's left, so only the first 5
    // columns of m lose their magenta.
    Rectl clip(rest.left, rest.top, rest.left + 5, rest.bottom);
    list->PaintElementPart(word, 0, word->GetLength(), at.Point(), &lineHeight, at.CurrentScrLine()->Descent(),
                           at.CurrentStyle(), at.CurrentParagraphStyle(), &clip);
    EXPECT_EQ(Count(Rectl(m.left, m.top, m.left + 5, m.bottom), kMagenta), 0);
    EXPECT_EQ(Count(Rectl(m.left + 5, m.top, m.right, m.bottom), kMagenta), (m.Width() - 5) * m.Height());
    // A part wholly outside every pane draws nothing.
    view->ScrollToY(model->height);
    second.ScrollToY(model->height);
    Fill(Pane(), kMagenta);
    list->PaintElementPart(word, 0, word->GetLength(), at.Point(), &lineHeight, 4, at.CurrentStyle(),
                           at.CurrentParagraphStyle(), nullptr);
    EXPECT_EQ(Count(Pane(), kMagenta), PaneArea());
    EXPECT_EQ(OutsidePaneNotBlue(), 0);
    model->RemoveView(&second);
}

TEST_F(PaintingTest, HidingTheCaretRestoresWhatItCovered) {
    BuildSample();
    Show();
    model->HideCaret();
    const std::vector<COLORREF> full = Pixels(Pane());
    struct Case {
        const char* name;
        int steps;  // unit steps from the document start
    } cases[] = {
        {"at the paragraph start", 0},
        {"inside a word", 3},
        {"at a word's end, before a space", 8},
        {"after a space", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->caret.position.SetToDocumentStart(model.get());
        model->caret.position.NextElement();
        for (int i = 0; i < c.steps; ++i)
            model->caret.position.StepForward();
        // The first word has eight letters, so step 3 is inside it, step 8 its end before the
        // space and step 9 after the space; only step 3 is InsideElement.
        EXPECT_EQ(model->caret.position.InsideElement(), c.steps == 3);
        model->ShowCaret();
        const Rectl bar = model->CaretRect();
        Rectl m(bar);
        ASSERT_TRUE(view->MapClipRect(m));
        // The bar is 3 px wide and must be wholly green; hiding it must restore the reference
        // exactly.
        EXPECT_EQ(bar.Width(), 3);
        EXPECT_EQ(Count(m, kGreen), m.Width() * m.Height());
        model->HideCaret();
        EXPECT_EQ(Diff(Pixels(Pane()), full), "");
    }
}

TEST_F(PaintingTest, ARangeOfLinesIsRedrawnUpToItsEnd) {
    BuildSample();
    Show();
    model->HideCaret();
    const std::vector<COLORREF> full = Pixels(Pane());
    // From the start of the second line up to the centred paragraph's tag:
    // lines 1 to 3 are redrawn, the centred line is not.
    Scroll_Iter from(model.get());
    from.SetToDocumentStart(model.get());
    from.NextLine();
    Scroll_Iter to(from);
    while (to.Line() && !(to.Line()->startElement->GetTypeCode() == BlQKType::kParagr && to.Line() != Line(0)))
        to.NextLine();
    const i32 top = from.LineOrigin().y;
    const i32 bottom = to.LineOrigin().y;
    const Rectl redrawn(Pane().left, Pane().top + top, Pane().right, Pane().top + bottom);
    const Rectl kept(Pane().left, Pane().top + bottom, Pane().right, Pane().top + bottom + to.LineHeight());
    // Magenta runs from the first redrawn row to the pane's foot, so painting past to would show
    // in kept.
    Fill(Rectl(Pane().left, Pane().top + top, Pane().right, Pane().bottom), kMagenta);
    RequirementRecorder codes;
    model->RepaintElementsAt(from, to);
    EXPECT_TRUE(codes.None());
    EXPECT_EQ(Count(redrawn, kMagenta), 0);
    EXPECT_EQ(Count(kept, kMagenta), kept.Width() * kept.Height());
    // An end at or before the start redraws nothing.
    Fill(redrawn, kMagenta);
    // This end, from's element and offset, lies before the start to, so nothing may be painted.
    model->RepaintElements(to, from.Element(), from.Offset());
    EXPECT_EQ(Count(redrawn, kMagenta), redrawn.Width() * redrawn.Height());
    // A full repaint restores the reference before the final comparison.
    model->PaintRect(Pane().left, Pane().top, Pane());
    EXPECT_EQ(Diff(Pixels(Pane()), full), "");
}

TEST_F(PaintingTest, AWavePartIsPaintedAroundItsBaseline) {
    BuildSample();
    Show();
    model->HideCaret();
    BlQK* block = nullptr;
    for (BlQK* e = doc->first; e && !block; e = e->next)
        if (e->GetTypeCode() == BlQKType::kLp48)
            block = e;
    ASSERT_NE(block, nullptr);
    const CharStyle wave = WaveStyle(3);
    ASSERT_TRUE(block->ApplyDisplayStyle(&wave));
    const i32 w = block->GetWidthOfPart(0, 1, &wave, gc.get());
    // One unit of the block is 8 px wide in this style.
    ASSERT_EQ(w, 8);
    Fill(Pane(), kMagenta);
    const POINT pen{100, 200};
    // The pen is at (100,200); 20 and 12 are the extents above and below it, so exactly the w by
    // 32 rectangle around the pen loses its magenta and the pixmap grows to at least 32 rows.
    list->PaintWavePart(block, 0, 1, pen, 20, 12, 0, &wave, nullptr, nullptr);
    EXPECT_GE(pixmap->FrameHeight(), 32);
    const Rectl at(Pane().left + pen.x, Pane().top + pen.y - 20, Pane().left + pen.x + w, Pane().top + pen.y + 12);
    EXPECT_EQ(Count(at, kMagenta), 0);
    EXPECT_EQ(Count(Pane(), kMagenta), PaneArea() - at.Width() * at.Height());
    // Cut at a clip's right edge.
    Fill(Pane(), kMagenta);
    // A 3 px clip from pen.x leaves 3 painted columns of the same 32 rows.
    const Rectl clip(pen.x, 0, pen.x + 3, 1000);
    list->PaintWavePart(block, 0, 1, pen, 20, 12, 0, &wave, nullptr, &clip);
    EXPECT_EQ(Count(Pane(), kMagenta), PaneArea() - 3 * at.Height());
}

TEST_F(PaintingTest, LinesAndFillsAreClippedToEveryPane) {
    BuildSample();
    Show();
    Fill(Pane(), kWhite);
    // A vertical line from above the pane to its middle, and one ending at
    // the pane's top edge (not drawn).
    list->DrawVerticalLine(50, -100, 100);
    // Ending at -10, this line lies wholly above the pane and draws nothing.
    list->DrawVerticalLine(60, -100, -10);
    list->DrawHorizontalLine(40, -500, 20);
    const Rectl column(Pane().left + 50, Pane().top, Pane().left + 51, Pane().top + 100);
    // The line from -100 to 100 fills rows 0 to 99 of column 50 and leaves row 100 white, so the
    // end is excluded; 100 plus the 20 pixels of the horizontal line give the 120 black pixels
    // below.
    EXPECT_EQ(Count(column, 0x000000), 100);
    EXPECT_EQ(Pixel(Pane().left + 50, Pane().top + 100), kWhite);
    EXPECT_EQ(Count(Rectl(Pane().left + 60, Pane().top, Pane().left + 61, Pane().bottom), 0x000000), 0);
    const Rectl row(Pane().left, Pane().top + 40, Pane().left + 20, Pane().top + 41);
    EXPECT_EQ(Count(row, 0x000000), 20);
    EXPECT_EQ(Count(Pane(), 0x000000), 120);
    EXPECT_EQ(OutsidePaneNotBlue(), 0);
}

TEST_F(PaintingTest, ALinesIteratorPaintsTheClipsRangeOfIt) {
    BuildSample();
    Show();
    model->HideCaret();
    const std::vector<COLORREF> full = Pixels(Pane());
    ScrLine* line = Line(1);
    const i32 top = Pane().top + Line(0)->Height();
    ScrLine_Iter it(gc.get());
    Scroll_Iter probe(model.get());
    probe.SetToDocumentStart(model.get());
    it.Init(line, POINT{Pane().left, top}, probe.CurrentParagraphStyle());
    // The clips cover the line's left part, one column inside a word, a wide middle span and the
    // right strip.
    for (auto [l, r] : {std::pair{0, 40}, {37, 38}, {100, 360}, {300, 360}}) {
        SCOPED_TRACE(std::to_string(l) + ".." + std::to_string(r));
        const Rectl clip(Pane().left + l, top, Pane().left + r, top + line->Height());
        // Only the rows below the line's SpaceAbove are covered; PaintPart must restore exactly
        // the clip's columns there.
        Fill(Rectl(clip.left, top + line->SpaceAbove(), clip.right, clip.bottom), kMagenta);
        it.PaintPart(clip);
        EXPECT_EQ(Diff(Pixels(Pane()), full), "");
    }
}

}  // namespace
