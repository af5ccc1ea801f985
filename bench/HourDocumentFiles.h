// The one-hour speech document of the editing benchmarks written as document
// files, for benchmarks that open them in a program of their own.
#pragma once

#include <string>

// Saved once as built from copied blocks (no envelope points stored), once
// laid out (each block's points at the default zoom stored). Runs a headless
// editor in the calling process; false when a file could not be written.
bool WriteHourDocuments(const std::string& withoutPoints, const std::string& withPoints);
