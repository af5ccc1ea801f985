/*
 * Serves the selection's data to a copy or a drag. GetData renders the selection into global
 * blocks at the first request and hands out those same blocks for each format. GetDataHere writes
 * only the drag identity record that a drop target compares. The identity is taken from the
 * tracker at construction, so later changes to the tracker do not change what this object reports.
 * Advise, SetData and canonical formats are not supported.
 */
#include "editing/COMObjDataQKCopy.h"

#include <new>

#include "editing/EnumerFORMATETC_pmt.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"
#include "view/SelectionTracker.h"

namespace {

bool IsOfferedFormat(CLIPFORMAT f) { return f == kOwnClipboardFormat || f == CF_UNICODETEXT || f == CF_TEXT; }

}  // namespace

COMObjDataQKCopy::COMObjDataQKCopy(SelectionTracker* tracker)
    : tracker_(tracker), identity_(tracker ? tracker->DragIdentity() : 0) {}

COMObjDataQKCopy::~COMObjDataQKCopy() = default;

bool COMObjDataQKCopy::Render() {
    if (!tracker_)
        return false;
    // Rendering into a fresh set first keeps the earlier blocks intact when this pass fails.
    auto fresh = std::make_unique<RenderedBlocks>();
    if (!RenderSelectionToHGlobals(*fresh, tracker_->selection))
        return false;
    blocks_ = std::move(fresh);
    // A success clears the failure mark, so an explicit Render can bring back an object that
    // GetData had given up on.
    renderFailed_ = false;
    return true;
}

HRESULT COMObjDataQKCopy::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COMObjDataQKCopy::AddRef() { return ++refs_; }

ULONG COMObjDataQKCopy::Release() {
    const u32 left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COMObjDataQKCopy::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium)
        return E_INVALIDARG;
    work_.SetOwnFormat();
    if (format->tymed != TYMED_HGLOBAL)
        return DV_E_TYMED;
    if (format->lindex != -1)
        return DV_E_LINDEX;
    if (!IsOfferedFormat(format->cfFormat))
        return DV_E_FORMATETC;
    if (!blocks_) {
        // A rendering that failed is not tried again for every request.
        if (renderFailed_ || !Render()) {
            renderFailed_ = true;
            return E_OUTOFMEMORY;
        }
    }
    // Each format maps to its own block; for example, a CF_TEXT request gets blocks_->text.
    // Through pUnkForRelease the caller's release of the medium goes to this object, which
    // balances the AddRef below and keeps the object alive while the blocks are in use.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = format->cfFormat == kOwnClipboardFormat ? blocks_->own
                      : format->cfFormat == CF_UNICODETEXT    ? blocks_->unicode
                                                              : blocks_->text;
    medium->pUnkForRelease = this;
    AddRef();
    return S_OK;
}

HRESULT COMObjDataQKCopy::GetDataHere(FORMATETC* format, STGMEDIUM* medium) {
    // Any request other than the own format in a global block answers E_NOTIMPL rather than a
    // format error.
    if (!format || !medium || format->lindex != -1 || format->tymed != TYMED_HGLOBAL ||
        format->cfFormat != kOwnClipboardFormat)
        return E_NOTIMPL;
    if (medium->tymed != TYMED_HGLOBAL || !medium->hGlobal)
        return E_INVALIDARG;
    const size_t size = GlobalSize(medium->hGlobal);
    Requirement(size > 11, "CODQKC_0");
    if (size < kDragIdentitySize)
        return STG_E_MEDIUMFULL;
    u8* p = static_cast<u8*>(GlobalLock(medium->hGlobal));
    // The writer's length is capped at 32 bits because the stream takes a u32; only the first
    // kDragIdentitySize bytes are written.
    FileBinWrMem w(p, u32(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
    u8 record[kDragIdentitySize];
    // The identity comes first and the signature after it, each least significant byte first,
    // which is the order DataIsDraggedSelection reads them back in.
    for (int i = 0; i < 8; ++i)
        record[i] = u8(identity_ >> (8 * i));
    for (int i = 0; i < 4; ++i)
        record[8 + i] = u8(kClipboardSignature >> (8 * i));
    w.Write(record, kDragIdentitySize);
    GlobalUnlock(medium->hGlobal);
    return S_OK;
}

HRESULT COMObjDataQKCopy::QueryGetData(FORMATETC* format) {
    if (!format)
        return E_INVALIDARG;
    work_.SetOwnFormat();
    if (format->lindex != -1)
        return DV_E_LINDEX;
    if (!(format->dwAspect & DVASPECT_CONTENT))
        return DV_E_FORMATETC;
    // A supported format over another medium answers S_FALSE, while a missing content aspect or a
    // non-default index is an error.
    if (format->tymed != TYMED_HGLOBAL)
        return S_FALSE;
    return IsOfferedFormat(format->cfFormat) ? S_OK : S_FALSE;
}

HRESULT COMObjDataQKCopy::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
HRESULT COMObjDataQKCopy::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT COMObjDataQKCopy::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (!formats)
        return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    // The enumerator is created with one reference, which passes to the caller; new (std::nothrow)
    // makes an allocation failure answer E_OUTOFMEMORY instead of throwing.
    auto* e = new (std::nothrow) EnumerFORMATETC_pmt;
    if (!e)
        return E_OUTOFMEMORY;
    e->AddRef();
    *formats = e;
    return S_OK;
}

HRESULT COMObjDataQKCopy::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }
HRESULT COMObjDataQKCopy::DUnadvise(DWORD) { return E_NOTIMPL; }
HRESULT COMObjDataQKCopy::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }
