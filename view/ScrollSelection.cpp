// The view model's side of the selection: clearing it, selecting a range of
// ordinals, the views' pointers, and keeping a selection across a full
// relayout.
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

void Scroll::ClearSelection() { selection.Cancel(caret.position); }

void Scroll::SelectOrdinalRange(u32 a, u32 b) {
    if (!lines.first)
        return;
    // The old selection's marks go first, or they would stay painted.
    if (selection.IsActive())
        ClearSelection();
    caret.position.SetToOrdinal(a);
    selection.Reset(caret.position);
    selection.selection.Reset(caret.position);
    selection.Begin();
    Scroll_Iter end(caret.position);
    end.SetToOrdinal(b);
    selection.selection.ExtendTo(end);
    if (selection.IsCollapsed()) {
        selection.Cancel(caret.position);
        selection.selection.Reset(caret.position);
        return;
    }
    // Not a mouse gesture: nothing is being extended.
    selection.extending = 0;
    selection.WidenOverStylePosts();
}

void Scroll::SetViewsPointer0() {
    if (views)
        views->SetCursorArrow();
}

void Scroll::SetViewsPointer1() {
    if (views)
        views->SetCursorIBeam();
}

void Scroll::SetViewsPointer2() {
    if (views)
        views->SetCursorSizeWE();
}

void Scroll::StartDragSelection() {
    if (host)
        host->StartDragSelection();
}

bool Scroll::SelectionIsCellBlock() const {
    return selection.IsActive() && selection.selection.current &&
           selection.selection.current->Kind() == IScrSel::kCellBlock;
}

bool Scroll::SaveSelectionForRelayout(u32* begin, u32* end) {
    if (!selection.IsActive())
        return false;
    selection.selection.RangeOrdinals(*begin, *end);
    ClearSelection();
    return true;
}

void Scroll::RestoreSelectionAfterRelayout(u32 begin, u32 end) {
    hitPosition.SetToOrdinal(begin);
    selection.Reset(hitPosition);
    selection.Begin();
    selection.selection.RestoreFromOrdinal(end);
    selection.extending = 0;
    if (selection.IsCollapsed())
        selection.Cancel(caret.position);
}
