// The words of a saved document, for tests that check what the program
// saved.
#pragma once

#include <string>
#include <vector>

// The first n words of the document at path, read with process objects of
// the reader's own.
std::vector<std::string> FirstWords(const std::string& path, size_t n);
