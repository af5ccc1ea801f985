// The layer's own colour dialog, for desktops without a chooser program: the
// basic colours, the caller's custom colours, a preview and red, green and
// blue fields, used with the mouse or the keyboard alone.
#pragma once

#include <vector>

#include "win/types.h"

namespace pel {

// The control ids of the dialog.
constexpr int kOwnColorBasic = 720;
constexpr int kOwnColorCustom = 721;
constexpr int kOwnColorPreview = 722;
constexpr int kOwnColorRed = 723;
constexpr int kOwnColorGreen = 724;
constexpr int kOwnColorBlue = 725;
constexpr int kOwnColorAdd = 726;

// The 48 basic colours, 8 to a row: five rows of eight hues from pale to
// dark, then greys from black to white.
const std::vector<COLORREF>& BasicColors();

}  // namespace pel
