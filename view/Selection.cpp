/*
 * Tracks a selection as three Scroll_Iter positions (origin, anchor, caret) and a pointer to one
 * of eight state objects. The state object carries out each caret move. Every move hands the
 * adjusted caret position to the current state, which returns the state to use next, so the kind
 * of selection can change from move to move. Range and emptiness queries compare ordinals of the
 * positions. Writing first buffers the state's element records, so the style and wave-format
 * tables, which that write may extend, can go out ahead of them.
 */
#include "view/Selection.h"

#include <vector>

#include "foundation/ByteStreams.h"

#include "document/BlQK.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "foundation/StringW.h"

// Each of the eight states is bound to this selection so it can reach the shared positions;
// current stays null until Reset or the first Move.
Selection::Selection(Scroll* owner) : origin(owner), anchor(owner), caret(owner) {
    for (ScrSelCommon* s : {static_cast<ScrSelCommon*>(&AR0), static_cast<ScrSelCommon*>(&AL0),
                            static_cast<ScrSelCommon*>(&BR0), static_cast<ScrSelCommon*>(&BR1),
                            static_cast<ScrSelCommon*>(&BR2), static_cast<ScrSelCommon*>(&BL0),
                            static_cast<ScrSelCommon*>(&BL1), static_cast<ScrSelCommon*>(&BL2)})
        s->Bind(this);
}

void Selection::Reset(const Scroll_Iter& p) {
    origin = p;
    anchor = p;
    caret = p;
    // Only the starting state changes: BR0 when p lies in a table, AR0 otherwise.
    current = p.InTable() ? static_cast<IScrSel*>(&BR0) : static_cast<IScrSel*>(&AR0);
}

void Selection::ResetSelection(const Scroll_Iter& p) {
    // The positions are re-seated like p before Reset assigns p to them, so the assignment happens
    // on iterators already set up for p's context.
    origin.ResetToStartLike(p);
    anchor.ResetToStartLike(p);
    caret.ResetToStartLike(p);
    Reset(p);
}

void Selection::Move(Scroll_Iter q) {
    // A Move before any Reset starts from origin, so MoveCaret is never called through a null
    // state.
    if (!current)
        Reset(origin);
    BlQK* e = q.Element();
    // A position at or past its element's length is carried over the boundary, so the state sees
    // the next element's start rather than the previous element's end. For example, offset 5 in an
    // element of length 5 moves on. Offset 0 is never moved, even in an empty element.
    if (e && q.Offset() != 0 && q.Offset() >= e->GetLength())
        q.NextBoundary();
    // MoveCaret returns the state to continue with; assigning it is how the selection switches
    // kind.
    current = current->MoveCaret(q);
}

void Selection::ExtendTo(const Scroll_Iter& p) { Move(p); }

void Selection::RestoreFromOrdinal(u32 ordinal) {
    // Copying origin keeps the owning scroll; only the ordinal is then changed.
    Scroll_Iter q(origin);
    q.SetToOrdinal(ordinal);
    Move(q);
}

void Selection::Collapse() {
    if (current)
        current->Collapse();
}

void Selection::AnchorCaretOrdinals(u32& anchorOrdinal, u32& caretOrdinal) const {
    anchorOrdinal = ScrSelCommon::Ord(anchor);
    caretOrdinal = ScrSelCommon::Ord(caret);
}

void Selection::RangeOrdinals(u32& begin, u32& end) const {
    // Without a state the range is empty and sits at origin.
    if (!current) {
        begin = end = ScrSelCommon::Ord(origin);
        return;
    }
    begin = ScrSelCommon::Ord(current->Begin());
    end = ScrSelCommon::Ord(current->End());
}

// Empty means anchor and caret map to the same ordinal, whatever their element and offset.
bool Selection::IsEmpty() const { return ScrSelCommon::Ord(anchor) == ScrSelCommon::Ord(caret); }

namespace {

// The element records are gathered first: writing them may add the styles
// they refer to to the style tables, which are written before them. Their
// plain text goes straight on to the text streams of the stream written to,
// when it has them.
class GatheringStream : public IWrStream, public IWrStreamAuxTxt {
public:
    // text_ is null when the target lacks the auxiliary text interface; then both text-stream
    // getters return null.
    explicit GatheringStream(IWrStream* target = nullptr) : text_(dynamic_cast<IWrStreamAuxTxt*>(target)) {}
    bool Write(const void* buf, u32 n) override {
        const auto* p = static_cast<const u8*>(buf);
        // Every write is kept in memory and reported as successful; nothing reaches a target until
        // the caller flushes bytes.
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    IWrStream* AnsiTextStream() override { return text_ ? text_->AnsiTextStream() : nullptr; }
    IWrStream* WideTextStream() override { return text_ ? text_->WideTextStream() : nullptr; }
    std::vector<u8> bytes;

private:
    IWrStreamAuxTxt* text_;
};

}  // namespace

// The state adds the element sizes to out. The throwaway write exists only for its effect on the
// style tables, and its bytes are dropped. Both table sizes go into out[0], and the result is
// always true.
bool Selection::SerializedSize(PayloadSizeCounters& out) {
    if (current)
        current->SerializedSize(out);
    // Settle the style tables the way a write does before sizing them.
    GatheringStream elements;
    if (current)
        current->Write(&elements);
    if (globalStyleTables)
        out[0] += globalStyleTables->SerializedSize();
    if (waveFormatTable)
        out[0] += u32(waveFormatTable->SerializedSize());
    return true;
}

bool Selection::Write(IWrStream* s) {
    // Fails without a target or without a state.
    if (!s || !current)
        return false;
    GatheringStream elements(s);
    if (!current->Write(&elements))
        return false;
    if (globalStyleTables && !globalStyleTables->Write(*s))
        return false;
    if (waveFormatTable && !waveFormatTable->Write(*s))
        return false;
    // The element records go last, after the tables they refer to; an empty buffer skips the write
    // and counts as success.
    return elements.bytes.empty() || s->Write(elements.bytes.data(), u32(elements.bytes.size()));
}

bool Selection::IsPlainText() const { return current && current->IsPlainBodyText(); }

bool Selection::SelectionText(StringW& out) const {
    // Only plain body-text selections yield text; out is left unchanged on every false return.
    if (!IsPlainText())
        return false;
    const u32 begin = ScrSelCommon::Ord(current->Begin());
    const u32 end = ScrSelCommon::Ord(current->End());
    Scroll_Iter q(current->Begin());
    // A begin inside a word: the text starts at the next word.
    for (u32 guard = 0; q.InsideElement() && guard < 0x10000; ++guard)
        if (!q.StepForward())
            break;
    if (!q.NextWordStart())
        return false;
    StringW text(266u);
    // The guard allows at most end - begin + 1 steps; the loop normally ends earlier, when the
    // ordinal leaves [begin, end).
    for (u32 guard = 0; guard <= end - begin; ++guard) {
        const u32 n = ScrSelCommon::Ord(q);
        if (n < begin || n >= end)
            break;
        const u16 c = q.CharAt();
        // A line feed ends the paragraph and 0xFFFF is not a character; either one ends the text.
        if (c == 0x0A || c == 0xFFFF)
            break;
        text.AppendChar(char16_t(c));
        q.ForwardToSearchable();
    }
    if (text.IsEmpty())
        return false;
    out.Assign(text.Text());
    return true;
}
