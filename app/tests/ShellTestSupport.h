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

// Stores a home folder (/tmp unless named) in the registry files of a
// program started with XDG_CONFIG_HOME=configFolder, so that it starts
// without asking for one; the test's own registry is a fresh memory one
// afterwards.
void StoreHomeFolderFor(const std::string& configFolder, const std::string& folder = "/tmp");
// The home folder such a program has stored, byte for byte ("" for none).
std::string StoredHomeFolderOf(const std::string& configFolder);

// The main window's placement in the registry files of such a program: its
// normal window rectangle and whether it is maximised. Read is false when
// none is stored.
struct StoredPlacement {
    bool maximised = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};
void StorePlacementFor(const std::string& configFolder, const StoredPlacement& placement);
bool ReadPlacementFor(const std::string& configFolder, StoredPlacement* placement);
