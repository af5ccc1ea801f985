/*
 * Keeps two flags, enabled and hidden, and draws or erases the caret bar by them: drawing goes
 * through the owner's DrawCaret, and erasing repaints whatever lies under the bar. Hide and
 * Deactivate erase only a bar that was shown. Both Place methods hide, move, drop the mover's
 * pending samples and show again, all under documentLock.
 */
#include "view/CaretA.h"

#include "document/ElementPainting.h"
#include "view/Scroll.h"
#include "view/ThreadCaretMover.h"

CaretA::CaretA(Scroll* owner) : Scroll_Iter(owner), owner(owner), position(*this) {}

void CaretA::Hide() {
    // Hiding while disabled or already hidden does nothing, so the bar is never erased twice.
    if (!enabled || hidden)
        return;
    hidden = 1;
    Erase();
}

void CaretA::Show() {
    if (!enabled)
        return;
    hidden = 0;
    Refresh();
}

void CaretA::Deactivate() {
    enabled = 0;
    if (hidden)
        return;
    hidden = 1;
    Erase();
}

void CaretA::Activate() {
    enabled = 1;
    hidden = 0;
}

void CaretA::Refresh() {
    if (!enabled)
        return;
    if (!hidden) {
        if (owner)
            owner->DrawCaret();
    } else {
        Erase();
    }
}

void CaretA::CaretRect(Rectl& r) const {
    const POINT p = Point();
    r.SetLeft(p.x);
    r.SetTop(p.y);
    r.SetWidth(kWidth);
    r.SetHeight(CaretHeight());
}

void CaretA::Erase() {
    DocumentLockScope lock;
    // An unseated caret has no point, so there is nothing to repaint.
    if (!owner || !IsSeated())
        return;
    const POINT p = Point();
    const Rectl bar(p.x, p.y, p.x + kWidth, p.y + CaretHeight());
    owner->RepaintFromIterator(*this, bar);
}

void CaretA::DropPendingMoves() {
    if (mover)
        mover->DropPending();
}

void CaretA::PlaceAtOrdinal(u32 ordinal) {
    DocumentLockScope lock;
    Hide();
    SetToOrdinal(ordinal);
    DropPendingMoves();
    Show();
}

void CaretA::PlaceAtPoint(i32 x, i32 y) {
    DocumentLockScope lock;
    Hide();
    SetToPoint(x, y);
    NormalizeCaretPosition();
    DropPendingMoves();
    Show();
}
