// The IUnknown part of an object that offers one interface: QueryInterface
// hands out the object for IUnknown and for that interface, and the count
// starts at 1 (the creator's reference); the Release that brings it to 0
// deletes the object. The count may be moved from any thread.
#pragma once

#include <atomic>

#include "win/ole.h"

namespace pel {

template <class Interface, const IID& kInterfaceId>
class UnknownOf : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == kInterfaceId) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace pel
