/*
 * Default behaviour for a document element, plus upkeep of the linked chain. The defaults are
 * caret steps over the whole element with no width, no painting or measuring, and record sizing
 * and writing only of the whole element. The width, advance and retreat helpers all go through the
 * virtual GetWidth and GetWidthOfPart, so a kind that overrides only those two still moves x
 * correctly. Positions are derived from the predecessor's position plus its length, and
 * SpliceBefore relinks runs without renumbering, so callers renumber afterwards.
 */
#include "document/BlQK.h"

#include "document/ChainPositions.h"
#include "document/CharStyleStack.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"

void BlQK::StepOver(u32* offset, i32*, CharStyleStack* styles, GrCont*) {
    // From offset 0 the caret jumps to the element's end and applies its style change; for
    // example, length 3 moves offset 0 to 3. Any other offset must already be the end.
    if (*offset == 0) {
        *offset = GetLength();
        PushStyle(styles);
    } else {
        Requirement(*offset == GetLength(), "BQKaOS0");
    }
}

void BlQK::StepBackOver(u32* offset, i32*, CharStyleStack* styles, GrCont*) {
    // Mirror of StepOver: from the end back to 0 with the style change undone; otherwise the
    // offset must already be 0.
    if (*offset == GetLength()) {
        *offset = 0;
        PopStyle(styles);
    } else {
        Requirement(*offset == 0, "BQKaOS1");
    }
}

void BlQK::PushStyle(CharStyleStack*) {}
void BlQK::PopStyle(CharStyleStack*) {}
void BlQK::Paint(u32, u32, const POINT*, i32, i32, const CharStyle*, const StyleParagr*, GrCont*) {}
void BlQK::PaintWave(u32, u32, const POINT*, i32, i32, i32, const CharStyle*, const StyleParagr*, GrCont*) {}
bool BlQK::ApplyDisplayStyle(const CharStyle*) { return false; }
bool BlQK::IsContent() const { return false; }
bool BlQK::CanJoinNext() const { return false; }

// The whole stored record goes into counter [0]; plain-text counter [2] stays untouched for kinds
// that produce no text.
void BlQK::AddPayloadSize(PayloadSizeCounters& c) const { c[0] += GetStoredSize(); }

// The base can size only the whole element; kinds written in parts override this.
void BlQK::AddPayloadSizeOfPart(PayloadSizeCounters& c, u32 from, u32 to) const {
    Requirement(from == 0 && to == GetLength(), "BQKaFS");
    AddPayloadSize(c);
}

// Same rule as sizing: a partial write is accepted only when it covers the whole element, and then
// it is the ordinary record.
bool BlQK::WritePart(IWrStream* s, u32 from, u32 to) {
    Requirement(from == 0 && to == GetLength(), "BQKpTS");
    return Write(s);
}

bool BlQK::WriteHtml(IWrStream*, HtmlWalk_Iter*) { return true; }

void BlQK::ResetPair(u32* a, u32* b) {
    *a = 0;
    *b = 0;
}

// Zero over one: no play time, with a nonzero denominator so the quotient is defined.
i32 BlQK::GetDurationNumerator() const { return 0; }
u32 BlQK::GetDurationDenominator() const { return 1; }
bool BlQK::SplitAt(u32) { return false; }
u32 BlQK::JoinNext() { return 0; }
bool BlQK::UpdatePosition() { return RecomputePosition(); }
void BlQK::OnStyleApplied() {}

// The first element must stand at 0, and each other one right after its predecessor; for example,
// prev at 10 with length 4 requires 14.
bool BlQK::IsPositionConsistent() const {
    if (!prev)
        return position == 0;
    return position == prev->position + prev->GetLength();
}

bool BlQK::IsStyleTag() const { return false; }

bool BlQK::TakesMarks() const { return false; }
MarkRange BlQK::GetMarks() const { return {}; }
void BlQK::SetMarks(MarkRange) {}
void BlQK::MovedTo(DataQK*) {}
i32 BlQK::GetWidthOfPart(u32, u32, const CharStyle*, GrCont*) { return 0; }
i32 BlQK::GetWidth(const CharStyle*, GrCont*) { return 0; }
i32 BlQK::GetHeight(const CharStyle*, GrCont*) { return 0; }
i32 BlQK::GetHeightOfPart(u32, u32, const CharStyle*, GrCont*) { return 0; }

void BlQK::AddWidth(i32* x, const CharStyle* style, GrCont* gc) { *x += GetWidth(style, gc); }

void BlQK::AddWidthOfPart(u32 from, u32 to, i32* x, const CharStyle* style, GrCont* gc) {
    *x += GetWidthOfPart(from, to, style, gc);
}

void BlQK::SubtractWidth(i32* x, const CharStyle* style, GrCont* gc) { *x -= GetWidth(style, gc); }

void BlQK::SubtractWidthOfPart(u32 from, u32 to, i32* x, const CharStyle* style, GrCont* gc) {
    *x -= GetWidthOfPart(from, to, style, gc);
}

// The width is measured in the top style before this element pushes its own change.
void BlQK::AdvanceX(i32* x, CharStyleStack* styles, GrCont* gc) {
    AddWidth(x, &styles->GetTop(), gc);
    PushStyle(styles);
}

// Only a whole-element pass goes through AdvanceX and so pushes the style; a partial pass just
// adds that part's width.
void BlQK::AdvanceXOverPart(u32 from, u32 to, i32* x, CharStyleStack* styles, GrCont* gc) {
    if (from == 0 && to == GetLength())
        AdvanceX(x, styles, gc);
    else
        AddWidthOfPart(from, to, x, &styles->GetTop(), gc);
}

// The width is taken with the top style as it stands before the pop.
void BlQK::RetreatX(i32* x, CharStyleStack* styles, GrCont* gc) {
    SubtractWidth(x, &styles->GetTop(), gc);
    PopStyle(styles);
}

void BlQK::RetreatXOverPart(u32 from, u32 to, i32* x, CharStyleStack* styles, GrCont* gc) {
    if (from == 0 && to == GetLength())
        RetreatX(x, styles, gc);
    else
        SubtractWidthOfPart(from, to, x, &styles->GetTop(), gc);
}

// Example: prev at 10 with length 4 gives 14; this returns false if position already was 14. The
// first element is set to 0 and always reports a change.
bool BlQK::RecomputePosition() {
    if (!prev) {
        position = 0;
        return true;
    }
    u32 p = prev->position + prev->GetLength();
    if (p == position)
        return false;
    position = p;
    return true;
}

void BlQK::UpdateChainPositions() {
    // A chain kept in blocks renumbers what changed in it, which covers
    // everything from here on.
    if (ChainPositions* blocks = ChainPositions::Of(this)) {
        blocks->Renumber();
        return;
    }
    // The walk ignores UpdatePosition's result, so a kind that always reports no change, like a
    // sound block, does not cut it short.
    for (BlQK* e = this; e; e = e->next)
        e->UpdatePosition();
}

// False when there is no next element.
bool BlQK::UpdateNextPosition() { return next ? next->UpdatePosition() : false; }

void BlQK::UpdatePositionsUpTo(BlQK* end) {
    // end is excluded; a null end, or one not found after this element, runs to the chain's tail.
    for (BlQK* e = this; e && e != end; e = e->next)
        e->UpdatePosition();
}

void BlQK::SpliceBefore(BlQK* first, BlQK* end) {
    // An empty run moves nothing.
    if (first == end)
        return;
    // The run's last element is end's predecessor, or the chain's tail when end is null.
    BlQK* last = end ? end->prev : nullptr;
    if (!last)
        for (last = first; last->next; last = last->next) {}
    bool inside = false;
    // This element must not lie inside the run, or linking the run before it would close a loop.
    for (BlQK* e = first; e != end; e = e->next)
        if (e == this)
            inside = true;
    Requirement(first->prev != nullptr && prev != nullptr && this != end && !inside, "BQKsB");
    // If Requirement returns despite a failed check, the chain is left untouched.
    if (!first->prev || !prev || this == end || inside)
        return;
    // The block chain is found before any link changes, and Leaving sees the run while its links
    // still describe its old place.
    ChainPositions* blocks = ChainPositions::Of(this);
    ChainPositions::Leaving(first, last);
    // Out of its place.
    first->prev->next = end;
    if (end)
        end->prev = first->prev;
    // In before this element.
    first->prev = prev;
    // prev->next must be set before prev itself is overwritten by last.
    prev->next = first;
    last->next = this;
    prev = last;
    if (blocks)
        blocks->Linked(first, last);
}

// Nothing is written unless s is an IWrStreamAuxTxt. The ANSI text goes out as given, and the wide
// text as little-endian bytes in chunks of at most 512 bytes.
void BlQK::WriteSideText(IWrStream* s, const char* ansi, u32 ansiBytes, const WCHAR* wide, u32 units) {
    IWrStreamAuxTxt* aux = dynamic_cast<IWrStreamAuxTxt*>(s);
    if (!aux)
        return;
    // What the side streams report never fails the record.
    if (IWrStream* a = aux->AnsiTextStream())
        a->Write(ansi, ansiBytes);
    IWrStream* w = aux->WideTextStream();
    if (!w)
        return;
    u8 buf[512];
    for (u32 i = 0; i < units;) {
        u32 k = 0;
        // Each unit gives its low byte, then its high byte, so one chunk holds 256 units; for
        // example, 300 units give writes of 512 and 88 bytes.
        for (; i < units && k < sizeof buf; ++i) {
            buf[k++] = u8(wide[i]);
            buf[k++] = u8(wide[i] >> 8);
        }
        w->Write(buf, k);
    }
}

bool BlQK::WriteTypeByte(IWrStream* s) const {
    // The type codes in BlQKType are all below 256, so the one-byte cast keeps them.
    u8 type = u8(GetTypeCode());
    return s->Write(&type, 1);
}
