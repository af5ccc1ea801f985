// A scrollable view of a document-like content: it maps content coordinates
// into its window, clips to its visible pane, scrolls by steps, pages and to
// a y, and keeps its scroll bars in step. The document view and the list view
// of the drop-down lists implement it; the scroll bars read and drive it.
//
// Coordinates: a content point (dx, dy) is shown in the window at
// (dx + PaneLeft() - OffsetX(), dy + PaneTop() - OffsetY()).
#pragma once

#include "win/types.h"

class Rectl;
class IMouseReceptor;
struct WinMsg;

// Mouse messages as a view takes them; points are in window coordinates.
class IMouseMessages {
public:
    virtual void OnLButtonDown(i32 x, i32 y) = 0;
    virtual void OnLButtonUp(i32 x, i32 y) = 0;
    virtual void OnRButtonDown(i32 x, i32 y) = 0;
    virtual void OnRButtonUp(const WinMsg& msg) = 0;
    virtual void OnMButtonDown() = 0;
    virtual void OnLButtonDoubleClick() = 0;
    virtual void OnMouseMove(i32 x, i32 y) = 0;
    virtual IMouseReceptor* MouseReceptor() = 0;

protected:
    ~IMouseMessages() = default;
};

// The operations keep this order; implementations add their destructors
// after them. Views are never deleted through this interface.
class IScrollView : public IMouseMessages {
public:
    // Pane cursors: arrow, I-beam, west-east and north-south sizing.
    virtual void SetCursorArrow() = 0;
    virtual void SetCursorIBeam() = 0;
    virtual void SetCursorSizeWE() = 0;
    virtual void SetCursorSizeNS() = 0;

    virtual i32 PaneWidth() = 0;
    virtual i32 PaneHeight() = 0;
    // Rows shown at once (row-based views; 0 for the document view).
    virtual i32 VisibleLineCount() = 0;
    virtual i32 ContentWidth() = 0;
    virtual i32 ContentHeight() = 0;
    // Rows of content (row-based views; 0 for the document view).
    virtual i32 LineCount() = 0;
    // How far the content may be scrolled beyond its end.
    virtual i32 ExtraHeight() = 0;
    virtual i32 OffsetX() = 0;
    virtual i32 OffsetY() = 0;
    // The pane's top-left corner in window coordinates.
    virtual i32 PaneLeft() = 0;
    virtual i32 PaneTop() = 0;
    // The first row shown (row-based views; 0 for the document view).
    virtual i32 FirstVisibleLine() = 0;

    virtual void StepRight() = 0;
    virtual void StepDown() = 0;
    // Vertical scroll by n steps (negative: up).
    virtual void ScrollSteps(i32 n) = 0;
    virtual void PageRight() = 0;
    virtual void PageDown() = 0;
    virtual void StepLeft() = 0;
    virtual void StepUp() = 0;
    virtual void PageLeft() = 0;
    virtual void PageUp() = 0;
    // The offset a scroll bar computes for its handle at `handle`.
    virtual void SetOffsetXFromHandle(i32 handle) = 0;
    virtual void SetOffsetYFromHandle(i32 handle) = 0;
    // Updates and repaints both bars and repaints the pane.
    virtual void RepaintAll() = 0;

    // Maps a content rectangle into the window and intersects it with the
    // pane; true when something is left.
    virtual bool MapClipRect(Rectl& r) = 0;
    // Maps a vertical segment; false when it misses the pane, else clamps
    // y1 and y2 into the pane.
    virtual bool MapClipVerticalSegment(i32& x, i32& y1, i32& y2) = 0;
    // The same with the axes exchanged.
    virtual bool MapClipHorizontalSegment(i32& y, i32& x1, i32& x2) = 0;
    // Repaints a content rectangle at once from the content.
    virtual void RepaintDocumentRect(const Rectl& r) = 0;
    virtual void PaintPaneBackground() = 0;

    // Bring the bars' handles up to date; true when a handle changed.
    virtual bool UpdateHorizontalBar() = 0;
    virtual bool UpdateVerticalBar() = 0;
    virtual void RepaintBars() = 0;
    virtual void RepaintHorizontalBar() = 0;
    virtual void RepaintVerticalBar() = 0;

    // Whether a window rectangle meets the pane.
    virtual bool PaneIntersects(const Rectl& r) = 0;
    // The pane in window coordinates.
    virtual Rectl PaneRect() = 0;
    // The pane's width or height changed.
    virtual void WidthChanged() = 0;
    virtual void HeightChanged() = 0;
    virtual void ScrollToY(i32 y) = 0;
    // Scrolls as little as shows the content rows from top to bottom
    // (exclusive): rows below the pane come to stand at its foot, rows above
    // it at its top; the top wins when they are higher than the pane.
    virtual void MakeYVisible(i32 top, i32 bottom) = 0;

protected:
    ~IScrollView() = default;
};

// The vertical offset nearest to `offset` at which a pane `paneHeight` high
// shows the content rows from top to bottom (exclusive): unchanged when they
// are shown already, else with their bottom at the pane's foot or their top
// at the pane's top, the top first when they do not fit.
inline i32 OffsetShowing(i32 offset, i32 paneHeight, i32 top, i32 bottom) {
    if (bottom > offset + paneHeight)
        offset = bottom - paneHeight;
    if (top < offset)
        offset = top;
    return offset;
}
