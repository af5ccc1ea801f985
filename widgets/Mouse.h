// The mouse distributors. A Mouse turns one window's mouse messages into
// calls on its frame tree: it keeps the chain of receptors from the root
// down to the one last found under the pointer (the hover stack, at most 20
// deep), calls OnMouseEnter and OnMouseLeave as the pointer crosses them,
// hands each message to the deepest receptor under the pointer, and lets
// one receptor take every message while it drags. The root frame of each
// self-drawn window owns one by deriving from it (FramesWithMouse.h).
//
// A receptor may destroy the distributor, its window and its whole tree
// from inside any call the distributor makes on it: after such a call the
// distributor touches nothing of itself.
#pragma once

#include "widgets/IMouse.h"
#include "widgets/IMouseReceptor.h"

class CursorSet;
class Window;

// Pushed above the root so that the first message after SetRoot descends
// afresh; never hit, does nothing.
class MouseReceptorDummy final : public IMouseReceptor {
public:
    void HandleMouse(const WinMsg&) override {}
    void OnMouseEnter() override {}
    void OnMouseLeave() override {}
    void OnLButtonDown() override {}
    void OnLButtonUp() override {}
    bool HitTest(const WinMsg&) override { return false; }
    IMouseReceptor* ChildAt(const WinMsg&) override { return nullptr; }
    bool IsLeaf() override { return true; }

    const char* name = "MouseReceptorDummy";
};

class Mouse : public IMouse {
public:
    static constexpr int kHoverDepth = 20;

    Mouse(CursorSet* cursors, Window* window) : cursors(cursors), window(window) {}
    ~Mouse() override;
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    void SetReceptor(IMouseReceptor* r) override { receptor = r; }
    void Capture(IMouseReceptor* r) override;
    void ClearReceptor() override { receptor = nullptr; }
    void Release() override;
    void RestoreCursor() override;

    // True while a receptor takes every message.
    virtual bool IsCaptured() { return receptor != nullptr; }
    virtual bool QueryFalse() { return false; }
    // One mouse message of the window (WM_MOUSEMOVE, the button messages,
    // WM_NCMOUSEMOVE). Without a root it is dropped; with a receptor set it
    // goes to the receptor alone; WM_NCMOUSEMOVE leaves everything.
    // Otherwise the receptors the pointer has left are left, every receptor
    // newly under it is entered, top down, and the deepest one gets the
    // message. Each receptor is left at most once per message.
    virtual void Dispatch(const WinMsg& msg);

    // The root of the tree; the stack becomes the root with the dummy above.
    void SetRoot(IMouseReceptor* r);
    // No root: every message is dropped. The stack is emptied.
    void ClearRoot();
    // Leaves every receptor on the stack, top down, the root included; the
    // stack is then as SetRoot leaves it. Stops at once when a receptor
    // clears the root or destroys the distributor.
    void LeaveAll();
    // The receptor if one is set, else the top of the hover stack (null
    // when it is empty).
    IMouseReceptor* CurrentReceptor() const;

    IMouseReceptor* Root() const { return root; }
    int HoverCount() const { return hoverCount; }
    IMouseReceptor* HoverAt(int i) const { return i >= 0 && i < hoverCount ? hover[i] : nullptr; }

    IMouseReceptor* receptor = nullptr;
    CursorSet* cursors;
    Window* window;
    IMouseReceptor* root = nullptr;
    IMouseReceptor* hover[kHoverDepth] = {};
    int hoverCount = 0;
    int hoverTop = -1;
    MouseReceptorDummy dummy;

private:
    // Lives on the stack of a call that hands control to receptors; the
    // distributor's destructor marks every open one dead, so that the call
    // returns without touching the destroyed object.
    class Watch {
    public:
        explicit Watch(Mouse& m) : mouse_(m), outer_(m.watch_) { m.watch_ = this; }
        ~Watch() {
            if (alive)
                mouse_.watch_ = outer_;
        }
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // The distributor still exists and still has its root.
        bool Goes() const { return alive && mouse_.root != nullptr; }

        bool alive = true;

    private:
        friend class Mouse;
        Mouse& mouse_;
        Watch* outer_;
    };

    void ResetStack();
    bool Push(IMouseReceptor* r);

    Watch* watch_ = nullptr;
};

// The distributor of the properties dialogs: it only forwards to a
// capturing receptor; the dialog routes all other messages itself.
class MouseA : public IMouse {
public:
    MouseA(CursorSet* cursors, Window* window) : cursors(cursors), window(window) {}
    void SetReceptor(IMouseReceptor* r) override { receptor = r; }
    void Capture(IMouseReceptor* r) override;
    void ClearReceptor() override { receptor = nullptr; }
    void Release() override;
    void RestoreCursor() override;

    IMouseReceptor* receptor = nullptr;
    CursorSet* cursors;
    Window* window;
};
