// Where the two programs of the clipboard test under Xvfb put their windows.
#pragma once

#include "win/types.h"

constexpr RECT kSourceWindow{20, 20, 320, 220};
constexpr RECT kTargetWindow{420, 20, 720, 220};
