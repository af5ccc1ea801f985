/*
 * Gives each pixmap its own memory DC compatible with its target's DC and selects into it one
 * bitmap strip, loaded from a resource or created blank. The drawing calls clip the frame
 * rectangle against a clip rectangle or the destination's size, then BitBlt the matching part with
 * the source moved down k frame heights. SelectNew and DropBitmap pair up so that the DC's earlier
 * bitmap is reselected before the strip is deleted. PixmapFastFilm adds a timer loop that steps
 * through its frame range and redraws at the place and clip of the last DrawState.
 */
#include "graphics/Pixmaps.h"

#include <algorithm>

#include "foundation/Requirement.h"

namespace {

// The overlap of two rectangles. When they do not meet, the result has left >= right or top >=
// bottom, which IsEmpty detects.
RECT IntersectRect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}
bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

MemGrCont::MemGrCont(GrCont& target) : GrCont(target) { dc_ = CreateCompatibleDC(target.DC()); }

MemGrCont::~MemGrCont() { DeleteDC(dc_); }

PixmapFast* sharedPixmap = nullptr;

PixmapFast::PixmapFast(GrCont& target, int n) : MemGrCont(target), target_(&target), frameCount_(n) {}

PixmapFast::PixmapFast(GrCont& target, u16 resourceId, int n) : MemGrCont(target), target_(&target), frameCount_(n) {
    if (resourceId == 0)
        return;
    HBITMAP b = LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(resourceId)));
    if (!b)
        return;  // a missing resource is not reported: nothing visible is drawn
    BITMAP info{};
    GetObjectA(b, sizeof info, &info);
    x = info.bmWidth;
    // The bitmap's height is shared among n frames: a 32 by 96 bitmap with n = 3 gives 32 by 32
    // frames. An n of 0 or less gives frame height 0.
    y = n > 0 ? info.bmHeight / n : 0;
    SelectNew(b);
}

PixmapFast::PixmapFast(GrCont& target, const Dim2& size, int n) : MemGrCont(target), target_(&target), frameCount_(n) {
    x = size.x;
    y = size.y;
    if (x != 0 && y != 0) {
        HBITMAP b = CreateCompatibleBitmap(target.DC(), x, y * n);
        Requirement(b != nullptr, "System resources are exhausted 0");
        if (b)
            SelectNew(b);
    }
}

PixmapFast::~PixmapFast() { DropBitmap(); }

void PixmapFast::SelectNew(HBITMAP b) {
    bitmap_ = b;
    // The earlier bitmap is kept so that DropBitmap can select it back before deleting the strip,
    // which cannot be deleted while selected.
    previousBitmap_ = SelectObject(dc_, b);
}

void PixmapFast::DropBitmap() {
    if (!bitmap_)
        return;
    SelectObject(dc_, previousBitmap_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
    previousBitmap_ = nullptr;
}

void PixmapFast::Resize(const Dim2& size) {
    DropBitmap();
    x = size.x;
    y = size.y;
    // Uses the stored frame count, so the new strip is again frameCount_ frames tall.
    HBITMAP b = CreateCompatibleBitmap(target_->DC(), x, y * frameCount_);
    Requirement(b != nullptr, "System resources are exhausted 1");
    if (b)
        SelectNew(b);
}

void PixmapFast::DrawFrameAt(i32 px, i32 py, i32 k) { BitBlt(target_->DC(), px, py, x, y, dc_, 0, k * y, SRCCOPY); }

bool PixmapFast::Draw(const Rectl& clip, i32 px, i32 py, i32 k) {
    // For a 20 by 10 pixmap at (15,5) with clip (20,0,30,30) and k = 2, r is (20,5,30,15). The
    // source is then x 5, y 0 + 2 * 10 = 20, and the copy is 10 by 10.
    RECT r = IntersectRect(RECT{px, py, px + x, py + y}, clip);
    if (IsEmpty(r))
        return false;
    BitBlt(target_->DC(), r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, r.left - px, r.top - py + k * y,
           SRCCOPY);
    return true;
}

void PixmapFast::StretchTo(const Rectl& r) {
    StretchBlt(target_->DC(), r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, 0, 0, x, y, SRCCOPY);
}

void PixmapFast::StretchToScaled(const Rectl& r) {
    i32 s = target_->Scale();
    StretchBlt(target_->DC(), r.left * s, r.top * s, (r.right - r.left) * s, (r.bottom - r.top) * s, dc_, 0, 0, x, y,
               SRCCOPY);
}

bool PixmapFast::DrawFrameInto(PixmapFast& dst, i32 px, i32 py, i32 k) {
    // Clipped only to the destination pixmap's bounds, with no further clip rectangle.
    RECT r = IntersectRect(RECT{px, py, px + x, py + y}, RECT{0, 0, dst.x, dst.y});
    if (IsEmpty(r))
        return false;
    BitBlt(dst.dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, r.left - px, r.top - py + k * y, SRCCOPY);
    return true;
}

void PixmapFast::DrawInto(PixmapFast& dst, i32 px, i32 py, const Rectl& clip) {
    // Clipped first to the destination's bounds and then to the clip. The source is always frame
    // 0.
    RECT r = IntersectRect(IntersectRect(RECT{px, py, px + x, py + y}, RECT{0, 0, dst.x, dst.y}), clip);
    if (!IsEmpty(r))
        BitBlt(dst.dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, r.left - px, r.top - py, SRCCOPY);
}

void PixmapFast::CaptureFrom(GrCont& src, i32 xs, i32 ys, PixmapFast& dst) {
    // Copies a destination-sized area of src, starting at (xs, ys), into the top-left of dst's
    // strip, with no frame offset.
    BitBlt(dst.dc_, 0, 0, dst.x, dst.y, src.DC(), xs, ys, SRCCOPY);
}

// Copies the target's area at (px, py), the size of one frame, into the top of the strip.
void PixmapFast::CaptureFromTarget(i32 px, i32 py) { BitBlt(dc_, 0, 0, x, y, target_->DC(), px, py, SRCCOPY); }

// ---- Film ----------------------------------------------------------------------

PixmapFastFilm::PixmapFastFilm(GrCont& target, TimerServer* server, u16 resourceId, i32 n, i32 animatedState,
                               i32 firstFrame, i32 lastFrame, u32 period)
    : PixmapFast(target, resourceId, n),
      TimerClient(server),
      animatedState_(animatedState),
      firstFrame_(firstFrame),
      lastFrame_(lastFrame),
      period_(period) {}

PixmapFastFilm::~PixmapFastFilm() { RemoveTimer(); }

void PixmapFastFilm::AddTimer() {
    // Without a server the film still draws but never advances.
    if (Server())
        Server()->Add(this, period_);
}

void PixmapFastFilm::RemoveTimer() {
    if (Server())
        Server()->Remove(this);
}

bool PixmapFastFilm::DrawState(const Rectl& clip, i32 px, i32 py, i32 state) {
    // The clip and position are kept so that OnTimer redraws in the same place.
    clip_.Set(clip.left, clip.top, clip.right, clip.bottom);
    x_ = px;
    y_ = py;
    // The animated state starts the loop at firstFrame_. Removing and then adding restarts the
    // period.
    if (state == animatedState_) {
        animating_ = 1;
        currentFrame_ = firstFrame_;
        bool drawn = DrawClipped(clip, px, py, currentFrame_);
        RemoveTimer();
        AddTimer();
        return drawn;
    }
    // Any other state is itself drawn as the frame index, and the loop stops.
    RemoveTimer();
    animating_ = 0;
    currentFrame_ = state;
    return DrawClipped(clip, px, py, state);
}

void PixmapFastFilm::OnTimer() {
    if (!animating_) {
        RemoveTimer();
        return;
    }
    // Wraps after the last frame: with frames 2 to 4 the order is 2, 3, 4, 2, and so on.
    currentFrame_ = currentFrame_ + 1 > lastFrame_ ? firstFrame_ : currentFrame_ + 1;
    DrawClipped(clip_, x_, y_, currentFrame_);
    // Re-registered after each tick, in the same remove-then-add order as DrawState.
    RemoveTimer();
    AddTimer();
}
