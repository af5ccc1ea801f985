// Replays a harness's kept inputs in the ordinary test run: every file of
// fuzz/corpus/<reader>/ and fuzz/regressions/<reader>/ under the module's
// tests folder (the working directory of its tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using FuzzHarnessFunction = int (*)(const uint8_t* data, size_t size);

struct FuzzHarnessCase {
    const char* reader;
    FuzzHarnessFunction harness;
};

// Runs every kept input through the harness; a harness failure, a result
// other than 0, or an empty seed corpus is a test failure naming the file.
// Returns the number of inputs replayed.
size_t ReplayFuzzInputs(const FuzzHarnessCase& harness);
