// The undo property harness over every registered action, a few seeds of a
// few thousand steps; and the harness's own test: a sound command passes,
// and each kind of fault it must catch is caught, naming the seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameTestCommands.h"
#include "UndoHarness.h"

namespace {

int StepsFromEnvironment(int fallback) {
    const char* s = std::getenv("PELMARET_HARNESS_STEPS");
    return s ? std::atoi(s) : fallback;
}

void RunSeed(u32 seed, int steps) {
    if (const char* s = std::getenv("PELMARET_HARNESS_SEED"))
        seed = u32(std::strtoul(s, nullptr, 10));
    UndoHarness h(seed);
    EXPECT_TRUE(h.Run(StepsFromEnvironment(steps))) << h.failure;
}

TEST(UndoHarness, Seed1) { RunSeed(1, 1000); }
TEST(UndoHarness, Seed2) { RunSeed(20240611, 1000); }
TEST(UndoHarness, Seed3) { RunSeed(777, 1000); }
TEST(UndoHarness, Seed4) { RunSeed(19, 300); }

// Seeds on which the harness found faults, each run a little past the step
// that showed its fault: a pasted group point replaced by what the block
// decodes to (17); a block kept leading a wave-zoom group after an edit put
// the group's first block before it (15; 24 showed it on earlier actions);
// a block of cells moved or copied into body text without the last rows a
// combined cell covers (38, 224); a copy of a lone style post kept as an
// empty step (109).
TEST(UndoHarness, Seed17) { RunSeed(17, 250); }
TEST(UndoHarness, Seed15) { RunSeed(15, 800); }
TEST(UndoHarness, Seed24) { RunSeed(24, 300); }
TEST(UndoHarness, Seed38) { RunSeed(38, 240); }
TEST(UndoHarness, Seed109) { RunSeed(109, 700); }
TEST(UndoHarness, Seed224) { RunSeed(224, 835); }

// A space at a random caret place, with the faults given.
std::vector<HarnessAction> SpaceActions(SpaceFaults faults) {
    return {{"space", 1, [faults](UndoHarness& h) {
                 const u32 at = h.PlaceCaretAtRandom();
                 h.Execute(new TestSpaceCommand(at, faults));
                 return true;
             }}};
}

TEST(UndoHarnessSelfTest, ASoundCommandPassesAndEveryFaultIsCaught) {
    struct Case {
        const char* fault;
        std::function<void(SpaceFaults&)> set;
        const char* expected;  // in the failure; "" when the run must pass
    };
    const std::vector<Case> cases = {
        {"none", [](SpaceFaults&) {}, ""},
        {"undo leaves halves apart", [](SpaceFaults& f) { f.noJoin = true; }, "gSCI_99"},
        {"no relayout", [](SpaceFaults& f) { f.noRelayout = true; }, "fresh layout"},
        {"refused after a change", [](SpaceFaults& f) { f.refuseAfterChange = true; }, "no command was kept"},
        {"words left touching", [](SpaceFaults& f) { f.splitOnly = true; }, "two words touch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        SpaceFaults faults;
        c.set(faults);
        UndoHarness h(4242);
        const bool passed = h.Run(200, SpaceActions(faults));
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(passed) << h.failure;
            continue;
        }
        EXPECT_FALSE(passed);
        EXPECT_NE(h.failure.find(c.expected), std::string::npos) << h.failure;
        EXPECT_NE(h.failure.find("seed 4242"), std::string::npos) << h.failure;
    }
}

}  // namespace
