// The main window's client image as the headless backend draws it,
// maximised on a desktop of the given size.
#pragma once

#include <string>

#include "platform/core/Surface.h"

pel::Surface MainWindowImage(int desktopWidth, int desktopHeight);

// The main window with the named document opened in it, and what of the
// document was read.
struct DocumentWindowShot {
    pel::Surface image;
    bool loaded = false;
    int tables = 0;
    int pictures = 0;
    int soundBlocks = 0;
};
DocumentWindowShot DocumentWindowImage(int desktopWidth, int desktopHeight, const std::string& path);
