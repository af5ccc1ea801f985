// What a display backend does for the common file dialogs: show one and
// hand back the path the user chose.
#pragma once

#include <string>

#include "platform/core/ChooserBackend.h"
#include "platform/headless/FileDialogScript.h"

namespace pel {

// The title of a file dialog's window.
inline const char* FileDialogCaption(bool save) { return save ? "Save As" : "Open"; }

ChooserOutcome AskFileHeadless(const headless::FileDialogRecord& request, std::string* path);
// On a desktop: zenity, else kdialog, else the layer's own dialog.
ChooserOutcome AskFileX11(const headless::FileDialogRecord& request, std::string* path);

}  // namespace pel
