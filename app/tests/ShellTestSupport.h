// What tests of the started editor share, free of the editor's own headers
// (so that tests speaking Xlib can include it).
#pragma once

#include <string>

// Forgets a quit message that a main window of an earlier test posted as it
// was destroyed.
void DropQuitMessage();

// The editor's window title once it has started (the window is created with
// the program title and named so when the start-up document is open).
constexpr const char* kEditorTitle = " Kestrovale Pelmaret 2";

// Stores a home folder in the registry files of a program started with
// XDG_CONFIG_HOME=configFolder, so that it starts without asking for one;
// the test's own registry is a fresh memory one afterwards.
void StoreHomeFolderFor(const std::string& configFolder);

// Stores a normal (not maximised) window placement of that window rectangle
// in the registry files of a program started with XDG_CONFIG_HOME=
// configFolder, so that its main window starts at that size.
void StoreWindowRectFor(const std::string& configFolder, int left, int top, int right, int bottom);
