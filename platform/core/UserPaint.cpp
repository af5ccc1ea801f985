// Update regions, BeginPaint/EndPaint, window DCs, composing and presenting
// window images, and the caret (drawn as an overlay when presenting, never
// into the window's surface).
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/DisplayBackend.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/UserExtras.h"
#include "platform/core/UserState.h"

namespace pel::user {
namespace {

// Changes waiting for the next idle turn: per window whose surface changed,
// rectangles in its client coordinates. Drawing threads add to it, so it
// holds nothing that only the GUI thread may read (window trees, positions):
// those are looked up when the changes are presented.
std::mutex dirtyLock;
// Read and emptied only by PresentDirty, by swapping it out under the lock.
std::unordered_map<HWND, std::vector<RECT>> dirty;
// Common DCs handed out by GetDC; ReleaseDC comes from drawing threads too.
std::mutex dcLock;
// DC to window for every DC from GetDC that is not a window's own DC, so ReleaseDC and
// DropCommonDCs can destroy it.
std::unordered_map<HDC, HWND> commonDCs;

// Running totals reported by PresentedSoFar.
std::atomic<u64> presents{0}, presentedRects{0}, presentedPixels{0};

// A window that changes in more places than this is presented as the one
// rectangle around them all.
constexpr size_t kMaxRectsPerWindow = 32;

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

i64 Area(const RECT& r) { return i64{r.right - r.left} * i64{r.bottom - r.top}; }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// XOR with 0xFFFFFF flips the color bits and leaves the top byte, so inverting the same rectangle
// twice restores it.
void InvertRect(Surface& s, RECT r) {
    r = s.Clipped(r);
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            s.Row(y)[x] ^= 0xFFFFFF;
}

// Copies each visible child's surface into out at its client origin, children in list order so
// later ones cover earlier ones, and recurses with the child's origin. Four bytes per pixel.
// Example: cx = -3 with a 10-wide child copies columns 3 to 9 to out columns 0 to 6.
void BlitChildren(HWND h, Surface& out, int ox, int oy) {
    HWND__* w = Live(h);
    for (HWND c : w->children) {
        HWND__* cw = Live(c);
        if (!cw || !cw->visible)
            continue;
        // Child client rectangle in the parent's client coordinates.
        RECT in = NonClientInsets(cw->style, cw->exStyle, true);
        int cx = ox + cw->rect.left + in.left, cy = oy + cw->rect.top + in.top;
        // A nonzero left inset is taken as a one-pixel frame, drawn as value 0 on the outer edge
        // of the child's window rectangle.
        if (in.left > 0) {  // a one-pixel border
            RECT b{ox + cw->rect.left, oy + cw->rect.top, ox + cw->rect.right, oy + cw->rect.bottom};
            b = out.Clipped(b);
            for (LONG y = b.top; y < b.bottom; ++y)
                for (LONG x = b.left; x < b.right; ++x)
                    if (y == oy + cw->rect.top || y == oy + cw->rect.bottom - 1 || x == ox + cw->rect.left ||
                        x == ox + cw->rect.right - 1)
                        out.Row(y)[x] = 0;
        }
        const Surface& s = cw->surface;
        for (int y = 0; y < s.height; ++y) {
            int ty = cy + y;
            if (ty < 0 || ty >= out.height)
                continue;
            int x0 = std::max(0, -cx), x1 = std::min(s.width, out.width - cx);
            if (x1 > x0)
                std::memcpy(out.Row(ty) + cx + x0, s.Row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
        }
        BlitChildren(c, out, cx, cy);
    }
}

bool CaretShownIn(HWND top) {
    return caret.hwnd && caret.hideLevel == 0 && caret.blinkOn && IsWindowVisible(caret.hwnd) &&
           TopLevelOf(caret.hwnd) == top;
}

}  // namespace

Caret caret;

// True when the window's own surface can be presented as it is: no visible child and no caret
// overlay to combine. A dead handle also gives true.
bool ComposesToSurface(HWND h) {
    HWND__* w = Live(h);
    if (!w)
        return true;
    for (HWND c : w->children)
        if (HWND__* cw = Live(c); cw && cw->visible)
            return false;
    return !CaretShownIn(h);
}

// Works on a copy, so children and the caret never touch the window's own surface; the caret
// rectangle is moved from its window's client coordinates into h's.
void Compose(HWND h, Surface& out) {
    HWND__* w = Live(h);
    out = w->surface;
    BlitChildren(h, out, 0, 0);
    if (CaretShownIn(h)) {
        POINT p{caret.x, caret.y};
        ClientToScreen(caret.hwnd, &p);
        ScreenToClient(h, &p);
        InvertRect(out, RECT{p.x, p.y, p.x + caret.w, p.y + caret.h});
    }
}

// Returns true only for the first change after a present, so SurfaceChanged wakes the GUI thread
// once per batch. A null rect stands for a very large rectangle that PresentDirty clips to the
// real client area.
bool MarkDirty(HWND h, const RECT* rect) {
    if (!h)
        return false;
    // The whole client area, whatever its size when it is presented.
    RECT r = rect ? *rect : RECT{0, 0, 1 << 24, 1 << 24};
    if (Empty(r))
        return false;
    std::lock_guard<std::mutex> g(dirtyLock);
    const bool first = dirty.empty();
    JoinRect(dirty[h], r);
    return first;
}

// Example: r (10,0,20,10) next to (0,0,10,10) gives a union of area 200 against two areas of 100:
// 800 ≤ 1000, so they join. Two 10×10 squares 100 apart do not. The scan restarts after each join
// because the larger r may now join others; more than 32 rectangles collapse into their bounding
// box.
void JoinRect(std::vector<RECT>& rects, RECT r) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            const RECT u = Union(rects[i], r);
            // Joined when the joined rectangle is at most a quarter larger
            // than the two (a rectangle inside another always joins).
            if (Area(u) * 4 <= (Area(rects[i]) + Area(r)) * 5) {
                r = u;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
    }
    rects.push_back(r);
    if (rects.size() > kMaxRectsPerWindow) {
        RECT all = rects.front();
        for (const RECT& x : rects)
            all = Union(all, x);
        rects.assign(1, all);
    }
}

void PresentDirty() {
    std::unordered_map<HWND, std::vector<RECT>> now;
    {
        std::lock_guard<std::mutex> g(dirtyLock);
        // The swap releases the lock at once, so drawing threads can keep marking changes while
        // this thread presents.
        now.swap(dirty);
    }
    if (now.empty())
        return;
    // Each window's changes in its top-level window's client coordinates,
    // limited to the window's own client area.
    std::unordered_map<HWND, std::vector<RECT>> byTop;
    for (auto& [h, rects] : now) {
        HWND__* w = Live(h);
        if (!w)
            continue;
        HWND top = TopLevelOf(h);
        HWND__* t = Live(top);
        // Changes of hidden top-level windows and of the desktop are dropped, not kept for later.
        if (!t || !t->visible || t == Live(GetDesktopWindow()))
            continue;
        POINT origin{0, 0};
        if (top != h) {
            ClientToScreen(h, &origin);
            ScreenToClient(top, &origin);
        }
        for (RECT r : rects) {
            // Clipped first to the window's own surface, then, after moving to top-level
            // coordinates, to the top-level surface, so a child's change never spills past either.
            r = w->surface.Clipped(r);
            r = t->surface.Clipped(RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y});
            if (!Empty(r))
                JoinRect(byTop[top], r);
        }
    }
    for (auto& [h, rects] : byTop) {
        HWND__* w = Live(h);
        ++presents;
        for (const RECT& r : rects) {
            ++presentedRects;
            presentedPixels += static_cast<u64>(Area(r));
        }
        // Held while the surface is read so drawing threads cannot change it mid-present.
        std::lock_guard<std::recursive_mutex> gdi(GdiLock());  // drawing threads wait
        if (ComposesToSurface(h)) {
            Backend().Present(h, w->surface, rects);
        } else {
            Surface img;
            Compose(h, img);
            Backend().Present(h, img, rects);
        }
    }
}

void BlinkCaret() {
    if (!caret.hwnd || caret.hideLevel != 0)
        return;
    u64 now = Now();
    if (now < caret.nextBlink)
        return;
    caret.blinkOn = !caret.blinkOn;
    // 500 * 53 / 50 = 530.
    caret.nextBlink = now + GetDoubleClickTime() * 53 / 50;  // 530 ms
    RECT r{caret.x, caret.y, caret.x + caret.w, caret.y + caret.h};
    // Only marks the caret rectangle; the next present inverts it again or leaves it out,
    // following blinkOn.
    MarkDirty(caret.hwnd, &r);
}

void DropCommonDCs(HWND h) {
    std::lock_guard<std::mutex> g(dcLock);
    for (auto it = commonDCs.begin(); it != commonDCs.end();) {
        if (it->second == h) {
            DestroySurfaceDC(it->first);
            it = commonDCs.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pel::user

using namespace pel::user;
using pel::Backend;

namespace pel {
PresentCounts PresentedSoFar() {
    return PresentCounts{presents.load(), presentedRects.load(), presentedPixels.load()};
}

void SurfaceChanged(HWND hwnd, const RECT* rect) {
    // The GUI thread presents at its next idle turn anyway; another thread
    // wakes it, once for all the changes of one turn.
    if (MarkDirty(hwnd, rect) && !OnGuiThread())
        Backend().Wake();
}
}  // namespace pel

// A null window invalidates every top-level window. The update is one bounding rectangle clipped
// to the surface; an erase request stays set until the paint runs.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND t : TopLevels())
            InvalidateRect(t, nullptr, erase);
        return TRUE;
    }
    HWND__* w = Live(hwnd);
    if (!w)
        return FALSE;
    RECT full{0, 0, w->surface.width, w->surface.height};
    RECT r = rect ? w->surface.Clipped(*rect) : full;
    if (Empty(r))
        return TRUE;
    w->update = w->updatePending ? Union(w->update, r) : r;
    w->updatePending = true;
    if (erase)
        w->updateErase = true;
    // Children are invalidated in full, not just the overlapping part.
    for (HWND c : w->children)  // children are repainted with their parent
        if (HWND__* cw = Live(c); cw && cw->visible)
            InvalidateRect(c, nullptr, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    HWND__* w = Live(hwnd);
    if (!w)
        return FALSE;
    // Only a null rect or one covering the whole update rectangle validates; a partial rectangle
    // leaves the update as it was.
    if (!rect || (rect->left <= w->update.left && rect->top <= w->update.top && rect->right >= w->update.right &&
                  rect->bottom >= w->update.bottom)) {
        w->updatePending = false;
        w->updateErase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    HWND__* w = Live(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    if (w->updatePending && erase && w->updateErase) {
        w->updateErase = false;
        CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(hwnd)), 0);
    }
    return w->updatePending ? TRUE : FALSE;
}

// Sends WM_PAINT synchronously, bypassing the queue, then recurses into children; the child list
// is copied because the paint handler may change it.
BOOL UpdateWindow(HWND hwnd) {
    HWND__* w = Live(hwnd);
    if (!w)
        return FALSE;
    if (w->updatePending && w->visible)
        CallProc(hwnd, WM_PAINT, 0, 0);
    if (Live(hwnd))
        for (HWND c : std::vector<HWND>(w->children))
            UpdateWindow(c);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd)
        hwnd = GetDesktopWindow();
    HWND__* w = Live(hwnd);
    if (!w)
        return nullptr;
    // CS_OWNDC and CS_CLASSDC windows share one DC, created on first use and kept with the window.
    // Other windows get a new DC on each call, which ReleaseDC destroys.
    if (w->classStyle & (CS_OWNDC | CS_CLASSDC)) {
        if (!w->ownDC)
            w->ownDC = pel::CreateSurfaceDC(&w->surface, hwnd);
        return w->ownDC;
    }
    HDC dc = pel::CreateSurfaceDC(&w->surface, hwnd);
    if (dc) {
        std::lock_guard<std::mutex> g(dcLock);
        commonDCs[dc] = hwnd;
    }
    return dc;
}

// Returns 1 when the DC was a common DC, which it destroys, or is the window's own DC; any other
// DC gives 0.
int ReleaseDC(HWND hwnd, HDC dc) {
    // What was drawn through the DC is already marked for presenting.
    HWND__* w = Live(hwnd ? hwnd : GetDesktopWindow());
    {
        std::lock_guard<std::mutex> g(dcLock);
        auto it = commonDCs.find(dc);
        if (it != commonDCs.end()) {
            commonDCs.erase(it);
            pel::DestroySurfaceDC(dc);
            return 1;
        }
    }
    return w && dc == w->ownDC ? 1 : 0;  // a private DC stays with its window
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    HWND__* w = Live(hwnd);
    if (!w || !ps)
        return nullptr;
    std::memset(ps, 0, sizeof(*ps));
    RECT full{0, 0, w->surface.width, w->surface.height};
    // rcPaint is the update rectangle clipped to the surface, or empty when nothing was pending.
    ps->rcPaint = w->updatePending ? w->surface.Clipped(w->update) : RECT{0, 0, 0, 0};
    (void)full;
    bool erase = w->updatePending && w->updateErase;
    // Cleared before the handlers run, so anything the program invalidates while painting stays
    // pending for the next WM_PAINT.
    w->updatePending = false;
    w->updateErase = false;
    // The caret stays hidden until EndPaint, so painting never has to work around it.
    HideCaret(hwnd);
    HDC dc = GetDC(hwnd);
    ps->hdc = dc;
    if (dc)  // a private DC keeps its state; a common one is fresh
        pel::SetSurfaceDCClip(dc, &ps->rcPaint);
    if (erase) {
        RECT keep = w->update;
        // DefWindowProcA fills w->update on WM_ERASEBKGND, so it is set to the painted rectangle
        // for the erase, then restored if the window survived. fErase is TRUE when the handler
        // returned 0, meaning it did not erase.
        w->update = ps->rcPaint;
        ps->fErase = CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
        if (Live(hwnd))
            w->update = keep;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    HWND__* w = Live(hwnd);
    if (!w || !ps)
        return FALSE;
    if (ps->hdc) {
        // The clip is reset first because an own DC keeps its state after release.
        pel::SetSurfaceDCClip(ps->hdc, nullptr);
        ReleaseDC(hwnd, ps->hdc);
    }
    // The painted rectangle is presented at the next idle turn; ShowCaret balances BeginPaint's
    // HideCaret.
    MarkDirty(hwnd, &ps->rcPaint);
    ShowCaret(hwnd);
    return TRUE;
}

// ---- caret

BOOL CreateCaret(HWND hwnd, HBITMAP, int w, int h) {
    // Only one caret exists; creating one replaces any earlier caret, and sizes below 1 become 1.
    if (!IsLive(hwnd))
        return FALSE;
    DestroyCaret();
    caret = Caret{};
    caret.hwnd = hwnd;
    caret.w = w > 0 ? w : 1;
    caret.h = h > 0 ? h : 1;
    return TRUE;
}

// Marks the caret rectangle at its current place, used before and after any change so both old and
// new spots are redrawn.
static void DirtyCaret() {
    if (caret.hwnd) {
        RECT r{caret.x, caret.y, caret.x + caret.w, caret.y + caret.h};
        MarkDirty(caret.hwnd, &r);
    }
}

// Moving the caret shows it at once and restarts the 530 ms blink.
BOOL SetCaretPos(int x, int y) {
    if (!caret.hwnd)
        return FALSE;
    DirtyCaret();
    caret.x = x;
    caret.y = y;
    caret.blinkOn = true;
    caret.nextBlink = Now() + 530;
    DirtyCaret();
    return TRUE;
}

BOOL GetCaretPos(POINT* p) {
    if (!caret.hwnd || !p)
        return FALSE;
    *p = POINT{caret.x, caret.y};
    return TRUE;
}

// Each HideCaret needs one ShowCaret. A call when hideLevel is already 0 returns FALSE, and
// reaching 0 shows the caret at once.
BOOL ShowCaret(HWND hwnd) {
    if (!caret.hwnd || (hwnd && hwnd != caret.hwnd) || caret.hideLevel == 0)
        return FALSE;
    if (--caret.hideLevel == 0) {
        caret.blinkOn = true;
        caret.nextBlink = Now() + 530;
        DirtyCaret();
    }
    return TRUE;
}

// A null window works on any caret; only the first hide from shown needs a redraw.
BOOL HideCaret(HWND hwnd) {
    if (!caret.hwnd || (hwnd && hwnd != caret.hwnd))
        return FALSE;
    if (caret.hideLevel++ == 0)
        DirtyCaret();
    return TRUE;
}

// Marks the caret's last place before it is cleared, so no stale inverted pixels remain on screen.
BOOL DestroyCaret() {
    if (!caret.hwnd)
        return FALSE;
    DirtyCaret();
    caret = Caret{};
    return TRUE;
}
