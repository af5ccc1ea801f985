/*
 * Serves the three clipboard formats as a COM enumerator. position_ runs from 0 to kCount, and
 * each Next fills the reused work_ descriptor for the current position and copies it out. Clone
 * starts a new object at the same position, and Release deletes the object when its count reaches
 * zero.
 */
#include "editing/EnumerFORMATETC_pmt.h"

#include <new>

HRESULT EnumerFORMATETC_pmt::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumFORMATETC) {
        *object = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG EnumerFORMATETC_pmt::AddRef() { return ++refs_; }

ULONG EnumerFORMATETC_pmt::Release() {
    const u32 left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT EnumerFORMATETC_pmt::Next(ULONG count, FORMATETC* formats, ULONG* fetched) {
    // Checked before the zero-count case, so the later steps may write through fetched whenever
    // count is not 1.
    if (!fetched && count != 1)
        return E_POINTER;
    if (count == 0) {
        *fetched = 0;
        return S_OK;
    }
    if (position_ >= kCount) {
        if (fetched)
            *fetched = 0;
        return S_FALSE;
    }
    if (!formats)
        return E_POINTER;
    switch (position_) {
    case 0: work_.SetOwnFormat(); break;
    case 1: work_.SetUnicodeText(); break;
    default: work_.SetText(); break;
    }
    formats[0] = work_;
    ++position_;
    if (fetched)
        *fetched = 1;
    return S_OK;
}

HRESULT EnumerFORMATETC_pmt::Skip(ULONG count) {
    // Summed as ULONG so a large count cannot wrap the u16; for example, at position 2, skipping 5
    // clamps to 3 and answers S_FALSE.
    if (ULONG(position_) + count > kCount) {
        position_ = kCount;
        return S_FALSE;
    }
    position_ = u16(position_ + count);
    return S_OK;
}

HRESULT EnumerFORMATETC_pmt::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT EnumerFORMATETC_pmt::Clone(IEnumFORMATETC** copy) {
    if (!copy)
        return E_POINTER;
    auto* e = new (std::nothrow) EnumerFORMATETC_pmt(position_);
    if (!e) {
        *copy = nullptr;
        return E_OUTOFMEMORY;
    }
    // The caller's reference; the constructor starts the count at zero.
    e->AddRef();
    *copy = e;
    return S_OK;
}
