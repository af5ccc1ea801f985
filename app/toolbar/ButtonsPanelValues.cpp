// The tool bar as the holder of the formatting values and as the display of
// the style at the caret.
#include <cstdio>
#include <cstdlib>

#include "app/ControllerA.h"
#include "app/toolbar/ButtonsPanel.h"
#include "document/StyleTables.h"

i32 ButtonsPanel::GetFontHeight() {
    // Typing and Backspace can leave "" or "1" in the field; the list's own
    // minimum keeps such a height from reaching a font.
    const i32 h = std::atoi(fontHeight.Text());
    return h < ChoiceListDrDEdDigits_FontHeight::kMinimum ? ChoiceListDrDEdDigits_FontHeight::kMinimum : h;
}

namespace {

// The on state of a toggle device shown as the byte says, without running
// the command.
void ShowOnState(Dev_OffOn_andIndsList& device, u8 wanted) {
    if (wanted == 0 && device.IsOn())
        device.SetOff();
    else if (wanted != 0 && device.IsOff())
        device.SetOn();
}

// The colour a colour button shows for a style colour, and its index: the
// first entry of the colour list with the same colour, else a new one.
void ShowColour(ButtonColorAskDialogB& button, const ColourWithInverse& k) {
    button.SetColour(k.useInverse ? k.inverse : k.colour);
    const u16 index = globalStyleTables->colours.FindOrAdd(k);
    if (index != kNoStyle)
        button.colourIndex = index;
}

}  // namespace

void ButtonsPanel::ShowStyle(BlQK*, const CharStyle* style, const StyleParagr* paragraphStyle) {
    if (!style || !globalStyleTables)
        return;
    const i32 horiz = style->waveHoriz.Stored();
    if (static_cast<i32>(waveHoriz.value) != horiz)
        waveHoriz.SelectValue(static_cast<u32>(horiz));
    const i32 vert = style->waveVert.Stored();
    if (static_cast<i32>(waveVert.value) != vert)
        waveVert.SelectValue(static_cast<u32>(vert));

    const FontDescr& font = style->font.GetFontDescr();
    char height[12];
    std::snprintf(height, sizeof height, "%d", static_cast<int>(font.Height()));
    fontHeight.SetText(StringA(height), fontHeight.value);
    fontFamily.SetText(font.GetFamilyName(), fontFamily.value);

    if (controller) {
        ShowOnState(*static_cast<ContrBold*>(controller), font.Bold());
        ShowOnState(*static_cast<ContrItalic*>(controller), font.Italic());
        ShowOnState(*static_cast<ContrUnderline*>(controller), font.Underline());
        if (paragraphStyle)
            static_cast<ContrAlign4*>(controller)->Select(paragraphStyle->Align());
    }

    ShowColour(textColour, style->textColour.GetColor());
    ShowColour(backgroundColour, style->textBackground.GetColor());
}

void ButtonsPanel::BuildFontDescr(CharStyle& style) {
    if (!globalStyleTables)
        return;
    StyleTables& tables = *globalStyleTables;
    const u16 family = tables.names.FindOrAdd(StringA(fontFamily.Text()));
    if (family == kNoStyle)
        return;
    const FontDescr wanted(family, static_cast<u16>(GetFontHeight()), bold.on, italic.on, underline.on);
    const u16 font = tables.fonts.FindOrAdd(wanted);
    if (font != kNoStyle)
        style.font.value = font;
    style.textColour.value = GetTextColour();
    style.textBackground.value = GetBackgroundColour();
}
