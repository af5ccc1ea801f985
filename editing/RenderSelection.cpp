#include "document/BlQK.h"
#include "editing/FormatEtc.h"
#include "editing/RenderedBlocks.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"
#include "graphics/MessageBoxes.h"
#include "view/Selection.h"

namespace {

void Free(HGLOBAL& h) {
    if (h)
        GlobalFree(h);
    h = nullptr;
}

void FreeAll(RenderedBlocks& r) {
    Free(r.own);
    Free(r.text);
    Free(r.unicode);
}

// Holds a block locked while it lives.
class Locked {
public:
    explicit Locked(HGLOBAL h) : h_(h), p_(static_cast<u8*>(GlobalLock(h))) {}
    ~Locked() { GlobalUnlock(h_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    u8* get() const { return p_; }

private:
    HGLOBAL h_;
    u8* p_;
};

}  // namespace

RenderedBlocks::~RenderedBlocks() { FreeAll(*this); }

bool RenderSelectionToHGlobals(RenderedBlocks& out, Selection& selection) {
    FreeAll(out);
    PayloadSizeCounters sizes;
    selection.SerializedSize(sizes);
    const u32 body = sizes[0];
    const u32 c = sizes[2];
    out.bodySize = body;
    out.characters = c;
    // The sizes of a 32-bit block: a selection beyond them cannot be held.
    const bool fits = body <= 0x7FFFFFFFu - kClipboardHeaderSize && c <= 0x3FFFFFFEu;
    if (fits) {
        out.own = GlobalAlloc(GHND, size_t(body) + kClipboardHeaderSize);
        out.text = GlobalAlloc(GHND, size_t(c) + 1);
        out.unicode = GlobalAlloc(GHND, 2 * size_t(c) + 2);
    }
    if (!out.own || !out.text || !out.unicode) {
        FreeAll(out);
        ShowMessage("Out of memory!");
        return false;
    }
    bool written;
    {
        Locked own(out.own), text(out.text), unicode(out.unicode);
        FileBinWrMem header(own.get(), kClipboardHeaderSize);
        const u8 version = kClipboardVersion;
        const u32 length = body + kClipboardHeaderSize;
        const u8 fields[kClipboardHeaderSize] = {u8(kClipboardSignature), u8(kClipboardSignature >> 8),
                                                  u8(kClipboardSignature >> 16), u8(kClipboardSignature >> 24),
                                                  version, u8(length), u8(length >> 8), u8(length >> 16),
                                                  u8(length >> 24)};
        header.Write(fields, kClipboardHeaderSize);
        WrStreamAuxTxtMem stream;
        stream.cursor = own.get() + kClipboardHeaderSize;
        stream.remaining = body;
        stream.ansiText = FileBinWrMem(text.get(), c);
        stream.wideText = FileBinWrMem(unicode.get(), 2 * c);
        written = selection.Write(&stream) && stream.remaining == 0;
        text.get()[c] = 0;
        unicode.get()[2 * size_t(c)] = 0;
        unicode.get()[2 * size_t(c) + 1] = 0;
    }
    // The body must be exactly what was sized: anything else is no block.
    Requirement(written, "RSTHG_1");
    if (!written) {
        FreeAll(out);
        return false;
    }
    return true;
}
