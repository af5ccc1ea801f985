// The selection with its mouse and keyboard protocol: press, drag and
// release, Shift with clicks and caret keys, dragging the selection away,
// and switching the Cut and Copy commands on and off.
#pragma once

#include "view/Selection.h"
#include "win/types.h"

class SelectionTracker {
public:
    explicit SelectionTracker(Scroll* owner);
    ~SelectionTracker() = default;
    SelectionTracker(const SelectionTracker&) = delete;
    SelectionTracker& operator=(const SelectionTracker&) = delete;

    void Reset(const Scroll_Iter& p);
    void Begin();
    void Cancel(const Scroll_Iter& p);
    void MoveCaretByKey(const Scroll_Iter& p);
    // Whether the view model goes on placing the caret at p (false: the
    // press lies inside the selection and may start a drag).
    bool MouseDown(const Scroll_Iter& p);
    void MouseMove(const Scroll_Iter& p);
    void MouseUp(const Scroll_Iter& p);
    void MouseUpAfterDoubleClick(const Scroll_Iter& p);
    void EndDragWithoutDrop();
    // The drop point at a document point where the selection itself was
    // dropped, placed as a click there places the caret: beyond the end of
    // a cell's or a paragraph's last line it stands before the paragraph
    // end, not after it on the tag that follows.
    void SetDropPointAt(i32 x, i32 y);
    bool CanDropAtDropPoint() const;
    bool DropPointOutsideSelection() const;
    void WidenOverStylePosts();

    bool IsActive() const { return active != 0; }
    bool IsCollapsed() const { return selection.IsEmpty(); }
    u64 DragIdentity() const { return u64(dragIdentity.dwHighDateTime) << 32 | dragIdentity.dwLowDateTime; }

    Selection selection;
    Scroll* owner;
    Scroll_Iter dropPoint;
    u8 buttonDown = 0;
    u8 droppedHere = 0;
    u8 pressedInside = 0;
    u8 active = 0;
    u8 extending = 0;
    u8 dragEnded = 0;
    FILETIME dragIdentity{0, 0};

private:
    void SwitchCutCopy(bool on);
    void CancelAndReset(const Scroll_Iter& p);
    static bool ShiftDown();
};
