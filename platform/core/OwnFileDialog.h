// The layer's own file dialog, for desktops without a chooser program: a
// modal window with the folder's entries, the name field, the file types
// and OK / Cancel, used with the mouse or the keyboard alone.
#pragma once

#include <string>

#include "platform/core/FileDialogBackend.h"

namespace pel {

// Shows the dialog for the request and answers the path the user chose
// (absolute; the request's rules are left to the caller).
ChooserOutcome AskFileOwnDialog(const headless::FileDialogRecord& request, std::string* path);

// Whether a file name matches one of a filter's patterns ("*.pmt;*.pmw"),
// ASCII case ignored; "*.*" matches every name, with or without a dot.
bool MatchesFilter(const std::string& name, const std::string& patterns);

// The control ids of the dialog.
constexpr int kOwnDialogFolder = 1088;
constexpr int kOwnDialogList = 1120;
constexpr int kOwnDialogTypes = 1136;
constexpr int kOwnDialogName = 1152;

}  // namespace pel
