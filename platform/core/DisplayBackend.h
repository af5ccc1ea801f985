// What the backend-independent window manager asks of a display backend
// (X11 or headless). Every call is made on the GUI thread except Wake.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/DataTransfer.h"
#include "platform/core/Surface.h"
#include "win/ole.h"
#include "win/types.h"

namespace pel {

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual const char* Name() const = 0;
    // The desktop rectangle in screen pixels.
    virtual RECT DesktopRect() = 0;
    // The clock of message times and timers, in milliseconds.
    virtual u64 NowMs() = 0;

    // Top-level (non-child) windows only.
    virtual void WindowCreated(HWND) {}
    virtual void WindowDestroyed(HWND) {}
    virtual void WindowShown(HWND, bool /*shown*/) {}
    virtual void WindowMoved(HWND) {}
    virtual void WindowTitleChanged(HWND) {}
    virtual void WindowRaised(HWND) {}
    virtual void KeyboardTo(HWND) {}
    // Puts the changed rectangles (client coordinates, within the image) of
    // the composed client image of a top-level window on the screen.
    virtual void Present(HWND, const Surface&, const std::vector<RECT>& /*changed*/) {}
    // Whether the display shows the top-level window: for a real display,
    // once the server has mapped it and asked for its picture.
    virtual bool OnScreen(HWND) { return true; }
    // The message loop has nothing left to do for now: no message queued, no
    // window to paint, no timer due, and every change presented.
    virtual void Idle() {}
    // 0 arrow, 1 I-beam, 2 west-east, 3 north-south, 4 wait.
    virtual void PointerShape(int /*shape*/) {}

    // Turns pending native events into input; waits up to timeoutMs for one
    // when none is pending (negative: no limit, 0: poll). Returns whether
    // something may have arrived.
    virtual bool PumpEvents(int timeoutMs) = 0;
    // Breaks a wait in PumpEvents; any thread.
    virtual void Wake() = 0;
    // While the GUI thread waits for another program (a chooser dialog),
    // parts of its windows that the display uncovered are shown again from
    // the pictures they already have; no other event is taken and none of
    // the program's code runs.
    virtual void RedrawUncovered() {}
    // A modal loop (message box or dialog) has nothing to do: waits for input
    // and returns true, or returns false when no input can come (the headless
    // backend without a scripted answer), which ends the modal loop.
    virtual bool ModalIdle(HWND modal) = 0;
    // Called when a modal loop starts, after its window is shown (text, the
    // UTF-8 of what the box shows, and type describe a message box), and
    // when it ends; answered is false when ModalIdle ended it.
    virtual void ModalStarted(HWND, const char* /*text*/, UINT /*type*/, bool /*dialog*/) {}
    virtual void ModalEnded(HWND, INT_PTR /*result*/, bool /*answered*/) {}

    // ---- pop-up menus, the clipboard and drag and drop
    // Every press, release, move and key reaches the layer through the
    // top-level window given, wherever the pointer is (a pop-up menu or a
    // drag runs), until ReleaseInput.
    virtual void GrabInput(HWND) {}
    virtual void ReleaseInput() {}
    // A pop-up menu was shown (popup is its window) and runs now; when it
    // ends, MenuEnded tells the command chosen (0 for none).
    virtual void MenuStarted(HWND /*popup*/, HMENU, HWND /*owner*/) {}
    virtual void MenuEnded(HWND /*popup*/, UINT /*command*/, bool /*answered*/) {}
    // This program offers the clipboard now (the layer's clipboard object,
    // ClipboardContent), or gave it up; false when the system refused.
    virtual bool ClipboardOffered(bool /*offered*/) { return true; }
    // Another program's clipboard content; null when the clipboard is empty.
    virtual std::shared_ptr<ForeignData> ForeignClipboard() { return nullptr; }
    // A top-level window started or stopped taking drops (a drop target
    // registered or revoked, WS_EX_ACCEPTFILES set or cleared).
    virtual void DropAcceptanceChanged(HWND) {}
    // A drag of this program begins: what it needs of the display to find
    // and drop on the windows under the pointer (null: only this program's
    // windows, found by the layer).
    virtual std::unique_ptr<OutgoingDrag> BeginOutgoingDrag(IDataObject*, DWORD /*okEffects*/) { return nullptr; }
};

// The backend in use, chosen at first use: x11 when a display can be opened
// and PELMARET_DISPLAY is not "headless"; headless otherwise.
DisplayBackend& Backend();
// Creators of the two backends (null when the backend cannot start).
DisplayBackend* CreateX11Backend();
DisplayBackend* CreateHeadlessBackend();
// Whether the backend in use is the headless one.
bool BackendIsHeadless();

}  // namespace pel
