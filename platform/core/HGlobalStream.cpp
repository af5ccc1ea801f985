// IStream over a global memory block: the block's size is the stream's size;
// writing past the end grows the block.
#include <cstring>
#include <new>

#include "platform/core/UnknownOf.h"
#include "win/ole.h"

namespace {

// Each stream keeps its own position over one block, while reads and seeks from the end take the
// block's size from GlobalSize each time, so a size change through SetSize is seen at once.
class HGlobalStream final : public pel::UnknownOf<IStream, IID_IStream> {
public:
    HGlobalStream(HGLOBAL block, bool deleteOnRelease) : block_(block), deleteOnRelease_(deleteOnRelease) {}

    HRESULT Read(void* buffer, ULONG n, ULONG* read) override {
        if (read)
            *read = 0;
        if (!buffer && n)
            return E_POINTER;
        std::size_t size = GlobalSize(block_);
        // The bytes left after the position, capped at n: size 10, position 8 and n 5 give 2. A
        // position at or past the end gives 0 and still S_OK.
        std::size_t count = position_ < size ? size - position_ : 0;
        if (count > n)
            count = n;
        if (count) {
            auto* bytes = static_cast<unsigned char*>(GlobalLock(block_));
            if (!bytes)
                return E_FAIL;
            std::memcpy(buffer, bytes + position_, count);
            GlobalUnlock(block_);
        }
        position_ += count;
        if (read)
            *read = static_cast<ULONG>(count);
        return S_OK;
    }

    HRESULT Write(const void* buffer, ULONG n, ULONG* written) override {
        if (written)
            *written = 0;
        if (!buffer && n)
            return E_POINTER;
        if (n == 0)
            return S_OK;
        // The end is computed in 64 bits so that position plus n cannot wrap. Position 4 and n 8
        // on a 10-byte block give 12, so the block grows to 12 before the copy.
        u64 end = u64{position_} + n;
        // A failure to grow is reported as STG_E_MEDIUMFULL, with nothing written and the position
        // unchanged.
        if (end > GlobalSize(block_) && SetSize(end) != S_OK)
            return STG_E_MEDIUMFULL;
        auto* bytes = static_cast<unsigned char*>(GlobalLock(block_));
        if (!bytes)
            return E_FAIL;
        std::memcpy(bytes + position_, buffer, n);
        GlobalUnlock(block_);
        position_ = static_cast<std::size_t>(end);
        if (written)
            *written = n;
        return S_OK;
    }

    // The position may be set past the end; a read there returns nothing, and a write there first
    // grows the block up to its end.
    HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override {
        i64 base;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<i64>(position_);
            break;
        case STREAM_SEEK_END:
            base = static_cast<i64>(GlobalSize(block_));
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // Refuses a result below zero (base 10, move -11) or one past INT64_MAX, leaving the
        // position as it was.
        if ((move < 0 && base + move < 0) || (move > 0 && move > INT64_MAX - base))
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<std::size_t>(base + move);
        if (newPosition)
            *newPosition = position_;
        return S_OK;
    }

    HRESULT SetSize(ULONGLONG size) override {
        // Sizes above 0x7FFFFFFF are refused before any reallocation; smaller ones may also shrink
        // the block, and the position then stays where it was.
        if (size > 0x7FFFFFFFu)
            return STG_E_MEDIUMFULL;
        return GlobalReAlloc(block_, static_cast<std::size_t>(size), GMEM_MOVEABLE | GMEM_ZEROINIT) ? S_OK
                                                                                                    : E_OUTOFMEMORY;
    }

    HGLOBAL Block() const { return block_; }

private:
    // Private, so that no code outside the class deletes the object directly; the block is freed
    // only when deleteOnRelease was given.
    ~HGlobalStream() override {
        if (deleteOnRelease_)
            GlobalFree(block_);
    }

    HGLOBAL block_;
    bool deleteOnRelease_;
    std::size_t position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream) {
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    // A null memory gets a new zero-size moveable block, which is freed again here if the stream
    // cannot be made.
    bool own = memory == nullptr;
    if (own && !(memory = GlobalAlloc(GMEM_MOVEABLE, 0)))
        return E_OUTOFMEMORY;
    // A given block must lock, which is taken as the sign that it is live; it is unlocked at once.
    if (!own) {
        if (!GlobalLock(memory))
            return E_INVALIDARG;  // not a live block
        GlobalUnlock(memory);
    }
    auto* s = new (std::nothrow) HGlobalStream(memory, deleteOnRelease != FALSE);
    if (!s) {
        if (own)
            GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    *stream = s;
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* memory) {
    if (!memory)
        return E_INVALIDARG;
    *memory = nullptr;
    // Only streams made by CreateStreamOnHGlobal pass this cast; any other IStream gets
    // E_INVALIDARG.
    auto* s = dynamic_cast<HGlobalStream*>(stream);
    if (!s)
        return E_INVALIDARG;
    *memory = s->Block();
    return S_OK;
}
