// The list view of the drop-down lists: the lines of a DropListModel in a
// pane, scrolled vertically by whole lines and horizontally by pixels, with
// a vertical bar while more lines exist than fit, a horizontal bar while
// the widest line is wider than the pane, and a corner piece where both
// meet. The view is the popup's root frame and mouse distributor: a
// right-anchored row of the pane column (the pane above the horizontal bar)
// and, while there is a vertical bar, the bar column (the bar above the
// corner).
//
// At construction the view grows to make room for its bars; a later change
// of its height takes the room from the pane instead, and bars come and go
// as the sizes demand. A model without lines (or of lines without height)
// shows an empty pane and never divides by its line height.
#pragma once

#include "widgets/DropListModel.h"
#include "widgets/FrameLeaves.h"
#include "widgets/FramesWithMouse.h"
#include "widgets/IScrollView.h"
#include "widgets/ScrollBarLooks.h"

class ScrollBarHoriz;
class ScrollBarVert;
class TimerServer;

// The pane: paints the model's lines at the view's scroll position and
// turns mouse messages into the view's mouse operations. It keeps at least
// 20 pixels in each direction and tells the view about every size change.
class ScrollScreenM : public FrameLTal, public FrameTerminal {
public:
    static constexpr i32 kMinSize = 20;

    ScrollScreenM(const Rectl& r, Background* painter, IMouse* mouse, DropListModel* model, IScrollView* view);
    ScrollScreenM(const Rectl& r, IMouse* mouse, DropListModel* model, IScrollView* view);
    ~ScrollScreenM() override = default;

    void OnMouseEnter() override { SetCursorOfKind(); }
    void HandleMouse(const WinMsg& msg) override;
    void PaintContents() override;

    i32 ClampRightShift(i32 d) override;
    i32 ClampLeftShift(i32 d) override { return -ClampRightShift(-d); }
    i32 ClampBottomShift(i32 d) override;
    i32 ClampTopShift(i32 d) override { return -ClampBottomShift(-d); }
    void ShiftRightEdge(i32 d) override;
    void ShiftLeftEdge(i32 d) override;
    void ShiftBottomEdge(i32 d) override;
    void ShiftTopEdge(i32 d) override;

    IMouse* mouse;
    DropListModel* model;
    IScrollView* view;
    // 0 arrow, 1 I-beam, 2 west-east, 3 north-south sizing.
    i32 cursorKind = 0;

private:
    void SetCursorOfKind();
    void ResizeRight(i32 d);
    void ResizeBottom(i32 d);
};

class ScrollView0 : public IScrollView, public FrameHorizRTalInfInfWithMouse {
public:
    // gc is not used. The looks and the timer server go to the bars;
    // barWidth is the vertical bar's thickness and the horizontal bar's knob
    // length, barHeight the reverse.
    ScrollView0(GrCont* gc, Window* window, const Rectl& r, CursorSet* cursors, TimerServer* timerServer,
                DropListModel* model, const ScrollBarLooks& looks, i32 barWidth, i32 barHeight);
    ~ScrollView0() override;

    // The frame's own press and release (without a point) stay visible.
    using FrameHorizRTalInfInfWithMouse::OnLButtonDown;
    using FrameHorizRTalInfInfWithMouse::OnLButtonUp;
    // IScrollView, points in window coordinates.
    void OnLButtonDown(i32 x, i32 y) override;
    void OnLButtonUp(i32 x, i32 y) override;
    void OnRButtonDown(i32 x, i32 y) override;
    void OnRButtonUp(const WinMsg&) override {}
    void OnMButtonDown() override {}
    void OnLButtonDoubleClick() override {}
    void OnMouseMove(i32 x, i32 y) override;
    IMouseReceptor* MouseReceptor() override { return &pane; }
    void SetCursorArrow() override {}
    void SetCursorIBeam() override {}
    void SetCursorSizeWE() override {}
    void SetCursorSizeNS() override {}
    i32 PaneWidth() override { return paneWidth; }
    i32 PaneHeight() override { return visibleLines * model->lineHeight; }
    i32 VisibleLineCount() override { return visibleLines; }
    i32 ContentWidth() override { return model->widest; }
    i32 ContentHeight() override { return model->lineHeight * model->count; }
    i32 LineCount() override { return model->count; }
    i32 ExtraHeight() override { return 0; }
    i32 OffsetX() override { return offsetX; }
    i32 OffsetY() override { return firstLine * model->lineHeight; }
    i32 PaneLeft() override { return pane.extent.left; }
    i32 PaneTop() override { return pane.extent.top; }
    i32 FirstVisibleLine() override { return firstLine; }
    void StepRight() override { ScrollHorizTo(offsetX + 10); }
    void StepDown() override { ScrollSteps(1); }
    void ScrollSteps(i32 n) override { ScrollVertTo(firstLine + n); }
    void PageRight() override { ScrollHorizTo(offsetX + HorizPage()); }
    void PageDown() override { ScrollVertTo(firstLine + VertPage()); }
    void StepLeft() override { ScrollHorizTo(offsetX - 10); }
    void StepUp() override { ScrollSteps(-1); }
    void PageLeft() override { ScrollHorizTo(offsetX - HorizPage()); }
    void PageUp() override { ScrollVertTo(firstLine - VertPage()); }
    void SetOffsetXFromHandle(i32 p) override;
    void SetOffsetYFromHandle(i32 p) override;
    void RepaintAll() override;
    bool MapClipRect(Rectl& r) override;
    bool MapClipVerticalSegment(i32&, i32&, i32&) override { return false; }
    bool MapClipHorizontalSegment(i32&, i32&, i32&) override { return false; }
    void RepaintDocumentRect(const Rectl& r) override;
    void PaintPaneBackground() override;
    bool UpdateHorizontalBar() override;
    bool UpdateVerticalBar() override;
    void RepaintBars() override;
    void RepaintHorizontalBar() override;
    void RepaintVerticalBar() override;
    bool PaneIntersects(const Rectl&) override { return true; }
    Rectl PaneRect() override { return Rectl(pane.left, pane.top, pane.right, pane.bottom); }
    void WidthChanged() override {}
    void HeightChanged() override { UpdateVerticalBar(); }
    void ScrollToY(i32 line) override { ScrollVertTo(line); }
    void MakeYVisible(i32, i32) override {}

    // Frame: the bars, the corner, then the lines.
    void PaintContents() override;
    // The pane gives up (or takes back) the height; the bars are fitted.
    void ShiftBottomEdge(i32 d) override;
    // Never reached: the row always finds a child.
    void HandleMouse(const WinMsg& msg) override;

    // The lines within clip (window coordinates), under the document lock.
    void PaintLines(const Rectl& clip);

    DropListModel* model;
    ScrollScreenM pane;
    ScrollBarHoriz* horizontalBar = nullptr;
    ScrollBarVert* verticalBar = nullptr;
    FrameVertLTalInfInf paneColumn;
    FrameVertRTalFixInf* barColumn = nullptr;
    i32 firstLine = 0;
    i32 offsetX = 0;
    i32 visibleLines = 0;
    i32 paneWidth = 0;
    TimerServer* timerServer;
    ScrollBarLooks looks;
    i32 verticalBarWidth;
    i32 horizontalBarHeight;
    FrameRBalTerm* corner = nullptr;

private:
    // Whole lines that fit into a height; with lines of no height every
    // line counts as fitting.
    i32 LinesIn(i32 height) const;
    i32 VertPage() const { return visibleLines - 1 > 1 ? visibleLines - 1 : 1; }
    i32 HorizPage() const { return paneWidth - 1 > 1 ? paneWidth - 1 : 1; }
    void LimitFirstLine();
    void LimitOffsetX();
    void ScrollVertTo(i32 line);
    void ScrollHorizTo(i32 x);
    void PlaceBarsAtConstruction();
    void FitBars();
    ScrollBarVert* NewVerticalBar(const Rectl& r);
    void AddVerticalBarInside();
    void AddHorizontalBarInside();
    void RemoveVerticalBar();
    void RemoveHorizontalBar();
    // A point of the window in model coordinates.
    i32 ModelX(i32 x) const { return x - pane.extent.left; }
    i32 ModelY(i32 y) const { return y - pane.extent.top + firstLine * model->lineHeight; }
};
