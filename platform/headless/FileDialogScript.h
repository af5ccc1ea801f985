// Tests script the answers of the common file dialogs in the headless
// backend and read back what each dialog was asked.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win/types.h"

namespace pel::headless {

struct FileDialogRecord {
    bool save = false;
    HWND owner = nullptr;
    std::string initialFolder;
    std::string initialName;
    std::string defaultExtension;
    // Description and pattern pairs; the custom filter first when given.
    std::vector<std::pair<std::string, std::string>> filters;
    bool customFilter = false;  // the first pair is the custom filter
    DWORD filterIndex = 0;
    DWORD flags = 0;
};

// The next dialog answers this path (relative names are taken inside the
// initial folder, as when typed).
void PushFileDialogAnswer(const std::string& path);
// The next dialog is cancelled. A dialog with no answer queued is cancelled too.
void PushFileDialogCancel();
// The next dialog's chooser fails (as a chooser program that ends with an
// error of its own).
void PushFileDialogFailure();
const std::vector<FileDialogRecord>& FileDialogLog();
// Forgets the log and every queued answer.
void ClearFileDialogs();

}  // namespace pel::headless
