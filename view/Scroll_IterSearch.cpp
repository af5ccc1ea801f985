// Editing support at a position (splitting and joining elements with the
// lines kept in step) and the find engine's walk around the document.
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"
#include "view/ElementKinds.h"
#include "view/LineHelpers.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/Scroll_Iter.h"

using namespace ElementKinds;

namespace {

bool TextKind(const BlQK* e) {
    const u32 t = Type(e);
    return t == BlQKType::kWord || t == BlQKType::kSpace || t == BlQKType::kParagrEnd;
}

bool AtElementEnd(const Scroll_Iter& it) {
    BlQK* e = it.Element();
    return e && it.Offset() != 0 && it.Offset() >= e->GetLength();
}

}  // namespace

bool Scroll_Iter::SplitElementAtPosition() {
    BlQK* e = Element();
    Requirement(e != nullptr, "SIsCB0");
    if (!e || !InsideElement())
        return false;
    DataQK* document = owner_ ? owner_->document : nullptr;
    Requirement(document != nullptr, "SIsCB1");
    if (!document)
        return false;
    document->SplitElement(e, Offset());
    if (e->GetLength() != Offset())
        return false;
    ReplaceAfterSplit(CurrentScrLine(), e);
    const bool moved = NextBoundary();
    Requirement(moved && Element() == e->next && Offset() == 0, "a121");
    return true;
}

bool Scroll_Iter::JoinAtPosition() {
    if (!Element() || InsideElement())
        return false;
    const u32 ordinal = Ordinal();
    do {
        if (!PrevElement())
            break;
    } while (Offset() != 0);
    BlQK* p = Element();
    DataQK* document = owner_ ? owner_->document : nullptr;
    if (p && p->next && document) {
        BlQK* absorbed = p->next;
        const u32 shift = document->JoinWithNext(p);
        if (shift != 0)
            ReplaceAfterJoin(CurrentScrLine(), p, absorbed, shift);
    }
    SetToOrdinal(ordinal);
    return true;
}

void Scroll_Iter::ForwardToSearchable() {
    // A document always holds a paragraph end; the bound only guards a
    // broken layout against an endless walk.
    for (u32 guard = 0; guard < (1u << 30); ++guard) {
        if (!StepForward())
            ToDocumentStart();
        else if (AtElementEnd(*this))
            NextElement();
        if (IsSearchable(Element()))
            return;
    }
}

bool Scroll_Iter::BackToSearchable() {
    const u32 start = Ordinal();
    // A step may change lines without changing the ordinal (from past a
    // table to the next line); the turn is complete only after the wrap.
    int turns = 0;
    for (;;) {
        if (!StepBack()) {
            if (++turns > 2)
                return false;
            ToDocumentEnd();
        }
        if (turns > 0 && Ordinal() <= start)
            return false;
        if (AtElementEnd(*this))
            StepBack();
        if (IsSearchable(Element()))
            return true;
    }
}

bool Scroll_Iter::NextWordStart() {
    const u32 start = Ordinal();
    int turns = 0;
    auto step = [this, &turns] {
        if (AtElementEnd(*this) ? !NextElement() : !StepForward()) {
            ++turns;
            ToDocumentStart();
        }
    };
    if (AtElementEnd(*this))
        step();
    while (!TextKind(Element())) {
        step();
        if ((turns > 0 && Ordinal() >= start) || turns > 2)
            return false;
    }
    return true;
}

u16 Scroll_Iter::CharAt() const { return CharOf(Element(), Offset()); }

u16 Scroll_Iter::CharOf(const BlQK* e, u32 offset) {
    switch (Type(e)) {
    case BlQKType::kSpace:
        return 0x20;
    case BlQKType::kParagrEnd:
        return 0x0A;
    case BlQKType::kWord:
        if (offset >= e->GetLength())
            return 0xFFFF;
        return u16(static_cast<const BlQK_WordW*>(e)->Text()[offset]);
    default:
        return 0xFFFF;
    }
}
