// Window classes and windows: creation, destruction, window longs, text,
// geometry, placement, showing, enabling and activation.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/AddressSanitizer.h"
#include "platform/core/DataTransfer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/Input.h"
#include "platform/core/UserExtras.h"
#include "platform/core/UserState.h"
#include "win/errors.h"

namespace pel::user {
namespace {

// A registered class, kept by value: name owns the class name, and wc.lpszClassName is pointed at
// it, so the caller's string need not outlive the registration.
struct ClassRecord {
    std::string name;
    WNDCLASSEXA wc{};
};

// Folds only ASCII capitals, giving the key under which classes are stored and looked up, so class
// names match without regard to case: "MyWnd" and "MYWND" both become "mywnd". A null name becomes
// the empty string.
std::string Lower(const char* s) {
    std::string r(s ? s : "");
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::mutex liveLock;  // guards the live table: PostMessage and IsWindow come from any thread
// Handles of every record not yet destroyed, the desktop included; Live consults this set before
// any handle is dereferenced.
std::unordered_set<HWND> live;
// Keyed by the lowercased class name from Lower.
std::unordered_map<std::string, ClassRecord> classes;
// BringWindowToTop moves a window to the back of this vector; TopLevels hands out a copy.
std::vector<HWND> topLevels;  // bottom to top
// Set through SetNonClientMetrics; read by NonClientInsets and GetSystemMetrics each time, so a
// change applies to the next geometry computed.
NonClientMetrics metrics;
HWND__* desktop = nullptr;

// Creates the desktop record on first use and puts it in the live set, so Live accepts its handle.
// Its rectangle is refreshed from the backend on every call, so it follows changes of the display.
// DestroyWindow refuses this record, so it stays for the life of the program.
HWND__* Desktop() {
    if (!desktop) {
        desktop = new HWND__;
        desktop->className = "#desktop";
        desktop->visible = true;
        desktop->surface.Resize(1, 1, 0);
        std::lock_guard<std::mutex> g(liveLock);
        live.insert(desktop);
    }
    desktop->rect = Backend().DesktopRect();
    return desktop;
}

// A destroyed window's record gives back what it holds at once, but its
// memory is freed only after kRetiredWindows more windows were destroyed:
// until then no new window can have its address, so a handle kept after the
// window was destroyed stays invalid instead of naming a new window, as
// Windows does not soon reuse a handle either.
constexpr size_t kRetiredWindows = 1024;
std::mutex retiredLock;
// Oldest retired record at the front; it is touched only under retiredLock.
std::deque<HWND__*> retired;

// Frees nothing while a window procedure call on the record is still running (refs above 0), which
// is why CallProc and DestroyWindow both end with this call.
void FreeIfDone(HWND__* w) {
    if (!w->dead || w->refs != 0)
        return;
#if PEL_ADDRESS_SANITIZER
    // The address sanitizer holds freed memory back itself, and reports any
    // use of the record after this.
    delete w;
    return;
#endif
    // Destroying and rebuilding the object in place releases its strings, vectors and surface now
    // while keeping the address reserved.
    w->~HWND__();
    new (w) HWND__;
    // The rebuilt record has dead reset to false, so it is set again to keep the record reading as
    // destroyed.
    w->dead = true;
    HWND__* oldest = nullptr;
    {
        std::lock_guard<std::mutex> g(retiredLock);
        retired.push_back(w);
        // With 1024 records held, pushing the 1025th takes the oldest out; it is deleted after the
        // lock is released, and deleting null when nothing was evicted does nothing.
        if (retired.size() > kRetiredWindows) {
            oldest = retired.front();
            retired.pop_front();
        }
    }
    delete oldest;
}

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Screen position of a window's own rectangle.
RECT ScreenRect(HWND__* w) {
    // A child's rectangle is relative to its parent's client area, so the parent's client origin
    // on screen is added. This recurses through ClientScreenRect and ScreenRect up to the
    // top-level window.
    if (w->parent) {
        RECT pc = ClientScreenRect(w->parent);
        return Offset(w->rect, pc.left, pc.top);
    }
    return w->rect;
}

// WM_MOVE carries the client origin in the parent's client coordinates (screen coordinates for a
// top-level window); WM_SIZE carries the client size. Example: a client area at screen (110,60) in
// a parent whose client area starts at (100,50) sends WM_MOVE with (10,10). Coordinates are cast
// to WORD, so a negative value travels as its low 16 bits.
void SendSizeMessages(HWND h, bool moved, bool sized) {
    HWND__* w = Live(h);
    if (!w)
        return;
    RECT c = ClientScreenRect(w);
    if (moved) {
        POINT p{c.left, c.top};
        if (w->parent)
            ScreenToClient(w->parent, &p);
        CallProc(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    // The WM_MOVE handler may have destroyed the window, so it is checked again before WM_SIZE.
    if (sized && Live(h)) {
        WPARAM kind = w->showState == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED;
        CallProc(h, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
    }
}

}  // namespace

HWND__* Live(HWND h) {
    if (!h)
        return nullptr;
    // Taken because PostMessage and IsWindow reach this from other threads.
    std::lock_guard<std::mutex> g(liveLock);
    if (live.count(h) == 0)
        return nullptr;
    HWND__* w = h;
    // A record in the set that is already marked dead is refused as well.
    return w->dead ? nullptr : w;
}

bool IsLive(HWND h) { return Live(h) != nullptr; }

// Returns 0 for a stale handle or a record without a procedure. The reference count held across
// the call keeps the record from being freed if the procedure destroys its own window; FreeIfDone
// afterwards frees it once the outermost call has returned.
LRESULT CallProc(HWND h, UINT message, WPARAM wp, LPARAM lp) {
    HWND__* w = Live(h);
    if (!w || !w->proc)
        return 0;
    ++w->refs;
    LRESULT r = w->proc(h, message, wp, lp);
    --w->refs;
    FreeIfDone(w);
    return r;
}

RECT NonClientInsets(DWORD style, DWORD /*exStyle*/, bool child) {
    int f = 0, cap = 0;
    // WS_CAPTION is WS_BORDER | WS_DLGFRAME, so both bits are required. Example with caption 20
    // and frame 4: a captioned top-level window gets insets {4,24,4,4}. Children never get caption
    // or frame insets, only a 1-pixel WS_BORDER.
    if (!child && (style & WS_CAPTION) == WS_CAPTION) {
        cap = metrics.caption;
        f = metrics.frame;
    } else if (!child && (style & (WS_THICKFRAME | WS_DLGFRAME))) {
        f = metrics.frame;
    } else if (style & WS_BORDER) {
        f = 1;
    }
    return RECT{f, f + cap, f, f};
}

RECT ClientScreenRect(HWND__* w) {
    // The desktop's client area is its whole rectangle.
    if (w == desktop)
        return w->rect;
    RECT r = ScreenRect(w);
    RECT in = NonClientInsets(w->style, w->exStyle, w->parent != nullptr);
    RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // When the insets are larger than the window, the client area is clamped to zero size instead
    // of inverting. Example: a window 6 wide with a frame of 4 on each side gets a client width of
    // 0.
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    return c;
}

// Follows parent links up to the window without a parent. The result is null for a stale handle,
// or when a link along the way names a window that is gone.
HWND TopLevelOf(HWND h) {
    HWND__* w = Live(h);
    while (w && w->parent)
        w = Live(w->parent);
    return w;
}

void SyncSurface(HWND__* w) {
    // Other threads may be drawing into the surface: GDI holds its lock
    // for every call.
    std::lock_guard<std::recursive_mutex> gdi(GdiLock());
    // Sizes the surface to the client area, not to the window rectangle.
    RECT c = ClientScreenRect(w);
    int cw = c.right - c.left, ch = c.bottom - c.top;
    // Reallocates only on a real change of size. The overlapping top-left part of the old pixels
    // is copied into a white surface, 4 bytes per pixel. Example: going from 100x80 to 120x60
    // keeps a 100x60 block and fills the rest with white.
    if (cw != w->surface.width || ch != w->surface.height) {
        Surface fresh;
        fresh.Resize(cw, ch, 0xFFFFFF);
        int mw = std::min(cw, w->surface.width), mh = std::min(ch, w->surface.height);
        for (int y = 0; y < mh; ++y)
            std::memcpy(fresh.Row(y), w->surface.Row(y), static_cast<size_t>(mw) * 4);
        w->surface = std::move(fresh);
    }
}

// Returns a copy, so callers can destroy or raise windows while iterating.
std::vector<HWND> TopLevels() { return topLevels; }

void ForEachWindow(void (*fn)(HWND, void*), void* ctx) {
    // The snapshot is taken under the lock, but fn runs without it. The callback may create or
    // destroy windows, and Live, which takes the same non-recursive mutex, would otherwise
    // deadlock.
    std::vector<HWND> all;
    {
        std::lock_guard<std::mutex> g(liveLock);
        all.assign(live.begin(), live.end());
    }
    // Each handle is checked again because an earlier callback may have destroyed it.
    for (HWND h : all)
        if (h != desktop && Live(h))
            fn(h, ctx);
}

}  // namespace pel::user

using namespace pel::user;
using pel::Backend;

namespace pel {

void SetNonClientMetrics(const NonClientMetrics& m) { metrics = m; }
NonClientMetrics GetNonClientMetrics() { return metrics; }

// The pointer reaches into the window record and is usable only while the window lives.
Surface* WindowSurface(HWND hwnd) {
    HWND__* w = Live(hwnd);
    return w ? &w->surface : nullptr;
}

bool ComposeWindowImage(HWND hwnd, Surface& out) {
    if (!Live(hwnd))
        return false;
    Compose(hwnd, out);
    return true;
}

}  // namespace pel

// The address of a function-local static gives the same non-null handle for any module name asked
// for.
HINSTANCE GetModuleHandleA(LPCSTR) {
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    // Class names given as atoms (IS_INTRESOURCE) are refused, as are a missing procedure and
    // negative extra byte counts.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0 ||
        IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = Lower(wc->lpszClassName);
    if (key.empty() || classes.count(key)) {
        SetLastError(ERROR_ALREADY_EXISTS);  // a class is registered once
        return 0;
    }
    ClassRecord& rec = classes[key];
    rec.name = wc->lpszClassName;
    // The whole structure is copied; only the name is repointed at the record's own string.
    rec.wc = *wc;
    rec.wc.lpszClassName = rec.name.c_str();
    // The atom is 0xC000 plus the number of classes after the insertion: the first class
    // registered gets 0xC001.
    return static_cast<ATOM>(0xC000 + classes.size());
}

// Windows already created keep the fields copied from the class, so they go on working after it is
// removed.
BOOL UnregisterClassA(LPCSTR name, HINSTANCE) { return classes.erase(Lower(name)) ? TRUE : FALSE; }

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int w, int h,
                     HWND parent, HMENU menu, HINSTANCE, LPVOID param) {
    auto it = classes.find(Lower(className));
    if (it == classes.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    // Any parent handle that is neither null, the desktop nor a live window fails. A WS_CHILD
    // window additionally needs a real, non-desktop parent.
    HWND__* parentRec = Live(parent);
    if (parent && parent != desktop && !parentRec) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (child && (!parentRec || parentRec == desktop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const WNDCLASSEXA& wc = it->second.wc;
    auto* rec = new HWND__;
    rec->className = it->second.name;
    rec->classStyle = wc.style;
    rec->proc = wc.lpfnWndProc;
    rec->cursor = wc.hCursor;
    rec->background = wc.hbrBackground;
    // WS_VISIBLE is held back and the window stays hidden until the end of creation, where
    // ShowWindow shows it after WM_CREATE has succeeded.
    rec->style = style & ~WS_VISIBLE;
    rec->exStyle = exStyle;
    rec->text = title ? title : "";
    // Rounds up to one slot per 4 bytes: cbWndExtra 10 gives 3 slots, reached at offsets 0, 4 and
    // 8.
    rec->extra.assign(static_cast<size_t>(wc.cbWndExtra + 3) / 4, 0);
    if (child) {
        rec->parent = parent;
        // For a child, the menu argument is its control id.
        rec->id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parentRec && parentRec != desktop) {
        // A top-level window created with a window as parent is owned by that window's top-level
        // window.
        rec->owner = TopLevelOf(parent);
    }
    // CW_USEDEFAULT in x places the window at (40,40), overriding y.
    if (x == CW_USEDEFAULT) {
        x = 40;
        y = 40;
    }
    // The default size is three quarters of the desktop: 1920x1080 gives 1440x810.
    if (w == CW_USEDEFAULT) {
        RECT d = Backend().DesktopRect();
        w = (d.right - d.left) * 3 / 4;
        h = (d.bottom - d.top) * 3 / 4;
    }
    // A negative width or height becomes 0.
    rec->rect = RECT{x, y, x + std::max(w, 0), y + std::max(h, 0)};
    rec->normalRect = rec->rect;
    // The surface exists before any message, so creation handlers can draw.
    SyncSurface(rec);
    {
        // The handle must be live before WM_NCCREATE, or CallProc would refuse it.
        std::lock_guard<std::mutex> g(liveLock);
        live.insert(rec);
    }
    if (child)
        parentRec->children.push_back(rec);
    else
        topLevels.push_back(rec);
    // Only top-level windows get a backend window.
    if (!child)
        Backend().WindowCreated(rec);

    // cs carries the position and size after the defaults above were applied.
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = wc.hInstance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = w;
    cs.cy = h;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    HWND hwnd = rec;
    if (CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 && Live(hwnd) &&
        rec->proc != DefWindowProcA) {
        // A procedure that does not pass WM_NCCREATE on still gets its window.
    }
    // A window destroyed during WM_NCCREATE, or one whose WM_CREATE returns -1, yields null. In
    // the second case DestroyWindow still sends WM_DESTROY and WM_NCDESTROY.
    if (!Live(hwnd) || CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Live(hwnd))
        return nullptr;
    // The first WM_MOVE and WM_SIZE go out before showing, so the window knows its layout when
    // first painted.
    SendSizeMessages(hwnd, true, true);
    if (Live(hwnd) && (style & WS_VISIBLE))
        ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    // Any handler above may have destroyed the window.
    return Live(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    HWND__* w = Live(hwnd);
    // The destroying flag stops re-entry: a handler calling DestroyWindow again on the same window
    // gets FALSE.
    if (!w || w == desktop || w->destroying)
        return FALSE;
    w->destroying = true;
    // The extra reference keeps the record alive through every procedure call below, so the
    // FreeIfDone run inside CallProc cannot free it midway.
    ++w->refs;
    // Captured before any handler runs, because destroying owned windows or WM_DESTROY may change
    // the active window.
    bool wasActive = active == hwnd;
    // Owned windows go first, then the window itself, then its children.
    for (HWND t : std::vector<HWND>(topLevels))
        if (HWND__* o = Live(t); o && o->owner == hwnd)
            DestroyWindow(t);
    // Only a visible top-level window has a shown backend window to hide.
    if (w->visible && !w->parent)
        Backend().WindowShown(hwnd, false);
    w->visible = false;
    CallProc(hwnd, WM_DESTROY, 0, 0);
    // Iterates a copy because each child removes itself from this vector when destroyed.
    for (HWND c : std::vector<HWND>(w->children))
        DestroyWindow(c);
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    pel::ForgetDropTarget(hwnd);
    ForgetWindow(hwnd);
    KillTimersOf(hwnd);
    PurgeQueue(hwnd);
    // The parent is repainted to uncover the area the child covered.
    if (w->parent) {
        if (HWND__* p = Live(w->parent)) {
            auto& ch = p->children;
            ch.erase(std::remove(ch.begin(), ch.end(), hwnd), ch.end());
            MarkDirty(w->parent, nullptr);
        }
    } else {
        topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), hwnd), topLevels.end());
        Backend().WindowDestroyed(hwnd);
        // The owner of an active window that goes becomes active in its place,
        // unless it is going too.
        if (HWND__* o = Live(w->owner); wasActive && o && o->visible && o->enabled && !o->destroying)
            SetForegroundWindow(w->owner);
    }
    if (w->ownDC) {
        pel::DestroySurfaceDC(w->ownDC);
        w->ownDC = nullptr;
    }
    {
        // From here on, Live refuses the handle, even from other threads.
        std::lock_guard<std::mutex> g(liveLock);
        live.erase(hwnd);
    }
    // If this call came from inside the window's own procedure, refs is still above 0 after the
    // decrement, and the record is freed when that procedure call returns.
    w->dead = true;
    --w->refs;
    FreeIfDone(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return IsLive(hwnd) ? TRUE : FALSE; }

// A window is visible only when it and every ancestor are. The final IsLive makes a stale or null
// handle, for which the loop never runs, come out FALSE.
BOOL IsWindowVisible(HWND hwnd) {
    for (HWND__* w = Live(hwnd); w; w = Live(w->parent))
        if (!w->visible)
            return FALSE;
    return IsLive(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    HWND__* w = Live(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    HWND__* w = Live(hwnd);
    if (!w)
        return nullptr;
    // A child reports its parent; a top-level window reports its owner, or null.
    return w->parent ? w->parent : w->owner;
}

HWND GetDesktopWindow() { return Desktop(); }

// GW_HWNDNEXT gives the element after the window in its sibling list. For top-level windows that
// list runs bottom to top, so the result is the window just above it. Children are kept in
// creation order.
HWND GetWindow(HWND hwnd, UINT cmd) {
    HWND__* w = Live(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    if (cmd == GW_HWNDNEXT) {
        const std::vector<HWND>& sib = w->parent ? Live(w->parent)->children : topLevels;
        auto it = std::find(sib.begin(), sib.end(), hwnd);
        return it == sib.end() || it + 1 == sib.end() ? nullptr : *(it + 1);
    }
    return nullptr;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    HWND__* w = Live(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    // Truncates to fit the terminating zero: size 4 with "Button" writes "But" and returns 3.
    size_t n = std::min(w->className.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, w->className.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// The named indices are handled first. Any other index is a byte offset into the window's extra
// slots.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
    case GWL_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    case GWL_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWL_STYLE:
        old = static_cast<LONG_PTR>(w->style);
        // WS_VISIBLE never enters the stored style, so visibility changes only through ShowWindow.
        // GetWindowLongPtrA adds it back from the visible flag.
        w->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG_PTR>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        // XOR isolates a flip of WS_EX_ACCEPTFILES. Only top-level windows have a backend window
        // to tell.
        if (!w->parent && ((static_cast<DWORD>(old) ^ w->exStyle) & WS_EX_ACCEPTFILES))
            Backend().DropAcceptanceChanged(hwnd);
        return old;
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    default:
        break;
    }
    // The offset must be a non-negative multiple of 4 that falls inside the slots. With 3 slots,
    // offset 8 is slot 2, while offsets 6 and 12 are refused.
    if (index < 0 || index % 4 != 0 || static_cast<size_t>(index / 4) >= w->extra.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    old = w->extra[static_cast<size_t>(index / 4)];
    w->extra[static_cast<size_t>(index / 4)] = value;
    return old;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        // WS_VISIBLE, WS_DISABLED and WS_MAXIMIZE are derived from the window's current state, not
        // from the stored bits.
        return static_cast<LONG_PTR>(w->style | (w->visible ? WS_VISIBLE : 0u) | (w->enabled ? 0u : WS_DISABLED) |
                                     (w->showState == SW_SHOWMAXIMIZED ? WS_MAXIMIZE : 0u));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr));
    default:
        break;
    }
    if (index < 0 || index % 4 != 0 || static_cast<size_t>(index / 4) >= w->extra.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return w->extra[static_cast<size_t>(index / 4)];
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsLive(hwnd))
        return FALSE;
    // The text is stored only if the procedure handles WM_SETTEXT; the result is that procedure's
    // nonzero or zero return. A null text is sent as an empty string.
    return CallProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // The buffer is emptied first, so a stale handle, or a procedure that does not answer
    // WM_GETTEXT, leaves an empty string behind.
    buffer[0] = 0;
    if (!IsLive(hwnd))
        return 0;
    return static_cast<int>(CallProc(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    return IsLive(hwnd) ? static_cast<int>(CallProc(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// The client rectangle always starts at (0,0) and has the client area's size.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    HWND__* w = hwnd == desktop ? Desktop() : Live(hwnd);
    if (!w || !rect)
        return FALSE;
    RECT c = ClientScreenRect(w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    HWND__* w = hwnd == desktop ? Desktop() : Live(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = w == desktop ? w->rect : ScreenRect(w);
    return TRUE;
}

namespace {

// Moves p by the screen position of the window's client area: forwards
// (sign 1, client to screen) or back (sign -1).
BOOL ShiftByClientOrigin(HWND hwnd, POINT* p, int sign) {
    // Example: with the client area at screen (100,50), the client point (5,5) becomes (105,55)
    // going forwards, and back again with sign -1.
    HWND__* w = Live(hwnd);
    if (!w || !p)
        return FALSE;
    RECT c = ClientScreenRect(w);
    p->x += sign * c.left;
    p->y += sign * c.top;
    return TRUE;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* p) { return ShiftByClientOrigin(hwnd, p, 1); }

BOOL ScreenToClient(HWND hwnd, POINT* p) { return ShiftByClientOrigin(hwnd, p, -1); }

// Grows a client rectangle by the insets of the given style; the menu argument plays no part.
// Example with caption 20 and frame 4 on a captioned window: {0,0,200,100} becomes
// {-4,-24,204,104}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect)
        return FALSE;
    RECT in = NonClientInsets(style, exStyle, (style & WS_CHILD) != 0);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

namespace {

// Sets a window's rectangle (in its own coordinate space) and tells
// everyone who needs to know.
void Reposition(HWND hwnd, RECT r, bool repaint, bool fromBackend) {
    HWND__* w = Live(hwnd);
    if (!w)
        return;
    // An inverted rectangle collapses to zero width or height.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) || (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    // An unchanged rectangle sends nothing and repaints nothing.
    if (!moved && !sized)
        return;
    w->rect = r;
    // The surface is resized before WM_SIZE, so size handlers draw into a surface of the new size.
    SyncSurface(w);
    // A change reported by the backend is not sent back to it.
    if (!w->parent && !fromBackend)
        Backend().WindowMoved(hwnd);
    if (w->parent)
        MarkDirty(w->parent, nullptr);
    // A window is invalidated when its size changed and it has a class redraw style, and whenever
    // a repaint was asked for.
    if (sized && (repaint || (w->classStyle & (CS_HREDRAW | CS_VREDRAW))))
        InvalidateRect(hwnd, nullptr, TRUE);
    else if (repaint)
        InvalidateRect(hwnd, nullptr, TRUE);
    SendSizeMessages(hwnd, moved, sized);
}

RECT MaximisedRect(HWND__* w) {
    RECT d = Backend().DesktopRect();
    RECT in = NonClientInsets(w->style, w->exStyle, false);
    // The frame lies outside the desktop, the caption inside it, as on a
    // maximised window of the designed platform.
    return RECT{d.left - in.left, d.top - in.left, d.right + in.right, d.bottom + in.bottom};
}

}  // namespace

namespace pel::user {
// A window manager or user changed a top-level window's rectangle.
void ConfigureFromBackend(HWND hwnd, const RECT& windowRect) { Reposition(hwnd, windowRect, false, true); }
}  // namespace pel::user

// Returns whether the window was visible before the call.
BOOL ShowWindow(HWND hwnd, int cmd) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop)
        return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    if (cmd == SW_HIDE) {
        if (!w->visible)
            return wasVisible;
        w->visible = false;
        // The flag is cleared before WM_SHOWWINDOW, so the handler already sees the window as
        // hidden.
        CallProc(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!Live(hwnd))
            return wasVisible;
        if (!w->parent)
            Backend().WindowShown(hwnd, false);
        else
            MarkDirty(w->parent, nullptr);
        // When the keyboard focus sits in the hidden window, it passes to the owner; that is null
        // when there is no owner, which clears the focus.
        if (focus == hwnd || (focus && TopLevelOf(focus) == hwnd))
            SetFocus(w->owner);
        return wasVisible;
    }
    // Maximising applies only to top-level windows. The restore rectangle is saved only when the
    // window is not already maximised, so maximising twice keeps the first one.
    if (cmd == SW_SHOWMAXIMIZED && !w->parent) {
        if (w->showState != SW_SHOWMAXIMIZED)
            w->normalRect = w->rect;
        w->showState = SW_SHOWMAXIMIZED;
        Reposition(hwnd, MaximisedRect(w), true, false);
    } else if ((cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) && w->showState != SW_SHOWNORMAL) {
        w->showState = SW_SHOWNORMAL;
        Reposition(hwnd, w->normalRect, true, false);
    } else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE) {
        w->showState = SW_SHOWMINIMIZED;
    }
    if (!Live(hwnd))
        return wasVisible;
    // A window shown now is invalidated whole, so it paints at the next turn.
    if (!w->visible) {
        w->visible = true;
        CallProc(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!Live(hwnd))
            return wasVisible;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (!w->parent)
            Backend().WindowShown(hwnd, true);
        else
            MarkDirty(w->parent, nullptr);
    }
    // A top-level window that is shown is also activated, unless the command asks for no
    // activation, minimises it, or the window is disabled.
    if (!w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINIMIZED &&
        cmd != SW_MINIMIZE && w->enabled)
        SetForegroundWindow(hwnd);
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
    if (!IsLive(hwnd) || hwnd == desktop)
        return FALSE;
    // The last two numbers are width and height, not right and bottom.
    Reposition(hwnd, RECT{x, y, x + w, y + h}, repaint != FALSE, false);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop)
        return FALSE;
    RECT r = w->rect;
    // With SWP_NOMOVE the current corner is kept; with SWP_NOSIZE the current size is kept.
    if (!(flags & SWP_NOMOVE)) {
        r = RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    Reposition(hwnd, r, !(flags & SWP_NOREDRAW), false);
    if (!Live(hwnd))
        return TRUE;
    // Only HWND_TOP and HWND_TOPMOST change the order, and both just raise the window; any other
    // after value leaves the order as it is.
    if (!(flags & SWP_NOZORDER) && (after == HWND_TOP || after == HWND_TOPMOST))
        BringWindowToTop(hwnd);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop || !wp)
        return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    wp->showCmd = static_cast<UINT>(w->showState);
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    // While the window is in the normal state its current rectangle is the normal position;
    // otherwise the saved one is. The minimised and maximised positions are reported as (-1,-1).
    wp->rcNormalPosition = w->showState == SW_SHOWNORMAL ? w->rect : w->normalRect;
    return TRUE;
}

namespace {

// A rectangle that does not meet the work area at all, moved (and shrunk
// where larger) so that it lies wholly on it; any other stays as it is.
RECT OntoWorkArea(const RECT& r) {
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Empty rectangles, and any rectangle that overlaps the work area at all, pass through
    // unchanged.
    if (r.right <= r.left || r.bottom <= r.top ||
        (r.right > area.left && r.left < area.right && r.bottom > area.top && r.top < area.bottom))
        return r;
    // Example with work area {0,0,1920,1040}: an 800x600 rectangle at (3000,100) becomes x =
    // clamp(3000, 0, 1120) = 1120, giving {1120,100,1920,700}.
    const LONG w = std::min(r.right - r.left, area.right - area.left);
    const LONG h = std::min(r.bottom - r.top, area.bottom - area.top);
    const LONG x = std::clamp(r.left, area.left, area.right - w);
    const LONG y = std::clamp(r.top, area.top, area.bottom - h);
    return RECT{x, y, x + w, y + h};
}

}  // namespace

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop || !wp)
        return FALSE;
    // The placement is worked on in a copy, so the caller's structure is not changed. Only
    // top-level windows are pulled onto the work area.
    WINDOWPLACEMENT placed = *wp;
    if (!w->parent)
        placed.rcNormalPosition = OntoWorkArea(wp->rcNormalPosition);
    wp = &placed;
    w->normalRect = wp->rcNormalPosition;
    int cmd = static_cast<int>(wp->showCmd);
    if (cmd == SW_SHOWMAXIMIZED) {
        w->showState = SW_SHOWMAXIMIZED;
        Reposition(hwnd, MaximisedRect(w), true, false);
    } else {
        w->showState = SW_SHOWNORMAL;
        Reposition(hwnd, wp->rcNormalPosition, true, false);
    }
    if (!Live(hwnd))
        return TRUE;
    // The maximised rectangle is already in place, so a maximised placement is only shown, not
    // maximised again.
    if (cmd != SW_HIDE)
        ShowWindow(hwnd, cmd == SW_SHOWMAXIMIZED ? SW_SHOW : cmd);
    else
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop)
        return FALSE;
    // Returns whether the window was disabled before the call.
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    bool now = enable != FALSE;
    if (now != w->enabled) {
        w->enabled = now;
        // Focus and capture leave a window being disabled before WM_ENABLE is sent.
        if (!now && (focus == hwnd))
            SetFocus(nullptr);
        if (!now && capture == hwnd)
            ReleaseCapture();
        CallProc(hwnd, WM_ENABLE, now ? TRUE : FALSE, 0);
        if (Live(hwnd))
            InvalidateRect(hwnd, nullptr, TRUE);
    }
    return wasDisabled;
}

BOOL BringWindowToTop(HWND hwnd) {
    HWND__* w = Live(hwnd);
    if (!w || w == desktop)
        return FALSE;
    // Raising always applies to the top-level window, even when a child is named.
    HWND top = TopLevelOf(hwnd);
    topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), top), topLevels.end());
    topLevels.push_back(top);
    // Owned windows stay above their owner.
    for (HWND t : std::vector<HWND>(topLevels))
        if (HWND__* o = Live(t); o && o->owner == top && o->visible) {
            topLevels.erase(std::remove(topLevels.begin(), topLevels.end(), t), topLevels.end());
            topLevels.push_back(t);
        }
    Backend().WindowRaised(top);
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd) {
    // Activating a child activates its top-level window.
    HWND top = TopLevelOf(hwnd);
    HWND__* w = Live(top);
    if (!w || w == desktop)
        return FALSE;
    // Behind another program a window is not raised over it.
    if (programActive)
        BringWindowToTop(top);
    if (active != top) {
        HWND old = active;
        // active changes before any message is sent, so the handlers already see the new active
        // window.
        active = top;
        // The window losing activation hears it first: its caption, then the
        // window itself. It may destroy itself on the first message (a popup
        // closing as it loses activation).
        if (programActive && IsLive(old)) {
            CallProc(old, WM_NCACTIVATE, FALSE, 0);
            if (IsLive(old))
                CallProc(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
        }
        // The messages to the losing window may have activated yet another window, and then this
        // one is not told it is active.
        if (programActive && Live(top) && active == top) {
            CallProc(top, WM_NCACTIVATE, TRUE, 0);
            if (Live(top) && active == top)
                CallProc(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(IsLive(old) ? old : nullptr));
        }
    }
    // Focus moves into the window unless it is already on the window or one of its children.
    if (Live(top) && (!focus || TopLevelOf(focus) != top))
        SetFocus(top);
    return TRUE;
}

// Null while another program has the keyboard, even though the active window is still remembered.
HWND GetForegroundWindow() { return programActive && IsLive(active) ? active : nullptr; }

namespace pel::input {

void ProgramActivation(bool nowActive, HWND window) {
    // Repeated reports of the same state are ignored.
    if (nowActive == programActive)
        return;
    programActive = nowActive;
    // Every top-level window hears that the program changed state; the active
    // one also loses or regains its activation.
    auto tellAll = [](WPARAM state) {
        for (HWND t : TopLevels())
            if (IsLive(t))
                CallProc(t, WM_ACTIVATEAPP, state, 0);
    };
    if (!nowActive) {
        HWND old = IsLive(active) ? active : nullptr;
        if (old)
            CallProc(old, WM_NCACTIVATE, FALSE, 0);
        if (IsLive(old))
            CallProc(old, WM_ACTIVATE, WA_INACTIVE, 0);
        if (programActive)
            return;  // a handler activated the program again
        tellAll(FALSE);
        return;
    }
    tellAll(TRUE);
    // A WM_ACTIVATEAPP handler may have left the program inactive again.
    if (!programActive)
        return;
    // The window active when the program was left is active again; when it
    // has gone, the window that got the keyboard takes its place.
    HWND was = IsLive(active) && IsWindowVisible(active) ? active : nullptr;
    if (!was) {
        HWND top = TopLevelOf(window);
        // active is cleared so that SetForegroundWindow sees a change and sends the activation
        // messages.
        active = nullptr;
        if (top && IsWindowVisible(top) && IsWindowEnabled(top))
            SetForegroundWindow(top);
        return;
    }
    BringWindowToTop(was);
    CallProc(was, WM_NCACTIVATE, TRUE, 0);
    if (IsLive(was) && active == was)
        CallProc(was, WM_ACTIVATE, WA_ACTIVE, 0);
    // A handler may have destroyed the window or activated another one.
    if (!IsLive(was) || active != was)
        return;
    // The desktop's keyboard goes to the window that has ours.
    if (IsLive(focus) && TopLevelOf(focus) == was)
        Backend().KeyboardTo(was);
    else
        SetFocus(was);
}

}  // namespace pel::input

// Unlike GetForegroundWindow, this answers while another program is active.
HWND GetActiveWindow() { return IsLive(active) ? active : nullptr; }

// The screen size follows the backend's desktop rectangle, and caption and frame follow the
// metrics. The other indices listed return fixed values; any unlisted index returns 0.
int GetSystemMetrics(int index) {
    RECT d = Backend().DesktopRect();
    switch (index) {
    case SM_CXSCREEN:
        return d.right - d.left;
    case SM_CYSCREEN:
        return d.bottom - d.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return metrics.caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        return metrics.frame;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* out, UINT) {
    if (!out)
        return FALSE;
    switch (action) {
    case SPI_GETWHEELSCROLLLINES:
        *static_cast<UINT*>(out) = 3;
        return TRUE;
    case SPI_GETWORKAREA:
        *static_cast<RECT*>(out) = Backend().DesktopRect();
        return TRUE;
    default:
        return FALSE;
    }
}
