// The mouse in the document: a press places the caret (or, while playing or
// recording, ends the transport and plays from the press), a double click
// plays a sound block or selects a word, the right button's release opens
// the context menu and a drop hands its data to the host.
//
// The transport is stopped before anything is read from the lines: ending
// a recording inserts it, and the insertion relays out the lines a position
// taken earlier would stand on. A stop waits for the audio threads, which
// take documentLock, so it is never made while this thread holds the lock.
#include "document/BlQK.h"
#include "document/ISndBlock.h"
#include "foundation/ProcessObjects.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

namespace {

class LockScope {
public:
    LockScope() {
        if (documentLock)
            documentLock->Enter();
    }
    ~LockScope() {
        if (documentLock)
            documentLock->Leave();
    }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
};

i32 TransportOf(IViewModelHost* host) { return host ? host->TransportState() : IViewModelHost::kIdle; }

}  // namespace

void Scroll::MouseDown(i32 x, i32 y) {
    if (!laidOut || !lines.first)
        return;
    pendingStyle = 0;
    const i32 state = TransportOf(host);
    if (state == IViewModelHost::kPlaying || state == IViewModelHost::kRecording) {
        if (state == IViewModelHost::kPlaying)
            host->StopPlayback();
        else
            host->StopRecording();
        {
            LockScope lock;
            hitPosition.SetToDocumentStart(this);
            hitPosition.SetToPoint(x, y);
            HideCaret();
            caret.position = hitPosition;
            ShowCaret();
        }
        host->StartPlayback();
        UpdateStyleIndicator();
        return;
    }
    if (state != IViewModelHost::kIdle)
        return;
    hitPosition.SetToDocumentStart(this);
    hitPosition.SetToPoint(x, y);
    HideCaret();
    caret.position = hitPosition;
    ShowCaret();
    UpdateStyleIndicator();
}

void Scroll::MouseMove(i32 x, i32 y) {
    if (!laidOut)
        return;
    if (hasLastMousePoint && lastMousePoint.x == x && lastMousePoint.y == y)
        return;
    hasLastMousePoint = 1;
    lastMousePoint = POINT{x, y};
    if (TransportOf(host) != IViewModelHost::kIdle)
        return;
    if (views)
        views->SetCursorIBeam();
}

void Scroll::MouseUp(i32, i32) { doubleClick = 0; }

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
    if (host && caret.position.IsSeated() && dynamic_cast<ISndBlock*>(caret.position.Element()))
        host->StartPlayback();
}

void Scroll::OnRButtonDown(i32, i32) {}

void Scroll::ShowEditMenu(const WinMsg& msg) {
    if (host)
        host->ShowEditMenu(msg);
}

bool Scroll::DropData(i32 x, i32 y, IDataObject* data) { return host && host->DropData(x, y, data); }
