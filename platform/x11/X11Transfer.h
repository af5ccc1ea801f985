// The clipboard and drag and drop on X11: the CLIPBOARD selection (served
// from this program's clipboard object, read from another program's with a
// time-out; large data in INCR steps both ways) and XDND version 5 as source
// and as target. Events for it come from the backend's event loop first.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/DataTransfer.h"

namespace pel {

class X11Transfer {
public:
    struct Host {
        // This program's top-level window of an X window of its own, or null.
        std::function<HWND(Window)> windowOf;
        // The X window of this program's top-level window, or 0.
        std::function<Window(HWND)> nativeOf;
    };

    X11Transfer(Display* dpy, Window root, Host host);
    ~X11Transfer();
    X11Transfer(const X11Transfer&) = delete;
    X11Transfer& operator=(const X11Transfer&) = delete;

    // Handles an event that belongs to the transfers; false for any other.
    bool HandleEvent(XEvent& e);
    // The server time of an input event, the latest one the program saw.
    void NoteTime(Time t) {
        if (t != CurrentTime)
            lastTime_ = t;
    }

    bool OfferClipboard(bool offered);
    std::shared_ptr<ForeignData> ForeignClipboard();
    // Marks the X window of a top-level window as taking drops or not.
    void SetDropAware(HWND h);
    std::unique_ptr<OutgoingDrag> BeginDrag(IDataObject* data);

    // ---- for the pieces in X11Transfer.cpp
    struct Atoms;
    class Outgoing;
    struct Incoming;
    class SelectionData;
    // Converts the selection to the target (at the time given) and reads the
    // result, INCR steps included; false on refusal or when the owner stays
    // silent past the time-out. *type gets the property's type.
    bool Convert(Atom selection, Atom target, Time time, std::vector<u8>& out, Atom* type);
    const Atoms& atoms() const { return *atoms_; }

private:
    struct IncrOut;
    Time ServerTime();
    // Waits until an event of the transfers that want() takes arrives,
    // handling the other events of the transfers meanwhile; false at the
    // deadline (steady clock, ms).
    bool WaitFor(const std::function<bool(const XEvent&)>& want, XEvent& out, long long deadlineMs);
    static Bool IsTransferEvent(Display*, XEvent* e, XPointer self);
    bool Concerns(const XEvent& e) const;
    void Serve(const XSelectionRequestEvent& r);
    bool ServeTarget(IDataObject* data, Window requestor, Atom property, Atom target);
    void SendNextChunk(IncrOut& t);
    void OnClientMessage(const XClientMessageEvent& m);
    void SendToWindow(Window to, Atom type, long l0, long l1, long l2, long l3, long l4);
    DWORD KeysNow();

    Display* dpy_;
    Window root_;
    Host host_;
    Window util_;  // owns the selections, receives their answers
    std::unique_ptr<Atoms> atoms_;
    Time lastTime_ = CurrentTime;
    Time clipboardTime_ = CurrentTime;
    std::vector<std::unique_ptr<IncrOut>> incr_;
    IDataObject* dragData_ = nullptr;  // the data of this program's drag
    Outgoing* outgoing_ = nullptr;
    std::shared_ptr<Incoming> incoming_;
    size_t chunk_;
};

}  // namespace pel
