/*
 * Implements the mouse distributor. Its hover stack holds the root, then a placeholder receptor,
 * then each receptor entered below; the top entry is the one under the pointer. Dispatch gives a
 * message to the set receptor if there is one. Otherwise it leaves, from the top down, the entries
 * no longer hit, then descends through ChildAt, entering each new child, and hands the message to
 * the deepest one. A Watch reports whether a handler destroyed the distributor, so every loop
 * stops at once when that happens.
 */
#include "widgets/Mouse.h"

#include "foundation/CursorSet.h"
#include "foundation/Requirement.h"
#include "graphics/WindowClass.h"
#include "win/user.h"

namespace {

HWND HandleOf(Window* window) { return window ? window->Handle() : nullptr; }

void TakeCapture(Window* window) {
    HWND h = HandleOf(window);
    if (h && GetCapture() != h)
        SetCapture(h);
}

void GiveUpCapture(Window* window) {
    HWND h = HandleOf(window);
    if (h && GetCapture() == h)
        ReleaseCapture();
}

void SetArrow(CursorSet* cursors) {
    if (cursors)
        SetCursor((*cursors)[CursorSet::Arrow]);
}

}  // namespace

// Watches are linked through outer_, one for each nested dispatch. Marking every one of them dead
// stops each loop still running over this distributor.
Mouse::~Mouse() {
    for (Watch* w = watch_; w; w = w->outer_)
        w->alive = false;
}

void Mouse::Capture(IMouseReceptor* r) {
    TakeCapture(window);
    receptor = r;
}

void Mouse::Release() {
    GiveUpCapture(window);
    receptor = nullptr;
}

void Mouse::RestoreCursor() { SetArrow(cursors); }

void Mouse::SetRoot(IMouseReceptor* r) {
    root = r;
    ResetStack();
}

void Mouse::ClearRoot() {
    root = nullptr;
    hoverCount = 0;
    hoverTop = -1;
}

void Mouse::ResetStack() {
    hoverCount = 0;
    hoverTop = -1;
    if (!root)
        return;
    Push(root);
    Push(&dummy);
}

// There is room while fewer than kHoverDepth entries are stored. On a full stack the requirement
// fails and the descent stops at the deepest receptor already pushed.
bool Mouse::Push(IMouseReceptor* r) {
    bool room = hoverCount <= kHoverDepth - 1;
    Requirement(room, "Charge() sizeact >= size");
    if (!room)
        return false;
    hover[hoverCount] = r;
    hoverTop = hoverCount;
    ++hoverCount;
    return true;
}

IMouseReceptor* Mouse::CurrentReceptor() const {
    if (receptor)
        return receptor;
    if (hoverCount > 0 && hoverTop >= 0 && hoverTop < hoverCount)
        return hover[hoverTop];
    return nullptr;
}

void Mouse::LeaveAll() {
    if (!root)
        return;
    Watch w(*this);
    for (int i = hoverCount - 1; i >= 0; --i) {
        hover[i]->OnMouseLeave();
        if (!w.Goes())
            return;
    }
    ResetStack();
}

void Mouse::Dispatch(const WinMsg& msg) {
    if (!root)
        return;
    if (receptor) {
        receptor->HandleMouse(msg);
        return;
    }
    // A non-client move means the pointer left the client area: every entry is left, the top one
    // first, and the stack is reset.
    if (msg.message == WM_NCMOUSEMOVE) {
        LeaveAll();
        return;
    }
    Watch w(*this);
    if (hoverCount <= 0)
        ResetStack();
    hoverTop = hoverCount - 1;
    IMouseReceptor* t = hover[hoverTop];
    if (t->HitTest(msg)) {
        t->HandleMouse(msg);
        return;
    }
    // Walk down to the first entry still under the pointer, leaving the
    // others on the way.
    t->OnMouseLeave();
    if (!w.Goes())
        return;
    bool found = false;
    while (hoverTop > 0) {
        --hoverTop;
        IMouseReceptor* e = hover[hoverTop];
        if (e->HitTest(msg)) {
            found = true;
            break;
        }
        e->OnMouseLeave();
        if (!w.Goes())
            return;
    }
    if (!found) {
        // Everything has been left once already: start afresh without
        // leaving anything again.
        ResetStack();
        return;
    }
    // Entries above the hit one are dropped. With four entries and a hit at index 1, the count
    // becomes 2 and new children are pushed from there.
    hoverCount = hoverTop + 1;
    // Descend, entering every receptor newly under the pointer.
    IMouseReceptor* current = hover[hoverTop];
    while (IMouseReceptor* c = current->ChildAt(msg)) {
        Requirement(c->HitTest(msg), "MmM0");
        if (!Push(c))
            break;
        c->OnMouseEnter();
        if (!w.Goes())
            return;
        current = c;
    }
    hover[hoverTop]->HandleMouse(msg);
}

void MouseA::Capture(IMouseReceptor* r) {
    TakeCapture(window);
    receptor = r;
}

void MouseA::Release() {
    GiveUpCapture(window);
    receptor = nullptr;
}

void MouseA::RestoreCursor() { SetArrow(cursors); }
