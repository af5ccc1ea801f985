// The main window's client image as the headless backend presents it,
// maximised on a desktop of the given size, started as the program starts.
#pragma once

#include <string>

#include "platform/core/Surface.h"

// The window of the editor started without a document.
pel::Surface MainWindowImage(int desktopWidth, int desktopHeight);

// The window of the editor started with the named document, and what of the
// document was read. Name the document "help.pmt" to have it shown without
// being played.
struct DocumentWindowShot {
    pel::Surface image;
    bool loaded = false;
    int tables = 0;
    int pictures = 0;
    int soundBlocks = 0;
};
DocumentWindowShot DocumentWindowImage(int desktopWidth, int desktopHeight, const std::string& path);
