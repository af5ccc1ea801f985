// Large blocks of memory that are cheap to take into use. Memory taken from
// the system page by page costs a fault for every 4 KiB the first time it is
// written, and on a virtual machine each fault is slow: a window's back
// buffer or a pool of a large document's elements would pay thousands of
// them. A bulk block is mapped on a 2 MiB boundary, asked to be backed by
// huge pages, and the bytes asked for are filled by the system in one call
// before it is handed out (the rest of its last 2 MiB only when written).
// Blocks come zero-filled.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace pel {

constexpr std::size_t kBulkAlignment = std::size_t(2) << 20;
// Vectors of at least this many bytes live in bulk blocks.
constexpr std::size_t kBulkThreshold = std::size_t(1) << 20;

// A block of at least `bytes` (rounded up to whole 2 MiB), aligned to 2 MiB;
// null when the system refuses.
void* AllocateBulk(std::size_t bytes);
// Gives back a block of AllocateBulk with the size it was asked for.
void FreeBulk(void* block, std::size_t bytes);

// Large arrays in bulk blocks, small ones on the heap.
template <class T>
struct BulkAllocator {
    using value_type = T;

    BulkAllocator() = default;
    template <class U>
    BulkAllocator(const BulkAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kBulkThreshold)
            return static_cast<T*>(::operator new(bytes));
        void* block = AllocateBulk(bytes);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* p, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kBulkThreshold)
            ::operator delete(p);
        else
            FreeBulk(p, bytes);
    }
    template <class U>
    bool operator==(const BulkAllocator<U>&) const {
        return true;
    }
};

}  // namespace pel
