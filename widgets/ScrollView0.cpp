/*
 * A list view that scrolls a DropListModel's lines in a pane, adding or removing a vertical bar,
 * counted in rows, and a horizontal bar, counted in pixels, as the content outgrows the view. The
 * view is itself the pane's mouse and scroll view, and also the bars' mouse and scroll view. The
 * pane forwards mouse messages to it, and it hands them to the model in model coordinates. The
 * scroll state is firstLine and offsetX, kept in range against visibleLines and paneWidth. FitBars
 * recomputes those two from the current size whenever the bottom edge moves. The corner frame
 * exists only while both bars do.
 */
#include "widgets/ScrollView0.h"

#include <cstdio>

#include "document/ElementPainting.h"
#include "foundation/CursorSet.h"
#include "foundation/Requirement.h"
#include "graphics/Backgrounds.h"
#include "widgets/ScrollBars.h"

// ---- The pane

ScrollScreenM::ScrollScreenM(const Rectl& r, Background* painter, IMouse* mouse, DropListModel* model,
                             IScrollView* view)
    : Frame(r, painter), mouse(mouse), model(model), view(view) {}

ScrollScreenM::ScrollScreenM(const Rectl& r, IMouse* mouse, DropListModel* model, IScrollView* view)
    : Frame(r), mouse(mouse), model(model), view(view) {}

// Kind 0 hands the cursor back to the mouse object; any other kind comes from the cursor set, and
// with no set the cursor stays as it is.
void ScrollScreenM::SetCursorOfKind() {
    if (cursorKind == 0) {
        if (mouse)
            mouse->RestoreCursor();
    } else if (cursorSet) {
        SetCursor((*cursorSet)[cursorKind]);
    }
}

void ScrollScreenM::HandleMouse(const WinMsg& msg) {
    // The cursor is set again on every message, so pointer moves within the pane keep the current
    // kind.
    SetCursorOfKind();
    const i32 x = msg.X(), y = msg.Y();
    switch (msg.message) {
    case WM_MOUSEMOVE:
        view->OnMouseMove(x, y);
        break;
    case WM_LBUTTONDOWN:
        view->OnLButtonDown(x, y);
        break;
    case WM_LBUTTONUP:
        // May delete the popup, the view and this pane.
        view->OnLButtonUp(x, y);
        break;
    case WM_LBUTTONDBLCLK:
        view->OnLButtonDoubleClick();
        break;
    case WM_RBUTTONDOWN:
        view->OnRButtonDown(x, y);
        break;
    case WM_RBUTTONUP:
        view->OnRButtonUp(msg);
        break;
    case WM_MBUTTONDOWN:
        view->OnMButtonDown();
        break;
    default:
        break;
    }
}

void ScrollScreenM::PaintContents() {
    // The model paints from the pane's corner moved back by the view's offsets, so the content at
    // (OffsetX, OffsetY) lands on that corner.
    model->Paint(extent.left - view->OffsetX(), extent.top - view->OffsetY(), *this);
}

// Gives back d while the right edge stays at least kMinSize past the left, else the shift that
// lands it exactly there: left 0, right 50, kMinSize 20 and d -40 give -30.
i32 ScrollScreenM::ClampRightShift(i32 d) { return left + kMinSize <= right + d ? d : left + kMinSize - right; }

// Here a bottom landing exactly on top + kMinSize takes the else branch, which yields the same d.
i32 ScrollScreenM::ClampBottomShift(i32 d) { return top + kMinSize < bottom + d ? d : top + kMinSize - bottom; }

void ScrollScreenM::ResizeRight(i32 d) {
    // Extent and rectangle move together to the clamped edge, so a shrink stops at kMinSize wide.
    i32 r = extent.right + d;
    if (r < extent.left + kMinSize)
        r = extent.left + kMinSize;
    SetExtentRight(r);
    SetRight(r);
}

void ScrollScreenM::ResizeBottom(i32 d) {
    i32 b = extent.bottom + d;
    if (b < extent.top + kMinSize)
        b = extent.top + kMinSize;
    SetExtentBottom(b);
    SetBottom(b);
}

void ScrollScreenM::ShiftRightEdge(i32 d) {
    if (d == 0)
        return;
    ResizeRight(d);
    view->WidthChanged();
}

void ScrollScreenM::ShiftLeftEdge(i32 d) {
    if (d == 0)
        return;
    // The right edge stays where it is: with d 10 on 0..100, the width first drops to 90 (0..90),
    // then the pane moves to 10..100.
    ResizeRight(-d);
    MoveX(d);
    view->WidthChanged();
}

void ScrollScreenM::ShiftBottomEdge(i32 d) {
    if (d == 0)
        return;
    ResizeBottom(d);
    view->HeightChanged();
}

void ScrollScreenM::ShiftTopEdge(i32 d) {
    if (d == 0)
        return;
    ResizeBottom(-d);
    MoveY(d);
    view->HeightChanged();
}

// ---- The view

ScrollView0::ScrollView0(GrCont* gc, Window* window, const Rectl& r, CursorSet* cursors, TimerServer* timerServer,
                         DropListModel* model, const ScrollBarLooks& looks, i32 barWidth, i32 barHeight)
    : Frame(r, nullptr),
      FrameHorizRTalInfInfWithMouse(cursors, window, r),
      model(model),
      pane(r, this, model, this),
      paneColumn(r),
      timerServer(timerServer),
      looks(looks),
      verticalBarWidth(barWidth),
      horizontalBarHeight(barHeight) {
    (void)gc;
    // The pane column is added before any bar, so a later vertical bar column is the view's last
    // child, which RemoveVerticalBar removes with RemoveLast.
    paneColumn.AddChild(&pane);
    AddChild(&paneColumn);
    PlaceBarsAtConstruction();
    // The model reaches the view through this pointer, which the destructor clears again.
    model->view = this;
}

ScrollView0::~ScrollView0() {
    model->view = nullptr;
    // Any of these is null while its bar or corner is absent, and deleting a null pointer does
    // nothing.
    delete barColumn;
    delete verticalBar;
    delete corner;
    delete horizontalBar;
}

i32 ScrollView0::LinesIn(i32 height) const {
    // A non-positive line height counts every line as visible; otherwise only whole lines count,
    // so a height of 95 with a line height of 20 gives 4.
    if (model->lineHeight <= 0)
        return model->count;
    return height / model->lineHeight;
}

ScrollBarVert* ScrollView0::NewVerticalBar(const Rectl& r) {
    return new ScrollBarVert(r, this, timerServer, this, looks, verticalBarWidth, horizontalBarHeight);
}

// At construction the bars go outside the given rectangle, the vertical one to its right and the
// horizontal one below it, so the view grows rather than the pane shrinking.
void ScrollView0::PlaceBarsAtConstruction() {
    visibleLines = LinesIn(bottom - top);
    paneWidth = right - left;
    // This test uses the full height, before any horizontal bar exists.
    if (visibleLines < model->count) {
        Rectl r(right, top, right + verticalBarWidth, bottom);
        barColumn = new FrameVertRTalFixInf(r);
        verticalBar = NewVerticalBar(r);
        barColumn->AddChild(verticalBar);
        AddChild(barColumn);
        LeaveAll();
        verticalBar->UpdateHandle();
    }
    if (model->widest > paneWidth) {
        horizontalBar = new ScrollBarHoriz(Rectl(left, bottom, pane.right, bottom + horizontalBarHeight), this,
                                           timerServer, this, looks, verticalBarWidth, horizontalBarHeight);
        paneColumn.AddChild(horizontalBar);
        SetBottom(paneColumn.bottom);
        LeaveAll();
        Requirement(pane.bottom == horizontalBar->top, "SV0_6");
        if (verticalBar) {
            Requirement(corner == nullptr, "SV0_4");
            // The corner fills the square to the right of the horizontal bar and under the
            // vertical one; it changes the bar column, so the vertical handle is placed again.
            corner = new FrameRBalTerm(Rectl(pane.right, pane.bottom, right, bottom), looks.handle);
            barColumn->AddChild(corner);
            LeaveAll();
            verticalBar->UpdateHandle();
        }
        horizontalBar->UpdateHandle();
    }
}

void ScrollView0::ShiftBottomEdge(i32 d) {
    // The pane column spreads the change over the pane (the horizontal bar
    // keeps its height); in the bar column the vertical bar takes it and the
    // corner moves along.
    paneColumn.ShiftBottomEdge(d);
    if (barColumn) {
        verticalBar->ShiftBottomEdge(d);
        // Keeps the corner directly under the vertical bar's new bottom.
        if (corner)
            corner->MoveY(verticalBar->bottom - corner->top);
        barColumn->SetBottom(barColumn->LastChild()->bottom);
    }
    SetBottom(bottom + d);
    // The bars are fitted to the new size first, then firstLine is limited to the new visible
    // count, and only then is the handle placed from it.
    FitBars();
    LimitFirstLine();
    UpdateVerticalBar();
}

void ScrollView0::FitBars() {
    const i32 H = bottom - top, W = right - left;
    const i32 n = model->count, c = model->widest;
    const i32 vw = verticalBarWidth, hh = horizontalBarHeight;
    Requirement(vw < W, "SV0_0");
    Requirement(hh < H, "SV0_1");
    // The room a bar takes can make the other direction overflow. With a height of 100, line
    // height 20, 5 lines, widest 300, W 290 and vw 15, the width overflows, and 5 lines don't fit
    // in LinesIn(85) = 4, so both bars are used.
    if (n <= LinesIn(H) && c <= W) {
        RemoveVerticalBar();
        RemoveHorizontalBar();
        visibleLines = LinesIn(H);
        paneWidth = W;
    } else if (n > LinesIn(H) && c <= W - vw) {
        RemoveHorizontalBar();
        visibleLines = LinesIn(H);
        paneWidth = W - vw;
        AddVerticalBarInside();
    } else if (n <= LinesIn(H - hh) && c > W) {
        RemoveVerticalBar();
        visibleLines = LinesIn(H - hh);
        paneWidth = W;
        AddHorizontalBarInside();
    } else {
        visibleLines = LinesIn(H - hh);
        paneWidth = W - vw;
        AddHorizontalBarInside();
        AddVerticalBarInside();
    }
}

void ScrollView0::AddVerticalBarInside() {
    if (verticalBar)
        return;
    const i32 vw = verticalBarWidth, hh = horizontalBarHeight;
    // With a horizontal bar present, the vertical bar stops hh above the bottom and the corner
    // below it takes the rest.
    Rectl r(right - vw, top, right, horizontalBar ? bottom - hh : bottom);
    barColumn = new FrameVertRTalFixInf(r);
    verticalBar = NewVerticalBar(r);
    barColumn->AddChild(verticalBar);
    if (horizontalBar) {
        Requirement(corner == nullptr, "SV0_5");
        corner = new FrameRBalTerm(Rectl(right - vw, bottom - hh, right, bottom), looks.handle);
        barColumn->AddChild(corner);
    }
    // The pane column gives the bar its room.
    paneColumn.ShiftChildrenRight(-vw);
    paneColumn.SetRight(paneColumn.right - vw);
    SetRight(paneColumn.right);
    AddChild(barColumn);
    LeaveAll();
    // Narrowing the pane column changed the horizontal bar's track, so its handle is placed again.
    if (horizontalBar)
        UpdateHorizontalBar();
    UpdateVerticalBar();
}

void ScrollView0::AddHorizontalBarInside() {
    if (horizontalBar)
        return;
    const i32 hh = horizontalBarHeight;
    // The bar spans the pane's width, and the pane column gives up hh at its bottom to make room
    // for it.
    horizontalBar = new ScrollBarHoriz(Rectl(left, bottom - hh, pane.right, bottom), this, timerServer, this, looks,
                                       verticalBarWidth, hh);
    paneColumn.DistributeHeight(-hh);
    paneColumn.SetBottom(paneColumn.bottom - hh);
    paneColumn.AddChild(horizontalBar);
    LeaveAll();
    Requirement(pane.bottom == horizontalBar->top, "SV0_6");
    if (verticalBar) {
        Requirement(corner == nullptr, "SV0_4");
        // An existing vertical bar gives up hh at its bottom to the corner.
        verticalBar->ShiftBottomEdge(-hh);
        corner = new FrameRBalTerm(Rectl(pane.right, pane.bottom, right, bottom), looks.handle);
        barColumn->AddChild(corner);
        LeaveAll();
        UpdateVerticalBar();
    }
    UpdateHorizontalBar();
}

void ScrollView0::RemoveVerticalBar() {
    if (!verticalBar)
        return;
    const i32 vw = verticalBarWidth;
    // The pane column regains the bar's width, which must bring it back to the view's right edge
    // before the bar column, the view's last child, is removed.
    paneColumn.ShiftChildrenRight(vw);
    paneColumn.SetRight(paneColumn.right + vw);
    LeaveAll();
    Requirement(paneColumn.right == right, "SV0_3");
    RemoveLast();
    delete barColumn;
    delete verticalBar;
    delete corner;
    barColumn = nullptr;
    verticalBar = nullptr;
    corner = nullptr;
}

void ScrollView0::RemoveHorizontalBar() {
    if (!horizontalBar)
        return;
    const i32 hh = horizontalBarHeight;
    // Only the pane regains the height, which leaves the bar as the pane column's last child for
    // RemoveLast.
    pane.ShiftBottomEdge(hh);
    LeaveAll();
    paneColumn.RemoveLast();
    delete horizontalBar;
    horizontalBar = nullptr;
    if (verticalBar) {
        Requirement(corner != nullptr, "SV0_9");
        // The vertical bar takes back the corner's height and reaches the view's bottom again.
        verticalBar->ShiftBottomEdge(hh);
        LeaveAll();
        Requirement(verticalBar->bottom == bottom, "SV0_2");
        barColumn->RemoveLast();
        delete corner;
        corner = nullptr;
        barColumn->SetBottom(verticalBar->bottom);
    }
}

void ScrollView0::LimitFirstLine() {
    const i32 n = model->count, v = visibleLines;
    // Keeps the last screen full: 50 lines, 10 visible and firstLine 45 give 40; when every line
    // fits, the result is 0. A firstLine already in range is kept.
    if (firstLine + v > n)
        firstLine = v < n ? n - v : 0;
}

void ScrollView0::LimitOffsetX() {
    const i32 c = model->widest, w = paneWidth;
    if (offsetX + w > c)
        offsetX = w < c ? c - w : 0;
}

void ScrollView0::ScrollVertTo(i32 line) {
    if (!verticalBar)
        return;
    const i32 old = firstLine;
    // firstLine is clamped to 0..n-v; an unchanged line repaints nothing, otherwise the handle is
    // placed, the bar repainted and the pane's lines redrawn.
    firstLine = line > 0 ? line : 0;
    LimitFirstLine();
    if (firstLine == old)
        return;
    UpdateVerticalBar();
    verticalBar->Paint();
    PaintLines(pane);
}

void ScrollView0::ScrollHorizTo(i32 x) {
    if (!horizontalBar)
        return;
    const i32 old = offsetX;
    offsetX = x > 0 ? x : 0;
    LimitOffsetX();
    if (offsetX == old)
        return;
    UpdateHorizontalBar();
    horizontalBar->Paint();
    PaintLines(pane);
}

void ScrollView0::SetOffsetYFromHandle(i32 p) {
    if (verticalBar)
        ScrollToY(verticalBar->ContentOffsetFromHandle(p - verticalBar->TrackStart()));
}

void ScrollView0::SetOffsetXFromHandle(i32 p) {
    if (horizontalBar)
        ScrollHorizTo(horizontalBar->ContentOffsetFromHandle(p - horizontalBar->TrackStart()));
}

bool ScrollView0::UpdateVerticalBar() {
    if (!verticalBar)
        return false;
    // LimitFirstLine never changes a firstLine of 0, so the call is skipped for it.
    if (firstLine != 0)
        LimitFirstLine();
    return verticalBar->UpdateHandle();
}

bool ScrollView0::UpdateHorizontalBar() {
    if (!horizontalBar)
        return false;
    if (offsetX != 0)
        LimitOffsetX();
    return horizontalBar->UpdateHandle();
}

void ScrollView0::RepaintAll() {
    if (verticalBar) {
        UpdateVerticalBar();
        verticalBar->Paint();
    }
    if (horizontalBar) {
        UpdateHorizontalBar();
        horizontalBar->Paint();
    }
    PaintLines(pane);
}

void ScrollView0::RepaintBars() {
    if (barColumn)
        barColumn->Paint();
    if (horizontalBar)
        horizontalBar->Paint();
}

void ScrollView0::RepaintHorizontalBar() {
    if (horizontalBar)
        horizontalBar->Paint();
}

void ScrollView0::RepaintVerticalBar() {
    if (barColumn)
        barColumn->Paint();
}

bool ScrollView0::MapClipRect(Rectl& r) {
    // Maps a document rectangle to window coordinates by the pane origin less the scrolled lines,
    // then clips it to the pane: with line height 20, firstLine 3 and pane top 100, document y 80
    // maps to 120.
    const i32 dx = pane.extent.left, dy = pane.extent.top - firstLine * model->lineHeight;
    i32 l = r.left + dx, t = r.top + dy, rr = r.right + dx, b = r.bottom + dy;
    if (l < pane.left)
        l = pane.left;
    if (t < pane.top)
        t = pane.top;
    if (rr > pane.right)
        rr = pane.right;
    if (b > pane.bottom)
        b = pane.bottom;
    r.Set(l, t, rr, b);
    // False when clipping leaves nothing to paint.
    return l < rr && t < b;
}

void ScrollView0::RepaintDocumentRect(const Rectl& r) {
    Rectl clip(r.left, r.top, r.right, r.bottom);
    if (MapClipRect(clip))
        PaintLines(clip);
}

void ScrollView0::PaintPaneBackground() {
    if (!pane.background.painter)
        return;
    DocumentLockScope lock;
    pane.background.painter->Draw(pane, pane.extent, pane.background.state);
}

void ScrollView0::PaintLines(const Rectl& clip) {
    DocumentLockScope lock;
    // The origin is the pane's corner less the horizontal offset and the height of the lines above
    // firstLine.
    model->Paint(pane.extent.left - offsetX, pane.extent.top - firstLine * model->lineHeight, clip);
}

void ScrollView0::PaintContents() {
    // The bars and the corner are painted first, then the lines.
    if (horizontalBar)
        horizontalBar->Paint();
    if (verticalBar)
        verticalBar->Paint();
    if (corner)
        corner->Paint();
    PaintLines(pane);
}

void ScrollView0::HandleMouse(const WinMsg&) { std::fputs(" ScrollView0 this should not happen", stderr); }

// ModelX and ModelY convert pane coordinates before the model sees them.
void ScrollView0::OnLButtonDown(i32 x, i32 y) { model->OnLButtonDown(ModelX(x), ModelY(y)); }
void ScrollView0::OnLButtonUp(i32 x, i32 y) { model->OnLButtonUp(ModelX(x), ModelY(y)); }
void ScrollView0::OnRButtonDown(i32 x, i32 y) { (void)ModelX(x), (void)ModelY(y); }
void ScrollView0::OnMouseMove(i32 x, i32 y) { model->OnMouseMove(ModelX(x), ModelY(y)); }
