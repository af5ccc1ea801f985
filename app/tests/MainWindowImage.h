// The main window's client image as the headless backend draws it,
// maximised on a desktop of the given size.
#pragma once

#include "platform/core/Surface.h"

pel::Surface MainWindowImage(int desktopWidth, int desktopHeight);
