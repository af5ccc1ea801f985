// The list of the layer's own file dialog: one column of entries (folders
// and files), one selected, scrolled with the keyboard and the wheel.
// It tells its parent through WM_COMMAND with its id and a code below.
#pragma once

#include <string>
#include <vector>

#include "platform/core/PickerControl.h"
#include "win/user.h"

namespace pel::dlg {

constexpr char kFileListClass[] = "PelmaretFileList";

// Notification codes in the high word of WM_COMMAND's wParam.
constexpr WORD kListSelectionChanged = kPickerSelectionChanged;
// Double click, or Enter handled by the dialog: the selected entry is opened.
constexpr WORD kListOpen = kPickerChosen;
// Backspace: the parent folder is asked for.
constexpr WORD kListUp = 3;

struct FileListEntry {
    // UTF-8, as the file system names files; drawn as Unicode text.
    std::string name;
    bool folder = false;
};

void EnsureFileListClass();
// Replaces the entries and selects one (-1: none), scrolled into view.
void SetFileListEntries(HWND list, std::vector<FileListEntry> entries, int selected);
void SelectFileListEntry(HWND list, int index);
// The selected entry's index (-1: none) and the entries.
int FileListSelection(HWND list);
const std::vector<FileListEntry>* FileListEntries(HWND list);

}  // namespace pel::dlg
