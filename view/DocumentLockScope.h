// Holds documentLock, when one exists, for the lifetime of the scope.
#pragma once

#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"

class DocumentLockScope {
public:
    DocumentLockScope() : lock_(documentLock) {
        if (lock_)
            lock_->Enter();
    }
    ~DocumentLockScope() {
        if (lock_)
            lock_->Leave();
    }
    DocumentLockScope(const DocumentLockScope&) = delete;
    DocumentLockScope& operator=(const DocumentLockScope&) = delete;

private:
    CriticalSection* lock_;
};
