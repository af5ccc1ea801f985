// Full and partial relayout of the view model's screen lines. A partial
// relayout paints every line in every view as soon as it is built; a full
// one builds every line first and then paints what the views show, once.
#include <algorithm>

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/DataQK.h"
#include "document/StyleParagr.h"
#include "foundation/Requirement.h"
#include "document/ElementPainting.h"
#include "view/LineHelpers.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"
#include "view/ScrollPendingLayout.h"
#include "view/ViewList.h"

namespace {

// Reaches every view's document rectangle below the last line.
constexpr i32 kFarBelow = 1 << 30;

}  // namespace

bool Scroll::MoreToLayOutLater(const ElemPos& pos) const {
    return pos.element && i32(pos.element->GetTypeCode()) != endKind && !IsPastChainEnd(pos);
}

bool Scroll::MoreToLayOut(const ElemPos& pos, const IScrLine* stop) const {
    if (!pos.element || i32(pos.element->GetTypeCode()) == endKind || IsPastChainEnd(pos))
        return false;
    // Content still arriving: its paragraph waits until it is whole.
    if (document && pos.offset == 0 && pos.element == document->ArrivingParagraph())
        return false;
    if (!stop)
        return true;
    // The new lines end where the kept line starts; a layout that passed it
    // without meeting it exactly stops as well.
    return pos.Ordinal() < stop->StartOrdinal();
}

IScrLine* Scroll::MakeEntry(ElemPos* pos, POINT* point, CharStyle* style, IScrLine* after, bool partial,
                           ScrLineList* into) {
    if (!into)
        into = &lines;
    BlQK* e = pos->element;
    if (e->GetTypeCode() == BlQKType::kTable)
        return MakeTableEntry(pos, point, style, after, partial, into);
    if (e->GetTypeCode() == BlQKType::kParagr)
        currentParagraph_ = static_cast<BlQKTagParagr*>(e);
    // A table is one entry of its own, built by the table layout; without
    // it the layout ends before the table.
    if (e->GetTypeCode() == BlQKType::kTable)
        return nullptr;
    if (partial)
        Requirement(currentParagraph_ != nullptr, "ScASU0");
    const StyleParagr* ps = currentParagraph_ ? currentParagraph_->GetParagrStyle() : nullptr;
    const ElemPos start = *pos;
    ScrLine* line = new ScrLine(this, pos, style, ps ? ps : &PlainParagraphStyle(), endKind, &endElement, document);
    if (*pos == start) {
        // Nothing could be placed: the layout cannot go on from here.
        delete line;
        return nullptr;
    }
    into->InsertAfter(after, line);
    if (line->Width() > secondWidth)
        SetContentWidth(line->Width());
    if (partial)
        line->Paint(*point);
    point->y += line->Height();
    return line;
}

IScrLine* Scroll::MakeTableEntry(ElemPos* pos, POINT* point, CharStyle* style, IScrLine* after, bool partial,
                                ScrLineList* into) {
    auto* table = new ScrTable(this, static_cast<BlQKTagTable*>(pos->element), document, style);
    into->InsertAfter(after, table);
    // The layout goes on after the table end; a table without one ends it.
    BlQK* end = table->endElement;
    if (end && end->next) {
        *pos = ElemPos(end->next, 0);
    } else {
        BlQK* last = end ? end : pos->element;
        while (last->next)
            last = last->next;
        *pos = ElemPos(last, last->GetLength());
    }
    if (table->Width() > secondWidth)
        SetContentWidth(table->Width());
    if (partial)
        table->Paint(*point);
    point->y += table->Height();
    return table;
}

void Scroll::UnseatPositionsOn(IScrLine* first, IScrLine* end) {
    for (IScrLine* l = first; l && l != end; l = l->next) {
        for (Scroll_Iter* it : {&caret.position, &hitPosition, &selection.selection.origin,
                                &selection.selection.anchor, &selection.selection.caret, &selection.dropPoint})
            if (it->Line() == l)
                it->Unseat();
    }
}

void Scroll::RelayoutAll() { RelayoutWhole(LaysOutInPieces()); }

void Scroll::RelayoutWhole(bool pieces) {
    DocumentLockScope lock;
    pending_.reset();
    // Without pieces the content arrives whole before it is laid out.
    if (!pieces && document)
        document->FinishArriving();
    POINT point{0, 0};
    ElemPos pos;
    CharStyle running;
    if (!BeginWholeLayout(&pos, &running))
        return;
    // In pieces: what the views show first, the rest later.
    LayOutWhole(&pos, &point, &running, nullptr, pieces ? std::max(views->VisibleBottom(), 1) : 0);
    if (pieces && MoreToLayOutLater(pos)) {
        StartPendingTail(pos, running, point.y);
        SetHeight(point.y);
        ShowLaidOutPart(point.y);
    } else {
        EndWholeLayout(point.y);
    }
    FinishWholeLayoutStart();
}

bool Scroll::BeginWholeLayout(ElemPos* pos, CharStyle* running) {
    // A selection ends here: its highlight is taken off while its ends can
    // still walk the old lines.
    if (selection.IsActive() && caret.position.IsSeated())
        selection.Cancel(caret.position);
    UnseatPositionsOn(lines.first, nullptr);
    while (lines.DeleteLast()) {
    }
    endElement = nullptr;
    SetHeight(0);
    SetContentWidth(width);
    if (views) {
        views->PaintPaneBackgrounds();
        views->RepaintAllBars();
    }
    Requirement(lines.IsEmpty(), "SAcAS");
    BlQK* start = document && document->first ? document->first->next : nullptr;
    Requirement(start && start->GetTypeCode() == BlQKType::kParagr, "SIcFSLAPT1");
    if (!start)
        return false;
    currentParagraph_ = start->GetTypeCode() == BlQKType::kParagr ? static_cast<BlQKTagParagr*>(start) : nullptr;
    *running = LayoutStartCharStyle();
    *pos = ElemPos(start, 0);
    return true;
}

bool Scroll::LayOutWhole(ElemPos* pos, POINT* point, CharStyle* running, ScrLineList* into, i32 untilY) {
    ScrLineList& list = into ? *into : lines;
    while (MoreToLayOut(*pos, nullptr)) {
        if (untilY > 0 && point->y >= untilY)
            return true;
        if (!MakeEntry(pos, point, running, list.last, false, &list))
            return false;
    }
    return false;
}

void Scroll::EndWholeLayout(i32 bottom) {
    SetHeight(bottom);
    lineSums_.Tidy();
    ShowLaidOutPart(bottom);
}

void Scroll::ShowLaidOutPart(i32 bottom) {
    laidOut = 1;
    if (!views)
        return;
    // The lines in view, then the empty area below the last one.
    views->InvalidateRect(Rectl(0, 0, secondWidth, bottom));
    views->InvalidateRect(Rectl(0, bottom, secondWidth, kFarBelow));
}

void Scroll::FinishWholeLayoutStart() {
    if (!lines.first)
        return;
    hitPosition.SetToDocumentStart(this);
    caret.hidden = 1;
    caret.position.SetToDocumentStart(this);
    caret.position.NextElement();
    caret.DropPendingMoves();
    // The selection starts afresh at the caret, as after a click there.
    selection.Reset(caret.position);
    ActivateCaret();
    ShowCaret();
    UpdateStyleIndicator();
}

i32 Scroll::RelayoutRange(ElemPos* pos, POINT* point, IScrLine* kept, const POINT* keptOrigin,
                          const CharStyle* style) {
    // A command works on the whole layout (it finishes a pending one
    // before it looks at the lines).
    Requirement(!pending_, "ScASUp");
    IScrLine* before = kept ? kept->prev : lines.last;
    currentParagraph_ = before && !before->IsTable() ? FindLineParagraph(before) : nullptr;
    CharStyle running = style ? *style : LayoutStartCharStyle();
    IScrLine* last = before;
    while (MoreToLayOut(*pos, kept)) {
        IScrLine* line = MakeEntry(pos, point, &running, kept ? kept->prev : lines.last, true);
        if (!line)
            break;
        last = line;
    }
    if (!keptOrigin || !last)
        return 0;
    Requirement(last->next == kept, "SrASUU");
    if (!kept || last->next != kept)
        return 0;
    if (point->x == keptOrigin->x && point->y == keptOrigin->y)
        return 0;
    Requirement(point->x == keptOrigin->x, "SrASUU0");
    return point->y - keptOrigin->y;
}

void Scroll::RelayoutReplacingLines(ElemPos pos, IScrLine* first, POINT origin, IScrLine* kept, POINT keptOrigin) {
    Requirement(!pending_, "ScASUp");
    if (!first)
        return;
    IScrLine* after = first->prev;
    if (!pos.element || pos.element->GetTypeCode() != BlQKType::kParagr) {
        Requirement(after != nullptr, "SrASS0");
        currentParagraph_ = after ? FindLineParagraph(after) : nullptr;
    }
    CharStyle running = *first->StartCharStyle();
    POINT point = origin;
    UnseatPositionsOn(first, kept);
    lines.DeleteRange(first, kept);
    while (MoreToLayOut(pos, kept)) {
        IScrLine* line = MakeEntry(&pos, &point, &running, after, true);
        if (!line)
            break;
        after = line;
    }
    RecomputeExtent();
    const bool joined = after ? after->next == kept : lines.first == kept;
    if (joined && point.x == keptOrigin.x && point.y == keptOrigin.y)
        return;
    if (views)
        views->InvalidateRect(Rectl(0, point.y, secondWidth, kFarBelow));
}

void Scroll::UnlinkLine(IScrLine* line) {
    if (!line)
        return;
    UnseatPositionsOn(line, line->next);
    lines.Delete(line);
}

void Scroll::RecomputeExtent() {
    i32 h = 0, widest = 0;
    lineSums_.Extent(&h, &widest);
    const i32 w = std::max(width, widest);
    SetContentWidth(w);
    SetHeight(h);
}
