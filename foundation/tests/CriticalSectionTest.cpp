// The re-entrant lock knows which thread holds it, through every level of
// re-entry.
#include <gtest/gtest.h>

#include <thread>

#include "foundation/CriticalSection.h"

namespace {

TEST(CriticalSection, TheHolderIsKnownUntilItsLastLeave) {
    CriticalSection cs;
    bool seenByOther = true;
    auto other = [&] { seenByOther = cs.HeldByCurrentThread(); };
    EXPECT_FALSE(cs.HeldByCurrentThread());
    cs.Enter();
    ASSERT_TRUE(cs.TryEnter());
    EXPECT_TRUE(cs.HeldByCurrentThread());
    std::thread(other).join();
    EXPECT_FALSE(seenByOther);
    cs.Leave();
    EXPECT_TRUE(cs.HeldByCurrentThread());
    cs.Leave();
    EXPECT_FALSE(cs.HeldByCurrentThread());
    // Another thread holding it is not this one.
    std::thread([&] {
        CriticalSectionGuard g(cs);
        seenByOther = cs.HeldByCurrentThread();
    }).join();
    EXPECT_TRUE(seenByOther);
    EXPECT_FALSE(cs.HeldByCurrentThread());
}

}  // namespace
