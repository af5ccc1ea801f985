// Kernel objects that WaitForSingleObject waits on: events and threads. Each
// keeps its state under its own mutex and wakes waiters through a condition
// variable, so waits never poll.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/core/KernelObject.h"

namespace pel {

class Waitable : public KernelObject {
public:
    // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT after the time-out
    // (INFINITE waits without limit).
    DWORD Wait(DWORD milliseconds);

protected:
    // Both are called with mutex_ held.
    virtual bool IsSignalledLocked() const = 0;
    // A wait that the object released takes what it consumes (auto-reset).
    virtual void OnReleasedLocked() {}

    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace pel
