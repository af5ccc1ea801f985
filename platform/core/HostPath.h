// The one place where a file name of the editor becomes a path handed to the
// operating system, and back. A name above the layer is the file system's
// own name: its UTF-8 bytes, in any script, passed on unchanged both ways.
// The code page's text conversions are never applied to it: one byte per
// character cannot hold every name (Cyrillic beside German, say), and a
// name converted to '?' would be another file, or a pattern. Where a person
// types or reads a name, the layer's name fields (kNameStyle) hold it as
// that UTF-8; where one comes from Linux (the command line, a chooser, a
// folder's entries, the environment, the documents folder) it arrives as it
// is.
#pragma once

#include <string>

namespace pel {

std::string HostPath(const char* name);
// A path from the operating system as a name for the editor.
std::string AnsiPath(const std::string& hostPath);

}  // namespace pel
