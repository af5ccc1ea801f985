/*
 * Implements the document pane and the scrolling view that frames it. The pane passes each mouse
 * message to its owning view, which turns the window point into a document point (adding the
 * offsets X and Y, subtracting the pane's top-left) before calling the Scroll. The pane's edge
 * shifts keep it at least kSmallest pixels wide and high and report width or height changes back
 * to the view. The view owns the two bars and the corner and places them in two columns beside the
 * pane. Each change of X or Y is clamped to the content, then the bar handles are updated and the
 * bars and pane repainted inside a DocumentLockScope.
 */
#include "view/ScrollViewA.h"

#include <algorithm>

#include "document/ElementPainting.h"
#include "foundation/CursorSet.h"
#include "graphics/Backgrounds.h"
#include "graphics/GrCont.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"
#include "widgets/Mouse.h"
#include "widgets/ScrollBars.h"

// ---------------------------------------------------------------- the pane

ScrollScreenA::ScrollScreenA(const Rectl& r, Background* painter, Mouse* mouseOwner, Scroll* document,
                             IScrollView* owner)
    : Frame(r, painter), mouseOwner(mouseOwner), document(document), owner(owner) {}

// Returns d unless moving the right edge by d would leave the pane narrower than kSmallest; then
// it returns the largest shrink allowed. Example: left 0, right 50, d -40 gives 10 < 20, so the
// result is 20 - 50 = -30.
i32 ScrollScreenA::ClampRightShift(i32 d) {
    if (right + d < left + kSmallest)
        return left + kSmallest - right;
    return d;
}

// The vertical twin of ClampRightShift, measured from the top edge.
i32 ScrollScreenA::ClampBottomShift(i32 d) {
    if (bottom + d < top + kSmallest)
        return top + kSmallest - bottom;
    return d;
}

void ScrollScreenA::MoveRight(i32 d) {
    // The extent and the visible right edge are kept equal, with the width never below kSmallest.
    extent.right = std::max(extent.right + d, extent.left + kSmallest);
    right = extent.right;
}

void ScrollScreenA::MoveBottom(i32 d) {
    extent.bottom = std::max(extent.bottom + d, extent.top + kSmallest);
    bottom = extent.bottom;
}

void ScrollScreenA::ShiftRightEdge(i32 d) {
    if (d == 0)
        return;
    MoveRight(d);
    owner->WidthChanged();
}

void ScrollScreenA::ShiftLeftEdge(i32 d) {
    if (d == 0)
        return;
    // A left edge moving by d shrinks the width by d and then moves the frame by d, before the
    // owner re-wraps the document.
    MoveRight(-d);
    MoveX(d);
    owner->WidthChanged();
}

void ScrollScreenA::ShiftBottomEdge(i32 d) {
    if (d == 0)
        return;
    // A height change only makes the owner clamp Y and update its bar; nothing is wrapped again.
    MoveBottom(d);
    owner->HeightChanged();
}

void ScrollScreenA::ShiftTopEdge(i32 d) {
    if (d == 0)
        return;
    MoveBottom(-d);
    MoveY(d);
    owner->HeightChanged();
}

void ScrollScreenA::PaintContents() {
    if (!document)
        return;
    // The document origin is placed at (left - X, top - Y), so document point (X, Y) falls on the
    // pane's top-left corner. The caret is drawn after the lines because the pane is never erased
    // and the lines would cover it.
    document->PaintRect(left - owner->OffsetX(), top - owner->OffsetY(), Rectl(left, top, right, bottom));
    document->DrawCaret();
}

void ScrollScreenA::PaintRect(const Rectl& clip) {
    if (!document)
        return;
    // The clip is cut down to the pane; an empty result paints nothing.
    const Rectl c(std::max(clip.left, left), std::max(clip.top, top), std::min(clip.right, right),
                  std::min(clip.bottom, bottom));
    if (c.left >= c.right || c.top >= c.bottom)
        return;
    document->PaintRect(left - owner->OffsetX(), top - owner->OffsetY(), c);
    if (GrCont* gc = document->Context()) {
        // The guard limits the caret drawing to the repainted rectangle.
        GrContClipGuard clipToRepaint(*gc, c);
        document->DrawCaret();
    }
}

void ScrollScreenA::HandleMouse(const WinMsg& msg) {
    const i32 x = msg.X(), y = msg.Y();
    switch (msg.message) {
    case WM_MOUSEMOVE:
        owner->OnMouseMove(x, y);
        break;
    case WM_LBUTTONDOWN:
        owner->OnLButtonDown(x, y);
        break;
    case WM_LBUTTONUP:
        owner->OnLButtonUp(x, y);
        break;
    case WM_LBUTTONDBLCLK:
        owner->OnLButtonDoubleClick();
        break;
    case WM_RBUTTONDOWN:
        owner->OnRButtonDown(x, y);
        break;
    case WM_RBUTTONUP:
        owner->OnRButtonUp(msg);
        break;
    case WM_MBUTTONDOWN:
        owner->OnMButtonDown();
        break;
    default:  // the right double click and everything else
        break;
    }
    // The cursor is set after every message because the document may have changed cursorKind while
    // handling it, through the view's SetCursor calls.
    SetCursor();
}

void ScrollScreenA::SetCursor() {
    if (!mouseOwner)
        return;
    // The arrow restores the mouse owner's own cursor. Every other kind indexes the owner's cursor
    // set directly, so kinds must be valid indices into that set.
    if (cursorKind == kArrow) {
        mouseOwner->RestoreCursor();
        return;
    }
    if (mouseOwner->cursors)
        ::SetCursor((*mouseOwner->cursors)[cursorKind]);
}

// ---------------------------------------------------------------- the view

ScrollViewA::ScrollViewA(GrCont* gc, Scroll* document, const Rectl& r, Mouse* mouseOwner, TimerServer* timerServer,
                         Background* paneBackground, const ScrollViewLooks& looks, i32 vertBarWidth,
                         i32 horizBarHeight)
    : Frame(r, nullptr),
      FrameHorizRTalInfInf(r),
      gc(gc),
      document(document),
      mouseOwner(mouseOwner),
      timerServer(timerServer),
      vertBarWidth(vertBarWidth),
      horizBarHeight(horizBarHeight),
      looks(looks),
      pane(Rectl(r.left, r.top, r.right - vertBarWidth, r.bottom - horizBarHeight), paneBackground, mouseOwner,
           document, this),
      leftColumn(Rectl(r.left, r.top, r.right - vertBarWidth, r.bottom)),
      rightColumn(Rectl(r.right - vertBarWidth, r.top, r.right, r.bottom)) {
    leftColumn.SetExtentRight(frameInf);
    leftColumn.SetExtentBottom(frameInf);
    rightColumn.SetExtentBottom(frameInf);
    // The bars and the corner are placed on the pane's edges. Example: r = (0,0,400,300) with bars
    // 16 thick gives pane (0,0,384,284), corner (384,284,400,300), horizontal bar (0,284,384,300)
    // and vertical bar (384,0,400,284).
    const i32 paneRight = pane.right, paneBottom = pane.bottom;
    corner = new FrameRBalFixFix(Rectl(paneRight, paneBottom, r.right, r.bottom), looks.trough);
    horizBar = new ScrollBarHoriz(Rectl(r.left, paneBottom, paneRight, r.bottom), mouseOwner, timerServer, this, looks,
                                  horizBarHeight, horizBarHeight);
    vertBar = new ScrollBarAVert(Rectl(paneRight, r.top, r.right, paneBottom), mouseOwner, timerServer, this, looks,
                                 vertBarWidth, vertBarWidth);
    // In each column the first child added sits above the second: the pane over the horizontal
    // bar, the vertical bar over the corner.
    leftColumn.AddChild(&pane);
    leftColumn.AddChild(horizBar);
    rightColumn.AddChild(vertBar);
    rightColumn.AddChild(corner);
    AddChild(&leftColumn);
    AddChild(&rightColumn);
    // The first view built on a document gives it its main mouse owner; later views leave it as it
    // is.
    if (document) {
        document->AddView(this);
        if (!document->mainMouse)
            document->mainMouse = mouseOwner;
    }
}

ScrollViewA::~ScrollViewA() {
    // The view leaves the document's list before it is taken apart. It clears the main mouse owner
    // only when that owner is this view's.
    if (document) {
        document->RemoveView(this);
        if (document->mainMouse == mouseOwner)
            document->mainMouse = nullptr;
    }
    // The columns only hold references; the bars and the corner are ours.
    while (RemoveLast()) {
    }
    // Both levels of children are removed before the bars and the corner are deleted, so no frame
    // still lists them once they are freed.
    while (leftColumn.RemoveLast()) {
    }
    while (rightColumn.RemoveLast()) {
    }
    delete vertBar;
    delete horizBar;
    delete corner;
}

void ScrollViewA::ShiftBottomEdge(i32 d) {
    // The base frame moves the edge; the bar is repainted only when its handle actually changed.
    FrameHorizRTalInfInf::ShiftBottomEdge(d);
    if (UpdateVerticalBar()) {
        DocumentLockScope lock;
        RepaintVerticalBar();
    }
}

void ScrollViewA::ShiftRightEdge(i32 d) {
    FrameHorizRTalInfInf::ShiftRightEdge(d);
    if (UpdateHorizontalBar())
        RepaintHorizontalBar();
}

void ScrollViewA::ShiftLeftEdge(i32 d) {
    FrameHorizRTalInfInf::ShiftLeftEdge(d);
    if (UpdateHorizontalBar())
        RepaintHorizontalBar();
}

// A half-open test in window coordinates: the pane's right and bottom edges are outside it.
bool ScrollViewA::CanDrop(i32 x, i32 y) { return x >= pane.left && x < pane.right && y >= pane.top && y < pane.bottom; }

bool ScrollViewA::Drop(i32 x, i32 y, IDataObject* data) {
    if (!CanDrop(x, y) || !document)
        return false;
    // The drop point is passed to the document in document coordinates.
    const POINT p = DocumentPoint(x, y);
    return document->DropData(p.x, p.y, data);
}

void ScrollViewA::OnLButtonDown(i32 x, i32 y) {
    const POINT p = DocumentPoint(x, y);
    // The window x is passed along with the document point.
    if (document)
        document->MouseDown(p.x, p.y, x);
}

void ScrollViewA::OnLButtonUp(i32 x, i32 y) {
    const POINT p = DocumentPoint(x, y);
    if (document)
        document->MouseUp(p.x, p.y);
}

void ScrollViewA::OnRButtonDown(i32 x, i32 y) {
    const POINT p = DocumentPoint(x, y);
    if (document)
        document->OnRButtonDown(p.x, p.y);
}

void ScrollViewA::OnRButtonUp(const WinMsg& msg) {
    // The menu gets the raw message, so it keeps the window coordinates of the release.
    if (document)
        document->ShowEditMenu(msg);
}

void ScrollViewA::OnLButtonDoubleClick() {
    if (document)
        document->OnDoubleClick();
}

void ScrollViewA::OnMouseMove(i32 x, i32 y) {
    const POINT p = DocumentPoint(x, y);
    if (document)
        document->MouseMove(p.x, p.y);
}

void ScrollViewA::SetPaneCursor(i32 kind) { pane.cursorKind = kind; }

// With no document the content size is 0, so scrolling clamps every offset to 0.
i32 ScrollViewA::ContentWidth() { return document ? document->secondWidth : 0; }

i32 ScrollViewA::ContentHeight() { return document ? document->height : 0; }

void ScrollViewA::ScrollHorizontally(i32 x) {
    // Example: pane 300, content 1000, x 900 gives 300 + 900 > 1000, so nx = 700. A content of 200
    // or less (no wider than the pane) gives nx = 0. When nx equals the current X, nothing is
    // repainted.
    i32 nx = std::max(0, x);
    const i32 content = ContentWidth();
    if (PaneWidth() + nx > content)
        nx = PaneWidth() >= content ? 0 : content - PaneWidth();
    if (nx == X)
        return;
    X = nx;
    UpdateHorizontalBar();
    DocumentLockScope lock;
    RepaintHorizontalBar();
    pane.Paint();
}

bool ScrollViewA::ClampY() {
    i32 ny = std::max(0, Y);
    // The limit adds ExtraHeight to the content. Example: pane 400 gives an extra of 350; content
    // 1000 gives a limit of 1350; Y = 1200 gives 1600 > 1350, so Y = 950 and the document's end
    // sits 50 pixels below the pane top.
    const i32 limit = ContentHeight() + ExtraHeight();
    if (PaneHeight() + ny > limit)
        ny = PaneHeight() >= limit ? 0 : limit - PaneHeight();
    const bool changed = ny != Y;
    Y = ny;
    return changed;
}

void ScrollViewA::ScrollVertically(i32 y) {
    const i32 was = Y;
    Y = y;
    ClampY();
    if (Y == was)
        return;
    UpdateVerticalBar();
    DocumentLockScope lock;
    // While the host reports playing, the caret is taken down before the bar and pane repaint and
    // put back after.
    const bool playing = document && document->host &&
                         document->host->TransportState() == IViewModelHost::kPlaying;
    if (playing)
        document->DeactivateCaret();
    RepaintVerticalBar();
    pane.Paint();
    if (playing)
        document->ActivateCaret();
}

// The handle asks for its new place in window pixels; the bars map places
// counted from their track start. A drag back onto the place where the
// handle stands scrolls nothing: the mapping may name another position that
// gives the same place.
void ScrollViewA::SetOffsetXFromHandle(i32 handle) {
    if (!horizBar)
        return;
    const i32 p = handle - horizBar->TrackStart();
    if (p != horizBar->placedOffset)
        ScrollHorizontally(horizBar->ContentOffsetFromHandle(p));
}

// The vertical twin of SetOffsetXFromHandle; the new offset goes through ScrollToY, which clamps
// it.
void ScrollViewA::SetOffsetYFromHandle(i32 handle) {
    if (!vertBar)
        return;
    const i32 p = handle - vertBar->TrackStart();
    if (p != vertBar->placedOffset)
        ScrollToY(vertBar->ContentOffsetFromHandle(p));
}

void ScrollViewA::RepaintAll() {
    // Both handles are brought up to date and both bars and the pane repainted, whether or not
    // anything moved.
    UpdateVerticalBar();
    DocumentLockScope lock;
    RepaintVerticalBar();
    UpdateHorizontalBar();
    RepaintHorizontalBar();
    pane.Paint();
}

bool ScrollViewA::MapClipRect(Rectl& r) {
    // Converts r from document coordinates to window coordinates and cuts it to the pane; returns
    // false when nothing is left. Example: pane.left 10, X 100, r.left 50 gives -40, clamped to
    // 10.
    const i32 dx = pane.left - X, dy = pane.top - Y;
    r.Set(std::max(r.left + dx, pane.left), std::max(r.top + dy, pane.top), std::min(r.right + dx, pane.right),
          std::min(r.bottom + dy, pane.bottom));
    return r.left < r.right && r.top < r.bottom;
}

bool ScrollViewA::MapClipVerticalSegment(i32& x, i32& y1, i32& y2) {
    // The segment is kept when its x lies in the pane and its y range overlaps the pane; the ends
    // are then clamped to the pane.
    x += pane.left - X;
    y1 += pane.top - Y;
    y2 += pane.top - Y;
    if (x < pane.left || x >= pane.right || y2 <= pane.top || y1 >= pane.bottom)
        return false;
    y1 = std::max(y1, pane.top);
    y2 = std::min(y2, pane.bottom);
    return true;
}

bool ScrollViewA::MapClipHorizontalSegment(i32& y, i32& x1, i32& x2) {
    // The horizontal twin of MapClipVerticalSegment, with x and y swapped.
    y += pane.top - Y;
    x1 += pane.left - X;
    x2 += pane.left - X;
    if (y < pane.top || y >= pane.bottom || x2 <= pane.left || x1 >= pane.right)
        return false;
    x1 = std::max(x1, pane.left);
    x2 = std::min(x2, pane.right);
    return true;
}

void ScrollViewA::RepaintDocumentRect(const Rectl& r) {
    Rectl c(r);
    // An empty mapped rectangle or a missing document paints nothing.
    if (!MapClipRect(c) || !document)
        return;
    document->PaintRect(pane.left - X, pane.top - Y, c);
    // The lines painted over the caret's place: the caret again, within the
    // repainted rectangle.
    if (GrCont* gc = document->Context()) {
        GrContClipGuard clipToRepaint(*gc, c);
        document->DrawCaret();
    }
}

void ScrollViewA::PaintPaneBackground() {
    if (Background* b = pane.Painter()) {
        const Rectl p = PaneRect();
        // The pane's whole rectangle serves as both the area to draw and its clip.
        b->Draw(p, p, 0);
    }
}

bool ScrollViewA::UpdateHorizontalBar() {
    // A nonzero X is re-clamped against the current content width first. Example: content 500,
    // pane 300, X 400 gives X = 200. The return value tells whether the handle changed.
    if (X != 0) {
        const i32 content = ContentWidth();
        X = content <= PaneWidth() ? 0 : std::min(X, content - PaneWidth());
    }
    return horizBar && horizBar->UpdateHandle();
}

bool ScrollViewA::UpdateVerticalBar() { return vertBar && vertBar->UpdateHandle(); }

void ScrollViewA::RepaintBars() {
    DocumentLockScope lock;
    RepaintHorizontalBar();
    RepaintVerticalBar();
    // The corner is painted only when both bars exist.
    if (horizBar && vertBar && corner)
        corner->Paint();
}

void ScrollViewA::RepaintHorizontalBar() {
    if (horizBar)
        horizBar->Paint();
}

void ScrollViewA::RepaintVerticalBar() {
    if (vertBar)
        vertBar->Paint();
}

void ScrollViewA::WidthChanged() {
    // A change of pane width makes the document wrap again to the view.
    if (document)
        document->SetWrapWidthFromView();
}

void ScrollViewA::HeightChanged() {
    // Only Y and the handle are adjusted here; nothing is repainted.
    ClampY();
    UpdateVerticalBar();
}

void ScrollViewA::MakeYVisible(i32 rowsTop, i32 rowsBottom) {
    // OffsetShowing picks an offset from the current Y that shows the rows; ScrollToY clamps it
    // and repaints only if Y changed.
    ScrollToY(OffsetShowing(Y, PaneHeight(), rowsTop, rowsBottom));
}
