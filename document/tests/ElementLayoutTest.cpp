// Fitting, caret steps and painting with the deterministic test face:
// H = the pixel height, descent H/4, advance(c) = max(1, H/2 + c % 8 - 4).
#include "ChainTestSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/CharStyleIndex.h"
#include "document/CharStyleStack.h"
#include "document/FontDescr.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Tests how words, spaces, paragraph ends, style tags and frame tags fit onto a line, step the
// caret and paint, using a memory DC and a test font whose advances can be computed. SetUp builds
// a 200x40 bitmap DC, a canvas over it and a style stack whose base is the test face. It then
// reads the face's pixel height H from GDI, so tests can predict widths with Advance and Width.
// Each Fit call updates the line's height, descent, remaining width and end offset through
// pointers; tests seed these through Line and compare afterwards. The paint tests read pixels back
// from the bitmap.
class ElementLayoutTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        // A memory DC with a 200x40 bitmap selected gives every test a surface whose pixels can be
        // read back with GetPixel.
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 200, 40);
        oldBitmap = SelectObject(dc, bitmap);
        canvas = std::make_unique<GrCont>(nullptr, dc);
        face = TestFace(12, 0, 0);
        styles = std::make_unique<CharStyleStack>(face);
        // H comes from GDI's own metrics for the test face rather than being assumed, so every
        // expected width below follows the font that was actually created.
        TEXTMETRICA tm{};
        HGDIOBJ old = SelectObject(dc, face.font.GetFontDescr().GetHFont());
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        H = tm.tmHeight;
    }
    void TearDown() override {
        // The style stack and the canvas are released before the original bitmap is restored and
        // the DC deleted, so neither outlives the DC it draws on.
        styles.reset();
        canvas.reset();
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ChainTest::TearDown();
    }

    // Starts from Style(0) and replaces only its font with the test face at the given size, weight
    // and underline, interning both the family name and the descriptor.
    CharStyle TestFace(u16 points, u8 bold, u8 underline) {
        CharStyle s = Style(0);
        u16 family = globalStyleTables->names.FindOrAdd(StringA("Pelmaret Test Face"));
        s.font.value = globalStyleTables->fonts.FindOrAdd(FontDescr(family, points, bold, 0, underline));
        return s;
    }
    // Mirrors the test face's advance rule: with H = 16, 'a' (97, 97 % 8 = 1) gives 8 + 1 - 4 = 5,
    // 'b' gives 6, 'c' gives 7 and ' ' (32) gives 4; bold adds one pixel.
    i32 Advance(WCHAR c, bool bold = false) const {
        i32 a = H / 2 + i32(c % 8) - 4;
        return (a < 1 ? 1 : a) + (bold ? 1 : 0);
    }
    // Sums Advance over the string; with H = 16, "abcdefgh" is 5+6+7+8+9+10+11+4 = 60.
    i32 Width(const std::u16string& s) const {
        i32 w = 0;
        for (WCHAR c : s)
            w += Advance(c);
        return w;
    }
    COLORREF Pixel(i32 x, i32 y) const { return GetPixel(dc, x, y); }
    void Clear(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, 200, 40};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::unique_ptr<GrCont> canvas;
    CharStyle face;
    std::unique_ptr<CharStyleStack> styles;
    i32 H = 0;
};

// Holds the values Fit updates through pointers; the non-zero defaults for height, descent and end
// show whether Fit touched them, and remaining has no initializer, so each test sets it before
// fitting.
struct Line {
    i32 height = 3;
    i32 descent = 1;
    i32 remaining;
    u32 end = 99;
};

// Each case predicts end by summing advances: "broken when first" allows 26 + 8 = 34, and 'e' at 9
// no longer fits, so the word breaks after 4 units; "one unit even when nothing fits" places 'a'
// (5) into 2, leaving -3.
TEST_F(ElementLayoutTest, WordsFitOrBreakAtTheLargestPrefix) {
    ASSERT_EQ(H, 16);
    const std::u16string word = u"abcdefgh";
    struct Case {
        const char* name;
        u32 from;
        bool first;
        i32 remaining;
        u32 end;
    } cases[] = {
        {"fits exactly", 0, false, Width(word), 8},
        {"one pixel short, not first", 0, false, Width(word) - 1, 0},
        {"rest from an offset", 5, false, Width(u"fgh"), 8},
        {"broken when first", 0, true, Width(u"abcd") + 8, 4},
        {"broken from an offset", 4, true, Width(u"ef") + 1, 6},
        {"one unit even when nothing fits", 0, true, 2, 1},
        {"one unit on a negative line", 2, true, -5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlQK_WordW w(word.c_str());
        Line line;
        line.remaining = c.remaining;
        w.Fit(c.first, c.from, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining,
              &line.end);
        EXPECT_EQ(line.end, c.end);
        // The remaining width must drop by exactly the advances of the placed units, which also
        // covers lines driven negative by a forced first unit.
        i32 placed = Width(word.substr(c.from, c.end - c.from));
        EXPECT_EQ(line.remaining, c.remaining - placed);
        if (c.end == c.from) {
            EXPECT_EQ(line.height, 3);  // nothing placed: metrics untouched
            EXPECT_EQ(line.descent, 1);
        } else {
            EXPECT_EQ(line.height, H);
            EXPECT_EQ(line.descent, H / 4);
        }
    }
    // Not first: the line's metrics are only raised.
    BlQK_WordW w(u"ab");
    Line tall;
    tall.height = 40;
    tall.descent = 10;
    tall.remaining = 100;
    w.Fit(false, 0, styles.get(), nullptr, canvas.get(), &tall.height, &tall.descent, &tall.remaining, &tall.end);
    EXPECT_EQ(tall.height, 40);
    EXPECT_EQ(tall.descent, 10);
    EXPECT_EQ(w.Descent(), H / 4);
}

// With 333 pixels and 'a' 5 wide, 66 units fit and 3 pixels remain; the test also limits the
// number of extent measurements the fit may make to five, however long the word.
TEST_F(ElementLayoutTest, ALongWordIsMeasuredOnlyAFewTimes) {
    std::u16string units(1000, u'a');
    BlQK_WordW w(units.c_str());
    Line line;
    line.remaining = 333;
    u32 before = BlQK_WordW::extentCalls;
    w.Fit(true, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
    i32 a = Advance(u'a');
    EXPECT_EQ(line.end, u32(333 / a));
    EXPECT_EQ(line.remaining, 333 - i32(line.end) * a);
    EXPECT_LE(BlQK_WordW::extentCalls - before, 5u);
}

// A font's measures, which layout takes instead of asking the DC for every
// word and space, say what the DC says with the font selected: for the test
// face and real faces, for Latin letters with accents, and for a word with
// units beyond the table, which the word then measures through the DC. They
// go with the font, and a DC in another mapping mode gets none.
TEST_F(ElementLayoutTest, FontMeasuresAgreeWithTheDcAndGoWithTheFont) {
    struct Case {
        const char* family;
        u16 points;
        u8 bold;
    } fonts[] = {{"Pelmaret Test Face", 12, 0}, {"Liberation Sans", 11, 0}, {"Liberation Serif", 16, 1},
                 {"DejaVu Sans", 9, 0}};
    const std::u16string words[] = {u"Hello", u"\u00E0\u00E9\u00EE\u00F5\u00FC\u0100\u0141\u024F", u"x",
                                    u"\u4F60\u597D", u"ab\u0416"};
    for (const Case& f : fonts) {
        SCOPED_TRACE(f.family);
        CharStyle style = Style(0);
        const u16 family = globalStyleTables->names.FindOrAdd(StringA(f.family));
        style.font.value = globalStyleTables->fonts.FindOrAdd(FontDescr(family, f.points, f.bold, 0, 0));
        FontDescr& descr = style.font.GetFontDescr();
        // Measures returns a width table per font for this DC; height and descent must match
        // GetTextMetrics with the same font selected.
        const FontMeasures* m = descr.Measures(dc);
        ASSERT_NE(m, nullptr);
        HGDIOBJ old = SelectObject(dc, descr.GetHFont());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        EXPECT_EQ(m->height, tm.tmHeight);
        EXPECT_EQ(m->descent, tm.tmDescent);
        for (const std::u16string& word : words) {
            SIZE size{};
            GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(word.c_str()), int(word.size()), &size);
            i32 width = -1;
            // Only the first and last units are checked against kUnits; a word whose ends fall
            // outside the table must make Width return false, and in that case width is not
            // compared.
            const bool inTable = word.back() < FontMeasures::kUnits && word.front() < FontMeasures::kUnits;
            EXPECT_EQ(m->Width(reinterpret_cast<const WCHAR*>(word.c_str()), u32(word.size()), &width), inTable);
            if (inTable) {
                EXPECT_EQ(width, size.cx);
            }
            // The word fits as wide as the DC measures it, either way.
            SelectObject(dc, old);
            BlQK_WordW w(reinterpret_cast<const WCHAR*>(word.c_str()));
            CharStyleStack stack(style);
            Line line;
            line.remaining = 1000;
            w.Fit(false, 0, &stack, nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
            EXPECT_EQ(1000 - line.remaining, size.cx);
            EXPECT_EQ(line.height, tm.tmHeight);
            EXPECT_EQ(w.Descent(), tm.tmDescent);
            old = SelectObject(dc, descr.GetHFont());
        }
        SelectObject(dc, old);
        // Another size: the font is made anew and so are its measures.
        FontDescr own(family, f.points, f.bold, 0, 0);
        ASSERT_NE(own.Measures(dc), nullptr);
        EXPECT_EQ(own.Measures(dc)->advance[u'W'], m->advance[u'W']);
        own.SetHeight(u16(f.points * 2));
        const FontMeasures* big = own.Measures(dc);
        ASSERT_NE(big, nullptr);
        EXPECT_GT(big->height, m->height);
        EXPECT_GT(big->advance[u'W'], m->advance[u'W']);
    }
    // A DC that maps its units otherwise measures through GDI.
    CharStyle plain = TestFace(12, 0, 0);
    // Under MM_ISOTROPIC, Measures returns null so measuring falls back to GDI, and once the
    // mapping mode is restored the table is available again.
    const int mode = SetMapMode(dc, MM_ISOTROPIC);
    EXPECT_EQ(plain.font.GetFontDescr().Measures(dc), nullptr);
    SetMapMode(dc, mode);
    EXPECT_NE(plain.font.GetFontDescr().Measures(dc), nullptr);
}

// A paragraph end is 10 wide and a space 4: an element fits only when the remaining width is at
// least its width, unless it is first, in which case it is placed anyway, e.g. 9 - 10 = -1 and 0 -
// 4 = -4.
TEST_F(ElementLayoutTest, ParagraphEndsAndSpacesFit) {
    struct Case {
        const char* name;
        bool space;
        bool first;
        i32 remaining;
        u32 end;
        i32 left;
    } cases[] = {
        {"paragraph end, 10 left", false, false, 10, 1, 0},
        {"paragraph end, 9 left", false, false, 9, 0, 9},
        {"paragraph end, 9 left, first", false, true, 9, 1, -1},
        {"space fits", true, false, 4, 1, 0},
        {"space does not fit", true, false, 3, 0, 3},
        {"space first on a line of width 0", true, true, 0, 1, -4},
    };
    // Guards the space width the cases assume, which follows from ' ' being 32 and 32 % 8 = 0.
    ASSERT_EQ(Advance(u' '), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlQKTagParagrEnd end;
        BlQKTagSpace space;
        BlQK* e = c.space ? static_cast<BlQK*>(&space) : &end;
        Line line;
        line.remaining = c.remaining;
        e->Fit(c.first, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining,
               &line.end);
        EXPECT_EQ(line.end, c.end);
        EXPECT_EQ(line.remaining, c.left);
        // Alone on its line, a paragraph end makes the line as high as a
        // character of the running style; after other elements it only
        // raises it to its own 10.
        const bool aloneEnd = !c.space && c.first;
        // Only a paragraph end alone on its line changes the descent, to H / 4 = 4; in the other
        // cases it stays at the Line default of 1.
        EXPECT_EQ(line.descent, aloneEnd ? H / 4 : 1);
        if (c.end == 1) {
            EXPECT_EQ(line.height, c.space || aloneEnd ? H : 10);
        }
    }
}

// Style tags are zero-width elements whose fit, step and advance operations push or pop the
// running style on the stack, and these checks track the top index through each step.
TEST_F(ElementLayoutTest, StyleTagsPushWhenFittedAndSteppedOver) {
    RequirementRecorder rec;
    u16 base = styles->TopIndex();
    BlQKTagStylePostA post(StyleIndex(1));
    BlQKTagParagr paragr(defaultStyles->styleRef.index);
    Line line;
    line.remaining = 5;
    // Fitting the style post places its one unit without using width and pushes StyleIndex(1),
    // which stays on the stack for the paragraph-tag steps that follow.
    post.Fit(false, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
    EXPECT_EQ(line.end, 1u);
    EXPECT_EQ(line.remaining, 5);
    EXPECT_EQ(styles->TopIndex(), StyleIndex(1));

    // Default step of a paragraph tag: pushes from 0, nothing from 1.
    u32 offset = 0;
    i32 x = 7;
    // A step over a paragraph tag from offset 0 moves the offset to 1 and pushes the tag's style
    // without moving x; a second step from 1 pushes nothing, and stepping back pops it to reveal
    // StyleIndex(1).
    paragr.StepOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(styles->TopIndex(), paragr.GetStyleIndex());
    paragr.StepOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(styles->TopIndex(), paragr.GetStyleIndex());
    paragr.StepBackOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(styles->TopIndex(), StyleIndex(1));
    // None of the steps above may raise a requirement report.
    EXPECT_TRUE(rec.None());

    // Over the whole style post AdvanceXOverPart pushes; over no part it does not.
    post.AdvanceXOverPart(0, 0, &x, styles.get(), canvas.get());
    EXPECT_EQ(styles->TopIndex(), StyleIndex(1));
    styles->Pop();
    EXPECT_EQ(styles->TopIndex(), base);
    post.AdvanceXOverPart(0, 1, &x, styles.get(), canvas.get());
    EXPECT_EQ(styles->TopIndex(), StyleIndex(1));
    // RetreatX undoes the push made by AdvanceXOverPart over the whole post and leaves x where it
    // was.
    post.RetreatX(&x, styles.get(), canvas.get());
    EXPECT_EQ(styles->TopIndex(), base);
    EXPECT_EQ(x, 7);

    // A style post fitted from 1 reports and carries on as from 0.
    post.Fit(false, 1, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
    EXPECT_TRUE(rec.Fired("BTSPT"));
    EXPECT_EQ(styles->TopIndex(), StyleIndex(1));
}

TEST_F(ElementLayoutTest, CaretStepsOverWordsOneUnitAtATime) {
    BlQK_WordW w(u"abc");
    u32 offset = 0;
    i32 x = 100;
    std::vector<i32> xs;
    // Four steps over a three-unit word give x = 105, 111 and 118 from advances 5, 6 and 7; the
    // fourth step is already at the end and leaves offset and x unchanged.
    for (int i = 0; i < 4; ++i) {
        w.StepOver(&offset, &x, styles.get(), canvas.get());
        xs.push_back(x);
    }
    EXPECT_EQ(offset, 3u);
    EXPECT_EQ(xs, (std::vector<i32>{100 + 5, 100 + 11, 100 + 18, 100 + 18}));
    // Stepping back from offset 3 takes off 'c' (7), giving 118 - 7 = 111.
    w.StepBackOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(offset, 2u);
    EXPECT_EQ(x, 111);
    // The width of units 1 to 3 is 'b' + 'c' = 6 + 7 = 13, and the word's height is the face's H.
    EXPECT_EQ(w.GetWidthOfPart(1, 3, &face, canvas.get()), Advance(u'b') + Advance(u'c'));
    EXPECT_EQ(w.GetHeight(&face, canvas.get()), H);

    BlQKTagParagrEnd end;
    offset = 0;
    // A paragraph end moves the caret by its width of 10, from 111 to 121; a second step past its
    // single unit leaves x unchanged, and stepping back returns to 111 and offset 0.
    end.StepOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(x, 121);
    end.StepOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(x, 121);
    end.StepBackOver(&offset, &x, styles.get(), canvas.get());
    EXPECT_EQ(x, 111);
    EXPECT_EQ(offset, 0u);
}

// The selected units show their glyphs in the text's inverse colour on the
// background's inverse over the line's whole height, whatever background
// mode the DC was left in; a selected space beside them leaves no gap.
TEST_F(ElementLayoutTest, HighlightedPartIsPaintedInverted) {
    struct Case {
        const char* name;
        int mode;     // the DC's background mode before painting
        i32 extra;    // line height above the word's own
    } cases[] = {
        {"opaque DC, line of the word's height", OPAQUE, 0},
        {"transparent DC, line of the word's height", TRANSPARENT, 0},
        {"transparent DC, taller line", TRANSPARENT, 8},
    };
    const COLORREF text = face.textColour.GetColor().colour;
    const COLORREF back = face.textBackground.GetColor().colour;
    ASSERT_NE(text, back);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bitmap is filled with pure green first, so any pixel the paint did not reach stays
        // 0x00FF00.
        Clear(0x00FF00);
        SetBkMode(dc, c.mode);
        BlQK_WordW w(u"Hello");
        BlQKTagSpace space;
        Line line;
        line.remaining = 200;
        w.Fit(true, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
        space.Fit(false, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining,
                  &line.end);
        const i32 lineHeight = line.height + c.extra;
        // Marks {1, 5} select units 1 to 4 of "Hello", so only 'H' keeps its normal colours; the
        // space's marks select its one unit.
        w.SetMarks({1, 5});
        space.SetMarks({0, 1});
        POINT origin{10, 5};
        w.Paint(0, 5, &origin, lineHeight, line.descent, &face, nullptr, canvas.get());
        // Painting must restore the DC's background mode, whether it started opaque or
        // transparent.
        EXPECT_EQ(GetBkMode(dc), c.mode);
        // Each glyph is a box over [x, x + advance - 1) from the top down to
        // the baseline; its last column shows the background.
        i32 x = origin.x;
        const i32 baseline = origin.y + lineHeight - line.descent;
        const std::u16string_view units = u"Hello";
        for (size_t i = 0; i < units.size(); ++i) {
            SCOPED_TRACE(i);
            const bool inverted = i >= 1;
            const i32 adv = Advance(units[i]);
            // Inverted colours are computed as 0xFFFFFF minus the normal colour, for both the
            // glyph and the background column.
            EXPECT_EQ(Pixel(x, baseline - 1), inverted ? 0xFFFFFF - text : text);
            EXPECT_EQ(Pixel(x + adv - 1, baseline - 1), inverted ? 0xFFFFFF - back : back);
            x += adv;
        }
        POINT after{x, origin.y};
        space.Paint(0, 1, &after, lineHeight, line.descent, &face, nullptr, canvas.get());
        // From the first selected unit to the space's end, the line's bottom
        // row (below the glyphs) and, on a taller line, its top row (above
        // them) are the inverse background without a break.
        for (i32 px = origin.x + Advance(u'H'); px < x + Width(u" "); ++px) {
            EXPECT_EQ(Pixel(px, origin.y + lineHeight - 1), 0xFFFFFF - back) << px;
            if (c.extra > 0) {
                EXPECT_EQ(Pixel(px, origin.y), 0xFFFFFF - back) << px;
            }
        }
        // The first column after the space must stay green, so the highlight does not run past the
        // element's width.
        EXPECT_EQ(Pixel(x + Width(u" "), origin.y), 0x00FF00u);
        // Painting a selection must leave the style's colours with useInverse still at 0.
        EXPECT_EQ(face.textColour.GetColor().useInverse, 0);
        EXPECT_EQ(face.textBackground.GetColor().useInverse, 0);
        // An empty range draws nothing.
        Clear(0x00FF00);
        // A range from 2 to 2 selects nothing and must leave even the first glyph column green.
        w.Paint(2, 2, &origin, lineHeight, line.descent, &face, nullptr, canvas.get());
        EXPECT_EQ(Pixel(origin.x, baseline - 1), 0x00FF00u);
    }
    SetBkMode(dc, OPAQUE);
}

TEST_F(ElementLayoutTest, UnderlineFollowsTheLineDescent) {
    struct Case {
        u8 bold;
        i32 offset;  // above the line's bottom
    } cases[] = {{0, 3}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bold));
        CharStyle underlined = TestFace(12, c.bold, 1);
        CharStyleStack stack(underlined);
        Clear(0x00FF00);
        BlQKTagSpace space;
        Line line;
        line.remaining = 50;
        space.Fit(true, 0, &stack, nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
        POINT origin{20, 4};
        const i32 lineHeight = 20;
        space.Paint(0, 1, &origin, lineHeight, 6, &underlined, nullptr, canvas.get());
        const COLORREF text = underlined.textColour.GetColor().colour;
        const i32 bottom = origin.y + lineHeight;
        EXPECT_EQ(Pixel(origin.x + 1, bottom - c.offset), text);
        EXPECT_NE(Pixel(origin.x + 1, bottom - c.offset - 3), text);
        // Outside the underline the space shows the text background.
        EXPECT_EQ(Pixel(origin.x + 1, origin.y + 1), underlined.textBackground.GetColor().colour);
        // The row just above the origin stays green, so a painted space does not reach above its
        // line.
        EXPECT_EQ(Pixel(origin.x + 1, origin.y - 1), 0x00FF00u);
    }
}

TEST_F(ElementLayoutTest, ParagraphEndPaintsThePageColour) {
    Clear(0x00FF00);
    BlQKTagParagrEnd end;
    POINT origin{30, 2};
    // A paragraph end paints its 10x12 box, columns 30 to 39 and rows 2 to 13, white, with the
    // pixel just to the right and just below left green.
    end.Paint(0, 1, &origin, 12, 3, &face, nullptr, canvas.get());
    EXPECT_EQ(Pixel(30, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(39, 13), 0xFFFFFFu);
    EXPECT_EQ(Pixel(40, 2), 0x00FF00u);
    EXPECT_EQ(Pixel(30, 14), 0x00FF00u);
    // With highlightEnd set, the same box is painted black instead of white, and the default
    // background's useInverse must still be 0 afterwards.
    end.highlightEnd = 1;
    end.Paint(0, 1, &origin, 12, 3, &face, nullptr, canvas.get());
    EXPECT_EQ(Pixel(35, 8), 0x000000u);
    EXPECT_EQ(defaultStyles->background.useInverse, 0);
}

}  // namespace

namespace {

TEST_F(ElementLayoutTest, TagsNeverFittedOrCopiedReportAndCarryOn) {
    RequirementRecorder rec;
    BlQKTagFrame frame;
    BlQKTagFrameEnd frameEnd;
    Line line;
    line.remaining = 50;
    // Fitting a frame tag records a requirement report and leaves end at the Line default of 99.
    frame.Fit(true, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
    EXPECT_TRUE(rec.Fired("BTF_notappl4"));
    EXPECT_EQ(line.end, 99u);
    // A frame end that is fitted is still placed as one unit without using width, so end becomes 1
    // and remaining stays 50.
    frameEnd.Fit(true, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining,
                 &line.end);
    EXPECT_EQ(line.end, 1u);
    EXPECT_EQ(line.remaining, 50);
    // A frame end has no copy and Clone returns null, while a frame's Clone returns a new frame
    // that the caller deletes; by this point the recorder holds two not-applicable reports.
    EXPECT_EQ(frameEnd.Clone(), nullptr);
    EXPECT_EQ(rec.Count("not applicable"), 2u);
    BlQK* copy = frame.Clone();
    EXPECT_EQ(copy->GetTypeCode(), BlQKType::kFrame);
    delete copy;

    // An empty word is placed whole at width 0.
    BlQK_WordW empty(0u);
    line.remaining = -3;
    line.end = 7;
    empty.Fit(true, 0, styles.get(), nullptr, canvas.get(), &line.height, &line.descent, &line.remaining, &line.end);
    EXPECT_EQ(line.end, 0u);
    EXPECT_EQ(line.remaining, -3);
}

TEST_F(ElementLayoutTest, ParagraphTagsShareInternedStyles) {
    StyleParagr indented;
    indented.RecomputeAll();
    // Two paragraph tags built from the same character and paragraph styles must receive the same
    // interned style reference.
    BlQKTagParagr a(face, indented), b(face, indented);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.GetStyleIndex(), CharStyleIndex(face).index);
    u16 paragrBefore = globalStyleTables->styleRefs.Get(a.style).paragrStyle;
    // Changing the character style moves the tag to a different reference with the same paragraph
    // style, and setting the same index again keeps that reference, while the reference b still
    // holds is unchanged.
    a.SetStyleIndex(StyleIndex(1));
    EXPECT_EQ(a.GetStyleIndex(), StyleIndex(1));
    EXPECT_EQ(globalStyleTables->styleRefs.Get(a.style).paragrStyle, paragrBefore);
    u16 same = a.style;
    a.SetStyleIndex(StyleIndex(1));
    EXPECT_EQ(a.style, same);
    EXPECT_EQ(b.GetStyleIndex(), CharStyleIndex(face).index);  // the older reference stays valid
    // SetCharStyle returns the tag itself after setting its character style index.
    EXPECT_EQ(a.SetCharStyle(StyleIndex(0)), &a);
    EXPECT_EQ(a.GetStyleIndex(), StyleIndex(0));
}

}  // namespace
