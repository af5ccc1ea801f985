// Keyboard input does not go through the frame tree: one keyboard
// distributor (the workbench) holds the current focus target, normally the
// controller, and the window procedure hands it every WM_KEYDOWN and
// WM_CHAR. A widget that wants the keys asks for the focus and gives it
// back.
#pragma once

#include "widgets/WinMsg.h"

class IKBMessTarget {
public:
    // A WM_KEYDOWN or WM_CHAR with the window procedure's wParam and lParam.
    virtual void HandleKey(const WinMsg& msg) = 0;
    virtual void OnFocusGained() = 0;
    virtual void OnFocusLost() = 0;

protected:
    ~IKBMessTarget() = default;
};

// A target that may hold the focus.
class IKBFocusable : public IKBMessTarget {
protected:
    ~IKBFocusable() = default;
};

class IKBDistributor {
public:
    // The current target loses the focus, target gains it.
    virtual void SetFocus(IKBMessTarget* target) = 0;
    // Gives the focus back to the default target.
    virtual void ReleaseFocus(IKBMessTarget* target) = 0;

protected:
    ~IKBDistributor() = default;
};

// The focus holder a keyboard distributor is built on: one current target,
// at first the default one (the controller).
class KBFocusHolder : public IKBDistributor {
public:
    explicit KBFocusHolder(IKBMessTarget* defaultTarget) : defaultTarget_(defaultTarget), current_(defaultTarget) {}

    // The current target gets OnFocusLost, target becomes current and gets
    // OnFocusGained.
    void SetFocus(IKBMessTarget* target) override;
    // A release by the current target tells it OnFocusLost; in every case
    // the default target then becomes current and gets OnFocusGained. A
    // release by another object takes the focus from its holder without
    // telling it.
    void ReleaseFocus(IKBMessTarget* target) override;
    // Hands a key to the current target.
    void HandleKey(const WinMsg& msg);

    IKBMessTarget* Current() const { return current_; }

private:
    IKBMessTarget* defaultTarget_;
    IKBMessTarget* current_;
};
