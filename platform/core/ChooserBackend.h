// What the common dialogs (file names, colours) share on every backend: how
// a question ended, which of the desktop's chooser programs answers it, and
// running one of them.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace pel {

// Unavailable: no dialog could be shown at all; Failed: the chooser program
// ended with an error of its own instead of an answer.
enum class ChooserOutcome { Chosen, Cancelled, Unavailable, Failed };

enum class ChooserProgram { Zenity, Kdialog, Own };
// The chooser for a search path (PATH's form: folders separated by ':'):
// the first of zenity and kdialog found there as an executable file, else
// the layer's own dialog.
ChooserProgram DesktopChooser(const char* searchPath);

// Runs a chooser program from an argument vector (never through a shell)
// found on PATH; *out receives its standard output. Returns its exit status,
// or -1 when it could not be started.
int RunChooser(const std::vector<std::string>& args, std::string* out);

// Why the last common dialog returned FALSE (CommDlgExtendedError): 0 when
// the user cancelled.
void SetCommonDialogError(DWORD error);

}  // namespace pel
