// The default styles and the table properties built on them.
#include "StyleTestSupport.h"

namespace {

using DefaultStylesTest = FreshStyleTables;

// In fresh tables the default character style is entered at index 0: black text on white, green
// sound on white, Arial 14 high, flag 0.
TEST_F(DefaultStylesTest, EnterTheDocumentDefaults) {
    DefaultStyles& d = MakeDefaults();
    EXPECT_EQ(0, d.styleRef.index);
    const CharStyle& style = d.styleRef.GetCharStyle();
    EXPECT_EQ(0x000000u, style.textColour.GetColor().colour);
    EXPECT_EQ(0xFFFFFFu, style.textBackground.GetColor().colour);
    EXPECT_EQ(RGB(0, 0x99, 0), style.soundColour.GetColor().colour);
    EXPECT_EQ(0xFFFFFFu, style.soundBackground.GetColor().colour);
    EXPECT_EQ(14, style.font.GetFontDescr().Height());
    EXPECT_STREQ("Arial", StyleNameText(style.font.GetFontDescr().GetFamilyName()));
    EXPECT_EQ(0, style.flag.value);
    EXPECT_EQ(0xFFFFFFu, d.background.colour);
    EXPECT_EQ(0x000000u, d.background.inverse);
    EXPECT_EQ(0x00FF00u, d.caret.colour);
    EXPECT_EQ(0xFF00FFu, d.caret.inverse);

    CollectingWriter out;
    ASSERT_TRUE(d.tableProps.Write(out));
    ASSERT_EQ(13u, out.bytes.size());
    EXPECT_EQ("00 00 01 00 00 00 01 00 02 00 02 00", ToHex({out.bytes.begin(), out.bytes.begin() + 12}));
    // Only the low five bits of the thirteenth byte are checked.
    EXPECT_EQ(0x03, out.bytes[12] & 0x1F);
}

TEST_F(DefaultStylesTest, RebuildingWithoutClearingAddsNothing) {
    DefaultStyles& d = MakeDefaults();
    CollectingWriter before;
    ASSERT_TRUE(tables->Write(before));
    const TableProps props(d.tableProps);
    const u16 ref = d.styleRef.index;
    // Rebuild finds each default record already entered instead of appending it, so the written
    // tables, the table properties and the reference index stay the same.
    d.Rebuild();
    CollectingWriter after;
    ASSERT_TRUE(tables->Write(after));
    EXPECT_EQ(before.bytes, after.bytes);
    EXPECT_TRUE(props.Equals(d.tableProps));
    EXPECT_EQ(ref, d.styleRef.index);
}

// Rebuilding after other styles were entered reuses the records it finds.
TEST_F(DefaultStylesTest, RebuildingFindsExistingRecords) {
    tables->colours.FindOrAdd(ColourWithInverse(0xFFFFFF));
    tables->margins.FindOrAdd(RectMargins{4, 4, 4, 4});
    DefaultStyles& d = MakeDefaults();
    const CharStyle& style = d.styleRef.GetCharStyle();
    // White, entered first, holds colour index 0, which both backgrounds reuse, so black takes 1;
    // the cell padding finds the 4,4,4,4 margins at 0, and the outer margins get 1.
    EXPECT_EQ(0, style.textBackground.value);
    EXPECT_EQ(0, style.soundBackground.value);
    EXPECT_EQ(1, style.textColour.value);
    EXPECT_EQ(0, d.tableProps.cellPadding);
    EXPECT_EQ(1, d.tableProps.outerMargins);
}

TEST_F(DefaultStylesTest, TableChecksum) {
    DefaultStyles& d = MakeDefaults();
    TableProps p(d.tableProps);
    EXPECT_EQ(2330, p.Checksum());
    p.flags = 0x83;
    // Raising flag bit 0x80 lowers the checksum by 1024; columns of -1 with flags 3 gives 2330 -
    // 3072 = -742.
    EXPECT_EQ(1306, p.Checksum());
    p.columns = -1;
    p.flags = 3;
    EXPECT_EQ(2330 - 3 * 1024, p.Checksum());
}

TEST_F(DefaultStylesTest, TableMarginsAndBorderColour) {
    MakeDefaults();
    TableProps p;
    p.SetOuterMargins(RectMargins{5, 0, 7, 0});
    p.SetCellPadding(RectMargins{40000, 30000, 30000, 40000});
    // Widths add the first and third margins and heights the second and fourth: 5 + 7 = 12, and
    // 40000 + 30000 = 70000 wraps to the u16 value 4464.
    EXPECT_EQ(12, p.GetOuterMarginsWidth());
    EXPECT_EQ(0, p.GetOuterMarginsHeight());
    EXPECT_EQ(static_cast<u16>(70000), p.GetCellPaddingWidth());
    EXPECT_EQ(static_cast<u16>(70000), p.GetCellPaddingHeight());

    const u16 coloursBefore = tables->colours.Count();
    p.SetBorderColor(0x0000FF);
    const u16 red = p.borderColour;
    // A second equal colour reuses the entry, so the table grows by only one; the inverse
    // complements each channel, turning 0x0000FF into 0xFFFF00.
    p.SetBorderColor(0x0000FF);
    EXPECT_EQ(red, p.borderColour);
    EXPECT_EQ(coloursBefore + 1, tables->colours.Count());
    EXPECT_EQ(0xFFFF00u, p.GetBorderColor().inverse);
}

}  // namespace
