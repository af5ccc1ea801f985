/*
 * Tests StringAView's text measurement with a CFont on a graphics target, its mapping of pixel
 * positions to prefixes and characters, and the Requirement failure report, which writes a line to
 * the debug dump and paints it on the shared graphics context. The test face's advances for C, E,
 * A and G are 5, 7, 3 and 9, so the cumulative edges of "CEAG" are 5, 12, 15 and 24. The report
 * tests set up a scaled mapping, a font and colours first, then check that painting the report
 * leaves all of them as they were and every GDI object freed.
 */
#include <gtest/gtest.h>

#include "foundation/DebugDump.h"
#include "foundation/Requirement.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"
#include "graphics/Fonts.h"
#include "graphics/StringAView.h"
#include "graphics/tests/GraphicsFixture.h"
#include "platform/core/GdiObjects.h"

namespace {

// The test face at height 12 as a CFont: "CEAG" advances 5, 7, 3, 9.
class TestFaceFont : public CFont {
public:
    // A positive height of 12 asks for a 12-pixel cell, which Extent().cy reports.
    TestFaceFont() {
        font_ = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, VARIABLE_PITCH, "Pelmaret Test Face");
    }
    ~TestFaceFont() override { DeleteObject(font_); }
};

using StringAViewTest = GraphicsTest;

TEST_F(StringAViewTest, MeasuresAfterEveryChange) {
    TestFaceFont face;
    StringAView view(target.get(), &face, "CEA", 0);
    // "CEA" measures 5 + 7 + 3 = 15; adding 'G' makes 24 and Truncate(1) leaves "C" at 5.
    EXPECT_EQ(view.Extent().cx, 15);
    EXPECT_EQ(view.Extent().cy, 12);
    view.AppendChar('G');
    EXPECT_EQ(view.Extent().cx, 24);
    EXPECT_EQ(view.TextWidth(0), 0);
    EXPECT_EQ(view.TextWidth(view.Length()), view.Extent().cx);
    view.Truncate(1);
    EXPECT_EQ(view.Extent().cx, 5);

    // Without a font it measures with DEFAULT_GUI_FONT.
    StringAView plain(target.get(), StringA("AB"));
    SIZE size{};
    // The expected width is measured with the stock font selected, then the earlier font is put
    // back.
    HGDIOBJ old = SelectObject(target->DC(), GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32A(target->DC(), "AB", 2, &size);
    SelectObject(target->DC(), old);
    EXPECT_EQ(plain.Extent().cx, size.cx);
    EXPECT_GT(size.cx, 0);
    // The font selected before is back.
    EXPECT_EQ(GetCurrentObject(target->DC(), OBJ_FONT), old);
}

TEST_F(StringAViewTest, PrefixesAndCharactersAtPixels) {
    TestFaceFont face;
    StringAView view(target.get(), &face, "CEAG", 0);  // edges at 5, 12, 15, 24
    struct Case {
        u32 x;
        bool ok;
        i32 width;
        u32 count;
    };
    // Each case gives the shortest prefix whose right edge reaches x: 13 gives 15 and 3
    // characters, and 12 lands on an edge and stops there with 2. From 16 up, where only the whole
    // string reaches x, the call returns false.
    const Case prefixes[] = {{0, true, 0, 0},   {13, true, 15, 3}, {12, true, 12, 2}, {1, true, 5, 1},
                             {16, false, 0, 0}, {24, false, 0, 0}, {30, false, 0, 0}};
    for (const Case& c : prefixes) {
        i32 width = 0;
        u32 count = 0;
        EXPECT_EQ(view.PrefixReaching(c.x, &width, &count), c.ok) << c.x;
        if (c.ok) {
            EXPECT_EQ(width, c.width) << c.x;
            EXPECT_EQ(count, c.count) << c.x;
        }
    }
    // A character's right edge and index come back: 13 lies in 'A' (12 to 15), 20 in 'G', and any
    // x past the end gives the last character, 24 and 3.
    const Case chars[] = {{13, true, 15, 2}, {12, true, 12, 2}, {0, true, 0, 0},
                          {20, true, 24, 3}, {24, true, 24, 3}, {99, true, 24, 3}};
    for (const Case& c : chars) {
        i32 right = -1;
        u32 index = 99;
        EXPECT_EQ(view.CharAtPixel(c.x, &right, &index), c.ok) << c.x;
        EXPECT_EQ(right, c.width) << c.x;
        EXPECT_EQ(index, c.count) << c.x;
    }
    StringAView empty(target.get(), &face, 8u);
    i32 right;
    u32 index;
    // An empty view has no character at any pixel.
    EXPECT_FALSE(empty.CharAtPixel(3, &right, &index));
}

class RequirementReportTest : public GraphicsTest {
protected:
    // The dump is closed and the shared context cleared before the base teardown, so no later test
    // reports into either.
    void TearDown() override {
        DebugDump::Close();
        SetSharedGrCont(nullptr);
        GraphicsTest::TearDown();
    }
};

TEST_F(RequirementReportTest, PaintsInRedAndRestoresTheContext) {
    TempDir dir;
    // The report's text is read back from dumpfile0, so it exists before the dump folder is
    // opened.
    ASSERT_TRUE(WriteWholeFile(dir.File("dumpfile0"), ""));
    ASSERT_TRUE(DebugDump::OpenInFolder(dir.Path().c_str()));
    auto canvas = Canvas(400, 60, 0x00FF00);
    SetSharedGrCont(canvas.get());

    // A scaled mapping, a font and two colours are set before the report so the checks below can
    // show each one restored.
    canvas->SetUnitsPerInch(720);
    HFONT mine = CreateFontA(-90, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, VARIABLE_PITCH, "Arial");
    HGDIOBJ oldFont = SelectObject(canvas->DC(), mine);
    SetTextColor(canvas->DC(), 0x123456);
    SetBkColor(canvas->DC(), 0x654321);
    size_t objects = pel::GdiObjectCount();

    Requirement(false, "TRd");

    // The line's text must match exactly, spelling included.
    EXPECT_EQ(ReadWholeFile(dir.File("dumpfile0")), "!!!! Requirement falure !!!!!! :   TRd\n");
    EXPECT_EQ(GetPixel(canvas->DC(), 0, 0), 0x0808FFu);  // the red background at the top left
    int black = 0;
    for (COLORREF p : Pixels(*canvas))
        black += p == 0;
    // The report's text is painted in black over the red.
    EXPECT_GT(black, 50);
    EXPECT_EQ(pel::GdiObjectCount(), objects);
    EXPECT_EQ(GetMapMode(canvas->DC()), MM_ISOTROPIC);
    EXPECT_EQ(GetCurrentObject(canvas->DC(), OBJ_FONT), mine);
    EXPECT_EQ(GetTextColor(canvas->DC()), 0x123456u);
    EXPECT_EQ(GetBkColor(canvas->DC()), 0x654321u);
    // The scaled mapping is intact: 720 units are still 96 pixels.
    SolidBrush blue{0xFF0000};
    canvas->FillRect(Rectl(0, 0, 720, 720), blue);
    // With 720 units per inch spread over 96 pixels, unit 95 * 720 / 96 = 712 falls on pixel 95,
    // the last one the blue fill covers.
    EXPECT_EQ(GetPixel(canvas->DC(), 95 * 720 / 96, 0), 0xFF0000u);
    // In pixel mapping, pixel 96 still shows the red report and pixel 95 the blue.
    canvas->SetMapModeText();
    EXPECT_EQ(GetPixel(canvas->DC(), 96, 0), 0x0808FFu);
    EXPECT_EQ(GetPixel(canvas->DC(), 95, 0), 0xFF0000u);
    DeleteObject(blue.brush);
    SelectObject(canvas->DC(), oldFont);
    DeleteObject(mine);
}

TEST_F(RequirementReportTest, NothingIsPaintedWithoutADumpOrAContext) {
    auto canvas = Canvas(40, 20, 0x00FF00);
    SetSharedGrCont(canvas.get());
    // With no dump open the failure paints nothing, though a shared context is set.
    Requirement(false, "TRd");  // no dump open
    EXPECT_EQ(CountNot(*canvas, 0x00FF00), 0);
    SetSharedGrCont(nullptr);
    // Called directly, the painter does nothing without a shared context.
    PaintRequirementReport("line\n");  // no shared context: nothing happens
    EXPECT_EQ(CountNot(*canvas, 0x00FF00), 0);
}

}  // namespace
