// The deletion and caret actions alone over documents with several tables,
// so that every kind of selection is deleted, undone and redone many times;
// and over a long document whose lines fill many line groups.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UndoHarnessDeletionActions.h"
#include "view/LineSums.h"
#include "view/Scroll.h"

namespace {

TEST(DeletionHarness, EveryKindOfSelectionIsDeletedUndoneAndRedone) {
    const int steps = std::getenv("PELMARET_HARNESS_STEPS") ? std::atoi(std::getenv("PELMARET_HARNESS_STEPS")) : 800;
    // Seeds whose documents hold three or four tables.
    for (u32 seed : {189u, 249u, 9u, 24u}) {
        UndoHarness h(seed);
        EXPECT_TRUE(h.Run(steps, DeletionHarnessActions())) << h.failure;
    }
}

// A long document, its lines in many line groups: selections deleted,
// undone and redone across groups leave the kept height and lines those of
// a fresh layout.
TEST(DeletionHarness, DeletionsAcrossLineGroupsKeepTheHeightOfAFreshLayout) {
    const int steps = std::getenv("PELMARET_HARNESS_STEPS") ? std::atoi(std::getenv("PELMARET_HARNESS_STEPS")) : 60;
    UndoHarness h(5, 300);
    u32 lines = 0;
    for (const IScrLine* l = h.Model().lines.first; l; l = l->next)
        ++lines;
    ASSERT_GT(lines, 3 * LineSums::kGroupLines);
    EXPECT_TRUE(h.Run(steps, DeletionHarnessActions())) << h.failure;
}

}  // namespace
