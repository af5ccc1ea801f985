// The style sheet text written for the styles.
#include "StyleTestSupport.h"

#include <functional>

namespace {

using StyleCss = FreshStyleTables;

// Runs one writer against a collecting stream, expects it to succeed and returns the text it
// collected.
std::string Css(const std::function<bool(IWrStream&)>& write) {
    CollectingWriter out;
    EXPECT_TRUE(write(out));
    return out.Text();
}

// Ends with "; ", a trailing blank the paragraph rules always carry.
const char* const kDefaultParagraphCss =
    "margin-left:0pt;margin-right:0pt;margin-top:0pt;margin-bottom:0pt;text-indent:0pt;text-align:left; ";
const char* const kDefaultCharCss =
    "color:#000000;background:#ffffff;font-size:14pt;font-family:\"Arial\";font-weight:normal;"
    "font-style:normal;text-decoration:none;";

TEST_F(StyleCss, DefaultStylesWriteTheirRules) {
    DefaultStyles& d = MakeDefaults();
    const StyleRef& ref = tables->styleRefs.Get(d.styleRef.index);
    EXPECT_EQ(kDefaultParagraphCss, Css([&](IWrStream& s) { return ref.GetParagrStyle().WriteCss(s); }));
    EXPECT_EQ(kDefaultCharCss, Css([&](IWrStream& s) { return ref.GetCharStyle().WriteCss(s); }));
    // A style reference writes its paragraph rules then its character rules, with nothing between
    // them.
    EXPECT_EQ(std::string(kDefaultParagraphCss) + kDefaultCharCss, Css([&](IWrStream& s) { return ref.WriteCss(s); }));
}

TEST_F(StyleCss, ColoursInLowercaseHex) {
    for (u16 i = 0; i < 5; ++i) tables->colours.FindOrAdd(ColourWithInverse(i));
    // The five colours added above put this one at index 5. RGB keeps red in the low byte, yet the
    // CSS writes red first: #12ab0c.
    ASSERT_EQ(5, tables->colours.FindOrAdd(ColourWithInverse(RGB(0x12, 0xAB, 0x0C))));
    tables->names.FindOrAdd(StringA("Arial"));
    // Gives the style's font index 0 a family and font to resolve.
    tables->fonts.FindOrAdd(FontDescr(0, 10, 0, 0, 0));
    CharStyle style;
    style.textColour.value = 5;
    style.textBackground.value = 5;
    const std::string css = Css([&](IWrStream& s) { return style.WriteCss(s); });
    // "color:#12ab0c;" is 14 characters and "background:#12ab0c;" is 19, so 33 takes both.
    EXPECT_EQ("color:#12ab0c;background:#12ab0c;", css.substr(0, 33));

    // Sound colours are not exported.
    CharStyle other(style);
    other.soundColour.value = 3;
    other.soundBackground.value = 4;
    // Setting the sound colours leaves the CSS unchanged.
    EXPECT_EQ(css, Css([&](IWrStream& s) { return other.WriteCss(s); }));
}

TEST_F(StyleCss, ParagraphLengthsAndAlignments) {
    const struct {
        u16 left, right, top, indent;
        u8 align;
        const char* css;
    } cases[] = {
        {0, 0, 0, 0, 0, kDefaultParagraphCss},
        {40000, 2, 3, 4, 1,
         "margin-left:40000pt;margin-right:2pt;margin-top:3pt;margin-bottom:0pt;text-indent:4pt;text-align:center; "},
        {1, 0, 0, 0, 2,
         "margin-left:1pt;margin-right:0pt;margin-top:0pt;margin-bottom:0pt;text-indent:0pt;text-align:right; "},
        {0, 0, 0, 65535, 3,
         "margin-left:0pt;margin-right:0pt;margin-top:0pt;margin-bottom:0pt;text-indent:65535pt;text-align:justify; "},
        {0, 0, 0, 0, 9, "margin-left:0pt;margin-right:0pt;margin-top:0pt;margin-bottom:0pt;text-indent:0pt;text-align: "},
    };
    // Values up to 65535 are written as they are. Align 9 has no name and leaves "text-align:"
    // empty.
    for (const auto& c : cases) {
        StyleParagr p;
        p.StyleParagrMarginLeftI::Set(c.left);
        p.StyleParagrMarginRightI::Set(c.right);
        p.StyleParagrMarginTopI::Set(c.top);
        p.StyleYLineMarginsI::Set(77);  // line spacing is not exported
        p.StyleFirstLineIndentI::Set(c.indent);
        p.SetAlign(c.align);
        CollectingWriter out;
        ASSERT_TRUE(p.WriteCss(out));
        EXPECT_EQ(c.css, out.Text());
        // All paragraph declarations go out in a single write.
        EXPECT_EQ(1u, out.writes);
    }
}

TEST_F(StyleCss, FontDeclarationsInFivePieces) {
    tables->names.FindOrAdd(StringA("Arial"));
    const FontDescr plain(0, 14, 0, 0, 0);
    CollectingWriter out;
    ASSERT_TRUE(plain.WriteCss(out));
    EXPECT_EQ(
        "font-size:14pt;font-family:\"Arial\";font-weight:normal;font-style:normal;text-decoration:none;",
        out.Text());
    // Size, family, weight, style and decoration each take their own write.
    EXPECT_EQ(5u, out.writes);

    // A value of 1 for each of the last three fields gives bold, italic and underline.
    const FontDescr all(0, 9, 1, 1, 1);
    EXPECT_EQ("font-size:9pt;font-family:\"Arial\";font-weight:bold;font-style:italic;text-decoration:underline;",
              Css([&](IWrStream& s) { return all.WriteCss(s); }));
}

TEST_F(StyleCss, FontDifferencesOnly) {
    tables->names.FindOrAdd(StringA("Arial"));
    tables->names.FindOrAdd(StringA("Times"));
    // A distinct name at index 2, written with its trailing blank.
    tables->names.FindOrAdd(StringA("Arial "));
    const FontDescr base(0, 14, 0, 0, 0);
    const struct {
        FontDescr other;
        const char* css;
    } cases[] = {
        {FontDescr(0, 14, 0, 0, 0), ""},
        {FontDescr(0, 14, 0, 0, 1), "text-decoration:underline;"},
        {FontDescr(0, 12, 1, 0, 0), "font-size:12pt;font-weight:bold;"},
        {FontDescr(1, 14, 0, 1, 0), "font-family:\"Times\";font-style:italic;"},
        {FontDescr(2, 14, 0, 0, 0), "font-family:\"Arial \";"},
    };
    // Only the declarations that differ are written, in the usual order; an equal font writes
    // nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(c.css, Css([&](IWrStream& s) { return c.other.WriteCssDiff(s, base); }));
    }
    // The diff writes the value of the font it is called on, not the base's: none, not underline.
    EXPECT_EQ("text-decoration:none;", Css([&](IWrStream& s) { return base.WriteCssDiff(s, cases[1].other); }));
}

// Family names land inside a style sheet that a browser opens: characters
// that could end the string or the style element are escaped.
TEST_F(StyleCss, FamilyNamesAreEscaped) {
    const struct {
        const char* name;
        const char* css;
    } cases[] = {
        {"Times New Roman", "font-family:\"Times New Roman\";"},
        {"\"</style><script>", "font-family:\"\\22 \\3c /style\\3e \\3c script\\3e \";"},
        {"a\\b&c", "font-family:\"a\\5c b\\26 c\";"},
        {"tab\there\n", "font-family:\"tab\\9 here\\a \";"},
        {"caf\xE9", "font-family:\"caf\xE9\";"},
    };
    for (const auto& c : cases) {
        StyleTables local;
        StyleTables* saved = globalStyleTables;
        // A local table makes the case's name family index 0, and the global is restored before
        // comparing.
        globalStyleTables = &local;
        local.names.FindOrAdd(StringA(c.name));
        const FontDescr font(0, 10, 0, 0, 0);
        CollectingWriter out;
        ASSERT_TRUE(font.WriteCss(out));
        globalStyleTables = saved;
        const std::string text = out.Text();
        const std::string family = text.substr(text.find("font-family:"));
        // Escapes are a hex code followed by a blank (" is \22 and < is \3c); byte 0xE9 passes
        // unchanged.
        EXPECT_EQ(c.css, family.substr(0, family.find(";font-weight") + 1)) << c.name;
    }
}

TEST_F(StyleCss, CharacterStyleDifferences) {
    MakeDefaults();
    const CharStyle& base = defaults->styleRef.GetCharStyle();
    CharStyle bolder(base);
    bolder.font.value = tables->fonts.FindOrAdd(FontDescr(0, 14, 1, 0, 0));
    CharStyle redder(base);
    // COLORREF 0x0000FF holds red in its low byte, so it is written as #ff0000.
    redder.textColour.value = tables->colours.FindOrAdd(ColourWithInverse(0x0000FF));
    CharStyle spaced(base);
    spaced.extra.value = 3;
    CharStyle sound(base);
    sound.soundColour.value = 1;

    EXPECT_EQ("font-weight:bold;", Css([&](IWrStream& s) { return bolder.WriteCssDiff(s, base); }));
    EXPECT_EQ("color:#ff0000;", Css([&](IWrStream& s) { return redder.WriteCssDiff(s, base); }));
    EXPECT_EQ("", Css([&](IWrStream& s) { return spaced.WriteCssDiff(s, base); }));
    // Extra spacing and sound colours produce no CSS difference.
    EXPECT_EQ("", Css([&](IWrStream& s) { return sound.WriteCssDiff(s, base); }));
}

TEST_F(StyleCss, TableCellBorders) {
    MakeDefaults();
    TableProps p(defaults->tableProps);
    // A CSS colour value stands bare: a quoted one is a string, which the
    // border-color property does not take.
    EXPECT_EQ("border-width:1px;border-color:#000000;", Css([&](IWrStream& s) { return p.WriteCellStyleCss(s); }));
    p.SetBorderColor(RGB(0x12, 0xAB, 0xF0));
    EXPECT_EQ("border-width:1px;border-color:#12abf0;", Css([&](IWrStream& s) { return p.WriteCellStyleCss(s); }));
    // Without the border flag the colour is left out, and cellGap is written as the border width.
    p.flags &= static_cast<u8>(~kTableBorders);
    p.cellGap = 65535;
    EXPECT_EQ("border-width:65535px;", Css([&](IWrStream& s) { return p.WriteCellStyleCss(s); }));
}

TEST_F(StyleCss, FailedWritesAreReported) {
    MakeDefaults();
    const StyleRef& ref = tables->styleRefs.Get(0);
    // If counted in characters, 0 and 50 fall inside the 99-character paragraph rules and 110 and
    // 150 inside the character rules; each must make WriteCss return false.
    for (size_t limit : {0, 50, 110, 150}) {
        CollectingWriter out;
        out.limit = limit;
        EXPECT_FALSE(ref.WriteCss(out)) << limit;
    }
}

}  // namespace
