// What a display backend does for the common file dialogs: show one and
// hand back the path the user chose.
#pragma once

#include <string>

#include "platform/headless/FileDialogScript.h"

namespace pel {

enum class FileDialogOutcome { Chosen, Cancelled, Unavailable };

FileDialogOutcome AskFileHeadless(const headless::FileDialogRecord& request, std::string* path);
// On a desktop: zenity, else kdialog, else the layer's own dialog.
FileDialogOutcome AskFileX11(const headless::FileDialogRecord& request, std::string* path);

enum class FileDialogProgram { Zenity, Kdialog, Own };
// The chooser for a search path (PATH's form: folders separated by ':'):
// the first of zenity and kdialog found there as an executable file, else
// the own dialog.
FileDialogProgram ChooseFileDialogProgram(const char* searchPath);

}  // namespace pel
