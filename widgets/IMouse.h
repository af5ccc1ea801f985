// What a dragging widget holds of its window's mouse distributor: it makes
// itself the receptor of every message while the drag lasts.
#pragma once

class IMouseReceptor;

class IMouse {
public:
    // From now on every message goes to r, without a system capture.
    virtual void SetReceptor(IMouseReceptor* r) = 0;
    // Takes the system capture for the window, then as SetReceptor.
    virtual void Capture(IMouseReceptor* r) = 0;
    // Stops forwarding to a receptor; no system call.
    virtual void ClearReceptor() = 0;
    // Gives up the system capture if the window holds it, and stops
    // forwarding.
    virtual void Release() = 0;
    // Sets the arrow cursor again.
    virtual void RestoreCursor() = 0;
    virtual ~IMouse() = default;
};
