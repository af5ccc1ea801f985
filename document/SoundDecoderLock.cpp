#include "document/SoundDecoderLock.h"

#include "foundation/ProcessObjects.h"

CriticalSection& SoundDecoderLock() {
    static CriticalSection lock;
    return lock;
}

DocumentLockGuard::DocumentLockGuard() : lock_(documentLock) {
    if (lock_ != nullptr) lock_->Enter();
}

DocumentLockGuard::~DocumentLockGuard() {
    if (lock_ != nullptr) lock_->Leave();
}
