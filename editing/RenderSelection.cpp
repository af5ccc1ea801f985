// One write pass over the selection: its element records and their text are
// gathered while the style tables settle, then the three blocks are made to
// the exact sizes and filled.
#include <algorithm>
#include <cstring>
#include <vector>

#include "document/BlQK.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "editing/FormatEtc.h"
#include "editing/RenderedBlocks.h"
#include "foundation/ByteStreams.h"
#include "graphics/MessageBoxes.h"
#include "view/IScrSel.h"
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

class Bytes : public IWrStream {
public:
    bool Write(const void* buf, u32 n) override {
        const u8* p = static_cast<const u8*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    std::vector<u8> bytes;
};

// The element records with their ANSI and UTF-16 text beside them.
class Gathered : public Bytes, public IWrStreamAuxTxt {
public:
    IWrStream* AnsiTextStream() override { return &ansi; }
    IWrStream* WideTextStream() override { return &wide; }
    Bytes ansi;
    Bytes wide;
};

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

void Copy(u8* to, const std::vector<u8>& from) {
    if (!from.empty())
        std::memcpy(to, from.data(), from.size());
}

}  // namespace

RenderedBlocks::~RenderedBlocks() { FreeAll(*this); }

bool RenderSelectionToHGlobals(RenderedBlocks& out, Selection& selection) {
    FreeAll(out);
    IScrSel* current = selection.Current();
    Gathered elements;
    // Writing the elements may add the styles they refer to: the tables are
    // written after them.
    if (!current || !current->Write(&elements))
        return false;
    Bytes tables;
    if (globalStyleTables && !globalStyleTables->Write(tables))
        return false;
    if (waveFormatTable && !waveFormatTable->Write(tables))
        return false;
    const size_t body = tables.bytes.size() + elements.bytes.size();
    const size_t c = elements.wide.bytes.size() / 2;
    out.bodySize = u32(body);
    out.characters = u32(c);
    // The sizes of a 32-bit block: a selection beyond them cannot be held.
    if (body <= 0x7FFFFFFFu - kClipboardHeaderSize && c <= 0x3FFFFFFEu) {
        out.own = GlobalAlloc(GHND, body + kClipboardHeaderSize);
        out.text = GlobalAlloc(GHND, c + 1);
        out.unicode = GlobalAlloc(GHND, 2 * c + 2);
    }
    if (!out.own || !out.text || !out.unicode) {
        FreeAll(out);
        ShowMessage("Out of memory!");
        return false;
    }
    Locked own(out.own), text(out.text), unicode(out.unicode);
    const u32 length = u32(body + kClipboardHeaderSize);
    const u8 header[kClipboardHeaderSize] = {u8(kClipboardSignature), u8(kClipboardSignature >> 8),
                                             u8(kClipboardSignature >> 16), u8(kClipboardSignature >> 24),
                                             kClipboardVersion, u8(length), u8(length >> 8), u8(length >> 16),
                                             u8(length >> 24)};
    std::memcpy(own.get(), header, kClipboardHeaderSize);
    Copy(own.get() + kClipboardHeaderSize, tables.bytes);
    Copy(own.get() + kClipboardHeaderSize + tables.bytes.size(), elements.bytes);
    // The ANSI text has one byte per unit; the blocks came zeroed, so both
    // end with their terminator.
    if (const size_t n = std::min(elements.ansi.bytes.size(), c))
        std::memcpy(text.get(), elements.ansi.bytes.data(), n);
    Copy(unicode.get(), elements.wide.bytes);
    return true;
}
