// The one place where a file name of the editor becomes a path handed to the
// operating system. Names above the layer are ANSI text; they are passed on
// as bytes here until the code-page conversion to UTF-8 is added.
#pragma once

#include <string>

namespace pel {

std::string HostPath(const char* ansiName);

}  // namespace pel
