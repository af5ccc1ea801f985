// The one place where a file name of the editor becomes a path handed to the
// operating system, and back. Names above the layer are ANSI text; they are
// passed on as bytes here until the code-page conversion to UTF-8 is added.
#pragma once

#include <string>

namespace pel {

std::string HostPath(const char* ansiName);
// A path from the operating system as a name for the editor.
std::string AnsiPath(const std::string& hostPath);

}  // namespace pel
