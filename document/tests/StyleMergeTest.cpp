// Merging a body's style tables into the global ones as its elements use
// them.
#include "StyleTestSupport.h"

#include "document/StyleTablesMerge.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

std::vector<u8> Bytes(const StyleTables& t) {
    CollectingWriter out;
    EXPECT_TRUE(t.Write(out));
    return out.bytes;
}

class StyleMerge : public FreshStyleTables {
protected:
    void SetUp() override {
        FreshStyleTables::SetUp();
        MakeDefaults();
    }

    // A body's tables: the defaults as a new document has them, then three
    // character styles with colours of their own (local 1, 2, 3) and a
    // second family and font.
    void BuildLocal() {
        StyleTables* saved = globalStyleTables;
        globalStyleTables = &local;
        DefaultStyles bodyDefaults;
        const u16 family = local.names.FindOrAdd(StringA("Courier"));
        const u16 font = local.fonts.FindOrAdd(FontDescr(family, 10, 1, 0, 0));
        for (COLORREF c : {0x111111u, 0x222222u, 0x333333u}) {
            CharStyle s = local.charStyles.Get(0);
            s.textColour.value = local.colours.FindOrAdd(ColourWithInverse(c));
            s.font.value = font;
            local.charStyles.FindOrAdd(s);
        }
        globalStyleTables = saved;
    }

    StyleTables local;
};

TEST_F(StyleMerge, DefaultsMapToThemselvesAndAddNothing) {
    BuildLocal();
    const std::vector<u8> before = Bytes(*tables);
    StyleTablesMerge merge(local, *tables, defaults.get());
    EXPECT_EQ(0, merge.MapStyleRefIndex(0));
    EXPECT_EQ(0, merge.MapCharStyleIndex(0));
    TableProps props(defaults->tableProps);
    merge.MapTableProps(props);
    EXPECT_TRUE(props.Equals(defaults->tableProps));
    EXPECT_EQ(before, Bytes(*tables));
    EXPECT_FALSE(merge.Refused());
}

TEST_F(StyleMerge, AppendsOnlyWhatElementsUseInFirstUseOrder) {
    BuildLocal();
    StyleTablesMerge merge(local, *tables, defaults.get());
    const u32 searches = tables->charStyles.Searches();

    // Style posts use local styles 3, 1, 3, 3.
    const u16 third = merge.MapCharStyleIndex(3);
    const u16 first = merge.MapCharStyleIndex(1);
    EXPECT_EQ(third, merge.MapCharStyleIndex(3));
    EXPECT_EQ(third, merge.MapCharStyleIndex(3));
    EXPECT_EQ(1, third);
    EXPECT_EQ(2, first);
    // One search per distinct local style; the repeats used the map.
    EXPECT_EQ(searches + 2, tables->charStyles.Searches());

    // Colours, family and font arrived in the order the styles needed them;
    // local style 2 and its colour were never used and stayed behind.
    ASSERT_EQ(5, tables->colours.Count());
    EXPECT_EQ(0x333333u, tables->colours.Get(3).colour);
    EXPECT_EQ(0x111111u, tables->colours.Get(4).colour);
    ASSERT_EQ(2, tables->fonts.Count());
    EXPECT_STREQ("Courier", StyleNameText(tables->fonts.Get(1).GetFamilyName()));
    EXPECT_EQ(3, tables->charStyles.Count());
    EXPECT_EQ(0x333333u, tables->charStyles.Get(third).textColour.GetColor().colour);
    EXPECT_EQ(1, tables->charStyles.Get(first).font.value);
}

TEST_F(StyleMerge, StyleReferencesEnterTheirCharacterStyleAfresh) {
    BuildLocal();
    const u16 localRef = local.styleRefs.FindOrAdd(StyleRef(2, 0));
    StyleTablesMerge merge(local, *tables, defaults.get());
    const u16 globalRef = merge.MapStyleRefIndex(localRef);
    EXPECT_EQ(1, globalRef);
    const StyleRef& ref = tables->styleRefs.Get(globalRef);
    EXPECT_EQ(0, ref.paragrStyle);
    EXPECT_EQ(0x222222u, ref.GetCharStyle().textColour.GetColor().colour);
    // A style post using the same local style finds the equal global one.
    EXPECT_EQ(ref.charStyle, merge.MapCharStyleIndex(2));
    EXPECT_EQ(2, tables->charStyles.Count());
}

TEST_F(StyleMerge, TruncatedBodyLeavesTheGlobalTablesUnchanged) {
    BuildLocal();
    const std::vector<u8> body = Bytes(local);
    const std::vector<u8> before = Bytes(*tables);
    for (size_t n : {size_t{0}, size_t{1}, body.size() / 2, body.size() - 1}) {
        StyleTables read;
        BytesReader in(std::vector<u8>(body.begin(), body.begin() + static_cast<long>(n)));
        EXPECT_FALSE(read.Read(in));
        read.Clear();
    }
    EXPECT_EQ(before, Bytes(*tables));
}

// Damaged bodies: indices beyond the body's own tables are reported and
// mapped to the defaults; nothing outside a pool is read.
TEST_F(StyleMerge, BadLocalIndicesMapToTheDefaults) {
    BuildLocal();
    const u16 badColour = local.charStyles.FindOrAdd([&] {
        CharStyle s = local.charStyles.Get(0);
        s.textColour.value = 900;
        s.font.value = 77;
        return s;
    }());
    const u16 badFamily = local.fonts.FindOrAdd(FontDescr(40, 8, 0, 0, 0));
    CharStyle withBadFamily = local.charStyles.Get(0);
    withBadFamily.font.value = badFamily;
    const u16 styleWithBadFamily = local.charStyles.FindOrAdd(withBadFamily);
    const u16 badRef = local.styleRefs.FindOrAdd(StyleRef(300, 200));

    StyleTablesMerge merge(local, *tables, defaults.get());
    RequirementRecorder recorder;
    EXPECT_EQ(0, merge.MapCharStyleIndex(5000));
    EXPECT_EQ(0, merge.MapStyleRefIndex(kNoStyle - 1));
    EXPECT_EQ(2u, recorder.Count("DBFF_0"));

    const CharStyle& repaired = tables->charStyles.Get(merge.MapCharStyleIndex(badColour));
    EXPECT_EQ(0, repaired.textColour.value);
    EXPECT_EQ(0, repaired.font.value);
    const CharStyle& family = tables->charStyles.Get(merge.MapCharStyleIndex(styleWithBadFamily));
    EXPECT_EQ(0, tables->fonts.Get(family.font.value).Family());
    EXPECT_EQ(8, tables->fonts.Get(family.font.value).Height());
    EXPECT_EQ(0, merge.MapStyleRefIndex(badRef));

    TableProps props;
    props.outerMargins = 9;
    props.cellPadding = 1;
    props.borderColour = 1000;
    merge.MapTableProps(props);
    EXPECT_EQ(defaults->tableProps.outerMargins, props.outerMargins);
    EXPECT_EQ(1, props.cellPadding);
    EXPECT_EQ(defaults->tableProps.borderColour, props.borderColour);
    // Colour 900, font 77, family 40, the style reference's two indices,
    // margins 9 and colour 1000.
    EXPECT_EQ(9u, recorder.Count("DBFF_0"));
    EXPECT_FALSE(merge.Refused());
}

// A global pool at its limit (every style there using font 9) refuses a body
// that needs one record more.
TEST_F(StyleMerge, BodyOverflowingAPoolIsRefused) {
    std::vector<u8> full = Hex("00 00 00 00 00 00 00 00 00 00 FF FF");
    for (u32 i = 0; i < 65535; ++i) {
        const u8 rec[15] = {static_cast<u8>(i & 0xFF), static_cast<u8>(i >> 8), 1, 0, 9, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0};
        full.insert(full.end(), rec, rec + 15);
    }
    full.insert(full.end(), {0, 0});
    StyleTables global;
    BytesReader in(full);
    ASSERT_TRUE(global.Read(in));
    ASSERT_EQ(65535, global.charStyles.Count());

    BuildLocal();
    StyleTablesMerge merge(local, global, nullptr);
    RequirementRecorder recorder;
    EXPECT_EQ(0, merge.MapCharStyleIndex(2));
    EXPECT_TRUE(merge.Refused());
    EXPECT_TRUE(recorder.Fired("SPFoA_0"));
    EXPECT_EQ(65535, global.charStyles.Count());
    // The refused style was not remembered: asking again is refused again.
    EXPECT_EQ(0, merge.MapCharStyleIndex(2));
    EXPECT_EQ(2u, recorder.Count("SPFoA_0"));
}

}  // namespace
