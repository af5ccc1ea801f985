// Global memory blocks. Every live block is registered, so a freed or
// foreign handle is refused instead of followed.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/core/MemoryFaults.h"
#include "win/memory.h"

namespace {

// The handle given out is the address of this record.
struct GlobalBlock {
    unsigned char* bytes = nullptr;  // never null: at least one byte is allocated
    std::size_t size = 0;
    UINT flags = 0;
    int locks = 0;
};

// Requests above this size fail with ERROR_NOT_ENOUGH_MEMORY, in GlobalAlloc and GlobalReAlloc
// alike.
constexpr std::size_t kMaxBlock = 0x7FFFFFFFu;

std::mutex& BlockLock() {
    static std::mutex m;
    return m;
}

std::unordered_set<GlobalBlock*>& Blocks() {
    static std::unordered_set<GlobalBlock*> blocks;
    return blocks;
}

// Callers hold BlockLock. Only pointers found in the registry are dereferenced, and null gives
// null.
GlobalBlock* Find(HGLOBAL handle) {
    auto* b = static_cast<GlobalBlock*>(handle);
    return handle && Blocks().count(b) ? b : nullptr;
}

// Allocations left before they fail on purpose; negative: none fail.
std::atomic<int> allocationsBeforeFailure{-1};

// A positive count is decremented atomically and the call succeeds. At zero it stays zero, so once
// the allowance is used up every later allocation fails; a negative count never fails.
bool FailOnPurpose() {
    int left = allocationsBeforeFailure.load();
    while (left > 0 && !allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

}  // namespace

namespace pel {
void FailGlobalAllocAfter(int succeeding) { allocationsBeforeFailure = succeeding < 0 ? -1 : succeeding; }
}  // namespace pel

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    if (bytes > kMaxBlock || FailOnPurpose()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* b = new (std::nothrow) GlobalBlock;
    // A zero-byte request still allocates one byte but records size 0.
    void* p = b ? ((flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1)) : nullptr;
    if (!p) {
        delete b;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    b->bytes = static_cast<unsigned char*>(p);
    b->size = bytes;
    b->flags = flags;
    std::lock_guard<std::mutex> lock(BlockLock());
    Blocks().insert(b);
    return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT flags) {
    std::lock_guard<std::mutex> lock(BlockLock());
    GlobalBlock* b = Find(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // On failure the old bytes and size stay as they were. On success the data may move, but the
    // handle stays the same because the record does not.
    void* p = std::realloc(b->bytes, bytes ? bytes : 1);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    b->bytes = static_cast<unsigned char*>(p);
    // Only the grown tail is zeroed; what was there before keeps its contents.
    if ((flags & GMEM_ZEROINIT) && bytes > b->size)
        std::memset(b->bytes + b->size, 0, bytes - b->size);
    b->size = bytes;
    return b;
}

LPVOID GlobalLock(HGLOBAL memory) {
    std::lock_guard<std::mutex> lock(BlockLock());
    GlobalBlock* b = Find(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++b->locks;
    return b->bytes;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    std::lock_guard<std::mutex> lock(BlockLock());
    GlobalBlock* b = Find(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Returns TRUE while locks remain, FALSE with NO_ERROR when the last lock is released, and
    // FALSE with ERROR_NOT_LOCKED if the block was not locked.
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

std::size_t GlobalSize(HGLOBAL memory) {
    std::lock_guard<std::mutex> lock(BlockLock());
    GlobalBlock* b = Find(memory);
    // An unknown handle and a zero-sized block both give 0.
    return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    std::lock_guard<std::mutex> lock(BlockLock());
    GlobalBlock* b = Find(memory);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        // On failure the handle comes back unchanged; on success the result is null.
        return memory;
    }
    // The block leaves the registry before it is released, so the handle is refused from then on.
    Blocks().erase(b);
    std::free(b->bytes);
    delete b;
    return nullptr;
}
