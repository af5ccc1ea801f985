#include "platform/core/BulkMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace pel {
namespace {

constexpr std::size_t kPageBytes = 4096;

std::size_t Rounded(std::size_t bytes) { return (bytes + kBulkAlignment - 1) & ~(kBulkAlignment - 1); }

}  // namespace

void* AllocateBulk(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    const std::size_t size = Rounded(bytes);
    // One alignment more than needed, the ends beyond the aligned block
    // given back at once.
    const std::size_t mapped = size + kBulkAlignment;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kBulkAlignment - 1) & ~std::uintptr_t(kBulkAlignment - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    const std::uintptr_t end = start + mapped, used = aligned + size;
    if (end > used)
        munmap(reinterpret_cast<void*>(used), end - used);
    void* block = reinterpret_cast<void*>(aligned);
    // Huge pages for the whole 2 MiB steps the caller asked for, and the
    // system fills the pages it asked for; the rest of the last step stays
    // unbacked until written (a window of 8.8 MiB would otherwise hold
    // 10 MiB). Each may be refused (an older kernel, huge pages switched
    // off): the block then fills page by page as it is written.
    const std::size_t whole = bytes & ~(kBulkAlignment - 1);
    const std::size_t wanted = (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
#ifdef MADV_HUGEPAGE
    if (whole != 0)
        madvise(block, whole, MADV_HUGEPAGE);
    if (whole != size)
        madvise(static_cast<char*>(block) + whole, size - whole, MADV_NOHUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    madvise(block, wanted, MADV_POPULATE_WRITE);
#endif
    (void)whole;
    (void)wanted;
    return block;
}

void FreeBulk(void* block, std::size_t bytes) {
    if (block)
        munmap(block, Rounded(bytes == 0 ? 1 : bytes));
}

}  // namespace pel
