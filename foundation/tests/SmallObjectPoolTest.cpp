// The small object pool on one thread: sizes, alignment, reuse of freed
// blocks before new slabs, and freeing without the size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/SmallObjectPool.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// What an object of `bytes` bytes may need: 16 when its size is a multiple
// of 16, else 8 (a size is a multiple of the object's alignment).
std::uintptr_t AlignmentFor(std::size_t bytes) { return bytes % 16 == 0 ? 16 : 8; }

TEST(SmallObjectPool, BlocksOfEverySizeAreAlignedDistinctAndReused) {
    const std::size_t sizes[] = {1, 7, 8, 9, 16, 24, 40, 56, 96, 160, 248, 256, 257, 4096};
    constexpr int kBlocks = 300;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            auto* b = static_cast<unsigned char*>(pel::PoolAllocate(size));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % AlignmentFor(size), 0u);
            std::memset(b, i & 0xFF, size);
            blocks.push_back(b);
        }
        // No block overlaps another: each still holds its own pattern.
        for (int i = 0; i < kBlocks; ++i)
            for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(blocks[i][k], i & 0xFF) << "block " << i;
        const std::set<unsigned char*> freed(blocks.begin(), blocks.end());
        EXPECT_EQ(freed.size(), blocks.size());
        for (unsigned char* b : blocks) pel::PoolFree(b, size);
        if (size > pel::kPoolLargest) continue;
        // The freed blocks serve the next requests of the size.
        std::set<unsigned char*> again;
        for (int i = 0; i < kBlocks; ++i) again.insert(static_cast<unsigned char*>(pel::PoolAllocate(size)));
        EXPECT_EQ(again, freed);
        for (unsigned char* b : again) pel::PoolFree(b, size);
    }
}

TEST(SmallObjectPool, BlockFreedWithoutItsSizeReturnsToItsOwnSize) {
    for (std::size_t size : {8u, 32u, 200u, 256u}) {
        SCOPED_TRACE(size);
        void* block = pel::PoolAllocate(size);
        pel::PoolFree(block);
        // Another size never gets it; the same size does.
        void* other = pel::PoolAllocate(size == 256 ? 8 : size + 8);
        EXPECT_NE(other, block);
        void* again = pel::PoolAllocate(size);
        EXPECT_EQ(again, block);
        pel::PoolFree(other);
        pel::PoolFree(again, size);
    }
    pel::PoolFree(nullptr);
    pel::PoolFree(nullptr, 64);
}

// A block freed with the size of another class is a caller's fault: it is
// reported, and the block still goes back to its own size.
TEST(SmallObjectPool, FreeWithAnotherSizeIsReportedAndHarmless) {
    RequirementRecorder rec;
    void* block = pel::PoolAllocate(40);
    pel::PoolFree(block, 120);
    EXPECT_TRUE(rec.Fired("SOPfS"));
    EXPECT_EQ(pel::PoolAllocate(40), block);
    pel::PoolFree(block, 40);
}

// Where the objects do not come from the pool (sanitizer builds), each
// carries its size and a wrong one stops the program at the free.
TEST(SmallObjectPool, SanitizerBuildsStopAtAFreeWithAnotherSize) {
    if (pel::SmallObjectsFromPool()) GTEST_SKIP() << "objects come from the pool in this build";
    void* block = pel::SmallAllocate(96);
    pel::SmallFree(block, 96);
    EXPECT_DEATH(pel::SmallFree(pel::SmallAllocate(96), 56), "a block of 96 bytes freed as 56 bytes");
}

// More blocks than a thread keeps for itself: the lists it sets aside come
// back before any new slab is taken.
TEST(SmallObjectPool, FreedBlocksAreTakenBeforeNewSlabs) {
    constexpr int kBlocks = 20000;
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(pel::PoolAllocate(48));
    const std::size_t slabs = pel::PoolSlabCount();
    EXPECT_GE(slabs, std::size_t(kBlocks * 48 / (64 * 1024)));
    for (void* b : blocks) pel::PoolFree(b, 48);
    blocks.clear();
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(pel::PoolAllocate(48));
    EXPECT_EQ(pel::PoolSlabCount(), slabs);
    for (void* b : blocks) pel::PoolFree(b, 48);
}

}  // namespace
