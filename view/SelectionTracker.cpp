/*
 * Drives a Selection from mouse and keyboard events, and records whether a selection is under way
 * in the active flag. Begin sets that flag, stamps dragIdentity from the system time and enables
 * Cut and Copy; Cancel undoes all three and collapses the selection. A press inside an existing
 * selection does not move the caret. Instead it sets pressedInside, so a following move asks the
 * owner to start dragging the selection rather than extending it. dragEnded makes moves ignored
 * after a drag ends without a drop, until a release, Begin, Cancel or Reset clears it.
 */
#include "view/SelectionTracker.h"

#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "widgets/CommandDevices.h"
#include "win/kernel.h"
#include "win/user.h"

SelectionTracker::SelectionTracker(Scroll* owner) : selection(owner), owner(owner), dropPoint(owner) {}

// Shift as it was when the key or click being handled was made.
bool SelectionTracker::ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void SelectionTracker::SwitchCutCopy(bool on) {
    // Without an owner or a host, nothing is toggled.
    IViewModelHost* host = owner ? owner->host : nullptr;
    if (!host)
        return;
    // Cut and Copy are switched together; a device the host does not supply is skipped.
    for (Dev_DisEn_andIndsList* d : {host->CutDevice(), host->CopyDevice()}) {
        if (!d)
            continue;
        if (on)
            d->Enable();
        else
            d->Disable();
    }
}

void SelectionTracker::Reset(const Scroll_Iter& p) {
    selection.ResetSelection(p);
    // The drop point is re-seated only when there is an owner to place it in.
    dragEnded = 0;
    if (owner)
        dropPoint.SetToFirstLine(owner, p.BasePoint());
}

void SelectionTracker::Begin() {
    // Begin does nothing while already active, so the identity is stamped once per selection.
    if (active)
        return;
    active = 1;
    droppedHere = 0;
    pressedInside = 0;
    GetSystemTimeAsFileTime(&dragIdentity);
    // The identity must tell "a selection" from "none".
    if (dragIdentity.dwLowDateTime == 0 && dragIdentity.dwHighDateTime == 0)
        dragIdentity.dwLowDateTime = 1;
    SwitchCutCopy(true);
    dragEnded = 0;
    extending = 1;
}

void SelectionTracker::Cancel(const Scroll_Iter& p) {
    extending = 0;
    // extending is cleared even when there is nothing to cancel.
    if (!active)
        return;
    active = 0;
    droppedHere = 0;
    pressedInside = 0;
    dragIdentity = FILETIME{0, 0};
    SwitchCutCopy(false);
    selection.Collapse();
    // After the collapse, the positions and the drop point are re-seated at p.
    Reset(p);
    dragEnded = 0;
}

void SelectionTracker::CancelAndReset(const Scroll_Iter& p) {
    Cancel(p);
    selection.Reset(p);
}

void SelectionTracker::MoveCaretByKey(const Scroll_Iter& p) {
    // Four cases follow. Active with Shift extends the selection. Active without Shift drops it.
    // Inactive without Shift only moves the caret. Inactive with Shift begins a selection and
    // extends it. An extension that ends empty cancels the selection.
    const bool shift = ShiftDown();
    if (active && shift) {
        selection.ExtendTo(p);
        if (selection.IsEmpty())
            CancelAndReset(p);
    } else if (active) {
        CancelAndReset(p);
    } else if (!shift) {
        selection.Reset(p);
    } else {
        Begin();
        selection.ExtendTo(p);
        if (selection.IsEmpty())
            CancelAndReset(p);
    }
}

bool SelectionTracker::MouseDown(const Scroll_Iter& p) {
    extending = 0;
    buttonDown = 1;
    const bool shift = ShiftDown();
    // A plain click with no selection only places the caret.
    if (!active && !shift) {
        selection.Reset(p);
        droppedHere = 0;
        pressedInside = 0;
        return true;
    }
    if (!active) {
        Begin();
        selection.ExtendTo(p);
        if (selection.IsEmpty())
            CancelAndReset(p);
        return true;
    }
    if (shift) {
        selection.ExtendTo(p);
        if (selection.IsEmpty())
            CancelAndReset(p);
        return true;
    }
    // A press inside the selection records the drop point and returns false, so the caret stays
    // put and the press may become a drag.
    if (selection.current && selection.current->Contains(p)) {
        dropPoint = p;
        droppedHere = 0;
        pressedInside = 1;
        return false;
    }
    CancelAndReset(p);
    return true;
}

void SelectionTracker::MouseMove(const Scroll_Iter& p) {
    if (!active) {
        // With no selection and no button held, a move is only hover and changes nothing.
        if (!buttonDown)
            return;
        selection.ExtendTo(p);
        // Dragging from a plain click activates the selection only once it covers something, so a
        // click without movement never turns on Cut and Copy.
        if (!selection.IsEmpty()) {
            Begin();
            extending = 1;
        }
        return;
    }
    // Once a drag has ended without a drop, moves are ignored until the button is released.
    if (dragEnded)
        return;
    if (buttonDown) {
        if (owner)
            owner->SetViewsPointer1();
        // A press made inside the selection turns movement into dragging the selection, not
        // extending it.
        if (pressedInside) {
            extending = 1;
            if (owner)
                owner->StartDragSelection();
            return;
        }
        selection.ExtendTo(p);
        if (selection.IsEmpty())
            CancelAndReset(p);
        else
            extending = 1;
        return;
    }
    if (!owner)
        return;
    // While hovering, the pointer depends on whether p lies over the selection's content.
    if (selection.current && selection.current->ContainsContent(p))
        owner->SetViewsPointer0();
    else
        owner->SetViewsPointer1();
}

void SelectionTracker::MouseUp(const Scroll_Iter& p) {
    buttonDown = 0;
    if (!active)
        return;
    dragEnded = 0;
    if (selection.IsEmpty()) {
        Cancel(p);
        return;
    }
    // An extended or Shift-release keeps the selection. A click released inside the selection
    // without any drag drops it at p.
    if (extending || ShiftDown())
        return;
    CancelAndReset(p);
}

void SelectionTracker::MouseUpAfterDoubleClick(const Scroll_Iter& p) {
    buttonDown = 0;
    if (!active)
        return;
    // Unlike MouseUp, a non-empty selection is kept whether or not it was extended.
    dragEnded = 0;
    if (selection.IsEmpty())
        Cancel(p);
}

void SelectionTracker::EndDragWithoutDrop() {
    pressedInside = 0;
    dragEnded = 1;
}

void SelectionTracker::SetDropPointAt(i32 x, i32 y) {
    // Normalizing places the drop point as a click would place the caret.
    dropPoint.SetToPoint(x, y);
    dropPoint.NormalizeCaretPosition();
}

bool SelectionTracker::CanDropAtDropPoint() const {
    // Outside tables any point is allowed; inside one, only a cell, and only if the current state
    // permits dropping into cells.
    if (!dropPoint.InTable())
        return true;
    return dropPoint.InCell() && selection.current && selection.current->MayDropIntoCell();
}

bool SelectionTracker::DropPointOutsideSelection() const {
    return selection.current && selection.current->Outside(dropPoint);
}

void SelectionTracker::WidenOverStylePosts() {
    if (!selection.current)
        return;
    // The begin is moved back over style posts. The end is moved forward only when it is not in
    // the middle of an element.
    ScrSelCommon::StepBackOverPosts(selection.current->Begin());
    Scroll_Iter& end = selection.current->End();
    if (!end.InsideElement())
        ScrSelCommon::StepForwardOverPosts(end);
}
