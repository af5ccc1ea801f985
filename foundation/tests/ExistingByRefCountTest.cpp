/*
 * Checks ExistingRef holders against the counts kept in ExistingByRefCount objects: copies,
 * assignment of holders and raw pointers, self-assignment and null. The global destroyed counts
 * deletions, and the MT variant is counted from four threads at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/ExistingByRefCount.h"

namespace {

int destroyed = 0;

struct Counted : ExistingByRefCount {
    ~Counted() override { ++destroyed; }
};
struct CountedMT : ExistingByRefCountMT {
    ~CountedMT() override { ++destroyed; }
};

TEST(ExistingRef, HoldersCountReferencesAndTheLastReleaseDeletesOnce) {
    destroyed = 0;
    Counted* a = new Counted;
    Counted* b = new Counted;
    {
        ExistingRef<Counted> r1(a);
        EXPECT_EQ(a->count, 1);
        {
            ExistingRef<Counted> r2(r1);
            EXPECT_EQ(a->count, 2);
            // Assigning a holder to itself, or to the pointer it already holds, leaves the count
            // at 2 rather than releasing and re-adding.
            r2 = r2;  // the same holder
            r2 = a;   // the same pointer
            EXPECT_EQ(a->count, 2);
            r2 = b;
            EXPECT_EQ(a->count, 1);
            EXPECT_EQ(b->count, 1);
        }
        EXPECT_EQ(destroyed, 1);  // b went with r2
        ExistingRef<Counted> empty;
        empty = r1;
        EXPECT_EQ(a->count, 2);
        empty = nullptr;
        EXPECT_EQ(a->count, 1);
        EXPECT_FALSE(empty);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(ExistingRef, ReassigningTheOnlyHolderToTheSameObjectKeepsIt) {
    destroyed = 0;
    ExistingRef<Counted> r(new Counted);
    ExistingRef<Counted>& alias = r;
    // With a count of 1, a release before the add would delete the object; count 1 and destroyed 0
    // show it survives both forms.
    r = alias;
    r = r.Get();
    EXPECT_EQ(r->count, 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(ExistingByRefCountMT, CountsFromManyThreads) {
    destroyed = 0;
    CountedMT* shared = new CountedMT;
    ExistingRef<CountedMT> keep(shared);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([shared] {
            // Four threads run 20000 rounds, each adding and removing two references; afterwards
            // only keep remains, so the count is back to 1.
            for (int i = 0; i < 20000; ++i) {
                ExistingRef<CountedMT> r(shared);
                ExistingRef<CountedMT> copy(r);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(shared->count, 1);
    EXPECT_EQ(destroyed, 0);
    keep = nullptr;
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
