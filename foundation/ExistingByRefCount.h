// Reference-counted objects: the last Release deletes the object. The MT
// variant counts under a lock; ExistingRef<T> holds one reference.
#pragma once

#include "foundation/CriticalSection.h"
#include "win/types.h"

class ExistingByRefCount {
public:
    ExistingByRefCount() = default;
    virtual ~ExistingByRefCount() = default;
    ExistingByRefCount(const ExistingByRefCount&) = delete;
    ExistingByRefCount& operator=(const ExistingByRefCount&) = delete;

    virtual void AddRef() { ++count; }
    // At 0 the object deletes itself.
    virtual void Release() {
        if (--count == 0)
            delete this;
    }

    i32 count = 0;
};

class ExistingByRefCountMT : public ExistingByRefCount {
public:
    void AddRef() override {
        CriticalSectionGuard guard(lock);
        ++count;
    }
    // The lock is left before the object deletes itself.
    void Release() override {
        lock.Enter();
        bool last = --count == 0;
        lock.Leave();
        if (last)
            delete this;
    }

    CriticalSection lock;
};

template <typename T>
class ExistingRef {
public:
    ExistingRef() = default;
    ExistingRef(T* p) : ptr(p) { AddRefTo(ptr); }
    ExistingRef(const ExistingRef& other) : ptr(other.ptr) { AddRefTo(ptr); }
    ~ExistingRef() { ReleaseOf(ptr); }

    ExistingRef& operator=(const ExistingRef& other) { return operator=(other.ptr); }
    // Nothing for the same object; else the new one gains a reference before
    // the old one loses its own.
    ExistingRef& operator=(T* p) {
        if (p == ptr)
            return *this;
        AddRefTo(p);
        T* old = ptr;
        ptr = p;
        ReleaseOf(old);
        return *this;
    }

    T* Get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }

    T* ptr = nullptr;

private:
    static void AddRefTo(T* p) {
        if (p)
            p->AddRef();
    }
    static void ReleaseOf(T* p) {
        if (p)
            p->Release();
    }
};
