// The fuzzing harnesses' seed corpora and kept regression inputs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/testsupport/FuzzHarness.h"
#include "foundation/testsupport/FuzzReplay.h"

// The stored-string reader's fuzz entry point, taking a raw byte buffer and its length as a fuzzer
// passes them.
int FuzzStoredString(const uint8_t* data, size_t size);

TEST(FuzzReplay, FoundationReadersTakeEveryKeptInput) {
    const FuzzHarnessCase harnesses[] = {
        {"stored_string", FuzzStoredString},
    };
    // A result of zero fails the check, so a harness that replays nothing cannot pass, and the
    // reader name labels the failure.
    for (const auto& h : harnesses) EXPECT_GT(ReplayFuzzInputs(h), 0u) << h.reader;
}

namespace {
std::string lastFailure;
// Records the reported text so the test can tell whether Verify called the handler.
void Remember(const char* what) { lastFailure = what; }
}  // namespace

TEST(FuzzReplay, BudgetCatchesAnAllocationBeyondItsLimit) {
    // Largest and Verify depend on measured allocations, so without them the test is skipped
    // rather than failed.
    if (!fuzz::AllocationsMeasured()) GTEST_SKIP() << "allocations are measured only under AddressSanitizer";
    fuzz::SetFailureHandler(Remember);
    struct Case {
        size_t allocate;
        size_t limit;
        bool over;
    };
    // A 64-byte block stays under the 4096-byte limit, while a block of 1 << 20 bytes exceeds it
    // and must be reported.
    for (const Case& c : {Case{64, 4096, false}, Case{1 << 20, 4096, true}}) {
        lastFailure.clear();
        fuzz::AllocationBudget budget(c.limit);
        std::unique_ptr<char[]> block(new char[c.allocate]);
        block[0] = 1;
        // The budget sees allocations made while it lives, so its largest is at least this block.
        EXPECT_GE(budget.Largest(), c.allocate);
        budget.Verify("test reader");
        EXPECT_EQ(c.over, !lastFailure.empty()) << c.allocate;
    }
    // Clears the handler set above so later tests do not report into lastFailure.
    fuzz::SetFailureHandler(nullptr);
}
