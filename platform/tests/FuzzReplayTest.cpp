// The fuzzing harnesses' seed corpora and kept regression inputs.
#include <gtest/gtest.h>

#include "foundation/testsupport/FuzzReplay.h"

// Entry points of the two fuzz harnesses, each taking one input's bytes and length.
int FuzzPictures(const uint8_t* data, size_t size);
int FuzzRegistryHive(const uint8_t* data, size_t size);

TEST(FuzzReplay, PlatformReadersTakeEveryKeptInput) {
    const FuzzHarnessCase harnesses[] = {
        {"pictures", FuzzPictures},
        {"registry_hive", FuzzRegistryHive},
    };
    // Each harness must replay at least one kept input; reader names the failing one.
    for (const auto& h : harnesses) EXPECT_GT(ReplayFuzzInputs(h), 0u) << h.reader;
}
