// The document's view in the main window: the pane that shows the
// document (ScrollScreenA) with the horizontal scroll bar below it, the
// vertical bar on its right and the corner piece between the two. The view
// maps document coordinates into the window, scrolls by steps of 10 pixels
// and by pages of the pane less one pixel, keeps its bars in step, and
// takes drops over the pane.
//
//   +---------------------------+--+
//   | pane                      |v |
//   |                           |  |
//   +---------------------------+--+
//   | horizontal bar            |c |
//   +---------------------------+--+
#pragma once

#include "view/IDragDropTarg.h"
#include "widgets/FrameColumns.h"
#include "widgets/FrameLeaves.h"
#include "widgets/FrameRows.h"
#include "widgets/IScrollView.h"
#include "widgets/ScrollBarLooks.h"

class Background;
class GrCont;
class Mouse;
class Scroll;
class ScrollBarAVert;
class ScrollBarHoriz;
class TimerServer;

// The painters of the bars. The corner piece is painted with the trough's
// plain fill; it keeps its size, so that a resize moves it with the bars and
// never hands its room to them.
using ScrollViewLooks = ScrollBarLooks;

// The document pane. It is never erased: the lines and the page fills of
// the document cover every pixel, and the caret is drawn last. It never
// becomes narrower or lower than 20 pixels.
class ScrollScreenA : public FrameLTal, public FrameTerminal {
public:
    static constexpr i32 kSmallest = 20;
    // Cursor kinds.
    static constexpr i32 kArrow = 0;
    static constexpr i32 kIBeam = 1;
    static constexpr i32 kSizeWE = 2;
    static constexpr i32 kSizeNS = 3;

    ScrollScreenA(const Rectl& r, Background* painter, Mouse* mouseOwner, Scroll* document, IScrollView* owner);
    ~ScrollScreenA() override = default;

    i32 ClampLeftShift(i32 d) override { return -ClampRightShift(-d); }
    i32 ClampRightShift(i32 d) override;
    void ShiftLeftEdge(i32 d) override;
    void ShiftRightEdge(i32 d) override;
    i32 ClampTopShift(i32 d) override { return -ClampBottomShift(-d); }
    i32 ClampBottomShift(i32 d) override;
    void ShiftTopEdge(i32 d) override;
    void ShiftBottomEdge(i32 d) override;

    // The document over the whole pane, then the caret.
    void PaintContents() override;
    void Paint() override { PaintContents(); }
    // The part of the pane inside the clip, then the caret.
    void PaintRect(const Rectl& clip) override;
    // Mouse messages go to the owning view; the cursor follows every one.
    void HandleMouse(const WinMsg& msg) override;
    void OnMouseEnter() override { SetCursor(); }
    // Sets the pointer from the cursor kind.
    void SetCursor();

    Mouse* mouseOwner;
    Scroll* document;
    IScrollView* owner;
    i32 cursorKind = kArrow;

private:
    // The right edge and its extent by d, kept 20 pixels right of the left.
    void MoveRight(i32 d);
    void MoveBottom(i32 d);
};

class ScrollViewA : public IScrollView, public IDragDropTarg, public FrameHorizRTalInfInf {
public:
    static constexpr i32 kStep = 10;

    ScrollViewA(GrCont* gc, Scroll* document, const Rectl& r, Mouse* mouseOwner, TimerServer* timerServer,
                Background* paneBackground, const ScrollViewLooks& looks, i32 vertBarWidth = 16,
                i32 horizBarHeight = 16);
    ~ScrollViewA() override;

    // Mouse messages reach the pane and the bars directly.
    void HandleMouse(const WinMsg&) override {}
    void ShiftBottomEdge(i32 d) override;
    void ShiftRightEdge(i32 d) override;
    void ShiftLeftEdge(i32 d) override;

    bool CanDrop(i32 x, i32 y) override;
    bool Drop(i32 x, i32 y, IDataObject* data) override;

    // Window point to document point.
    POINT DocumentPoint(i32 x, i32 y) const { return POINT{x + X - pane.left, y + Y - pane.top}; }

    // The frame's own press and release (without a point) stay visible.
    using FrameHorizRTalInfInf::OnLButtonDown;
    using FrameHorizRTalInfInf::OnLButtonUp;
    void OnLButtonDown(i32 x, i32 y) override;
    void OnLButtonUp(i32 x, i32 y) override;
    void OnRButtonDown(i32 x, i32 y) override;
    void OnRButtonUp(const WinMsg& msg) override;
    void OnMButtonDown() override {}
    void OnLButtonDoubleClick() override;
    void OnMouseMove(i32 x, i32 y) override;
    IMouseReceptor* MouseReceptor() override { return static_cast<IMouseReceptor*>(&pane); }

    void SetCursorArrow() override { SetPaneCursor(ScrollScreenA::kArrow); }
    void SetCursorIBeam() override { SetPaneCursor(ScrollScreenA::kIBeam); }
    void SetCursorSizeWE() override { SetPaneCursor(ScrollScreenA::kSizeWE); }
    void SetCursorSizeNS() override { SetPaneCursor(ScrollScreenA::kSizeNS); }

    i32 PaneWidth() override { return pane.right - pane.left; }
    i32 PaneHeight() override { return pane.bottom - pane.top; }
    i32 VisibleLineCount() override { return 0; }
    i32 ContentWidth() override;
    i32 ContentHeight() override;
    i32 LineCount() override { return 0; }
    // Seven eighths of the pane: the document's end may be scrolled up to
    // one eighth of the pane below its top.
    i32 ExtraHeight() override { return (7 * PaneHeight()) >> 3; }
    i32 OffsetX() override { return X; }
    i32 OffsetY() override { return Y; }
    i32 PaneLeft() override { return pane.left; }
    i32 PaneTop() override { return pane.top; }
    i32 FirstVisibleLine() override { return 0; }

    void StepRight() override { ScrollHorizontally(X + kStep); }
    void StepDown() override { ScrollSteps(1); }
    void ScrollSteps(i32 n) override { ScrollVertically(Y + n * kStep); }
    void PageRight() override { ScrollHorizontally(X + Page(PaneWidth())); }
    void PageDown() override { ScrollVertically(Y + Page(PaneHeight())); }
    void StepLeft() override { ScrollHorizontally(X - kStep); }
    void StepUp() override { ScrollSteps(-1); }
    void PageLeft() override { ScrollHorizontally(X - Page(PaneWidth())); }
    void PageUp() override { ScrollVertically(Y - Page(PaneHeight())); }
    void SetOffsetXFromHandle(i32 handle) override;
    void SetOffsetYFromHandle(i32 handle) override;
    void RepaintAll() override;

    bool MapClipRect(Rectl& r) override;
    bool MapClipVerticalSegment(i32& x, i32& y1, i32& y2) override;
    bool MapClipHorizontalSegment(i32& y, i32& x1, i32& x2) override;
    void RepaintDocumentRect(const Rectl& r) override;
    void PaintPaneBackground() override;

    bool UpdateHorizontalBar() override;
    bool UpdateVerticalBar() override;
    void RepaintBars() override;
    void RepaintHorizontalBar() override;
    void RepaintVerticalBar() override;

    bool PaneIntersects(const Rectl& r) override { return pane.Intersects(r); }
    Rectl PaneRect() override { return Rectl(pane.left, pane.top, pane.right, pane.bottom); }
    void WidthChanged() override;
    void HeightChanged() override;
    void ScrollToY(i32 y) override { ScrollVertically(y); }
    void MakeYVisible(i32 top, i32 bottom) override;

    GrCont* gc;
    Scroll* document;
    Mouse* mouseOwner;
    TimerServer* timerServer;
    i32 Y = 0;
    i32 X = 0;
    i32 vertBarWidth;
    i32 horizBarHeight;
    ScrollViewLooks looks;
    ScrollScreenA pane;
    FrameVertLTal leftColumn;
    FrameVertRTal rightColumn;
    FrameRBalFixFix* corner = nullptr;
    ScrollBarHoriz* horizBar = nullptr;
    ScrollBarAVert* vertBar = nullptr;

private:
    static i32 Page(i32 paneSize) { return paneSize - 1 > 1 ? paneSize - 1 : 1; }
    void SetPaneCursor(i32 kind);
    // X := x (at least 0), clamped to the content; bar and pane repainted
    // when it changed.
    void ScrollHorizontally(i32 x);
    // Y := y (at least 0), clamped to the content and the extra height;
    // bar and pane repainted when it changed.
    void ScrollVertically(i32 y);
    // Clamps Y to the content and the extra height; true when it changed.
    bool ClampY();
};
