// The undo property harness with its commands, Undo and Redo run through
// the controller: every registered action on random documents, each step
// checked against the history.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UndoHarness.h"
#include "app/ControllerA.h"

namespace {

int Steps(int fallback) {
    const char* s = std::getenv("PELMARET_HARNESS_STEPS");
    return s ? std::atoi(s) : fallback;
}

void RunSeed(u32 seed, int steps) {
    if (const char* s = std::getenv("PELMARET_HARNESS_SEED"))
        seed = u32(std::strtoul(s, nullptr, 10));
    UndoHarness h(seed);
    ControllerParts parts;
    parts.document = &h.Document();
    parts.model = &h.Model();
    parts.views = h.World().views.get();
    ControllerA controller(parts);
    h.RunThrough(&controller);
    EXPECT_TRUE(h.Run(Steps(steps))) << h.failure;
    // The history the harness kept is the controller's.
    EXPECT_EQ(h.Model().host, &controller);
    h.RunThrough(nullptr);
}

TEST(ControllerUndoHarness, Seed1) { RunSeed(5, 600); }
TEST(ControllerUndoHarness, Seed2) { RunSeed(3, 200); }

}  // namespace
