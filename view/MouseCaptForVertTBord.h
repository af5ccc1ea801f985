// The mouse receptor that follows a drag of a vertical table border. The
// view model makes it the mouse distributor's receptor when a press falls on
// a border; at the release it reports the horizontal distance from the
// press once. Nothing is drawn during the drag.
#pragma once

#include "widgets/IMouseReceptor.h"
#include "win/types.h"

class IMouse;
class Scroll;

class MouseCaptForVertTBord : public IMouseReceptor {
public:
    explicit MouseCaptForVertTBord(Scroll* scroll) : scroll(scroll) {}

    // The distributor whose receptor this becomes for the drag, and the x
    // of the press in the coordinates of the messages it forwards.
    void Begin(IMouse* m, i32 pressX);
    bool Active() const { return mouse != nullptr; }

    void HandleMouse(const WinMsg& msg) override;
    void OnMouseEnter() override {}
    void OnMouseLeave() override {}
    void OnLButtonDown() override {}
    void OnLButtonUp() override {}
    bool HitTest(const WinMsg&) override { return true; }
    IMouseReceptor* ChildAt(const WinMsg&) override { return nullptr; }
    bool IsLeaf() override { return true; }

    Scroll* scroll;
    i16 startX = 0;
    u8 started = 0;
    IMouse* mouse = nullptr;
};
