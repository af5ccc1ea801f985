// The tool bar as the display of the style at the caret and as the source
// of the style that typing with a pending style builds.
#include "ToolBarFixture.h"
#include "document/StyleTables.h"

namespace {

TEST_F(ToolBarTest, ShowStyleSetsTheListsButtonsAndColoursAndRunsNothing) {
    Open();
    ButtonsPanel& p = *panel;
    ToolBarController& c = *bar;
    StyleTables& t = *globalStyleTables;
    // FindOrAdd gives the family's index in the names table, entering "Serif Test" when it is
    // absent.
    const u16 family = t.names.FindOrAdd(StringA("Serif Test"));
    // A colour shown inverted: its button shows the inverse, and keeps the
    // index of the plain colour (not that of an entry of the inverse).
    ASSERT_EQ(t.colours.Find(ColourWithInverse(0x112233)), kNoStyle);
    // An entry holding the inverse colour itself exists, so a button that looked up what it shows
    // would report this index instead of invertedEntry.
    const u16 inverseEntry = t.colours.FindOrAdd(ColourWithInverse(0xEEDDCC));
    // Adopt receives the heap object directly; the test never deletes it.
    auto* inverted = new ColourWithInverse(0x112233);
    inverted->useInverse = 1;
    const u16 invertedEntry = t.colours.Adopt(inverted);
    const u16 green = t.colours.FindOrAdd(ColourWithInverse(0x00FF00));
    // The indices differ, so the text and background getters can tell the two apart.
    ASSERT_NE(inverseEntry, invertedEntry);

    struct Case {
        const char* name;
        u16 height;
        u8 bold, italic, underline;
        i8 waveHoriz, waveVert;
        u8 align;
        u16 text, background;
        // expected
        const char* heightText;
        const char* horizText;
        const char* vertText;
        i32 boldFrame, italicFrame, underlineFrame;
        COLORREF textShown, backgroundShown;
    } cases[] = {
        {"12 points bold underlined, wave 400 %, an exponent the vertical list lacks, right aligned", 12, 1, 0, 1, 2,
         4, 2, invertedEntry, green, "12", " 400%", "100%", 3, 0, 3, 0xEEDDCC, 0x00FF00},
        {"30 points italic, wave 25 % and 12.5 %, centred", 30, 0, 1, 0, -2, -3, 1, green, invertedEntry, "30",
         "  25%", "12.5%", 0, 3, 0, 0x00FF00, 0xEEDDCC},
    };
    // Wave fields hold powers of two over 100 %: 2 shows 400 %, -2 shows 25 %, -3 shows 12.5 %;
    // the first case's vertical 4 has no item, so that list shows "100%".
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CharStyle style;
        style.font.value = t.fonts.FindOrAdd(FontDescr(family, k.height, k.bold, k.italic, k.underline));
        style.waveHoriz.SetStored(k.waveHoriz);
        style.waveVert.SetStored(k.waveVert);
        style.textColour.value = k.text;
        style.textBackground.value = k.background;
        StyleParagr paragraph;
        paragraph.SetAlign(k.align);
        // Count taken before the call; showing a style must enter no colour, not even for the
        // inverted one.
        const u16 colours = t.colours.Count();
        p.ShowStyle(nullptr, &style, &paragraph);

        // The height text follows the style while the field's value stays 14, and GetFontHeight
        // returns the shown height.
        EXPECT_STREQ(p.fontHeight.Text(), k.heightText);
        EXPECT_EQ(p.fontHeight.value, 14u);  // the value stays
        EXPECT_EQ(p.GetFontHeight(), k.height);
        EXPECT_STREQ(p.fontFamily.Text(), "Serif Test");
        EXPECT_STREQ(p.waveHoriz.Text(), k.horizText);
        EXPECT_EQ(p.GetWaveDimHorizIndex(), k.waveHoriz);
        EXPECT_STREQ(p.waveVert.Text(), k.vertText);
        // Frame 3 marks a button on and 0 off; the controller's own bold and italic flags agree
        // with the buttons.
        EXPECT_EQ(p.bold.state, k.boldFrame);
        EXPECT_EQ(p.italic.state, k.italicFrame);
        EXPECT_EQ(p.underline.state, k.underlineFrame);
        EXPECT_EQ(static_cast<ContrBold&>(c).IsOn(), k.bold != 0);
        EXPECT_EQ(static_cast<ContrItalic&>(c).IsOn(), k.italic != 0);
        EXPECT_EQ(c.GetSelected(), k.align);
        EXPECT_EQ(p.textColour.colour, k.textShown);
        EXPECT_EQ(p.GetTextColour(), k.text);
        EXPECT_EQ(p.backgroundColour.colour, k.backgroundShown);
        EXPECT_EQ(p.GetBackgroundColour(), k.background);
        EXPECT_EQ(t.colours.Count(), colours);
        EXPECT_STREQ(p.zoom.Text(), "100%");
        EXPECT_EQ(p.GetZoomIndex(), 32);
        // Showing a style runs no command.
        EXPECT_EQ(c.ran, std::vector<std::string>{});
    }
    // After the loop the alignment buttons show the last case's align 1, centred.
    EXPECT_EQ(p.alignCentre.state, 3);
    EXPECT_EQ(p.alignRight.state, 0);
    // The vertical list kept "12.5%": the first style's 4 had no item.
    EXPECT_EQ(p.GetWaveDimVertIndex(), -3);
}

TEST_F(ToolBarTest, BuildFontDescrEntersTheToolBarsFontAndColours) {
    Open();
    ButtonsPanel& p = *panel;
    StyleTables& t = *globalStyleTables;
    const u16 serif = t.names.FindOrAdd(StringA("Serif Test"));
    // Colour indices set straight on the buttons; every case expects them copied unchanged into
    // the built style.
    p.textColour.colourIndex = 3;
    p.backgroundColour.colourIndex = 2;
    struct Case {
        const char* name;
        const char* family;
        const char* height;
        bool bold;
        u16 namesAdded;
        u16 expectedHeight;
    } cases[] = {
        {"a stored family", "Serif Test", " 12 ", true, 0, 12},
        {"the same name in other letters is another family", "serif test", "9", false, 1, 9},
        {"an emptied height field gives 4 points", "Serif Test", "", false, 0, 4},
    };
    // " 12 " is read as 12 despite its spaces; names compare by exact letters, so "serif test" is
    // entered as a new name; an empty height gives 4.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        p.fontFamily.SetText(StringA(k.family), 0);
        p.fontHeight.SetText(StringA(k.height), 0);
        if (k.bold)
            static_cast<ContrBold*>(bar)->SetOn();
        else
            static_cast<ContrBold*>(bar)->SetOff();
        // Names count before the call; a newly entered family takes this count as its index.
        const u16 names = t.names.Count();
        CharStyle style;
        // Wave and sound colour are set beforehand so the checks below show BuildFontDescr leaves
        // them alone.
        style.waveHoriz.SetStored(3);
        style.soundColour.value = 7;
        p.BuildFontDescr(style);
        EXPECT_EQ(t.names.Count(), names + k.namesAdded);
        const FontDescr& font = t.fonts.Get(style.font.value);
        EXPECT_EQ(font.Family(), k.namesAdded ? names : serif);
        EXPECT_STREQ(t.names.Get(font.Family()).Text(), k.family);
        EXPECT_EQ(font.Height(), k.expectedHeight);
        EXPECT_EQ(font.Bold(), k.bold ? 1 : 0);
        // Italic stays 0 because nothing in this test switches ContrItalic on.
        EXPECT_EQ(font.Italic(), 0);
        EXPECT_EQ(style.textColour.value, 3);
        EXPECT_EQ(style.textBackground.value, 2);
        EXPECT_EQ(style.waveHoriz.Stored(), 3);
        EXPECT_EQ(style.soundColour.value, 7);
    }
}

}  // namespace
