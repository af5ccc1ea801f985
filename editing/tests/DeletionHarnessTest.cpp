// The deletion and caret actions alone over documents with several tables,
// so that every kind of selection is deleted, undone and redone many times.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UndoHarnessDeletionActions.h"

namespace {

TEST(DeletionHarness, EveryKindOfSelectionIsDeletedUndoneAndRedone) {
    const int steps = std::getenv("PELMARET_HARNESS_STEPS") ? std::atoi(std::getenv("PELMARET_HARNESS_STEPS")) : 800;
    // Seeds whose documents hold three or four tables.
    for (u32 seed : {189u, 249u, 9u, 24u}) {
        UndoHarness h(seed);
        EXPECT_TRUE(h.Run(steps, DeletionHarnessActions())) << h.failure;
    }
}

}  // namespace
