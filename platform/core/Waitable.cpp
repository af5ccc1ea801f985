/*
 * Blocks a caller on a Waitable until the subclass reports it signalled or the time-out passes,
 * and backs WaitForSingleObject by resolving the handle to a Waitable.
 */
#include "platform/core/Waitable.h"

#include <chrono>

#include "win/kernel.h"

namespace pel {

DWORD Waitable::Wait(DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto signalled = [this] { return IsSignalledLocked(); };
    if (milliseconds == INFINITE) {
        changed_.wait(lock, signalled);
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        if (!changed_.wait_until(lock, deadline, signalled))
            return WAIT_TIMEOUT;
    }
    // Only a wait that succeeds consumes, so a timed-out wait leaves an auto-reset object
    // signalled.
    OnReleasedLocked();
    return WAIT_OBJECT_0;
}

}  // namespace pel

// A handle that does not resolve to a Waitable fails with ERROR_INVALID_HANDLE.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    pel::Waitable* w = pel::HandleAs<pel::Waitable>(object);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return w->Wait(milliseconds);
}
