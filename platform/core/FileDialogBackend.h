// What a display backend does for the common file dialogs: show one and
// hand back the path the user chose.
#pragma once

#include <string>

#include "platform/headless/FileDialogScript.h"

namespace pel {

enum class FileDialogOutcome { Chosen, Cancelled, Unavailable };

FileDialogOutcome AskFileHeadless(const headless::FileDialogRecord& request, std::string* path);
FileDialogOutcome AskFileX11(const headless::FileDialogRecord& request, std::string* path);

}  // namespace pel
