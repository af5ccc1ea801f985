/*
 * Replays the seed and regression files of one reader through its harness under the test
 * framework, turning each harness Fail into a test failure that names the file being replayed.
 */
#include "foundation/testsupport/FuzzReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/testsupport/FuzzHarness.h"

namespace {

std::string currentInput;

void RecordFailure(const char* what) {
    ADD_FAILURE() << currentInput << ": " << what;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code form makes a missing folder yield no files instead of throwing; a missing
    // corpus is then reported by the check on seeds.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    }
    // Sorted so inputs replay in the same order every run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

size_t ReplayFuzzInputs(const FuzzHarnessCase& harness) {
    const std::string reader = harness.reader;
    std::vector<std::filesystem::path> seeds = FilesIn("fuzz/corpus/" + reader);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << reader;
    std::vector<std::filesystem::path> inputs = seeds;
    for (auto& p : FilesIn("fuzz/regressions/" + reader)) inputs.push_back(p);

    // Fail now records instead of aborting, so one bad input does not stop the others; the default
    // comes back after the loop.
    fuzz::SetFailureHandler(RecordFailure);
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        currentInput = path.string();
        // An empty vector's data() may be null; libFuzzer never passes null.
        static const uint8_t empty = 0;
        EXPECT_EQ(0, harness.harness(bytes.empty() ? &empty : bytes.data(), bytes.size())) << currentInput;
    }
    fuzz::SetFailureHandler(nullptr);
    return inputs.size();
}
