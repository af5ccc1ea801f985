#include "document/SoundDecoderLock.h"

// A function-local static, built on its first call; C++ makes that initialisation thread-safe.
CriticalSection& SoundDecoderLock() {
    static CriticalSection lock;
    return lock;
}
