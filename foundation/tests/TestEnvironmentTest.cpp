#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Every test runs with the project's test environment: headless display, fake
// sound devices, unpaced sound files, a registry in memory and the module's
// data folder.
TEST(TestEnvironment, EveryVariableReachesTheTests) {
    struct Case {
        const char* name;
        const char* expected;  // null: only required to be set
    } cases[] = {
        {"PELMARET_DISPLAY", "headless"},
        {"PELMARET_AUDIO", "fake"},
        {"PELMARET_AUDIO_PACE", "0"},
        {"PELMARET_REGISTRY", "memory"},
        {"PELMARET_TEST_DATA", nullptr},
        {"PELMARET_BUILD_DIR", nullptr},
    };
    for (const Case& c : cases) {
        const char* value = std::getenv(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        if (c.expected) {
            EXPECT_STREQ(value, c.expected) << c.name;
        }
    }
    EXPECT_NE(std::string(std::getenv("PELMARET_TEST_DATA")).find("foundation/tests/data"), std::string::npos);
}
