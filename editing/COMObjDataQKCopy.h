// The data object of a copy or a drag of the selection: the editor's own
// format 523, CF_UNICODETEXT and CF_TEXT, rendered by one write pass over
// the selection, and the drag identity of the selection it was made from.
#pragma once

#include <atomic>
#include <memory>

#include "editing/FormatEtc.h"
#include "editing/RenderedBlocks.h"
#include "win/ole.h"

class SelectionTracker;

class COMObjDataQKCopy : public IDataObject {
public:
    // Count 0: the creator takes the first reference.
    explicit COMObjDataQKCopy(SelectionTracker* tracker);
    virtual ~COMObjDataQKCopy();
    COMObjDataQKCopy(const COMObjDataQKCopy&) = delete;
    COMObjDataQKCopy& operator=(const COMObjDataQKCopy&) = delete;

    // Renders the selection now, replacing an earlier rendering; false (the
    // earlier rendering kept, none when there was none) when it could not.
    bool Render();
    bool IsRendered() const { return blocks_ != nullptr; }
    u64 DragIdentity() const { return identity_; }

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Hands out the object's own block (not a copy) with the object as the
    // medium's release object. A rendering that fails answers E_OUTOFMEMORY,
    // now and at every later request.
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    // Writes the drag identity record into the caller's block (format 523).
    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT DUnadvise(DWORD connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;

private:
    std::atomic<u32> refs_{0};
    SelectionTracker* tracker_;
    u64 identity_;
    FormatEtc work_;
    std::unique_ptr<RenderedBlocks> blocks_;
    bool renderFailed_ = false;
};
