// The fuzzing harnesses' seed corpora and kept regression inputs.
#include <gtest/gtest.h>

#include "foundation/testsupport/FuzzReplay.h"

int FuzzStyleTables(const uint8_t* data, size_t size);

TEST(FuzzReplay, DocumentReadersTakeEveryKeptInput) {
    const FuzzHarnessCase harnesses[] = {
        {"style_tables", FuzzStyleTables},
    };
    for (const auto& h : harnesses) EXPECT_GT(ReplayFuzzInputs(h), 0u) << h.reader;
}
