#include "foundation/SmallObjectPool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "foundation/Requirement.h"
#include "platform/core/AddressSanitizer.h"
#include "platform/core/BulkMemory.h"

namespace pel {
namespace {

constexpr std::size_t kClasses = kPoolLargest / kPoolGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;
// Slabs come from bulk blocks of this size (a multiple of the slab size, so
// that every slab is aligned to its size).
constexpr std::size_t kArenaBytes = kBulkAlignment;
// A slab starts with its header (the size class of its blocks), then its
// blocks. Slabs are aligned to their size, so that a block finds its header.
// The blocks start 16-aligned: a block size that is a multiple of 16, as the
// size of every object aligned to 16 is, keeps every block 16-aligned.
constexpr std::size_t kSlabHeader = 16;
// How many free blocks of one size a thread keeps on one list before it
// sets the list aside; it holds at most two such lists per size.
constexpr unsigned kBatch = 1024;

struct Node {
    Node* next;
};

struct List {
    Node* head = nullptr;
    unsigned count = 0;

    void Push(Node* n) {
        n->next = head;
        head = n;
        ++count;
    }
    Node* Pop() {
        Node* n = head;
        head = n->next;
        --count;
        return n;
    }
};

struct SlabHeader {
    std::size_t sizeClass;
};

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kPoolGranule; }
std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * kPoolGranule; }

std::size_t ClassOfBlock(const void* block) {
    const std::uintptr_t slab = reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kSlabBytes - 1);
    return reinterpret_cast<const SlabHeader*>(slab)->sizeClass;
}

// The lists that no thread holds, and the slabs.
class Shared {
public:
    // A list of free blocks: a list set aside, else the loose blocks, else a
    // new slab's.
    List Take(std::size_t c) {
        std::lock_guard<std::mutex> hold(mutex_);
        return TakeLocked(c);
    }
    void Give(std::size_t c, List list) {
        if (!list.head) return;
        std::lock_guard<std::mutex> hold(mutex_);
        lists_[c].push_back(list);
    }
    // Single blocks, for a thread whose own lists are gone (at its exit).
    void* TakeOne(std::size_t c) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!loose_[c].head) loose_[c] = TakeLocked(c);
        return loose_[c].Pop();
    }
    void GiveOne(std::size_t c, Node* n) {
        std::lock_guard<std::mutex> hold(mutex_);
        loose_[c].Push(n);
    }
    std::size_t SlabCount() {
        std::lock_guard<std::mutex> hold(mutex_);
        return slabs_.size();
    }

private:
    List TakeLocked(std::size_t c) {
        if (!lists_[c].empty()) {
            const List list = lists_[c].back();
            lists_[c].pop_back();
            return list;
        }
        if (loose_[c].head) {
            const List list = loose_[c];
            loose_[c] = List();
            return list;
        }
        return Carve(c);
    }

    // A new slab's blocks, the lowest address first. Slabs are cut from
    // bulk blocks: a large document takes its memory a few megabytes at a
    // time instead of a page at a time.
    List Carve(std::size_t c) {
        if (arenaSlabsLeft_ == 0) {
            arena_ = static_cast<char*>(AllocateBulk(kArenaBytes));
            if (!arena_) throw std::bad_alloc();
            arenaSlabsLeft_ = kArenaBytes / kSlabBytes;
        }
        void* slab = arena_;
        arena_ += kSlabBytes;
        --arenaSlabsLeft_;
        slabs_.push_back(slab);
        static_cast<SlabHeader*>(slab)->sizeClass = c;
        const std::size_t size = BlockBytes(c);
        const std::size_t n = (kSlabBytes - kSlabHeader) / size;
        char* blocks = static_cast<char*>(slab) + kSlabHeader;
        List list;
        for (std::size_t i = n; i-- > 0;) list.Push(reinterpret_cast<Node*>(blocks + i * size));
        return list;
    }

    std::mutex mutex_;
    std::vector<List> lists_[kClasses];
    List loose_[kClasses];
    std::vector<void*> slabs_;
    char* arena_ = nullptr;
    std::size_t arenaSlabsLeft_ = 0;
};

Shared& TheShared() {
    // Never destroyed: blocks are still given back while the program's
    // static objects are destroyed.
    static Shared* shared = new Shared;
    return *shared;
}

// Each thread's free lists. Plain data, so that it can be read until the
// thread's very end; a separate object gives the lists back at the exit.
struct Cache {
    List active[kClasses];
    List spare[kClasses];
};

enum class CacheState : unsigned char { Unused, Active, Gone };

thread_local Cache cache;
thread_local CacheState cacheState = CacheState::Unused;

struct CacheReturn {
    CacheReturn() = default;
    CacheReturn(const CacheReturn&) = delete;
    CacheReturn& operator=(const CacheReturn&) = delete;
    ~CacheReturn() {
        Shared& shared = TheShared();
        for (std::size_t c = 0; c < kClasses; ++c) {
            shared.Give(c, cache.active[c]);
            shared.Give(c, cache.spare[c]);
            cache.active[c] = cache.spare[c] = List();
        }
        cacheState = CacheState::Gone;
    }
};

// The calling thread's lists, or null once they were given back.
Cache* LocalCache() {
    if (cacheState == CacheState::Active) return &cache;
    if (cacheState == CacheState::Gone) return nullptr;
    static thread_local CacheReturn giveBack;
    (void)giveBack;
    cacheState = CacheState::Active;
    return &cache;
}

void* TakeBlock(std::size_t c) {
    Cache* k = LocalCache();
    if (!k) return TheShared().TakeOne(c);
    List& active = k->active[c];
    if (!active.head) {
        if (k->spare[c].head) {
            active = k->spare[c];
            k->spare[c] = List();
        } else {
            active = TheShared().Take(c);
        }
    }
    return active.Pop();
}

void GiveBlock(std::size_t c, void* block) {
    Node* n = static_cast<Node*>(block);
    Cache* k = LocalCache();
    if (!k) {
        TheShared().GiveOne(c, n);
        return;
    }
    List& active = k->active[c];
    if (active.count >= kBatch) {
        TheShared().Give(c, k->spare[c]);
        k->spare[c] = active;
        active = List();
    }
    active.Push(n);
}

}  // namespace

void* PoolAllocate(std::size_t bytes) {
    if (bytes > kPoolLargest) return ::operator new(bytes);
    return TakeBlock(ClassOf(bytes));
}

void PoolFree(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes > kPoolLargest) {
        ::operator delete(block);
        return;
    }
    // The slab knows the block's size; a caller that names another size
    // has freed something as what it is not.
    const std::size_t c = ClassOfBlock(block);
    if (c != ClassOf(bytes)) Requirement(false, "SOPfS");
    GiveBlock(c, block);
}

void PoolFree(void* block) {
    if (block) GiveBlock(ClassOfBlock(block), block);
}

std::size_t PoolSlabCount() { return TheShared().SlabCount(); }

// The address sanitizer must see every object freed and reused to find a
// use after free; the thread sanitizer build keeps the pool, so that the
// thread tests run the pool's own locking under it.
#if PEL_ADDRESS_SANITIZER
// Each object has a header with its size, so that a free that names another
// size (an object deleted as what it is not) stops the program here, as it
// would corrupt the pool's lists in a build without a sanitizer.
namespace {
constexpr std::size_t kSizeHeader = 16;
}

void* SmallAllocate(std::size_t bytes) {
    char* block = static_cast<char*>(::operator new(bytes + kSizeHeader));
    *reinterpret_cast<std::size_t*>(block) = bytes;
    return block + kSizeHeader;
}

void SmallFree(void* block, std::size_t bytes) {
    if (!block) return;
    char* start = static_cast<char*>(block) - kSizeHeader;
    const std::size_t allocated = *reinterpret_cast<std::size_t*>(start);
    if (ClassOf(allocated) != ClassOf(bytes) || (allocated > kPoolLargest) != (bytes > kPoolLargest)) {
        std::fprintf(stderr, "SmallFree: a block of %zu bytes freed as %zu bytes\n", allocated, bytes);
        std::abort();
    }
    ::operator delete(start);
}

void SmallFree(void* block) {
    if (block) ::operator delete(static_cast<char*>(block) - kSizeHeader);
}

std::size_t SmallBlockBytes(const void* block) {
    return *reinterpret_cast<const std::size_t*>(static_cast<const char*>(block) - kSizeHeader);
}

bool SmallObjectsFromPool() { return false; }
#else
void* SmallAllocate(std::size_t bytes) { return PoolAllocate(bytes); }
void SmallFree(void* block, std::size_t bytes) { PoolFree(block, bytes); }
void SmallFree(void* block) { PoolFree(block); }
std::size_t SmallBlockBytes(const void* block) { return BlockBytes(ClassOfBlock(block)); }
bool SmallObjectsFromPool() { return true; }
#endif

}  // namespace pel
