// A file's name as a "file://" address, for the programs that take
// addresses (the web browser that shows a page to print).
#pragma once

#include <string>

// The path (in the ANSI code page) in UTF-8, every byte other than the
// unreserved characters and '/' percent-encoded.
std::string FileUriOf(const char* path);
