// The main window's client image as the headless backend presents it,
// maximised on a desktop of the given size.
#pragma once

#include <string>

#include "platform/core/Surface.h"

pel::Surface MainWindowImage(int desktopWidth, int desktopHeight);

// Forgets a quit message that a main window of an earlier test posted as it
// was destroyed: while one waits, the message loop is never idle and so
// presents nothing.
void DropQuitMessage();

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
