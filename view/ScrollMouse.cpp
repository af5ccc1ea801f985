// The mouse in the document: a press places the caret, starts a table
// border drag or (while playing or recording) ends the transport and plays
// from the press; a double click plays a sound block or picks the word to
// select; the right button's release opens the context menu and a drop
// hands its data to the host.
//
// The transport is stopped before anything is read from the lines: ending
// a recording inserts it, and the insertion relays out the lines a position
// taken earlier would stand on. A stop waits for the audio threads, which
// take documentLock, so it is never made while this thread holds the lock.
//
// The selection tracker takes every press, move and release while editing;
// a press inside the selection leaves the caret hidden, since it may start
// dragging the selection away.
#include "document/BlQK.h"
#include "document/ElementPainting.h"
#include "view/ElementKinds.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "view/ViewList.h"
#include "widgets/Mouse.h"

namespace {

i32 TransportOf(IViewModelHost* host) { return host ? host->TransportState() : IViewModelHost::kIdle; }

}  // namespace

bool Scroll::SelectionExists() const { return selection.IsActive(); }

bool Scroll::OnTableVertBorder(i32 x) {
    if (SelectionExists() || !hitPosition.InTable())
        return false;
    const Table_Iter* t = hitPosition.TableIter();
    return t && t->OnRightBorder(x);
}

void Scroll::MouseDown(i32 x, i32 y, i32 windowX) {
    if (!laidOut || !lines.first)
        return;
    pendingStyle = 0;
    const i32 state = TransportOf(host);
    if (state == IViewModelHost::kPlaying || state == IViewModelHost::kRecording) {
        // Stopped first: a recording's insertion relays out the lines.
        if (state == IViewModelHost::kPlaying)
            host->StopPlayback();
        else
            host->StopRecording();
        {
            DocumentLockScope lock;
            hitPosition.SetToPoint(x, y);
            // The mover may still be using up samples reported before the
            // stop; placing the caret drops them.
            caret.PlaceAtPoint(x, y);
        }
        host->StartPlayback();
        UpdateStyleIndicator();
        return;
    }
    if (state != IViewModelHost::kIdle)
        return;
    hitPosition.SetToPoint(x, y);
    HideCaret();
    if (OnTableVertBorder(x)) {
        SetViewsPointer2();
        buttonDown = 1;
        borderDrag.Begin(mainMouse, windowX);
        return;
    }
    // False for a press inside the selection: the caret stays hidden.
    const bool outsideSelection = selection.MouseDown(hitPosition);
    if (mainMouse)
        mainMouse->SetReceptor(mainMouse->CurrentReceptor());
    buttonDown = 1;
    if (outsideSelection)
        caret.PlaceAtPoint(x, y);
    UpdateStyleIndicator();
}

void Scroll::MouseMove(i32 x, i32 y) {
    if (!laidOut)
        return;
    if (hasLastMousePoint && lastMousePoint.x == x && lastMousePoint.y == y)
        return;
    hasLastMousePoint = 1;
    lastMousePoint = POINT{x, y};
    if (TransportOf(host) != IViewModelHost::kIdle || !lines.first)
        return;
    hitPosition.SetToPoint(x, y);
    if (OnTableVertBorder(x)) {
        SetViewsPointer2();
        return;
    }
    SetViewsPointer1();
    selection.MouseMove(hitPosition);
    if (SelectionExists())
        HideCaret();
}

void Scroll::MouseUp(i32 x, i32 y) {
    if (buttonDown) {
        if (mainMouse)
            mainMouse->ClearReceptor();
        buttonDown = 0;
    }
    if (laidOut && lines.first && TransportOf(host) == IViewModelHost::kIdle) {
        hitPosition.SetToPoint(x, y);
        const bool pressedInside = selection.pressedInside != 0;
        if (doubleClick)
            selection.MouseUpAfterDoubleClick(hitPosition);
        else
            selection.MouseUp(hitPosition);
        // With a selection the caret stands, hidden, at its moving end.
        if (SelectionExists()) {
            caret.PlaceAtPoint(x, y);
            HideCaret();
            UpdateStyleIndicator();
        } else if (pressedInside) {
            // A press inside the selection left the caret hidden; released
            // without dragging, the click places it like any other.
            caret.PlaceAtPoint(x, y);
            UpdateStyleIndicator();
        }
    }
    doubleClick = 0;
}

bool Scroll::WordToSelectAtCaret(u32* from, u32* to) const {
    if (!caret.IsSeated())
        return false;
    BlQK* e = caret.Element();
    if (e && !ElementKinds::IsContent(e)) {
        // A tag or a style post: the first content element after it.
        while (e && !ElementKinds::IsContent(e))
            e = e->next;
    }
    if (!e || e->GetTypeCode() != BlQKType::kWord)
        return false;
    *from = e->position;
    *to = e->position + e->GetLength();
    return true;
}

void Scroll::OnDoubleClick() {
    doubleClick = 1;
    const i32 state = TransportOf(host);
    if (state == IViewModelHost::kPlaying) {
        host->StopPlayback();
        return;
    }
    if (state == IViewModelHost::kRecording) {
        host->StopRecording();
        return;
    }
    if (!caret.IsSeated())
        return;
    if (ElementKinds::AsSound(caret.Element())) {
        if (host)
            host->StartPlayback();
        return;
    }
    ClearSelection();
    u32 from = 0, to = 0;
    if (WordToSelectAtCaret(&from, &to))
        SelectOrdinalRange(from, to);
}

void Scroll::OnRButtonDown(i32, i32) {}

void Scroll::ShowEditMenu(const WinMsg& msg) {
    if (host)
        host->ShowEditMenu(msg);
}

bool Scroll::DropData(i32 x, i32 y, IDataObject* data) { return host && host->DropData(x, y, data); }

