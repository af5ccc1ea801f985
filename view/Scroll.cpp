/*
 * Holds a document's laid-out lines together with its caret, selection, find state and views, and
 * keeps them together when the wrap width or the display zoom changes. Such a change stops any
 * transport through the host and takes the document lock. It saves the caret ordinal, the
 * selection and each view's reading place, lays the document out again (whole or in pieces), then
 * seats the caret, restores those places and updates the bars. The constructor publishes the caret
 * and find state as process-wide globals. The destructor clears each global only if it still
 * points here, then unseats positions and deletes every line.
 */
#include "view/Scroll.h"

#include <algorithm>

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "document/ElementPainting.h"
#include "view/IScrSel.h"
#include "view/IViewModelHost.h"
#include "view/PlayFeeder.h"
#include "view/RecordingInsertState.h"
#include "view/ScrLine.h"
#include "view/ScrollPendingLayout.h"
#include "view/ViewList.h"
#include "widgets/IScrollView.h"

// Set by each Scroll's constructor to its own caret, so it points at the most recently made one
// still alive.
CaretA* globalCaret = nullptr;

namespace {

// The narrowest pane the document is wrapped to without a report.
constexpr i32 kNarrowestWrap = 20;

}  // namespace

Scroll::Scroll(DataQK* document, i32 endKind, GrCont* gc, ViewList* views)
    : document(document), endKind(endKind), gc(gc), hitPosition(this), caret(this), views(views) {
    // The open document is edited one place at a time: its positions are
    // kept so that renumbering costs what an edit touched.
    if (document)
        document->KeepPositionsInBlocks();
    lines.observer = &lineSums_;
    globalCaret = &caret;
    globalCaretActivity = &caret;
    globalFindState = &findState;
}

Scroll::~Scroll() {
    delete recording;
    recording = nullptr;
    // A Scroll made later may own the globals now, so only those still pointing at this one are
    // cleared.
    if (globalCaret == &caret)
        globalCaret = nullptr;
    if (globalCaretActivity == &caret)
        globalCaretActivity = nullptr;
    if (globalFindState == &findState)
        globalFindState = nullptr;
    // Pending layout work is dropped before positions are unseated and the lines deleted beneath
    // it.
    pending_.reset();
    UnseatPositionsOn(lines.first, nullptr);
    // Detached first, so the deletions that follow do not report to line sums that are being torn
    // down.
    lines.observer = nullptr;
    while (lines.DeleteLast()) {
    }
}

void Scroll::SetContentWidth(i32 w) {
    secondWidth = w;
    if (!views)
        return;
    views->UpdateHorizontalBars();
    views->RepaintHorizontalBars();
}

void Scroll::SetHeight(i32 h) {
    ElWithHeight::SetHeight(h);
    if (!views)
        return;
    views->UpdateVerticalBars();
    views->RepaintVerticalBars();
}

i32 Scroll::StopTransport() { return host ? host->StopTransport() : IViewModelHost::kIdle; }

void Scroll::SetWrapWidth(i32 w) {
    // An unchanged width stops nothing and lays nothing out again.
    if (w == width)
        return;
    StopTransport();
    // The caret mover may still be catching up after the stop: the lines are
    // rebuilt under the lock, and what it was told before is dropped.
    DocumentLockScope lock;
    u32 ordinal = 0, selBegin = 0, selEnd = 0;
    bool hadSelection = false;
    std::vector<ReadingPlace> places;
    if (pending_ && pending_->rewrap) {
        // A re-wrap still in pieces: what it is to give back stands.
        ordinal = pending_->caretOrdinal;
        hadSelection = pending_->hadSelection;
        selBegin = pending_->selBegin;
        selEnd = pending_->selEnd;
        places = pending_->places;
    } else if (pending_) {
        // A whole layout still in pieces (a document being opened): it
        // starts again at the new width.
        HideCaret();
        width = w;
        RelayoutAll();
        return;
    } else {
        // An unseated caret is seated at ordinal 0 after the relayout.
        ordinal = caret.position.IsSeated() ? caret.position.Ordinal() : 0;
        hadSelection = SaveSelectionForRelayout(&selBegin, &selEnd);
        places = SaveReadingPlaces();
    }
    HideCaret();
    width = w;
    // In pieces, restoring is left to the re-wrap, which is handed the saved values.
    if (LaysOutInPieces()) {
        RewrapInPieces(ordinal, hadSelection, selBegin, selEnd, places);
        return;
    }
    RelayoutAll();
    RestoreAfterRewrap(ordinal, hadSelection, selBegin, selEnd, places);
}

void Scroll::RestoreAfterRewrap(u32 ordinal, bool hadSelection, u32 selBegin, u32 selEnd,
                                const std::vector<ReadingPlace>& places) {
    // Without lines there is nowhere to seat the caret, so the views and bars are left as they
    // are.
    if (!lines.first)
        return;
    hitPosition.SetToDocumentStart(this);
    HideCaret();
    caret.position.SetToOrdinal(ordinal);
    // Moves queued before the relayout refer to the old lines and are dropped.
    caret.DropPendingMoves();
    if (hadSelection)
        RestoreSelectionAfterRelayout(selBegin, selEnd);
    ShowCaret();
    // The relayout showed the style at the document's start.
    ShowStyleOfCaretOrSelection();
    RestoreReadingPlaces(places);
    if (views) {
        views->UpdateBars();
        views->RepaintAllBars();
    }
}

namespace {

// The line that holds document y (the last line when y lies below them
// all) and its top; null without lines.
IScrLine* LineAtY(const ScrLineList& lines, i32 y, i32* top) {
    i32 at = 0;
    for (IScrLine* l = lines.first; l; l = l->next) {
        // For example, with line heights 30 and 40 and y = 50, the first line fails (50 < 30 is
        // false) and the second holds it with top 30. A y of 200 also gives the second line, being
        // the last.
        if (y < at + l->Height() || !l->next) {
            *top = at;
            return l;
        }
        at += l->Height();
    }
    *top = 0;
    return nullptr;
}

// The last line that starts at or before the ordinal, and its top.
IScrLine* LineOfOrdinal(const ScrLineList& lines, u32 ordinal, i32* top) {
    IScrLine* found = lines.first;
    i32 at = 0;
    *top = 0;
    // Stops at the first line starting past the ordinal. If even the first does, that line is
    // still returned, with top 0.
    for (IScrLine* l = lines.first; l && l->StartOrdinal() <= ordinal; l = l->next) {
        found = l;
        *top = at;
        at += l->Height();
    }
    return found;
}

}  // namespace

std::vector<Scroll::ReadingPlace> Scroll::SaveReadingPlaces() const {
    std::vector<ReadingPlace> places;
    if (!views)
        return places;
    // The caret counts as in view only when shown and its bar lies wholly between the pane's top
    // and bottom.
    const bool caretShown = caret.IsSeated() && caret.enabled && !caret.hidden;
    Rectl bar;
    if (caretShown)
        caret.CaretRect(bar);
    for (i16 i = 0; i < views->Count(); ++i) {
        IScrollView* v = views->View(i);
        ReadingPlace place;
        const i32 y = v->OffsetY();
        i32 top = 0;
        if (IScrLine* l = LineAtY(lines, y, &top)) {
            place.ordinal = l->StartOrdinal();
            // Kept as a start ordinal plus an offset into the line, so the place survives the
            // lines being rebuilt.
            place.intoLine = y - top;
        }
        place.caretInView = caretShown && bar.top >= y && bar.bottom <= y + v->PaneHeight();
        places.push_back(place);
    }
    return places;
}

void Scroll::RestoreReadingPlaces(const std::vector<ReadingPlace>& places) {
    if (!views || !lines.first)
        return;
    Rectl bar;
    if (caret.IsSeated())
        caret.CaretRect(bar);
    // Views without a saved place keep their offsets.
    for (i16 i = 0; i < views->Count() && size_t(i) < places.size(); ++i) {
        const ReadingPlace& place = places[size_t(i)];
        IScrollView* v = views->View(i);
        i32 top = 0;
        const IScrLine* l = LineOfOrdinal(lines, place.ordinal, &top);
        // The offset is cut to the new line's height less one. For example, intoLine 45 in a line
        // now 30 high gives top + 29.
        i32 y = top + std::min(place.intoLine, l ? std::max(l->Height() - 1, 0) : 0);
        // A caret the reader saw stays in sight, even when the top line has
        // to give way for it.
        if (place.caretInView && caret.IsSeated())
            y = OffsetShowing(y, v->PaneHeight(), bar.top, bar.bottom);
        v->ScrollToY(y);
    }
}

void Scroll::AddView(IScrollView* view) {
    if (!views)
        return;
    views->AddView(view);
    // Only the first view sets both widths, from its pane width.
    if (views->Count() == 1) {
        width = view->PaneWidth();
        secondWidth = view->PaneWidth();
    }
}

void Scroll::RemoveView(IScrollView* view) {
    if (views)
        views->RemoveView(view);
}

void Scroll::SetWrapWidthFromView() {
    const i32 w = views ? views->FirstViewWidth() : 0;
    // A narrower width is reported, yet the wrap still goes ahead at it.
    Requirement(w >= kNarrowestWrap, "SAsWCh");
    SetWrapWidth(w);
}

void Scroll::OnDisplaySizeChanged() {
    const i32 zoom = host ? host->GetZoomIndex() : displayZoom;
    if (zoom == displayZoom)
        return;
    if (host) {
        const i32 state = host->TransportState();
        // Transport is stopped only when playing or recording.
        if (state == IViewModelHost::kPlaying || state == IViewModelHost::kRecording)
            host->StopTransport();
    }
    // Pending layout is finished and the selection cleared. Unlike a re-wrap, no selection is
    // restored after a zoom change.
    FinishLayout();
    ClearSelection();
    DocumentLockScope lock;
    const u32 ordinal = caret.position.IsSeated() ? caret.position.Ordinal() : 0;
    HideCaret();
    displayZoom = zoom;
    // The graphics context and the style tables take the new zoom before the relayout, so it
    // measures in the new device units.
    if (gc)
        gc->zoom = zoom;
    if (globalStyleTables)
        globalStyleTables->RefreshDeviceUnits();
    RelayoutWhole(false);
    if (!lines.first)
        return;
    HideCaret();
    caret.position.SetToOrdinal(ordinal);
    caret.DropPendingMoves();
    ShowCaret();
    // The relayout showed the style at the document's start.
    UpdateStyleIndicator();
    if (views)
        views->ScrollToPosition(caret.position);
}

void Scroll::ScrollCaretIntoView() {
    // While views are held, the caret is not scrolled into view.
    if (views && !viewsHeld && caret.position.IsSeated())
        views->ScrollToPosition(caret.position);
}

void Scroll::UpdateStyleIndicator() {
    if (!host || !caret.position.IsSeated())
        return;
    host->ShowStyle(caret.position.Element(), caret.position.CurrentStyle(), caret.position.CurrentParagraphStyle());
}

void Scroll::ShowStyleOfCaretOrSelection() {
    if (!host || !caret.IsSeated())
        return;
    const IScrSel* current = selection.selection.Current();
    if (!selection.IsActive() || !current) {
        UpdateStyleIndicator();
        return;
    }
    Scroll_Iter at(current->Begin());
    // Skips elements at the selection's start that are not content, so the style shown is that of
    // the first content; it stops when no next element exists.
    while (at.Element() && !at.Element()->IsContent())
        if (!at.NextElement())
            break;
    host->ShowStyle(at.Element(), at.CurrentStyle(), at.CurrentParagraphStyle());
}

void Scroll::GetParagraphStyleAtCaret(StyleParagr& out) {
    // The output is left untouched when there is no paragraph style at the caret.
    if (const StyleParagr* p = caret.position.CurrentParagraphStyle())
        out.Assign(*p);
}

u32 Scroll::LayoutSignature() const {
    u32 sum = 0;
    // Sums each line's signature with unsigned wraparound, so the result does not depend on the
    // order of the lines.
    for (IScrLine* l = lines.first; l; l = l->next)
        sum += l->Signature();
    return sum;
}

void Scroll::MoveTableVertBorder(i32 dx) {
    if (host)
        host->MoveTableVertBorder(dx);
}
