/*
 * Accepts drops on the main window. DragEnter keeps a reference to the data and records which
 * accepted format it offers, DragOver works out the effect again at each move, and Drop or
 * DragLeave releases the data through Forget. ChooseEffect picks each effect, which falls to none
 * wherever the frames refuse the point. DataIsDraggedSelection lets the view tell its own dragged
 * selection from other data by the identity record that GetDataHere writes.
 */
#include "editing/COMDropTargetDQK.h"

#include "view/SelectionTracker.h"
#include "win/user.h"

COMDropTargetDQK::COMDropTargetDQK(HWND window, IDragDropTarg* target) : window_(window), target_(target) {}

COMDropTargetDQK::~COMDropTargetDQK() { Forget(); }

void COMDropTargetDQK::ChooseEffect(DWORD* effect, DWORD keyState) {
    const DWORD allowed = *effect;
    if (keyState & MK_CONTROL)
        *effect = (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    else if (allowed & DROPEFFECT_MOVE)
        *effect = DROPEFFECT_MOVE;
    else if (allowed & DROPEFFECT_COPY)
        *effect = DROPEFFECT_COPY;
    else
        *effect = DROPEFFECT_NONE;
}

HRESULT COMDropTargetDQK::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COMDropTargetDQK::AddRef() { return ++refs_; }

ULONG COMDropTargetDQK::Release() {
    const u32 left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// The state is cleared before the release, so a second call, such as the destructor's after
// DragLeave or Drop, releases nothing twice.
void COMDropTargetDQK::Forget() {
    IDataObject* d = data_;
    data_ = nullptr;
    kind_ = kNone;
    if (d)
        d->Release();
}

// The screen point is turned into client coordinates before the target is asked; with no target,
// every point refuses.
bool COMDropTargetDQK::CanDropAt(POINTL point, POINT* client) {
    *client = POINT{point.x, point.y};
    ScreenToClient(window_, client);
    return target_ && target_->CanDrop(client->x, client->y);
}

HRESULT COMDropTargetDQK::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    // Data kept from an earlier entry is released first, so the object never holds more than one
    // data reference.
    Forget();
    if (data) {
        data->AddRef();
        data_ = data;
        work_.SetOwnFormat();
        // The own format is preferred. CF_TEXT is queried only when the own format is missing, and
        // kind_ stays kNone when neither is offered.
        if (data->QueryGetData(&work_) == S_OK) {
            kind_ = kOwn;
        } else {
            work_.SetText();
            if (data->QueryGetData(&work_) == S_OK)
                kind_ = kText;
        }
    }
    if (kind_ == kNone) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Entering over a place that takes no drop answers as moving there does.
    ChooseEffect(effect, keyState);
    POINT client;
    if (!CanDropAt(point, &client))
        *effect = DROPEFFECT_NONE;
    BringWindowToTop(window_);
    UpdateWindow(window_);
    return S_OK;
}

HRESULT COMDropTargetDQK::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    ChooseEffect(effect, keyState);
    POINT client;
    if (kind_ == kNone || !CanDropAt(point, &client))
        *effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT COMDropTargetDQK::DragLeave() {
    Forget();
    return S_OK;
}

HRESULT COMDropTargetDQK::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    bool inserted = false;
    POINT client;
    if (kind_ != kNone && data && CanDropAt(point, &client))
        inserted = target_->Drop(client.x, client.y, data);
    // Only data that went in may leave its source.
    if (inserted)
        ChooseEffect(effect, keyState);
    else
        *effect = DROPEFFECT_NONE;
    Forget();
    return S_OK;
}

bool DataIsDraggedSelection(IDataObject* data, const SelectionTracker& tracker) {
    if (!data || !tracker.IsActive())
        return false;
    // The block is zero-filled, so a GetDataHere that succeeds without writing reads back identity
    // 0, which the check below never accepts.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDragIdentitySize);
    if (!block)
        return false;
    FormatEtc format;
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    bool same = false;
    if (data->GetDataHere(&format, &medium) == S_OK) {
        const u8* p = static_cast<const u8*>(GlobalLock(block));
        u64 identity = 0;
        // The identity is eight bytes read least significant first, and the signature is the four
        // bytes after it; for example, bytes 01 00 00 00 00 00 00 00 give identity 1.
        for (int i = 0; i < 8; ++i)
            identity |= u64(p[i]) << (8 * i);
        const u32 signature = u32(p[8]) | u32(p[9]) << 8 | u32(p[10]) << 16 | u32(p[11]) << 24;
        same = identity != 0 && identity == tracker.DragIdentity() && signature == kClipboardSignature;
        GlobalUnlock(block);
    }
    // The block belongs to this function on every path, so it is freed whether or not GetDataHere
    // succeeded.
    GlobalFree(block);
    return same;
}
