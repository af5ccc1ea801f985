// What view and editing tests and the benchmarks show a view model through.
#pragma once

#include "foundation/Rectl.h"
#include "view/Scroll.h"
#include "widgets/IScrollView.h"

// A view over a pane of a headless canvas: document point (x, y) shows at
// window point (pane.left + x - offsetX, pane.top + y - offsetY). It maps and
// clips by that rule, repaints through the view model, and scrolls only
// vertically, in steps of 10 px, within the content height and the room
// below it (7/8 of the pane). Mouse, cursors and bars do nothing.
class PaneView : public IScrollView {
public:
    PaneView(Scroll* model, Rectl pane) : model(model), pane(pane) {}

    void OnLButtonDown(i32, i32) override {}
    void OnLButtonUp(i32, i32) override {}
    void OnRButtonDown(i32, i32) override {}
    void OnRButtonUp(const WinMsg&) override {}
    void OnMButtonDown() override {}
    void OnLButtonDoubleClick() override {}
    void OnMouseMove(i32, i32) override {}
    IMouseReceptor* MouseReceptor() override { return nullptr; }
    void SetCursorArrow() override {}
    void SetCursorIBeam() override {}
    void SetCursorSizeWE() override {}
    void SetCursorSizeNS() override {}
    i32 PaneWidth() override { return pane.Width(); }
    i32 PaneHeight() override { return pane.Height(); }
    i32 VisibleLineCount() override { return 0; }
    i32 ContentWidth() override;
    i32 ContentHeight() override;
    i32 LineCount() override { return 0; }
    i32 ExtraHeight() override { return (7 * PaneHeight()) >> 3; }
    i32 OffsetX() override { return x; }
    i32 OffsetY() override { return y; }
    i32 PaneLeft() override { return pane.left; }
    i32 PaneTop() override { return pane.top; }
    i32 FirstVisibleLine() override { return 0; }
    void StepRight() override {}
    void StepDown() override { ScrollSteps(1); }
    void ScrollSteps(i32 n) override { ScrollToY(y + 10 * n); }
    void PageRight() override {}
    void PageDown() override { ScrollToY(y + PaneHeight() - 1); }
    void StepLeft() override {}
    void StepUp() override { ScrollSteps(-1); }
    void PageLeft() override {}
    void PageUp() override { ScrollToY(y - PaneHeight() + 1); }
    void SetOffsetXFromHandle(i32) override {}
    void SetOffsetYFromHandle(i32) override {}
    void RepaintAll() override;
    bool MapClipRect(Rectl& r) override;
    bool MapClipVerticalSegment(i32& sx, i32& y1, i32& y2) override;
    bool MapClipHorizontalSegment(i32& sy, i32& x1, i32& x2) override;
    void RepaintDocumentRect(const Rectl& r) override;
    void PaintPaneBackground() override {}
    bool UpdateHorizontalBar() override { return false; }
    bool UpdateVerticalBar() override { return false; }
    void RepaintBars() override {}
    void RepaintHorizontalBar() override {}
    void RepaintVerticalBar() override {}
    bool PaneIntersects(const Rectl& r) override { return pane.Intersects(r); }
    Rectl PaneRect() override { return pane; }
    void WidthChanged() override {}
    void HeightChanged() override {}
    void ScrollToY(i32 ny) override;
    void MakeYVisible(i32 top, i32 bottom) override;

    Scroll* model;
    Rectl pane;
    i32 x = 0;
    i32 y = 0;
};
