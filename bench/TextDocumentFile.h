// The 5 MB text as a document file, for the benchmarks that speak Xlib and
// so cannot include the editor's own headers.
#pragma once

#include <string>

// Writes the 5 MB text (BenchText.h) as a document; false when it could not.
bool WriteFiveMegabyteDocument(const std::string& path);
