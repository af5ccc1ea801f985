// Memory for the many small objects of a document (its elements and their
// short arrays): blocks of 32 sizes, 8 to 256 bytes in steps of 8, carved
// from 64 KiB slabs, themselves cut from 2 MiB bulk blocks (see
// BulkMemory). A freed block goes to its thread's free list; lists
// move between threads whole, so taking or giving a block is a few
// instructions and a lock is taken once per thousand blocks. Slabs are never
// given back to the system: the blocks of a closed document serve the next.
// A block of a size that is a multiple of 16 is 16-aligned, else 8-aligned,
// which is what an object of that size can need.
//
// A block may be given back from any thread.
#pragma once

#include <cstddef>

namespace pel {

constexpr std::size_t kPoolGranule = 8;
constexpr std::size_t kPoolLargest = 256;

// Blocks from the pool; requests over kPoolLargest bytes go to operator
// new, and their PoolFree with the same size to operator delete.
void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes);
// A block of at most kPoolLargest bytes, given back without its size.
void PoolFree(void* block);

// What the document's objects call: the pool, except in builds with the
// address sanitizer, where every object comes from operator new so that the
// sanitizer sees each one freed and reused.
void* SmallAllocate(std::size_t bytes);
void SmallFree(void* block, std::size_t bytes);
void SmallFree(void* block);
// The bytes a block of SmallAllocate of at most kPoolLargest bytes holds:
// at least what was asked for, up to its size class in the pool (an object
// that keeps a variable part in its own block learns its room here).
std::size_t SmallBlockBytes(const void* block);
// False in the address sanitizer builds, whose small objects carry their
// size and stop the program when freed with another one.
bool SmallObjectsFromPool();

// Slabs taken from the system so far (tests and benchmarks).
std::size_t PoolSlabCount();

}  // namespace pel
