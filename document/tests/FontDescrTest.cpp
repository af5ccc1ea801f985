// Font descriptors make their GDI font on demand and drop it when a value
// changes.
#include "StyleTestSupport.h"

#include <cstring>

#include "foundation/testsupport/RequirementRecorder.h"
#include "platform/core/GdiObjects.h"
#include "win/gdi.h"

namespace {

class FontDescrTest : public FreshStyleTables {
protected:
    // Adding Arial to the fresh name table is what makes family 0 in these tests produce the Arial
    // face.
    void SetUp() override {
        FreshStyleTables::SetUp();
        objectsBefore = pel::GdiObjectCount();
        tables->names.FindOrAdd(StringA("Arial"));
    }
    // The base teardown runs first, so fonts held by the tables are freed before the count is
    // compared.
    void TearDown() override {
        FreshStyleTables::TearDown();
        EXPECT_EQ(objectsBefore, pel::GdiObjectCount()) << "GDI objects leaked";
    }
    static LOGFONTA Describe(HFONT font) {
        LOGFONTA lf{};
        // GetObjectA returns the number of bytes it filled. A full LOGFONTA shows the handle is a
        // font.
        EXPECT_EQ(static_cast<int>(sizeof lf), GetObjectA(font, sizeof lf, &lf));
        return lf;
    }
    size_t objectsBefore = 0;
};

// Each expected lfHeight is the size times 4/3, rounded and negated: 12 gives -16 and 9 gives -12.
TEST_F(FontDescrTest, CreatesItsFontAtTheZoom) {
    const struct {
        u16 height;
        u8 bold, italic, underline;
        LONG lfHeight, lfWeight;
    } cases[] = {
        {14, 0, 0, 0, -19, FW_NORMAL},  // 18.67 rounds up
        {12, 1, 0, 1, -16, FW_BOLD},
        {9, 0, 1, 0, -12, FW_NORMAL},
    };
    for (const auto& c : cases) {
        FontDescr d(0, c.height, c.bold, c.italic, c.underline);
        EXPECT_FALSE(d.HasFont());
        const HFONT font = d.GetHFont();
        ASSERT_NE(nullptr, font);
        // The second call must return the cached handle, not make a new font.
        EXPECT_EQ(font, d.GetHFont());
        const LOGFONTA lf = Describe(font);
        EXPECT_EQ(c.lfHeight, lf.lfHeight) << c.height;
        EXPECT_EQ(c.lfWeight, lf.lfWeight);
        EXPECT_EQ(c.italic, lf.lfItalic);
        EXPECT_EQ(0, lf.lfUnderline);  // underlines are drawn by the elements
        EXPECT_EQ(0, lf.lfWidth);
        EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
        EXPECT_EQ(8, lf.lfOutPrecision);
        EXPECT_EQ(ANTIALIASED_QUALITY, lf.lfQuality);
        EXPECT_STREQ("Arial", lf.lfFaceName);
    }
}

// Setting a value equal to the current one keeps the cached font. Changing the height to 20 drops
// it, and the new font is 26.67 rounded, so -27.
TEST_F(FontDescrTest, SettersDropTheFontOnlyWhenAValueChanges) {
    FontDescr d(0, 14, 0, 0, 0);
    d.GetHFont();
    d.SetHeight(14);
    d.SetBold(0);
    d.SetFamily(0);
    EXPECT_TRUE(d.HasFont());
    d.SetHeight(20);
    EXPECT_FALSE(d.HasFont());
    EXPECT_EQ(-27, Describe(d.GetHFont()).lfHeight);
    d.SetUnderline(1);
    EXPECT_FALSE(d.HasFont());
}

// The copy makes and frees its own handle. The original's handle must still describe a height-14
// font after the copy is destroyed.
TEST_F(FontDescrTest, CopiesHaveNoFontOfTheirOwn) {
    FontDescr d(0, 14, 0, 0, 0);
    const HFONT font = d.GetHFont();
    {
        FontDescr copy(d);
        EXPECT_FALSE(copy.HasFont());
        EXPECT_TRUE(copy.Equals(d));
        copy.GetHFont();
    }
    EXPECT_EQ(-19, Describe(font).lfHeight);
}

TEST_F(FontDescrTest, ReadingDropsTheFont) {
    FontDescr d(0, 14, 0, 0, 0);
    d.GetHFont();
    BytesReader in(Hex("0C 00 01 00 00"));
    // Reading new values invalidates the cached font, so the next GetHFont uses the height that
    // was read.
    ASSERT_TRUE(d.Read(in));
    EXPECT_FALSE(d.HasFont());
    EXPECT_EQ(-16, Describe(d.GetHFont()).lfHeight);
}

// A zero height still yields a font. Making it and recreating it are each recorded once, under
// different requirement tags.
TEST_F(FontDescrTest, HeightZeroIsReportedAndMadeAllTheSame) {
    FontDescr d(0, 0, 0, 0, 0);
    RequirementRecorder recorder;
    EXPECT_NE(nullptr, d.GetHFont());
    EXPECT_EQ(1u, recorder.Count("CFDgH"));
    d.RecreateHFont();
    EXPECT_EQ(1u, recorder.Count("CFDgH3"));
    EXPECT_TRUE(d.HasFont());
}

// RefreshDeviceUnits remakes only the fonts that already hold a handle; font 1 was never asked
// for, so it stays without one.
TEST_F(FontDescrTest, RefreshRecreatesOnlyCachedFonts) {
    tables->fonts.FindOrAdd(FontDescr(0, 14, 0, 0, 0));
    tables->fonts.FindOrAdd(FontDescr(0, 10, 0, 0, 0));
    const HFONT at100 = tables->fonts.Get(0).GetHFont();
    EXPECT_EQ(-19, Describe(at100).lfHeight);
    gc->zoom = 64;
    // The cached font stays until the refresh.
    EXPECT_EQ(at100, tables->fonts.Get(0).GetHFont());
    tables->RefreshDeviceUnits();
    EXPECT_TRUE(tables->fonts.Get(0).HasFont());
    EXPECT_FALSE(tables->fonts.Get(1).HasFont());
    EXPECT_EQ(-37, Describe(tables->fonts.Get(0).GetHFont()).lfHeight);
    // At zoom 64 both heights come out about double: 14 gives -37 and 10 gives -27.
    EXPECT_EQ(-27, Describe(tables->fonts.Get(1).GetHFont()).lfHeight);
}

}  // namespace
