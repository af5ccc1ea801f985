// Paragraph styles keep their lengths in points and in pixels for the zoom of
// the shared graphics context.
#include "StyleTestSupport.h"

namespace {

using StyleParagrTest = FreshStyleTables;

TEST_F(StyleParagrTest, PixelsFollowTheZoom) {
    StyleParagr p;
    p.StyleParagrMarginLeftI::Set(12);
    p.StyleParagrMarginTopI::Set(12);
    p.StyleFirstLineIndentI::Set(40000);
    EXPECT_EQ(16, p.StyleParagrMarginLeftI::Pixels());
    EXPECT_EQ(16, p.StyleParagrMarginTopI::Pixels());
    // A length too large for 16 bits of pixels saturates.
    EXPECT_EQ(32767, p.StyleFirstLineIndentI::Pixels());

    const u16 index = tables->paragrStyles.FindOrAdd(p);
    gc->zoom = 64;
    // Styles read or set now use the new zoom; pooled ones wait for the refresh.
    EXPECT_EQ(16, tables->paragrStyles.Get(index).StyleParagrMarginLeftI::Pixels());
    tables->RefreshDeviceUnits();
    EXPECT_EQ(32, tables->paragrStyles.Get(index).StyleParagrMarginLeftI::Pixels());
    EXPECT_EQ(32, tables->paragrStyles.Get(index).StyleParagrMarginTopI::Pixels());
    gc->zoom = 16;
    tables->RefreshDeviceUnits();
    EXPECT_EQ(8, tables->paragrStyles.Get(index).StyleParagrMarginLeftI::Pixels());

    BytesReader in(Hex("0C 00 00 00 00 00 00 00 00 00 00"));
    std::unique_ptr<StyleParagr> read(StyleParagr::CreateFromStream(in));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(8, read->StyleParagrMarginLeftI::Pixels());
}

TEST_F(StyleParagrTest, PixelsAreNotPartOfTheStyle) {
    StyleParagr at100;
    at100.StyleParagrMarginRightI::Set(30);
    gc->zoom = 256;
    StyleParagr at800;
    at800.Assign(at100);
    EXPECT_EQ(40, at100.StyleParagrMarginRightI::Pixels());
    EXPECT_EQ(320, at800.StyleParagrMarginRightI::Pixels());
    EXPECT_TRUE(at100.Equals(at800));
    EXPECT_EQ(tables->paragrStyles.FindOrAdd(at100), tables->paragrStyles.FindOrAdd(at800));
    EXPECT_EQ(1, tables->paragrStyles.Count());

    // A copy keeps the pixels of its source.
    const StyleParagr copy(at100);
    EXPECT_EQ(40, copy.StyleParagrMarginRightI::Pixels());

    const struct {
        void (*change)(StyleParagr&);
    } changes[] = {
        {[](StyleParagr& p) { p.StyleParagrMarginLeftI::Set(1); }},
        {[](StyleParagr& p) { p.StyleParagrMarginTopI::Set(1); }},
        {[](StyleParagr& p) { p.StyleYLineMarginsI::Set(1); }},
        {[](StyleParagr& p) { p.StyleFirstLineIndentI::Set(1); }},
        {[](StyleParagr& p) { p.SetAlign(2); }},
    };
    for (const auto& c : changes) {
        StyleParagr changed(at100);
        c.change(changed);
        EXPECT_FALSE(changed.Equals(at100));
    }
}

}  // namespace
