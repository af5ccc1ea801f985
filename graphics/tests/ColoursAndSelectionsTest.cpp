/*
 * Checks colours that carry their inverse, the look set's brushes, the scoped pen and font
 * selections, and how many GDI objects each leaves behind. ColourWithInverse writes three bytes in
 * red, green, blue order, and Read or NewFromStream read them back; a short stream makes the read
 * fail. Each block compares the GDI object count with one taken before it. The count must come
 * back once the block's objects go out of scope, while stock pens and fonts stay untouched.
 */
#include <gtest/gtest.h>

#include "foundation/ByteStreams.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/Fonts.h"
#include "graphics/LookSet.h"
#include "graphics/Selections.h"
#include "graphics/tests/GraphicsFixture.h"
#include "platform/core/GdiObjects.h"

namespace {

using ColoursTest = GraphicsTest;

TEST_F(ColoursTest, InverseStoredFormAndShortReads) {
    // Each pair fits every channel subtracted from 0xFF: 0xA0A0FF gives 0x5F5F00, and white and
    // black swap.
    const std::pair<COLORREF, COLORREF> inverses[] = {
        {0x0000FF, 0xFFFF00}, {0xA0A0FF, 0x5F5F00}, {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}};
    for (auto [c, inv] : inverses)
        EXPECT_EQ(ColourWithInverse(c).inverse, inv) << std::hex << c;

    ColourWithInverse c(RGB(0x99, 0x66, 0x33));
    u8 bytes[3] = {};
    FileBinWrMem out(bytes, 3);
    ASSERT_TRUE(c.Write(out));
    EXPECT_EQ(bytes[0], 0x99);
    EXPECT_EQ(bytes[1], 0x66);
    EXPECT_EQ(bytes[2], 0x33);
    // A two-byte buffer cannot hold the three colour bytes, so the write must report failure.
    FileBinWrMem full(bytes, 2);
    EXPECT_FALSE(c.Write(full));

    FileBinRdMem in(bytes, 3);
    ColourWithInverse* back = ColourWithInverse::NewFromStream(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->colour, RGB(0x99, 0x66, 0x33));
    // Only three bytes were stored, so the inverse is rebuilt on read: 0xFF minus 0x99, 0x66 and
    // 0x33 gives 0x66, 0x99 and 0xCC.
    EXPECT_EQ(back->inverse, RGB(0x66, 0x99, 0xCC));
    delete back;

    FileBinRdMem two(bytes, 2);
    ColourWithInverse keep(0x123456);
    HBRUSH brush = keep.brush;
    // The failed read still resets colour to black and inverse to white, but keeps the old brush
    // handle.
    EXPECT_FALSE(keep.Read(two));
    EXPECT_EQ(keep.colour, 0u);
    EXPECT_EQ(keep.inverse, 0xFFFFFFu);
    EXPECT_EQ(keep.brush, brush);  // the GDI objects are left as they were
    FileBinRdMem again(bytes, 2);
    // On the same short input NewFromStream returns null, so there is nothing to delete.
    EXPECT_EQ(ColourWithInverse::NewFromStream(again), nullptr);
}

TEST_F(ColoursTest, EveryObjectIsReleased) {
    size_t before = pel::GdiObjectCount();
    {
        ColourWithInverse a(0x112233);
        ColourWithInverse b(a);
        b.Set(0x445566);
        // Two colours account for eight objects, four for each ColourWithInverse, which matches
        // the four left by one colour in the pen test; the copy makes its own objects.
        EXPECT_EQ(pel::GdiObjectCount(), before + 8);
        EXPECT_NE(a.brush, b.brush);  // nothing shared
    }
    {
        LookSet look;
        // Building a LookSet sets the global lookSet pointer, and its destruction clears it again,
        // as checked after the block.
        EXPECT_EQ(lookSet, &look);
        auto canvas = Canvas(4, 4);
        canvas->FillRect(Rectl(0, 0, 2, 2), *look.faceBrush);
        canvas->FillRect(Rectl(0, 0, 2, 2), look.whiteBrush);
        EXPECT_EQ(look.WindowColour(), 0xFFFFFFu);
        EXPECT_EQ(look.WindowTextColour(), 0u);
    }
    EXPECT_EQ(lookSet, nullptr);
    // With the colours and the look set gone, the count is back where it started, so the look
    // set's brushes were released too.
    EXPECT_EQ(pel::GdiObjectCount(), before);
}

TEST_F(ColoursTest, PenSelectionsDrawAndRelease) {
    auto canvas = Canvas(6, 6);
    // The count is taken after the canvas exists, so only the colour and the pens are counted.
    size_t before = pel::GdiObjectCount();
    ColourWithInverse red(0x0000FF);
    // With useInverse set, the pen draws in the inverse, so the red colour paints 0xFFFF00.
    red.useInverse = 1;
    {
        ColourPenSelection select(*canvas, red);
        canvas->DrawLine(0, 0, 2, 0);
    }
    EXPECT_EQ(GetPixel(canvas->DC(), 0, 0), 0xFFFF00u);
    {
        SolidPenSelection select(*canvas, 0x00FF00, 0);
        canvas->DrawLine(0, 1, 2, 1);
    }
    EXPECT_EQ(GetPixel(canvas->DC(), 1, 1), 0x00FF00u);

    Pen grey(0x808080, 0);
    HGDIOBJ first, second;
    {
        PenSelection select(*canvas, grey);
        first = GetCurrentObject(canvas->DC(), OBJ_PEN);
        EXPECT_EQ(pel::GdiObjectCount(), before + 5);  // the colour's four and this pen
        canvas->DrawLine(0, 2, 2, 2);
    }
    {
        // Selecting the same Pen again yields a new handle; each handle is deleted when its
        // selection ends, as the GetObjectA checks below show.
        PenSelection select(*canvas, grey);
        second = GetCurrentObject(canvas->DC(), OBJ_PEN);
    }
    EXPECT_EQ(GetPixel(canvas->DC(), 0, 2), 0x808080u);
    EXPECT_EQ(GetObjectA(first, 0, nullptr), 0);  // both handles were deleted
    EXPECT_EQ(GetObjectA(second, 0, nullptr), 0);
    PenBlack black;
    {
        PenSelection select(*canvas, black);
        // PenBlack selects the stock black pen instead of creating one.
        EXPECT_EQ(GetCurrentObject(canvas->DC(), OBJ_PEN), GetStockObject(BLACK_PEN));
    }
    EXPECT_NE(GetObjectA(GetStockObject(BLACK_PEN), 0, nullptr), 0);  // the stock pen survives
    // Only the red colour's four objects remain, so no pen made here outlives its selection.
    EXPECT_EQ(pel::GdiObjectCount(), before + 4);
}

TEST_F(ColoursTest, FontsOfTheLookAndTheirSelection) {
    auto canvas = Canvas(4, 4);
    // The DC's first font, which must be back once the outer selection ends.
    HGDIOBJ original = GetCurrentObject(canvas->DC(), OBJ_FONT);
    FontNormal normal;
    {
        GdiSelection select(*canvas, normal.GetHandle());
        TEXTMETRICA tm{};
        GetTextMetricsA(canvas->DC(), &tm);
        EXPECT_EQ(tm.tmHeight, 12);
        EXPECT_EQ(tm.tmAveCharWidth, 6);
        {
            // A GdiSelection given no handle selects the stock default GUI font, and ending it
            // restores the font selected just before it.
            GdiSelection gui(*canvas);
            EXPECT_EQ(GetCurrentObject(canvas->DC(), OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
        }
        EXPECT_EQ(GetCurrentObject(canvas->DC(), OBJ_FONT), normal.GetHandle());
    }
    EXPECT_EQ(GetCurrentObject(canvas->DC(), OBJ_FONT), original);
    EXPECT_EQ(normal.TextHeight(*canvas), 12);

    // The canvas is set to 720 units per inch before the three fonts are made; each case then
    // checks only the face name the DC reports.
    canvas->SetUnitsPerInch(720);
    struct Case {
        CFont* font;
        const char* face;
    };
    FontExperim experim(14);
    std::unique_ptr<FontFixedPitchArial> arial(canvas->NewFontFixedPitchArial(10));
    std::unique_ptr<FontFixedPitch> fixed(canvas->NewFontFixedPitchForRect(Rectl(0, 0, 10, 20)));
    const Case cases[] = {{&experim, "Liberation Serif"}, {arial.get(), "Liberation Mono"}, {fixed.get(), "Liberation Mono"}};
    for (const Case& c : cases) {
        GdiSelection select(*canvas, c.font->GetHandle());
        char face[64] = {};
        GetTextFaceA(canvas->DC(), sizeof face, face);
        EXPECT_STREQ(face, c.face);
    }
}

}  // namespace
