// Everything that takes mouse messages: frames, and the mouse distributor's
// own placeholder receptor.
#pragma once

#include "widgets/WinMsg.h"

class IMouseReceptor {
public:
    virtual void HandleMouse(const WinMsg& msg) = 0;
    virtual void OnMouseEnter() = 0;
    virtual void OnMouseLeave() = 0;
    virtual void OnLButtonDown() {}
    virtual void OnLButtonUp() {}
    // Whether the message's point lies on the receptor.
    virtual bool HitTest(const WinMsg& msg) = 0;
    // The child receptor under the message's point; null for a leaf.
    virtual IMouseReceptor* ChildAt(const WinMsg& msg) = 0;
    virtual bool IsLeaf() = 0;

protected:
    ~IMouseReceptor() = default;
};
