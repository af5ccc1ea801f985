/*
 * Turns what a data object offers into a fragment of document elements, trying the editor's own
 * block first, then UTF-16 text, then ANSI text. Medium fetches an HGLOBAL, and LockedBlock locks
 * it for one read. ReadOwnBlock checks the header, measures the style and sound-format tables, and
 * reads the body. It keeps the result only when the records fill the body exactly and
 * FragmentIsWellFormed accepts them. SkipTable is the table grammar that both shape checks share.
 */
#include "editing/ClipboardFragment.h"

#include <climits>
#include <string>

#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "editing/FormatEtc.h"
#include "foundation/ByteStreams.h"

namespace {

using namespace BlQKType;

// Everything except frames, paragraph tags and ends, and the table family (taken as the codes from
// kTable through kCellEnd) may stand inside a paragraph.
bool IsContentType(u32 t) {
    return t != kFrame && t != kFrameEnd && t != kParagr && t != kParagrEnd && !(t >= kTable && t <= kCellEnd);
}

// Walks a whole table from its tag; the element after its end tag, or null
// (through *ok false) when the table is not complete and well built: every
// row its tag counts, and no other.
const BlQK* SkipTable(const BlQK* e, bool* ok) {
    *ok = false;
    const i32 rows = static_cast<const BlQKTagTable*>(e)->Rows();
    i32 rowsSeen = 0;
    // Next expected: a row or the table end, then a cell or the row end, then a paragraph or the
    // cell end, then content up to the paragraph end. A nested table tag is not content, so it
    // ends the walk with null.
    enum { kRows, kCells, kParagraphs, kInParagraph } at = kRows;
    for (e = e->next; e; e = e->next) {
        const u32 t = e->GetTypeCode();
        switch (at) {
        case kRows:
            if (t == kTableEnd) {
                *ok = rowsSeen == rows;
                return *ok ? e->next : nullptr;
            }
            if (t != kRow)
                return nullptr;
            ++rowsSeen;
            at = kCells;
            break;
        case kCells:
            if (t == kRowEnd)
                at = kRows;
            else if (t == kCell)
                at = kParagraphs;
            else
                return nullptr;
            break;
        case kParagraphs:
            if (t == kCellEnd)
                at = kCells;
            else if (t == kParagr)
                at = kInParagraph;
            else
                return nullptr;
            break;
        case kInParagraph:
            if (t == kParagrEnd)
                at = kParagraphs;
            else if (!IsContentType(t))
                return nullptr;
            break;
        }
    }
    return nullptr;
}

class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL h) : h_(h), p_(static_cast<const u8*>(GlobalLock(h))), size_(GlobalSize(h)) {}
    ~LockedBlock() {
        if (p_)
            GlobalUnlock(h_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    const u8* bytes() const { return p_; }
    size_t size() const { return size_; }

private:
    HGLOBAL h_;
    const u8* p_;
    size_t size_;
};

// GetData of one format into an HGLOBAL medium; the medium is released when
// this goes.
class Medium {
public:
    // GetData fills m_. Only a successful call needs ReleaseStgMedium, and only an HGLOBAL medium
    // with a handle counts as ok.
    Medium(IDataObject* data, FormatEtc& format) : got_(data->GetData(&format, &m_) == S_OK) {
        ok_ = got_ && m_.tymed == TYMED_HGLOBAL && m_.hGlobal;
    }
    ~Medium() {
        if (got_)
            ReleaseStgMedium(&m_);
    }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    bool ok() const { return ok_; }
    HGLOBAL block() const { return m_.hGlobal; }

private:
    STGMEDIUM m_{};
    bool got_;
    bool ok_ = false;
};

i32 Clamp(size_t n) { return n > size_t(INT_MAX) ? INT_MAX : i32(n); }

}  // namespace

bool FragmentIsWellFormed(const DataQK& fragment) {
    bool inParagraph = true;  // the fragment starts inside the paragraph it lands in
    bool endsWithTable = false;
    for (const BlQK* e = fragment.first; e;) {
        const u32 t = e->GetTypeCode();
        endsWithTable = false;
        if (t == kTable) {
            // A table may open the fragment or follow a paragraph end; after text still inside a
            // paragraph it is refused. After the table, only a paragraph tag or the fragment's end
            // may come.
            if (inParagraph && e != fragment.first)
                return false;
            bool ok;
            e = SkipTable(e, &ok);
            if (!ok)
                return false;
            inParagraph = false;
            endsWithTable = true;
            continue;
        }
        if (t == kParagrEnd) {
            if (!inParagraph)
                return false;
            inParagraph = false;
        } else if (t == kParagr) {
            if (inParagraph)
                return false;
            inParagraph = true;
        } else if (!IsContentType(t) || !inParagraph) {
            return false;
        }
        e = e->next;
    }
    // Word, ParagrEnd, Table passes because it ends with the table, while Word, ParagrEnd alone
    // fails. An empty fragment passes.
    return inParagraph || endsWithTable;
}

bool FragmentIsWholeTable(const DataQK& fragment) {
    if (!fragment.first || fragment.first->GetTypeCode() != kTable)
        return false;
    bool ok;
    // Null with ok true means the table's end tag was the fragment's last element.
    return SkipTable(fragment.first, &ok) == nullptr && ok;
}

bool ReadOwnBlock(const u8* bytes, size_t size, DataQK& fragment, bool* cellsRead) {
    if (cellsRead)
        *cellsRead = false;
    if (!bytes || size < kClipboardHeaderSize)
        return false;
    // Little-endian header: bytes 0 to 3 are the signature, byte 4 the version, bytes 5 to 8 the
    // length.
    const u32 signature = u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
    const u32 length = u32(bytes[5]) | u32(bytes[6]) << 8 | u32(bytes[7]) << 16 | u32(bytes[8]) << 24;
    if (signature != kClipboardSignature || bytes[4] != kClipboardVersion)
        return false;
    // The length field tells where the body ends; a block may be larger.
    if (length < kClipboardHeaderSize || length > size)
        return false;
    // With the 9-byte header, a 100-byte block whose length field says 60 gives a 51-byte body,
    // and its last 40 bytes are ignored.
    const u8* start = bytes + kClipboardHeaderSize;
    const u32 bodySize = length - kClipboardHeaderSize;
    // Where the tables end the records begin: every byte after them must
    // come back as an element.
    FileBinRdMem tables(start, bodySize);
    StyleTables styles;
    WaveFormatTable formats;
    if (!styles.Read(tables) || !formats.Read(tables))
        return false;
    // The local tables serve only to find where the records start. The body reader below starts
    // over at the body's start.
    const u32 recordBytes = tables.remaining;
    FileBinRdMem body(start, bodySize);
    bool sawCell = false;
    if (!fragment.ReadBody(body, &sawCell))
        return false;
    // Records cut short or followed by what is no record, closing tags the
    // reader had to make up, or a fragment that does not fit together.
    if (fragment.readState.repaired || u32(fragment.Size()) != recordBytes || !FragmentIsWellFormed(fragment))
        return false;
    if (cellsRead)
        *cellsRead = sawCell;
    return true;
}

void ReadWideTextBlock(const u8* bytes, size_t size, DataQK& fragment) {
    // Pairs of bytes, low byte first; an odd last byte is dropped, so 7 bytes give 3 units.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    fragment.AppendWideText(units.data(), Clamp(units.size()));
}

void ReadAnsiTextBlock(const u8* bytes, size_t size, DataQK& fragment) {
    fragment.AppendAnsiText(reinterpret_cast<const char*>(bytes), Clamp(size));
}

ClipboardRead ReadDataObjectFragment(IDataObject* data) {
    ClipboardRead out;
    if (!data)
        return out;
    FormatEtc format;
    // Only the first offered format in the order own, UTF-16, ANSI is marked for reading. The
    // FormatEtc as constructed is the one probed for the own block.
    const bool own = data->QueryGetData(&format) == S_OK;
    format.SetUnicodeText();
    const bool wide = !own && data->QueryGetData(&format) == S_OK;
    format.SetText();
    const bool ansi = !own && !wide && data->QueryGetData(&format) == S_OK;
    if (!own && !wide && !ansi)
        return out;
    auto fragment = std::make_unique<DataQK>();
    if (own) {
        format.SetOwnFormat();
        Medium m(data, format);
        // A failed fetch of the own block gives kNothing without falling back to text.
        if (!m.ok())
            return out;
        // Because it is declared after the medium, the lock is undone before the medium is
        // released.
        LockedBlock block(m.block());
        if (!ReadOwnBlock(block.bytes(), block.size(), *fragment, &out.cellsRead)) {
            out.outcome = ClipboardRead::kRefused;
            out.cellsRead = false;
            return out;
        }
    } else {
        format.SetUnicodeText();
        Medium m(data, format);
        if (m.ok()) {
            LockedBlock block(m.block());
            ReadWideTextBlock(block.bytes(), block.size(), *fragment);
        } else {
            // When the UTF-16 fetch fails, ANSI is fetched even though it was not probed.
            format.SetText();
            Medium a(data, format);
            if (!a.ok())
                return out;
            LockedBlock block(a.block());
            ReadAnsiTextBlock(block.bytes(), block.size(), *fragment);
        }
    }
    if (fragment->IsEmpty())
        return out;
    out.outcome = ClipboardRead::kFragment;
    out.fragment = std::move(fragment);
    return out;
}
