/*
 * Answers the system's questions while the selection is dragged, then turns DoDragDrop's outcome
 * into what the view does with the selection. The reference count starts at zero, and the object
 * deletes itself when Release brings the count back to zero.
 */
#include "editing/COMDropSource.h"

#include "win/user.h"

HRESULT COMDropSource::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COMDropSource::AddRef() { return ++refs_; }

ULONG COMDropSource::Release() {
    const u32 left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// Escape is checked first, so pressing it while the button is still down cancels the drag instead
// of going on.
HRESULT COMDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & MK_LBUTTON))
        return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT COMDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// Example: DRAGDROP_S_DROP with MOVE|COPY onto this selection at a point outside it gives
// kMoveHere, and inside it gives kNothing; only an effect of exactly COPY gives kCopyHere.
AfterDrag DecideAfterDrag(const DragFacts& f) {
    if (f.result != DRAGDROP_S_DROP)
        return AfterDrag::kEndWithoutDrop;
    if (f.droppedHere) {
        if (f.effect & DROPEFFECT_MOVE)
            return f.dropPointOutsideSelection ? AfterDrag::kMoveHere : AfterDrag::kNothing;
        return f.effect == DROPEFFECT_COPY ? AfterDrag::kCopyHere : AfterDrag::kNothing;
    }
    if (!(f.effect & DROPEFFECT_MOVE))
        return AfterDrag::kNothing;
    // A move elsewhere deletes the dragged data only: a selection that is
    // gone or another one stays.
    const bool same = f.selectionActive && f.identityNow != 0 && f.identityNow == f.identityDragged;
    return same ? AfterDrag::kDeleteSelection : AfterDrag::kNothing;
}
