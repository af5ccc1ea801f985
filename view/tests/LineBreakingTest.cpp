// Line breaking, alignment and justification with the test face: 'h' and a
// space are 4 px, 'a' 5 px, a paragraph end 10 px, all 16 px high; a paragraph
// end alone on its line stands as high as the text.
#include <functional>

#include "ViewFixture.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"

namespace {

// Fixture helpers. SpaceWidth casts the element at a chain index to a space tag without checking,
// so callers pass only indices that hold spaces. Hs builds n 'h' characters, which are 16 px for
// every four, so Hs(16) is 64 px.
class LineBreakingTest : public ViewTest {
public:
    i32 SpaceWidth(int n) const { return static_cast<BlQKTagSpace*>(At(n))->width; }
    std::string Hs(int n) const { return std::string(size_t(n), 'h'); }
};

// Expected geometry of one laid-out line. The loop below checks height against spaceAbove +
// tallest, so the default of 16 is the face's text height.
struct Expect {
    int line;
    i32 x;
    i32 contentWidth;
    i32 spaceAbove;
    int startElement;  // index into the chain
    u32 startOffset;
    int endElement;
    u32 endOffset;
    i32 tallest = 16;
};

// Each case builds a paragraph, lays it out at its wrap width and checks the line count and the
// listed lines. It also checks any justified space widths, that the lines cover the chain without
// gaps, the total height, and that a relayout from the first line gives the same extents.
TEST_F(LineBreakingTest, BreaksAlignsAndJustifies) {
    struct Case {
        const char* name;
        i32 wrap;
        std::function<void(LineBreakingTest&)> build;
        int lines;
        std::vector<Expect> expect;
        std::vector<std::pair<int, i32>> spaceWidths;  // element index, width
    } cases[] = {
        {"three inner spaces share 10 px as 4, 3, 3", 86,
         [](LineBreakingTest& t) {
             // Four 16 px words and three 4 px spaces make 76 px. The 64 px word after the post
             // does not fit in 86, so justification adds 10 px over three spaces: 10/3 gives 3
             // each, and the remaining 1 goes to the first space, making 8, 7 and 7.
             t.Paragraph({.align = 3});
             t.Text("hhhh hhhh hhhh hhhh");  // 2..8
             t.StylePost(t.face);             // 9
             t.Text(t.Hs(16));                // 10
             t.ParagraphEnd();                // 11
         },
         2,
         {{0, 0, 86, 0, 1, 0, 9, 1}, {1, 0, 74, 0, 10, 0, 11, 1}},
         {{3, 8}, {5, 7}, {7, 7}}},
        {"outer spaces of a justified line give their width to the inner ones", 86,
         [](LineBreakingTest& t) {
             t.Paragraph({.align = 3});
             t.Text("aa" + t.Hs(19) + " hhhh hhhh hhhh ");  // 2, 3 _, 4, 5 _, 6, 7 _, 8, 9 _
             t.Text(t.Hs(24));                               // 10
             t.ParagraphEnd();
         },
         4,
         {{0, 0, 86, 0, 1, 0, 2, 21}, {1, 0, 86, 0, 3, 0, 9, 1}},
         {{3, 0}, {5, 19}, {7, 19}, {9, 0}}},
        {"a line ending in a paragraph end is not spread", 86,
         [](LineBreakingTest& t) {
             t.Paragraph({.align = 3});
             t.Text("hhhh hhhh");
             t.ParagraphEnd();
         },
         1,
         {{0, 0, 46, 0, 1, 0, 5, 1}},
         {{3, 4}}},
        {"centred with 7 px left: x + 3, no indent", 8 + 26 + 7,
         [](LineBreakingTest& t) {
             // 'hhhh' plus the paragraph end is 26 px. Of 41 - 8 = 33 px, 7 are left over, and 7/2
             // = 3 gives x = 8 + 3 = 11. The indent is not applied to a centred line.
             t.Paragraph({.left = 8, .indent = 8, .align = 1});
             t.Text("hhhh");
             t.ParagraphEnd();
         },
         1,
         {{0, 11, 26, 0, 1, 0, 3, 1}},
         {}},
        {"right-aligned first line with an indent ends that much short", 100,
         [](LineBreakingTest& t) {
             t.Paragraph({.indent = 8, .align = 2});
             t.Text("hhhh");
             t.ParagraphEnd();
         },
         1,
         {{0, 100 - 8 - 26, 26, 0, 1, 0, 3, 1}},
         {}},
        {"first line: top margin and indent; later lines: line margin", 50,
         [](LineBreakingTest& t) {
             t.Paragraph({.left = 4, .top = 12, .lineMargin = 4, .indent = 8});
             t.Text("hhhh hhhh hhhh");
             t.ParagraphEnd();
         },
         2,
         {{0, 12, 36, 12, 1, 0, 4, 4}, {1, 4, 30, 4, 5, 0, 7, 1}},
         {}},
        {"a word wider than the line stands on lines of its own", 60,
         [](LineBreakingTest& t) {
             t.Paragraph();
             // "hh " is 12 px. The 30-'h' word (120 px) is split into 15 characters (60 px) per
             // line, and the paragraph end takes a fourth line.
             t.Text("hh " + t.Hs(30));
             t.ParagraphEnd();
         },
         4,
         {{0, 0, 12, 0, 1, 0, 3, 1}, {1, 0, 60, 0, 4, 0, 4, 15}, {2, 0, 60, 0, 4, 15, 4, 30},
          {3, 0, 10, 0, 5, 0, 5, 1}},
         {}},
        {"style posts after the last fitting element stay on the line", 20,
         [](LineBreakingTest& t) {
             t.Paragraph();
             t.Text("hhhh ");
             t.StylePost(t.face);
             t.StylePost(t.face);
             t.Text("hhhh");
             t.ParagraphEnd();
         },
         3,
         {{0, 0, 20, 0, 1, 0, 5, 1}, {1, 0, 16, 0, 6, 0, 6, 4}, {2, 0, 10, 0, 7, 0, 7, 1}},
         {}},
        {"words filling the width to the pixel, then a word: the space starts the next line", 36,
         [](LineBreakingTest& t) {
             t.Paragraph();
             t.Text("hhhh hhhh hhhh");  // 2 .. 6
             t.ParagraphEnd();          // 7
         },
         2,
         {{0, 0, 36, 0, 1, 0, 4, 4}, {1, 0, 30, 0, 5, 0, 7, 1}},
         {}},
        {"words filling the width to the pixel, then the paragraph end on a line of its own", 36,
         [](LineBreakingTest& t) {
             t.Paragraph();
             t.Text("hhhh hhhh");  // 2 .. 4
             t.ParagraphEnd();     // 5
         },
         2,
         {{0, 0, 36, 0, 1, 0, 4, 4}, {1, 0, 10, 0, 5, 0, 5, 1}},
         {}},
        {"a paragraph end filling the width to the pixel stays on the line", 46,
         [](LineBreakingTest& t) {
             t.Paragraph();
             t.Text("hhhh hhhh");
             t.ParagraphEnd();
         },
         1,
         {{0, 0, 46, 0, 1, 0, 5, 1}},
         {}},
        {"an empty paragraph is a line as high as its text", 300,
         [](LineBreakingTest& t) {
             t.Paragraph();
             t.ParagraphEnd();
             t.Paragraph();
             t.Text("hh");
             t.ParagraphEnd();
         },
         2,
         {{0, 0, 10, 0, 1, 0, 2, 1}, {1, 0, 18, 0, 3, 0, 5, 1}},
         {}},
        {"a paragraph end ends its line", 300,
         [](LineBreakingTest& t) {
             t.Paragraph();
             t.Text("hh");
             t.ParagraphEnd();
             t.Paragraph();
             t.Text("hh");
             t.ParagraphEnd();
         },
         2,
         {{0, 0, 18, 0, 1, 0, 3, 1}, {1, 0, 18, 0, 4, 0, 6, 1}},
         {}},
    };
    // Each case starts from a fresh document. The recorder collects any requirement failures
    // raised while building and laying out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        RequirementRecorder codes;
        c.build(*this);
        LayOut(c.wrap);
        EXPECT_TRUE(codes.None());
        ASSERT_EQ(LineCount(), c.lines);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE("line " + std::to_string(e.line));
            ScrLine* l = Line(e.line);
            EXPECT_EQ(l->x, e.x);
            EXPECT_EQ(l->contentWidth, e.contentWidth);
            EXPECT_EQ(l->spaceAbove, e.spaceAbove);
            EXPECT_EQ(l->height, e.spaceAbove + e.tallest);
            EXPECT_EQ(l->startElement, At(e.startElement));
            EXPECT_EQ(l->startOffset, e.startOffset);
            EXPECT_EQ(l->endElement, At(e.endElement));
            EXPECT_EQ(l->endOffset, e.endOffset);
        }
        // Justified and unspread widths as stored on the space elements after layout.
        for (auto [index, w] : c.spaceWidths)
            EXPECT_EQ(SpaceWidth(index), w) << "space " << index;
        // Lines cover the chain without gap: each starts where the last ended.
        for (IScrLine* l = model->lines.first; l && l->next; l = l->next)
            EXPECT_EQ(l->EndOrdinal(), l->next->StartOrdinal());
        // The model height must equal the sum of all line heights.
        EXPECT_EQ(model->height, [&] {
            i32 h = 0;
            for (IScrLine* l = model->lines.first; l; l = l->next)
                h += l->Height();
            return h;
        }());
        // Laid out again from the first line, as an edit does: the same lines.
        const std::string fresh = Extents();
        // Relayout from the first line's start position, passing no later line to stop at.
        ScrLine* first = Line(0);
        model->RelayoutReplacingLines(ElemPos(first->startElement, first->startOffset), first, POINT{0, 0},
                                      nullptr, POINT{0, 0});
        EXPECT_EQ(Extents(), fresh);
    }
}

// The 40 px left margin exceeds the 30 px wrap, so the line has no room at all.
TEST_F(LineBreakingTest, AnElementWiderThanALineOverflowsIt) {
    Paragraph({.left = 40});
    Text("hh");
    ParagraphEnd();
    LayOut(30);
    ASSERT_GE(LineCount(), 1);
    // Remaining width 30 - 40 = -10: one unit is still placed.
    EXPECT_EQ(Line(0)->endElement, At(2));
    EXPECT_EQ(Line(0)->endOffset, 1u);
    // The used width counts the overflow: 40 px margin + one 4 px 'h' = 44, written as wrap + 10 +
    // unit width.
    EXPECT_EQ(Line(0)->usedWidth, 30 + 10 + 4);
    // The rest of the word and the paragraph end each overflow a line too.
    EXPECT_EQ(Line(1)->usedWidth, 30 + 10 + 4);
    EXPECT_EQ(Line(2)->usedWidth, 30 + 10 + 10);
    // The content width is the widest used width, which here comes from the line holding the 10 px
    // paragraph end: 40 + 10 = 50.
    EXPECT_EQ(model->secondWidth, 50);
}

// The requirement recorder must catch the named code when layout reaches the chain's last element
// without a frame end. The lines made up to that point are kept, and the model still counts as
// laid out.
TEST_F(LineBreakingTest, AChainWithoutItsEndStopsTheLayout) {
    // No frame end: the layout runs off the chain.
    Paragraph();
    Text("hh");
    ParagraphEnd();
    Paragraph();
    Text("hh");
    RequirementRecorder codes;
    model->width = 300;
    model->RelayoutAll();
    EXPECT_TRUE(codes.Fired("FScSL"));
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Line(1)->endElement, At(5));
    EXPECT_EQ(Line(1)->endOffset, 2u);
    EXPECT_TRUE(model->LaidOut());
}

// An empty table (tag 4 and end 5) becomes a single table entry. The "after" paragraph's line then
// starts at element 6, past the table end.
TEST_F(LineBreakingTest, ATableTagMakesOneEntryBetweenTheLines) {
    Paragraph();
    Text("before");
    ParagraphEnd();
    auto* table = new BlQKTagTable;
    Append(table);
    Append(new BlQKTagTableEnd(table));
    Paragraph();
    Text("after");
    ParagraphEnd();
    LayOut(300);
    ASSERT_EQ(LineCount(), 3);
    EXPECT_EQ(Line(0)->endElement, At(3));
    EXPECT_TRUE(model->lines.first->next->IsTable());
    EXPECT_EQ(model->lines.first->next->startElement, At(4));
    EXPECT_EQ(Line(2)->startElement, At(6));
    EXPECT_TRUE(model->LaidOut());
}

// The pen is at x 10 and the clip spans only x 0..5, so no glyph is drawn. The white band is 8 px
// margin plus 100 px content wide and 4 px top plus 16 px text high. Pixels just right of it and
// just below it stay magenta.
TEST_F(LineBreakingTest, DrawingLeftOfTheClipStillFillsTheStrips) {
    Paragraph({.left = 8, .top = 4});
    Text("hhhh");
    ParagraphEnd();
    LayOut(100);
    Fill(Rectl(0, 0, 400, 300), kMagenta);
    RECT clip{0, 0, 5, 300};
    Line(0)->DrawLine(POINT{10, 10}, &clip);
    // No element is drawn (the glyphs of the test face are black boxes), and
    // the strips above, left and from the pen over the owner's content width
    // cover the band.
    const Rectl band(10, 10, 10 + 8 + 100, 10 + 4 + 16);
    EXPECT_EQ(Count(band, kWhite), band.Width() * band.Height());
    EXPECT_EQ(Pixel(10 + 8 + 100, 20), kMagenta);
    EXPECT_EQ(Pixel(20, 30), kMagenta);
}

}  // namespace
