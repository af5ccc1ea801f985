// The body stream of a document: its style tables, its wave-format table and
// the element records, read into a chain and written from one.
#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/ElementReaders.h"
#include "document/StyleTablesMerge.h"
#include "document/WaveFormatData.h"
#include "document/WaveFormatTable.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"
#include "win/ole.h"

namespace {

bool IsTableTag(u32 type) { return type >= BlQKType::kTable && type <= BlQKType::kCellEnd; }

}  // namespace

BlQK* DataQK::ReadElement(IRdStream& s) {
    BlQK* e = nullptr;
    u8 type = 0;
    // A record that does not fit where the records stand (a frame tag, a
    // table tag, a paragraph tag or end or content out of its place) ends
    // them like an unknown code.
    if (!readState.stopped && s.Read(&type, 1) && RecordFits(type))
        e = IsTableTag(type) ? ReadTableTag(type, s) : ReadElementPayload(type, s);
    if (e) {
        if (type == BlQKType::kParagr) readState.openParagr = true;
        if (type == BlQKType::kParagrEnd) readState.openParagr = false;
        if (type == BlQKType::kParagr || type == BlQKType::kParagrEnd || IsTableTag(type))
            readState.structureSeen = true;
        else if (readState.fragment && !readState.structureSeen)
            readState.openParagr = true;  // a fragment's first content stands inside a paragraph
        readState.repaired = 0;
        return e;
    }
    // The records stopped: close what is still open.
    readState.stopped = true;
    return MakeClosingTag();
}

namespace {

// Rewrites an element's style indexes into the global tables; whether it
// carried any.
bool RemapStyles(StyleTablesMerge& merge, BlQK* e) {
    switch (e->GetTypeCode()) {
    case BlQKType::kStylePost:
        e->SetStyleIndex(merge.MapCharStyleIndex(e->GetStyleIndex()));
        return true;
    case BlQKType::kParagr: {
        BlQKTagParagr* p = static_cast<BlQKTagParagr*>(e);
        p->style = merge.MapStyleRefIndex(p->style);
        return true;
    }
    case BlQKType::kTable:
        merge.MapTableProps(static_cast<BlQKTagTable*>(e)->props);
        return true;
    default:
        return false;
    }
}

// The pictures of one body share a budget of decoded pixels; the body
// reports once when any of them was not decoded for it.
constexpr u32 kElementsPerSizeRefresh = 256;

class PicturePixelBudget {
public:
    explicit PicturePixelBudget(u64 pixels) : started_(OleBeginPicturePixelBudget(pixels)) {}
    ~PicturePixelBudget() {
        if (started_ && OleEndPicturePixelBudget() > 0)
            Requirement(false, "DQKrPx");
    }
    PicturePixelBudget(const PicturePixelBudget&) = delete;
    PicturePixelBudget& operator=(const PicturePixelBudget&) = delete;

private:
    bool started_;
};

}  // namespace

bool DataQK::ReadBody(IRdStream& s, bool* sawCell) {
    PicturePixelBudget pictures(picturePixelBudget);
    BlQK* insertBefore = last;
    // A new body starts with every paragraph and table closed; read into
    // anything but a document (whose chain ends with its frame end) it is a
    // fragment.
    readState.stopped = false;
    readState.openParagr = false;
    readState.structureSeen = false;
    readState.fragment = !(insertBefore && insertBefore->GetTypeCode() == BlQKType::kFrameEnd);
    if (sawCell) *sawCell = false;
    StyleTables localStyles;
    if (!localStyles.Read(s)) return false;
    WaveFormatTable localFormats;
    if (!localFormats.Read(s)) return false;
    WaveFormatIndexMap formatMap(*EnsureWaveFormatTable(), localFormats);
    if (!formatMap.Complete()) return false;
    StyleTablesMerge merge(localStyles, *globalStyleTables, defaultStyles);
    // A fragment comes from outside (the clipboard, a drop): one that names
    // styles it does not hold is refused whole, as a damaged table is.
    merge.refuseBadIndices = readState.fragment;

    BlQK* firstInserted = nullptr;
    // The size shown grows with the body, refreshed every few hundred
    // elements and at the end: working the figures out for every element
    // would cost more than reading it.
    u32 sinceRefresh = 0;
    while (BlQK* e = ReadElement(s)) {
        if (sawCell && e->GetTypeCode() == BlQKType::kCell) *sawCell = true;
        if (!RemapStyles(merge, e)) formatMap.RemapElement(e);
        if (merge.Refused()) {
            // The global tables cannot take the styles this body needs, or a
            // fragment names styles it lacks: the body is refused whole.
            delete e;
            if (firstInserted) DeleteRange(firstInserted, insertBefore);
            readState = ElementReadState();
            return false;
        }
        InsertBefore(e, insertBefore);
        // Numbered while its neighbour is still in the cache: a second pass
        // over a long body would read all of it again.
        e->RecomputePosition();
        if (!firstInserted) firstInserted = e;
        if (++sinceRefresh == kElementsPerSizeRefresh) {
            OnSizeChanged();
            sinceRefresh = 0;
        }
    }
    if (sinceRefresh != 0) OnSizeChanged();
    return true;
}

bool DataQK::WriteRange(IWrStream& s, BlQK* from, u32 fromOffset, BlQK* to, u32 toOffset) {
    if (from == to) {
        Requirement(fromOffset != toOffset, "SSCR0pS_1");
        if (fromOffset == 0 && toOffset == from->GetLength()) return from->Write(&s);
        Requirement(dynamic_cast<IBlQKSplittable*>(from) != nullptr, "SSCR0pS_2");
        return from->WritePart(&s, fromOffset, toOffset);
    }
    BlQK* e = from;
    if (fromOffset != 0) {
        Requirement(dynamic_cast<IBlQKSplittable*>(from) != nullptr, "SSCR0pS_3");
        if (!from->WritePart(&s, fromOffset, from->GetLength())) return false;
        e = from->next;
    }
    for (; e && e != to; e = e->next)
        if (!e->Write(&s)) return false;
    if (!to || toOffset == 0) return true;
    if (toOffset == to->GetLength()) return to->Write(&s);
    Requirement(dynamic_cast<IBlQKSplittable*>(to) != nullptr, "SSCR0pS_4");
    return to->WritePart(&s, 0, toOffset);
}

bool DataQK::WriteAll(IWrStream& s) {
    if (!first) return true;
    return WriteRange(s, first, 0, last, last->GetLength());
}

void DataQK::AddPayloadSizeOfRange(PayloadSizeCounters& c, BlQK* from, u32 fromOffset, BlQK* to,
                                   u32 toOffset) const {
    if (from == to) {
        Requirement(fromOffset != toOffset, "SSCR0gDS_1");
        if (fromOffset == 0 && toOffset == from->GetLength()) {
            from->AddPayloadSize(c);
            return;
        }
        Requirement(dynamic_cast<IBlQKSplittable*>(from) != nullptr, "SSCR0gDS_2");
        from->AddPayloadSizeOfPart(c, fromOffset, toOffset);
        return;
    }
    BlQK* e = from;
    if (fromOffset != 0) {
        Requirement(dynamic_cast<IBlQKSplittable*>(from) != nullptr, "SSCR0gDS_3");
        from->AddPayloadSizeOfPart(c, fromOffset, from->GetLength());
        e = from->next;
    }
    for (; e && e != to; e = e->next) e->AddPayloadSize(c);
    if (!to || toOffset == 0) return;
    if (toOffset == to->GetLength()) {
        to->AddPayloadSize(c);
        return;
    }
    Requirement(dynamic_cast<IBlQKSplittable*>(to) != nullptr, "SSCR0gDS_4");
    to->AddPayloadSizeOfPart(c, 0, toOffset);
}

void DataQK::AddPayloadSizeOfRange(PayloadSizeCounters& c, ElemPos from, ElemPos to) const {
    AddPayloadSizeOfRange(c, from.element, from.offset, to.element, to.offset);
}

void DataQK::AddPayloadSizeOfRun(PayloadSizeCounters& c, BlQK* first, BlQK* end) {
    for (BlQK* e = first; e && e != end; e = e->next) e->AddPayloadSize(c);
}
