/*
 * Tests the background painters on a GDI canvas pre-filled with pure green, reading pixels back
 * through Legend, which turns each known colour into one letter so a drawing compares as rows of
 * text. A fresh LookSet supplies the brushes and pens in each test and is released before the base
 * fixture tears down. The cases cover exact border grids, disabled painters and missing brushes,
 * tile anchoring under partial repaints, centred strips, and an inset edit box.
 */
#include <gtest/gtest.h>

#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/Backgrounds.h"
#include "graphics/tests/GraphicsFixture.h"
#include "platform/core/GdiObjects.h"

namespace {

class BackgroundsTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        look = std::make_unique<LookSet>();
    }
    void TearDown() override {
        look.reset();
        GraphicsTest::TearDown();
    }
    std::vector<std::string> Legend(PixmapFast& p) {
        // Green, the canvas fill, maps to '.', so pixels no painter touched show as dots.
        return Grid(p, {{0xFFFFFF, 'W'},
                        {0x000000, 'K'},
                        {0xE0E6EC, 'F'},
                        {0xC0C0C0, 'C'},
                        {0xA0A0A0, 'A'},
                        {0x808080, 'S'},
                        {0x00FF00, '.'}});
    }
    std::unique_ptr<LookSet> look;
};

using Rows = std::vector<std::string>;

TEST_F(BackgroundsTest, BorderPaintersDrawTheirExactGrids) {
    struct Case {
        const char* name;
        i32 w, h;
        Rows grid;
    };
    auto canvasFor = [&](i32 w, i32 h) { return Canvas(w, h, 0x00FF00); };
    {
        auto c = canvasFor(4, 3);
        BgndBord1l raised(c.get(), true, look->faceBrush, nullptr, &look->blackPen, &look->cornerColour);
        // Raised frame: white top and left edges, black bottom and right edges, the corner colour
        // where light and dark meet, and the face fill inside.
        EXPECT_TRUE(raised.Draw(Rectl(0, 0, 4, 3), Rectl(0, 0, 4, 3), 0));
        EXPECT_EQ(Legend(*c), (Rows{"WWWC", "WFFK", "CKKK"}));
    }
    {
        auto c = canvasFor(4, 4);
        BgndLT2lRB2l frame(c.get(), true, look->faceBrush, nullptr, &look->lightShadowPen, &look->whitePen,
                           &look->shadowPen, &look->blackPen);
        EXPECT_TRUE(frame.Draw(Rectl(0, 0, 4, 4), Rectl(0, 0, 4, 4), 0));
        // Two lines per side: light shadow outside and white inside on the top and left; black
        // outside and shadow inside on the bottom and right.
        EXPECT_EQ(Legend(*c), (Rows{"AAAA", "AWWK", "AWSK", "AKKK"}));
    }
    {
        auto c = canvasFor(3, 4);  // too narrow: only the fill
        BgndLT2lRB2l frame(c.get(), true, look->faceBrush, nullptr, &look->lightShadowPen, &look->whitePen,
                           &look->shadowPen, &look->blackPen);
        EXPECT_TRUE(frame.Draw(Rectl(0, 0, 3, 4), Rectl(0, 0, 3, 4), 0));
        EXPECT_EQ(Legend(*c), (Rows{"FFF", "FFF", "FFF", "FFF"}));
    }
    {
        auto c = canvasFor(4, 3);
        BgndBord1lrev sunken(c.get(), true, look->faceBrush, nullptr, &look->darkShadowPen, &look->cornerColour);
        EXPECT_TRUE(sunken.Draw(Rectl(0, 0, 4, 3), Rectl(0, 0, 4, 3), 0));
        // Sunken is the raised grid with light and dark swapped: shadow on the top and left, white
        // on the bottom and right.
        EXPECT_EQ(Legend(*c), (Rows{"SSSC", "SFFW", "CWWW"}));
    }
    {
        auto c = canvasFor(4, 3);
        BgndBPer1l outline(c.get(), true, nullptr, nullptr, &look->blackPen);
        EXPECT_TRUE(outline.Draw(Rectl(0, 0, 4, 3), Rectl(0, 0, 4, 3), 0));
        EXPECT_EQ(Legend(*c), (Rows{"KKKK", "K..K", "KKK."}));  // (r - 1, b - 1) stays unpainted
        // These painters share one canvas. Each later grid is fully determined by the new painter,
        // because its fill or lines cover every pixel.
        BgndB1l bottom(c.get(), true, look->faceBrush, nullptr, &look->blackPen);
        EXPECT_TRUE(bottom.Draw(Rectl(0, 0, 4, 3), Rectl(0, 0, 4, 3), 0));
        EXPECT_EQ(Legend(*c), (Rows{"FFFF", "FFFF", "KKKK"}));
        BgndL2lR2l sides(c.get(), true, nullptr, nullptr, &look->lightShadowPen, &look->whitePen, &look->shadowPen,
                         &look->blackPen);
        EXPECT_TRUE(sides.Draw(Rectl(0, 0, 4, 3), Rectl(0, 0, 4, 3), 0));
        // No brush is given, yet no green remains: at width 4 the four vertical lines cover every
        // column.
        EXPECT_EQ(Legend(*c), (Rows{"AWSK", "AWSK", "AWSK"}));
    }
    {
        auto c = canvasFor(1, 3);  // one pixel wide: the fill, no lines
        BgndBord1l raised(c.get(), true, look->faceBrush, nullptr, &look->blackPen, &look->cornerColour);
        EXPECT_TRUE(raised.Draw(Rectl(0, 0, 1, 3), Rectl(0, 0, 1, 3), 0));
        EXPECT_EQ(Legend(*c), (Rows{"F", "F", "F"}));
    }
}

TEST_F(BackgroundsTest, DisabledPaintersDrawNothingAndMissingBrushesAreReported) {
    auto c = Canvas(4, 4, 0x00FF00);
    // Constructing a BackgroundSet registers it as the global backgroundSet.
    BackgroundSet set(*c, *look);
    EXPECT_EQ(backgroundSet, &set);
    // raisedDisabled has no brush yet, so Draw returns false and every pixel stays green.
    EXPECT_FALSE(set.raisedDisabled.Draw(Rectl(0, 0, 4, 4), Rectl(0, 0, 4, 4), 0));
    EXPECT_EQ(CountNot(*c, 0x00FF00), 0);
    RequirementRecorder rec;
    // Asking for a brush that is missing returns null and reports Bckgr_00, which the recorder
    // catches.
    EXPECT_EQ(set.arrowUpButton.GetBrush(), nullptr);
    EXPECT_EQ(rec.Codes(), std::vector<std::string>{"Bckgr_00"});
    // Once a brush is set, the same painter draws.
    set.raisedDisabled.SetBrush(look->faceBrush);
    EXPECT_TRUE(set.raisedDisabled.Draw(Rectl(0, 0, 4, 4), Rectl(0, 0, 4, 4), 0));
    // The arrow button's strip holds 16 x 16 frames; the panel has no pixmap strip, so its width
    // is 0.
    EXPECT_EQ(set.arrowUpButton.PixmapStripWidth(), 16);
    EXPECT_EQ(set.arrowUpButton.PixmapFrameHeight(), 16);
    EXPECT_EQ(set.panel.PixmapStripWidth(), 0);
}

TEST_F(BackgroundsTest, StripTilesAreAnchoredSoPartialRepaintsMatch) {
    auto full = Canvas(20, 60, 0x00FF00);
    BackgroundSet fullSet(*full, *look);
    Background& painter = fullSet.arrowDownButton;
    // The insets move the tile origin to (2, 3), so tiles start at y = 3, 19, 35 and so on,
    // whatever clip is drawn.
    painter.insetLeft = 2;
    painter.insetTop = 3;
    Rectl rect(0, 0, 20, 60);
    EXPECT_TRUE(painter.Draw(rect, rect, 1));
    std::vector<COLORREF> whole = Pixels(*full);
    EXPECT_EQ(GetPixel(full->DC(), 2, 3), 0x808080u);      // first tile at the inset corner
    EXPECT_EQ(GetPixel(full->DC(), 2, 3 + 16), 0x808080u); // the next one below it
    EXPECT_EQ(GetPixel(full->DC(), 1, 3), 0x00FF00u);      // nothing left of the strip

    // The clips start below the top, sit inside one tile, cover the bottom edge, and run along the
    // right edge. Each partial drawing must equal the full drawing inside its clip and leave the
    // rest green.
    const Rectl clips[] = {Rectl(0, 5, 20, 60), Rectl(3, 20, 9, 37), Rectl(0, 50, 20, 60), Rectl(17, 0, 20, 60)};
    for (const Rectl& clip : clips) {
        SCOPED_TRACE(testing::Message() << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
        auto part = Canvas(20, 60, 0x00FF00);
        BackgroundSet partSet(*part, *look);
        Background& p = partSet.arrowDownButton;
        p.insetLeft = 2;
        p.insetTop = 3;
        EXPECT_TRUE(p.Draw(clip, rect, 1));
        std::vector<COLORREF> px = Pixels(*part);
        for (i32 y = 0; y < 60; ++y)
            for (i32 x = 0; x < 20; ++x) {
                size_t i = static_cast<size_t>(y * 20 + x);
                bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                ASSERT_EQ(px[i], inside ? whole[i] : 0x00FF00u) << x << "," << y;
            }
    }
}

TEST_F(BackgroundsTest, CentredStripsAndEditBoxes) {
    auto c = Canvas(10, 40, 0x00FF00);
    PixmapFast tall(*c, Dim2(4, 20), 1);
    SolidBrush fill{0x000000};
    RECT all{0, 0, 4, 20};
    FillRect(tall.DC(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BackgroundWithSymmPosPM centred(c.get(), true, nullptr, &tall);
    // The 20-pixel strip is centred on the 15-pixel-high rectangle at y 10..25, so black covers
    // rows 7 through 26.
    EXPECT_TRUE(centred.Draw(Rectl(0, 0, 10, 40), Rectl(0, 10, 4, 25), 0));
    EXPECT_EQ(GetPixel(c->DC(), 0, 6), 0x00FF00u);
    EXPECT_EQ(GetPixel(c->DC(), 0, 7), 0u);  // (15 - 20) / 2 rounded down: 3 above the rectangle
    EXPECT_EQ(GetPixel(c->DC(), 0, 26), 0u);
    EXPECT_EQ(GetPixel(c->DC(), 0, 27), 0x00FF00u);
    // A clip that does not touch the rectangle draws nothing and returns false.
    EXPECT_FALSE(centred.Draw(Rectl(0, 0, 2, 2), Rectl(5, 5, 8, 8), 0));

    auto box = Canvas(12, 10, 0x00FF00);
    // Rectl(3, 2, -2, -2) acts as insets: 3 from the left, 2 from the top, and 2 from the right
    // and bottom. On the 12 x 10 box this puts the outline at x 3..9 and y 2..7.
    BackgroundWithIntRectBPer1l edit(box.get(), true, look->faceBrush, nullptr, &look->whiteBrush, Rectl(3, 2, -2, -2),
                                     &look->darkShadowPen, &look->facePen);
    // The outline is drawn with the active pen, so it shows in the dark shadow colour ('S'). Its
    // bottom-right pixel stays unpainted, as in BgndBPer1l, so the white inner fill shows there.
    edit.inner.pen = edit.activePen;
    RequirementRecorder rec;
    EXPECT_TRUE(edit.Draw(Rectl(0, 0, 12, 10), Rectl(0, 0, 12, 10), 0));
    EXPECT_EQ(Legend(*box), (Rows{"FFFFFFFFFFFF",  //
                                  "FFFFFFFFFFFF",  //
                                  "FFFSSSSSSSFF",  //
                                  "FFFSWWWWWSFF",  //
                                  "FFFSWWWWWSFF",  //
                                  "FFFSWWWWWSFF",  //
                                  "FFFSWWWWWSFF",  //
                                  "FFFSSSSSSWFF",  //
                                  "FFFFFFFFFFFF",  //
                                  "FFFFFFFFFFFF"}));
    // GetBrush reports the inner white brush, not the face brush passed first.
    EXPECT_EQ(edit.GetBrush(), &look->whiteBrush);
    EXPECT_TRUE(rec.None());
    // Insets of 20 exceed the 12 x 10 box and invert the inner rectangle. Draw still returns true,
    // while the two Rl_ codes are reported.
    BackgroundWithIntRectBPer1l inverted(box.get(), true, nullptr, nullptr, &look->whiteBrush, Rectl(0, 0, -20, -20),
                                         &look->darkShadowPen, &look->facePen);
    EXPECT_TRUE(inverted.Draw(Rectl(0, 0, 12, 10), Rectl(0, 0, 12, 10), 0));
    EXPECT_EQ(rec.Codes(), (std::vector<std::string>{"Rl_00", "Rl_01"}));
    DeleteObject(fill.brush);
}

}  // namespace
