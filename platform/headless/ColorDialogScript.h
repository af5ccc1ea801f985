// Tests script the answers of the colour dialog in the headless backend and
// read back what each question asked.
#pragma once

#include <array>
#include <vector>

#include "win/types.h"

namespace pel::headless {

using CustomColors = std::array<COLORREF, 16>;

struct ColorDialogRecord {
    HWND owner = nullptr;
    COLORREF initial = 0;       // the colour selected at the start (black without CC_RGBINIT)
    bool fullOpen = false;      // CC_FULLOPEN: the custom colour part shown at once
    bool hasCustomColors = false;
    CustomColors customColors{};  // as the caller's table held them
    DWORD flags = 0;
};

// The next question is answered with this colour; the custom colours stay.
void PushColorDialogAnswer(COLORREF color);
// The next question is answered with this colour after the user set the
// custom colours to these.
void PushColorDialogAnswer(COLORREF color, const CustomColors& customColors);
// The next question is cancelled. A question with no answer queued is cancelled too.
void PushColorDialogCancel();
const std::vector<ColorDialogRecord>& ColorDialogLog();
// Forgets the log and every queued answer.
void ClearColorDialogs();

}  // namespace pel::headless
