// Another program's data as a data object: the clipboard of another program,
// or the data of its drag. Blocks are fetched when GetData asks.
#include <algorithm>
#include <cstring>

#include "platform/core/DataTransfer.h"
#include "platform/core/UnknownOf.h"

namespace pel {

// Lists the blocks' formats in block order; a format held by two blocks is listed twice, and no
// blocks give an empty list.
std::vector<CLIPFORMAT> BlockData::Formats() {
    std::vector<CLIPFORMAT> out;
    for (const Block& b : blocks)
        out.push_back(b.format);
    return out;
}

// Copies the bytes of the first block whose format matches and returns true; with no match it
// returns false and leaves block as it was.
bool BlockData::Fetch(CLIPFORMAT format, std::vector<u8>& block) {
    for (const Block& b : blocks)
        if (b.format == format) {
            block = b.bytes;
            return true;
        }
    return false;
}

namespace {

// Builds a whole-content HGLOBAL record with no target device and lindex -1, which is exactly the
// shape Check accepts, so each enumerated format also passes QueryGetData.
FORMATETC HGlobalFormat(CLIPFORMAT cf) { return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// The formats of a list, handed out as FORMATETC records for HGLOBAL media.
class FormatList final : public UnknownOf<IEnumFORMATETC, IID_IEnumFORMATETC> {
public:
    FormatList(std::vector<CLIPFORMAT> formats, size_t position) : formats_(std::move(formats)), position_(position) {}

    // Writes up to count records from the current position and advances it; a null fetched is
    // allowed only when one record is asked for. With three formats, position 2 and count 4, one
    // record is written, fetched becomes 1 and the result is S_FALSE.
    HRESULT Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
        if (!out || (!fetched && count != 1))
            return E_POINTER;
        ULONG n = 0;
        for (; n < count && position_ < formats_.size(); ++n)
            out[n] = HGlobalFormat(formats_[position_++]);
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        // position_ only moves within the list, so left cannot wrap; skipping past the end stops
        // at the end and reports S_FALSE.
        size_t left = formats_.size() - position_;
        position_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumFORMATETC** copy) override {
        if (!copy)
            return E_POINTER;
        *copy = new FormatList(formats_, position_);
        return S_OK;
    }

private:
    std::vector<CLIPFORMAT> formats_;
    size_t position_;
};

class ForeignDataObject final : public UnknownOf<IDataObject, IID_IDataObject> {
public:
    explicit ForeignDataObject(std::shared_ptr<ForeignData> data) : data_(std::move(data)) {}


    // The request is checked before the foreign data is asked for the block, which is fetched only
    // now and copied into a new movable global block; no data source or a failed fetch gives
    // E_FAIL.
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium)
            return E_INVALIDARG;
        if (HRESULT hr = Check(format); hr != S_OK)
            return hr;
        std::vector<u8> bytes;
        if (!data_ || !data_->Fetch(format->cfFormat, bytes))
            return E_FAIL;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!block)
            return E_OUTOFMEMORY;
        // An empty block is still allocated, but it is neither locked nor copied into.
        if (!bytes.empty()) {
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        // With no release object, the receiver of the medium owns the global block and frees it.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* format) override {
        if (!format)
            return E_INVALIDARG;
        return Check(format);
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // Clears the target device so that a caller reading out finds none.
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (!formats)
            return E_INVALIDARG;
        *formats = nullptr;
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        *formats = new FormatList(Formats(), 0);
        return S_OK;
    }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // Asks the foreign data for its formats once and keeps the answer for every later Check and
    // enumeration; with no data the cached list stays empty.
    const std::vector<CLIPFORMAT>& Formats() {
        if (!formatsKnown_) {
            if (data_)
                formats_ = data_->Formats();
            formatsKnown_ = true;
        }
        return formats_;
    }
    HRESULT Check(const FORMATETC* f) {
        // The tests run in this order and stop at the first mismatch; aspect and medium are bit
        // sets, so a request naming TYMED_HGLOBAL together with other media still passes.
        if (f->lindex != -1)
            return DV_E_LINDEX;
        if (!(f->dwAspect & DVASPECT_CONTENT))
            return DV_E_DVASPECT;
        if (!(f->tymed & TYMED_HGLOBAL))
            return DV_E_TYMED;
        const std::vector<CLIPFORMAT>& all = Formats();
        return std::find(all.begin(), all.end(), f->cfFormat) != all.end() ? S_OK : DV_E_FORMATETC;
    }

    std::shared_ptr<ForeignData> data_;
    std::vector<CLIPFORMAT> formats_;
    bool formatsKnown_ = false;
};

}  // namespace

IDataObject* NewForeignDataObject(std::shared_ptr<ForeignData> data) { return new ForeignDataObject(std::move(data)); }

}  // namespace pel
