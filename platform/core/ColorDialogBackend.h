// What a display backend does for the colour dialog: ask the user for a
// colour, starting from the request's, and hand back the choice.
#pragma once

#include <optional>
#include <string>

#include "platform/core/ChooserBackend.h"
#include "platform/headless/ColorDialogScript.h"

namespace pel {

struct ColorChoice {
    COLORREF color = 0;
    // Set when the chooser has custom colours and the user may have changed
    // them; a chooser without any leaves the caller's table as it was.
    std::optional<headless::CustomColors> customColors;
};

ChooserOutcome AskColorHeadless(const headless::ColorDialogRecord& request, ColorChoice* choice);
// On a desktop: zenity, else kdialog, else the layer's own dialog.
ChooserOutcome AskColorX11(const headless::ColorDialogRecord& request, ColorChoice* choice);
// The layer's own colour dialog (basic colours, the custom colours, red,
// green and blue fields).
ChooserOutcome AskColorOwnDialog(const headless::ColorDialogRecord& request, ColorChoice* choice);

// "#rrggbb" as the chooser programs take it.
std::string ChooserColorText(COLORREF color);
// A chooser program's answer: "#rgb", "#rrggbb", "#rrrrggggbbbb", "rgb(r,g,b)"
// or "rgba(r,g,b,a)", surrounding white space ignored. False for anything else.
bool ParseChooserColor(const std::string& text, COLORREF* color);

}  // namespace pel
