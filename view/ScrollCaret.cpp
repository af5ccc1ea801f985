// The view model's side of the caret: drawing the bar in every view and the
// forwarders the controller and the editing commands call.
#include "document/DefaultStyles.h"
#include "document/ElementPainting.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

Rectl Scroll::CaretRect() const {
    Rectl r;
    caret.CaretRect(r);
    return r;
}

void Scroll::DrawCaret() {
    DocumentLockScope lock;
    if (!caret.enabled || caret.hidden || !views || !defaultStyles || !caret.IsSeated())
        return;
    Rectl bar;
    caret.CaretRect(bar);
    views->FillRectInCell(caret, bar, defaultStyles->caret);
}

void Scroll::ShowCaret() {
    pendingStyle = 0;
    caret.Show();
}

void Scroll::HideCaret() { caret.Hide(); }

void Scroll::DeactivateCaret() { caret.Deactivate(); }

void Scroll::ActivateCaret() { caret.Activate(); }
