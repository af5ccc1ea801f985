// The base of every object behind a kernel HANDLE (files, threads, events,
// find handles ...), so that CloseHandle takes any of them.
#pragma once

#include "win/types.h"

namespace pel {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Called by CloseHandle. The default deletes the object; objects that
    // outlive their handle (a running thread) override it.
    virtual void CloseHandleRef() { delete this; }
};

// The object behind a handle, or null for null and INVALID_HANDLE_VALUE.
inline KernelObject* KernelObjectFromHandle(HANDLE h) {
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<KernelObject*>(h);
}

// The object behind a handle when it is of type T, else null.
template <typename T>
T* HandleAs(HANDLE h) {
    return dynamic_cast<T*>(KernelObjectFromHandle(h));
}

inline HANDLE HandleFrom(KernelObject* o) { return static_cast<HANDLE>(o); }

}  // namespace pel

BOOL CloseHandle(HANDLE h);
