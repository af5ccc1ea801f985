// The main program of every test executable. Before the tests run it sets the
// test environment, unless the caller set a variable already: the headless
// display, the fake sound devices (and WAV file devices that write at once
// rather than at a card's pace), a registry held in memory, the module's
// data folder (the tests run in <module>/tests) and the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void SetDefault(const char* name, const std::string& value) { setenv(name, value.c_str(), 0); }

std::string CurrentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

}  // namespace

int main(int argc, char** argv) {
    SetDefault("PELMARET_DISPLAY", "headless");
    SetDefault("PELMARET_AUDIO", "fake");
    SetDefault("PELMARET_AUDIO_PACE", "0");
    SetDefault("PELMARET_REGISTRY", "memory");
    SetDefault("PELMARET_TEST_DATA", CurrentFolder() + "/data");
    SetDefault("PELMARET_BUILD_DIR", PELMARET_BUILD_DIR_DEFAULT);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
