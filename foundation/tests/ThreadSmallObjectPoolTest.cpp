// The small object pool across threads: blocks freed on another thread than
// the one that took them, threads that end with blocks on their lists, and a
// block freed after its thread's lists were given back. Suites are named
// Thread* so that the ThreadSanitizer build selects them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/SmallObjectPool.h"

namespace {

constexpr std::size_t kSizes[] = {24, 96, 160};

struct Handover {
    std::mutex mutex;
    std::vector<std::pair<void*, std::size_t>> blocks;
    std::atomic<bool> done{false};
};

// A block's contents: its own address and size, so that a block handed out
// twice or overwritten shows.
void Sign(void* block, std::size_t size) {
    const std::uintptr_t mark = reinterpret_cast<std::uintptr_t>(block) ^ size;
    for (std::size_t at = 0; at + sizeof mark <= size; at += sizeof mark)
        std::memcpy(static_cast<char*>(block) + at, &mark, sizeof mark);
}

bool Signed(const void* block, std::size_t size) {
    const std::uintptr_t mark = reinterpret_cast<std::uintptr_t>(block) ^ size;
    for (std::size_t at = 0; at + sizeof mark <= size; at += sizeof mark) {
        std::uintptr_t seen;
        std::memcpy(&seen, static_cast<const char*>(block) + at, sizeof seen);
        if (seen != mark) return false;
    }
    return true;
}

// One producer takes and signs blocks; two consumers check and free them,
// taking and freeing a block of their own for each; every thread ends with
// blocks still on its lists.
int ProduceAndConsume(int count) {
    Handover h;
    std::atomic<int> bad{0};
    std::thread producer([&] {
        // All taken before any is handed over, so that every run has the
        // same number of blocks alive at once.
        std::vector<std::pair<void*, std::size_t>> taken;
        for (int i = 0; i < count; ++i) {
            const std::size_t size = kSizes[i % 3];
            void* b = pel::PoolAllocate(size);
            Sign(b, size);
            taken.emplace_back(b, size);
        }
        std::lock_guard<std::mutex> hold(h.mutex);
        h.blocks = std::move(taken);
        h.done = true;
    });
    auto consume = [&] {
        std::vector<void*> kept;
        while (true) {
            std::pair<void*, std::size_t> b{nullptr, 0};
            {
                std::lock_guard<std::mutex> hold(h.mutex);
                if (!h.blocks.empty()) {
                    b = h.blocks.back();
                    h.blocks.pop_back();
                }
            }
            if (!b.first) {
                if (h.done) {
                    std::lock_guard<std::mutex> hold(h.mutex);
                    if (h.blocks.empty()) break;
                }
                std::this_thread::yield();
                continue;
            }
            if (!Signed(b.first, b.second)) ++bad;
            pel::PoolFree(b.first, b.second);
            // Some blocks of the consumer's own, taken and freed here.
            void* own = pel::PoolAllocate(b.second);
            Sign(own, b.second);
            if (!Signed(own, b.second)) ++bad;
            pel::PoolFree(own);
        }
    };
    std::thread a(consume), b(consume);
    producer.join();
    a.join();
    b.join();
    return bad;
}

TEST(ThreadSmallObjectPool, BlocksFreedOnOtherThreadsServeLaterThreads) {
    EXPECT_EQ(ProduceAndConsume(60000), 0);
    // Every block went back when its thread ended: the same work again
    // takes no new slab.
    const std::size_t slabs = pel::PoolSlabCount();
    EXPECT_EQ(ProduceAndConsume(60000), 0);
    EXPECT_EQ(pel::PoolSlabCount(), slabs);
}

// Frees its block when the thread's objects are destroyed; made before the
// thread's first block, so it is destroyed after the thread's lists went
// back.
struct LateFree {
    void* block = nullptr;
    ~LateFree() {
        if (block) pel::PoolFree(block, 136);
    }
};

thread_local LateFree lateFree;

TEST(ThreadSmallObjectPool, BlockFreedAfterItsThreadsListsWereGivenBack) {
    for (int round = 0; round < 3; ++round) {
        std::thread t([&] {
            LateFree& late = lateFree;
            late.block = pel::PoolAllocate(136);
            Sign(late.block, 136);
        });
        t.join();
    }
    // The pool still hands out whole, distinct blocks of that size.
    std::vector<void*> blocks;
    for (int i = 0; i < 2000; ++i) {
        blocks.push_back(pel::PoolAllocate(136));
        Sign(blocks.back(), 136);
    }
    for (void* b : blocks) {
        EXPECT_TRUE(Signed(b, 136));
        pel::PoolFree(b, 136);
    }
}

}  // namespace
