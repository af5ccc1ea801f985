// CRITICAL_SECTION holds a re-entrant mutex in its private storage.
#include <mutex>
#include <new>

#include "win/kernel.h"

namespace {

// The mutex is built inside the section's own storage, so the build stops here if that storage is
// too small or too weakly aligned to hold it.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

std::recursive_mutex& MutexOf(LPCRITICAL_SECTION cs) {
    // This is only valid after InitializeCriticalSection has built the mutex in this storage.
    // std::launder lets the pointer reach the object that placement new created in that byte
    // array.
    return *std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage));
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) { new (cs->storage) std::recursive_mutex(); }
void EnterCriticalSection(LPCRITICAL_SECTION cs) { MutexOf(cs).lock(); }
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) { return MutexOf(cs).try_lock() ? TRUE : FALSE; }
void LeaveCriticalSection(LPCRITICAL_SECTION cs) { MutexOf(cs).unlock(); }
void DeleteCriticalSection(LPCRITICAL_SECTION cs) { MutexOf(cs).~recursive_mutex(); }
