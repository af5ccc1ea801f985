// The real display over Xlib: one X window per top-level window, covering its
// client area (the window manager draws captions and frames); popups are
// override-redirect windows with a one-pixel border kept above their owner.
// Surfaces are presented with MIT-SHM when the server offers it, else with
// XPutImage. Everything runs on the GUI thread; Wake uses a pipe. The server
// neither clears nor discards a window's picture (no background, north-west
// bit gravity): what was presented stays on the screen until the program
// presents anew, through a resize as well.
//
// The idle probe: a client sends the window a _PELMARET_IDLE_PROBE client
// message with a number; at the message loop's next idle turn, when
// everything that input did is presented, the program sets its window's
// _PELMARET_IDLE property to that number. With PELMARET_PRESENTED_PNG set to
// a file, the picture presented so far is written there just before. A
// second number 1 in the message has the window repainted whole first, as
// when all of it is exposed anew: a test compares that picture with the one
// the program's own drawing left.
//
// A message box names its text in its window's _PELMARET_MESSAGE property.
//
// A window of ours destroyed by another client is closed as on a close
// request, and goes even when its owner would keep it. A lost connection to
// the server ends the program with a message.
//
// The keyboard: keys and what they type are made in X11Keys (input method,
// virtual keys). The layer keeps its own focus and routes every key by it, so
// X only has to send the keys to one of our windows. A window takes the X
// focus only once it is viewable, which a window manager may make it well
// after our map request; a request made earlier waits for the window's
// MapNotify or Expose. Only the newest request waits: an older one that is
// still pending must not take the focus back when its window appears late.
//
// Activation: the X focus moving to another client's window deactivates the
// program, moving back to one of ours activates it again; focus moving
// between our own windows, or falling to the root when one of ours goes,
// changes nothing. Pointer leaves are settled at the end of each batch of
// events: a leave followed by an entry into another of our windows (a popup
// over its owner) is no leave.
//
// A window manager: a top-level window asks for its place with
// WM_NORMAL_HINTS (static gravity: the client area stands where the layer
// put it, the frame goes around it) and names its owner in
// WM_TRANSIENT_FOR. The layer's captions and borders take the widths of the
// manager's frames. A window shown maximised is mapped at its normal
// rectangle with _NET_WM_STATE saying maximised, so that the manager's
// restore brings it there; the manager's changes of that state reach the
// layer as they come.

// The PNG writer first: Xlib's macros would clash with its names.
#include "platform/headless/Headless.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/DisplayBackend.h"
#include "platform/core/Input.h"
#include "platform/core/ProgramEnd.h"
#include "platform/core/UserExtras.h"
#include "platform/core/UserState.h"
#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/X11Transfer.h"
#include "platform/x11/X11WindowManager.h"

namespace pel {
namespace {

// A protocol error (a window gone between two requests, say) is reported and
// the program carries on; Xlib's default handler would end it.
int ReportXError(Display* d, XErrorEvent* e) {
    char text[256];
    XGetErrorText(d, e->error_code, text, sizeof text);
    std::fprintf(stderr, "pelmaret: X error: %s (request %d)\n", text, e->request_code);
    return 0;
}

// The connection to the server is gone (the server ended, or the network
// failed): nothing can be shown any more. Xlib ends the process when this
// returns, so the program keeps what it must from here (without the
// display), and then ends at once, without the exit handlers that might wait
// on the display. Should keeping it touch the display again, Xlib comes back
// here, and the second time ends the program straight away.
int ConnectionLost(Display*) {
    static bool lost = false;
    if (!lost) {
        lost = true;
        std::fprintf(stderr, "pelmaret: the connection to the X display was lost\n");
        std::fflush(stderr);
        RunDisplayLostHandler();
        std::fflush(stderr);
    }
    _exit(1);
}

// Bytes of the shared-memory segment a window presents through: a strip of
// rows, not the whole window.
constexpr int kShmStripBytes = 1 << 20;

struct NativeWindow {
    Window xwin = 0;
    Surface presented;  // kept only while the presented picture is wanted
    XShmSegmentInfo shm{};
    XImage* shmImage = nullptr;
    bool mapped = false;
    // The server mapped the window and asked for its picture since it was
    // last shown.
    bool exposed = false;
    RECT lastClient{};  // the client rectangle last told to or by the server
    // What _NET_WM_STATE said last, and the client rectangle of the window
    // when it was last seen not maximised (and the one before that).
    bool maximised = false;
    RECT normalClient{};
    RECT normalBefore{};
    std::chrono::steady_clock::time_point normalSince{};
};

// ANSI (Windows-1252 where it differs from Latin-1) to UTF-8 for titles.
std::string AnsiToUtf8Title(const std::string& s) {
    static const char16_t high[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
                                      0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    std::string out;
    for (unsigned char c : s) {
        char32_t u = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// How long after a configure a window manager's word that the window is
// maximised may come and still belong to it. The time is taken when the
// program reads each event, so it also covers the program's own work on a
// configure (laying out and painting at the new size) on a busy machine.
constexpr int kStateLagMs = 300;
// How long a window manager may take to tell the widths of its frames, and
// the widest frame or caption taken from it.
constexpr int kFrameAnswerMs = 500;
constexpr long kLargestFrame = 100;

class X11Backend : public DisplayBackend {
public:
    explicit X11Backend(Display* d) : dpy(d), wmState(d) {
        screen = DefaultScreen(dpy);
        root = RootWindow(dpy, screen);
        visual = DefaultVisual(dpy, screen);
        depth = DefaultDepth(dpy, screen);
        wmDelete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
        wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
        netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
        netWmPid = XInternAtom(dpy, "_NET_WM_PID", False);
        netWmPing = XInternAtom(dpy, "_NET_WM_PING", False);
        char name[256] = {};
        if (gethostname(name, sizeof name - 1) == 0)
            hostName = name;
        utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        idleProbe = XInternAtom(dpy, "_PELMARET_IDLE_PROBE", False);
        idleAnswer = XInternAtom(dpy, "_PELMARET_IDLE", False);
        if (const char* path = std::getenv("PELMARET_PRESENTED_PNG"); path && *path)
            presentedPath = path;
        int major, minor;
        Bool pixmaps;
        useShm = XShmQueryVersion(dpy, &major, &minor, &pixmaps) && std::getenv("PELMARET_NO_SHM") == nullptr;
        if (pipe(wakePipe) == 0) {
            fcntl(wakePipe[0], F_SETFL, O_NONBLOCK);
            fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);
        }
        start = std::chrono::steady_clock::now();
        cursors[0] = XCreateFontCursor(dpy, XC_left_ptr);
        cursors[1] = XCreateFontCursor(dpy, XC_xterm);
        cursors[2] = XCreateFontCursor(dpy, XC_sb_h_double_arrow);
        cursors[3] = XCreateFontCursor(dpy, XC_sb_v_double_arrow);
        cursors[4] = XCreateFontCursor(dpy, XC_watch);
        X11Transfer::Host host;
        host.windowOf = [this](Window x) { return Find(x); };
        host.nativeOf = [this](HWND h) {
            auto it = windows.find(h);
            return it == windows.end() ? Window(0) : it->second.xwin;
        };
        transfer = std::make_unique<X11Transfer>(dpy, root, std::move(host));
        keyboard = std::make_unique<x11::X11Keyboard>(dpy);
        AdoptManagerFrames();
    }

    const char* Name() const override { return "x11"; }

    RECT DesktopRect() override {
        return RECT{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    }

    u64 NowMs() override {
        return static_cast<u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start).count()) + 1000;
    }

    static bool IsPopup(HWND h) {
        DWORD style = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
        return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
    }

    RECT ClientOf(HWND h) {
        RECT c;
        GetClientRect(h, &c);
        POINT p{0, 0};
        ClientToScreen(h, &p);
        return RECT{p.x, p.y, p.x + c.right, p.y + c.bottom};
    }

    void WindowCreated(HWND h) override {
        RECT c = ClientOf(h);
        bool popup = IsPopup(h);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
        XSetWindowAttributes a{};
        a.background_pixmap = None;
        a.bit_gravity = NorthWestGravity;
        a.border_pixel = BlackPixel(dpy, screen);
        a.override_redirect = popup ? True : False;
        a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | EnterWindowMask | LeaveWindowMask | StructureNotifyMask |
                       FocusChangeMask | KeymapStateMask | (popup ? 0 : PropertyChangeMask);
        a.cursor = cursors[0];
        int bw = popup && (style & WS_BORDER) ? 1 : 0;
        Window x = XCreateWindow(dpy, root, c.left - bw, c.top - bw, Width(c), Height(c), static_cast<unsigned>(bw),
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixmap | CWBitGravity | CWBorderPixel | CWOverrideRedirect | CWEventMask |
                                     CWCursor,
                                 &a);
        if (long wanted = keyboard->WindowCreated(x))
            XSelectInput(dpy, x, a.event_mask | wanted);
        Atom protocols[] = {wmDelete, netWmPing};
        XSetWMProtocols(dpy, x, protocols, 2);
        // The process and machine behind the window, for a desktop that
        // lists windows by program or offers to end one that stopped
        // answering its pings.
        const long pid = getpid();
        XChangeProperty(dpy, x, netWmPid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        if (!hostName.empty())
            XChangeProperty(dpy, x, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(hostName.data()), int(hostName.size()));
        XClassHint ch{const_cast<char*>("pelmaret"), const_cast<char*>("Pelmaret")};
        XSetClassHint(dpy, x, &ch);
        if (HWND owner = GetParent(h)) {
            auto it = windows.find(owner);
            if (it != windows.end())
                XSetTransientForHint(dpy, x, it->second.xwin);
        }
        NativeWindow& n = windows[h];
        n.xwin = x;
        n.lastClient = c;
        n.normalClient = c;
        byX[x] = h;
        if (!popup)
            x11wm::AskPlacement(dpy, x, c, Resizable(h));
        WindowTitleChanged(h);
        if (TakesDrops(h))
            transfer->SetDropAware(h);
        XFlush(dpy);
    }

    void WindowDestroyed(HWND h) override {
        if (Forget(h, true))
            XFlush(dpy);
    }

    void WindowShown(HWND h, bool shown) override {
        auto it = windows.find(h);
        if (it == windows.end())
            return;
        NativeWindow& n = it->second;
        if (shown) {
            if (!IsPopup(h))
                PrepareMap(h, n);
            XMapRaised(dpy, n.xwin);
            n.mapped = true;
            if (focusWanted == h)
                TakeFocus();
        } else {
            XUnmapWindow(dpy, n.xwin);
            n.mapped = false;
            n.exposed = false;
        }
        XFlush(dpy);
    }

    bool OnScreen(HWND h) override {
        auto it = windows.find(h);
        return it != windows.end() && it->second.exposed;
    }

    void WindowMoved(HWND h) override {
        auto it = windows.find(h);
        if (it == windows.end())
            return;
        RECT c = ClientOf(h);
        int bw = IsPopup(h) && (GetWindowLongPtrA(h, GWL_STYLE) & WS_BORDER) ? 1 : 0;
        NativeWindow& n = it->second;
        n.lastClient = c;
        if (!IsPopup(h)) {
            x11wm::AskPlacement(dpy, n.xwin, c, Resizable(h));
            SyncMaximised(h, n);
        }
        XMoveResizeWindow(dpy, n.xwin, c.left - bw, c.top - bw, Width(c), Height(c));
        XFlush(dpy);
    }

    void WindowTitleChanged(HWND h) override {
        auto it = windows.find(h);
        if (it == windows.end())
            return;
        char title[1024];
        GetWindowTextA(h, title, sizeof title);
        std::string u = AnsiToUtf8Title(title);
        XChangeProperty(dpy, it->second.xwin, netWmName, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(u.data()), static_cast<int>(u.size()));
        XStoreName(dpy, it->second.xwin, title);
        XFlush(dpy);
    }

    // A message box carries its text on its window as well
    // (_PELMARET_MESSAGE, the UTF-8 of what it shows), for programs that
    // read the screen.
    void ModalStarted(HWND h, const char* text, UINT, bool dialog) override {
        auto it = windows.find(h);
        if (dialog || !text || it == windows.end())
            return;
        XChangeProperty(dpy, it->second.xwin, XInternAtom(dpy, "_PELMARET_MESSAGE", False), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
        XFlush(dpy);
    }

    void WindowRaised(HWND h) override {
        auto it = windows.find(h);
        if (it != windows.end() && it->second.mapped) {
            XRaiseWindow(dpy, it->second.xwin);
            // Owned popups stay above their owner.
            for (auto& [other, n] : windows)
                if (GetParent(other) == h && n.mapped)
                    XRaiseWindow(dpy, n.xwin);
            XFlush(dpy);
        }
    }

    void KeyboardTo(HWND h) override {
        focusWanted = windows.count(h) ? h : nullptr;
        TakeFocus();
    }

    void PointerShape(int shape) override {
        if (shape < 0 || shape > 4)
            return;
        for (auto& [h, n] : windows)
            XDefineCursor(dpy, n.xwin, cursors[shape]);
        XFlush(dpy);
    }

    void Present(HWND h, const Surface& s, const std::vector<RECT>& changed) override {
        auto it = windows.find(h);
        if (it == windows.end() || !it->second.mapped || s.width <= 0 || s.height <= 0)
            return;
        NativeWindow& n = it->second;
        GC gc = DefaultGC(dpy, screen);
        if (!presentedPath.empty())
            KeepPresented(n, s, changed);
        // The segment holds a strip of whole rows; a larger change goes up
        // strip by strip, each one read by the server before the next is
        // copied in. A window-sized segment would cost the first frame a
        // fault for each of its pages, here and in the server.
        const int stripRows = std::max(1, std::min(s.height, kShmStripBytes / (s.width * 4)));
        if (useShm && EnsureShm(n, s.width, stripRows)) {
            bool inUse = false;
            for (const RECT& box : changed) {
                const RECT r = s.Clipped(box);
                const int w = r.right - r.left;
                if (w <= 0 || r.bottom <= r.top)
                    continue;
                for (int top = r.top; top < r.bottom; top += stripRows) {
                    const int rows = std::min(stripRows, static_cast<int>(r.bottom) - top);
                    if (inUse)
                        XSync(dpy, False);
                    for (int y = 0; y < rows; ++y)
                        std::memcpy(n.shmImage->data + static_cast<size_t>(y) * n.shmImage->bytes_per_line + r.left * 4,
                                    s.Row(top + y) + r.left, static_cast<size_t>(w) * 4);
                    XShmPutImage(dpy, n.xwin, gc, n.shmImage, r.left, 0, r.left, top, static_cast<unsigned>(w),
                                 static_cast<unsigned>(rows), False);
                    inUse = true;
                }
            }
            XSync(dpy, False);  // the segment is reused by the next frame
            return;
        }
        XImage* img = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                   reinterpret_cast<char*>(const_cast<u32*>(s.pixels.data())),
                                   static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 32, s.width * 4);
        if (!img)
            return;
        for (const RECT& box : changed) {
            const RECT r = s.Clipped(box);
            if (r.right > r.left && r.bottom > r.top)
                XPutImage(dpy, n.xwin, gc, img, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                          static_cast<unsigned>(r.bottom - r.top));
        }
        img->data = nullptr;  // the surface owns the pixels
        XDestroyImage(img);
        XFlush(dpy);
    }

    void Idle() override {
        if (!probe.window)
            return;
        auto it = windows.find(probe.window);
        if (it != windows.end()) {
            if (!presentedPath.empty())
                headless::WritePng(it->second.presented, presentedPath.c_str());
            long number = probe.number;
            XChangeProperty(dpy, it->second.xwin, idleAnswer, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&number), 1);
            XFlush(dpy);
        }
        probe = Probe{};
    }

    bool PumpEvents(int timeoutMs) override {
        bool any = false;
        for (;;) {
            while (XPending(dpy)) {
                XEvent e;
                XNextEvent(dpy, &e);
                Handle(e);
                any = true;
            }
            if (!leave.from || leave.synced)
                break;
            // The server makes the entry into another window together with
            // the leave, but it may reach us in a later read: after a round
            // trip it is queued.
            leave.synced = true;
            XSync(dpy, False);
        }
        // What a batch of events meant once all of it is read: a pointer
        // leave not followed by an entry into another of our windows, and
        // where the desktop's keyboard ended up.
        FlushLeave();
        if (focusMoved) {
            focusMoved = false;
            SettleFocus();
        }
        // A poll only drains the wakes: the caller looks at what other
        // threads did after a poll, not before a wait, so a wake that comes
        // after its last look stays in the pipe and ends the wait at once.
        if (timeoutMs == 0)
            DrainWake();
        if (any || timeoutMs == 0)
            return any;
        pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        poll(fds, 2, timeoutMs < 0 ? 1000 : timeoutMs);
        DrainWake();
        return true;
    }

    void RedrawUncovered() override {
        XEvent e;
        bool any = false;
        while (XCheckMaskEvent(dpy, ExposureMask, &e)) {
            if (e.type != Expose)
                continue;
            const HWND h = Find(e.xexpose.window);
            if (!h)
                continue;
            RECT r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
            SurfaceChanged(h, &r);
            any = true;
        }
        if (any)
            user::PresentDirty();
    }

    void Wake() override {
        char c = 1;
        if (write(wakePipe[1], &c, 1) < 0) {
            // the pipe is full: a wake is already pending
        }
    }

    bool ModalIdle(HWND) override {
        PumpEvents(user::MsToNextTimer());
        return true;
    }

    void GrabInput(HWND h) override {
        auto it = windows.find(h);
        if (it == windows.end() || !it->second.mapped)
            return;
        Window x = it->second.xwin;
        // Every event is reported to the grabbing window, in its coordinates.
        XGrabPointer(dpy, x, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime);
        XGrabKeyboard(dpy, x, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XFlush(dpy);
    }
    void ReleaseInput() override {
        XUngrabPointer(dpy, CurrentTime);
        XUngrabKeyboard(dpy, CurrentTime);
        XFlush(dpy);
    }
    bool ClipboardOffered(bool offered) override { return transfer->OfferClipboard(offered); }
    std::shared_ptr<ForeignData> ForeignClipboard() override { return transfer->ForeignClipboard(); }
    void DropAcceptanceChanged(HWND h) override { transfer->SetDropAware(h); }
    std::unique_ptr<OutgoingDrag> BeginOutgoingDrag(IDataObject* data, DWORD) override {
        return transfer->BeginDrag(data);
    }

private:
    static unsigned Width(const RECT& r) { return static_cast<unsigned>(r.right - r.left > 0 ? r.right - r.left : 1); }
    static unsigned Height(const RECT& r) { return static_cast<unsigned>(r.bottom - r.top > 0 ? r.bottom - r.top : 1); }

    void DrainWake() {
        char buf[64];
        while (read(wakePipe[0], buf, sizeof buf) > 0) {
        }
    }

    bool EnsureShm(NativeWindow& n, int w, int h) {
        if (n.shmImage && n.shmImage->width == w && n.shmImage->height == h)
            return true;
        DropShm(n);
        XImage* img = XShmCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &n.shm,
                                      static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (!img || img->bits_per_pixel != 32) {
            if (img)
                XDestroyImage(img);
            useShm = false;
            return false;
        }
        n.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(h), IPC_CREAT | 0600);
        if (n.shm.shmid < 0) {
            XDestroyImage(img);
            useShm = false;
            return false;
        }
        n.shm.shmaddr = img->data = static_cast<char*>(shmat(n.shm.shmid, nullptr, 0));
        n.shm.readOnly = False;
        bool ok;
        {
            XErrorTrap trap(dpy);  // a server on another machine refuses the segment
            ok = XShmAttach(dpy, &n.shm) && trap.Clean();
        }
        shmctl(n.shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
        if (!ok || n.shm.shmaddr == reinterpret_cast<char*>(-1)) {
            if (n.shm.shmaddr != reinterpret_cast<char*>(-1))
                shmdt(n.shm.shmaddr);
            img->data = nullptr;
            XDestroyImage(img);
            useShm = false;
            return false;
        }
#ifdef MADV_POPULATE_WRITE
        // Filled in one call: page by page, the first frame copied into a
        // window-sized segment would pay a fault for every 4 KiB.
        madvise(n.shm.shmaddr, static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(h), MADV_POPULATE_WRITE);
#endif
        n.shmImage = img;
        return true;
    }

    // The picture on the screen as this program put it there.
    static void KeepPresented(NativeWindow& n, const Surface& s, const std::vector<RECT>& changed) {
        if (n.presented.width != s.width || n.presented.height != s.height) {
            Surface resized;
            resized.Resize(s.width, s.height, 0);
            const int w = std::min(n.presented.width, s.width), hgt = std::min(n.presented.height, s.height);
            for (int y = 0; y < hgt; ++y)
                std::memcpy(resized.Row(y), n.presented.Row(y), static_cast<size_t>(w) * 4);
            n.presented = std::move(resized);
        }
        for (const RECT& box : changed) {
            const RECT r = s.Clipped(box);
            for (LONG y = r.top; y < r.bottom; ++y)
                std::memcpy(n.presented.Row(y) + r.left, s.Row(y) + r.left, static_cast<size_t>(r.right - r.left) * 4);
        }
    }

    // Another client destroyed the window: the server has forgotten it, so
    // nothing more is sent about it, and the layer closes the window.
    void Destroyed(HWND h) {
        if (!Forget(h, false))
            return;
        if (probe.window == h)
            probe = Probe{};
        input::WindowGone(h);
    }

    // Forgets a destroyed window: what waits for it, its shared image and
    // its X window, which it destroys too while the server still has it.
    // False for a window it did not know.
    bool Forget(HWND h, bool destroyX) {
        auto it = windows.find(h);
        if (it == windows.end())
            return false;
        if (focusWanted == h)
            focusWanted = nullptr;
        if (leave.from == h)
            leave = PendingLeave{};
        DropShm(it->second);
        byX.erase(it->second.xwin);
        keyboard->WindowDestroyed(it->second.xwin);
        if (destroyX)
            XDestroyWindow(dpy, it->second.xwin);
        windows.erase(it);
        return true;
    }

    void DropShm(NativeWindow& n) {
        if (!n.shmImage)
            return;
        XShmDetach(dpy, &n.shm);
        XSync(dpy, False);
        shmdt(n.shm.shmaddr);
        n.shmImage->data = nullptr;
        XDestroyImage(n.shmImage);
        n.shmImage = nullptr;
    }

    // Gives the X focus to the window that last asked for the keyboard, when
    // the server has made it viewable; else the request waits for its map.
    void TakeFocus() {
        auto it = windows.find(focusWanted);
        if (it == windows.end() || !it->second.mapped)
            return;
        XErrorTrap trap(dpy);
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, it->second.xwin, &a) || a.map_state != IsViewable)
            return;
        XSetInputFocus(dpy, it->second.xwin, RevertToParent, CurrentTime);
        if (trap.Clean())  // unmapped again in between: the next map retries
            focusWanted = nullptr;
    }

    // Whether the user may resize the window by its frame.
    static bool Resizable(HWND h) { return (GetWindowLongPtrA(h, GWL_STYLE) & WS_THICKFRAME) != 0; }

    // The window rectangle of a top-level window whose client area is c.
    static RECT WindowRectOf(HWND h, const RECT& c) {
        RECT wr = c;
        AdjustWindowRectEx(&wr, static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrA(h, GWL_EXSTYLE)));
        return wr;
    }

    // The client rectangle of a top-level window whose window rectangle is r.
    static RECT ClientRectOf(HWND h, const RECT& r) {
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrA(h, GWL_EXSTYLE)));
        return RECT{r.left - frame.left, r.top - frame.top, r.right - frame.right, r.bottom - frame.bottom};
    }

    // Before a top-level window is mapped: its maximised state, and the
    // place it asks for. A window manager that maximises gets the normal
    // rectangle to map at, which is where its restore button brings the
    // window back to; without one the window is mapped as the layer placed it.
    void PrepareMap(HWND h, NativeWindow& n) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(h, &wp);
        const bool maximised = wp.showCmd == SW_SHOWMAXIMIZED;
        x11wm::WriteMaximised(dpy, n.xwin, wmState, maximised);
        n.maximised = maximised;
        n.normalClient = maximised ? ClientRectOf(h, wp.rcNormalPosition) : ClientOf(h);
        n.normalBefore = n.normalClient;
        n.normalSince = {};
        RECT ask = ClientOf(h);
        if (maximised && x11wm::ManagerMaximises(dpy, root, wmState)) {
            ask = n.normalClient;
            XMoveResizeWindow(dpy, n.xwin, ask.left, ask.top, Width(ask), Height(ask));
        }
        x11wm::AskPlacement(dpy, n.xwin, ask, Resizable(h));
    }

    // The layer maximised or restored a mapped window itself: the window
    // manager is asked to do the same (without one the state is the
    // window's own).
    void SyncMaximised(HWND h, NativeWindow& n) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(h, &wp);
        const bool maximised = wp.showCmd == SW_SHOWMAXIMIZED;
        if (maximised == n.maximised)
            return;
        n.maximised = maximised;
        if (!n.mapped)
            return;
        if (x11wm::ManagerMaximises(dpy, root, wmState))
            x11wm::RequestMaximised(dpy, root, n.xwin, wmState, maximised);
        else
            x11wm::WriteMaximised(dpy, n.xwin, wmState, maximised);
    }

    // The window manager's word on the window's maximised state, read on a
    // configure (onConfigure) or a change of _NET_WM_STATE. The layer hears
    // of a change, with the rectangle the window has when not maximised. A
    // window manager may move a window it maximises before it says so: a
    // configure taken for a normal one just before the state says
    // "maximised" was the maximising one. Configures that follow each other
    // closely (a move and then a resize, or the steps of a drag) count as
    // one change, so the rectangle kept is the one from before all of them.
    void NoteManagerState(HWND h, NativeWindow& n, bool onConfigure) {
        if (!n.mapped)
            return;
        const bool maximised = x11wm::ReadMaximised(dpy, n.xwin, wmState);
        const auto now = std::chrono::steady_clock::now();
        if (!maximised && onConfigure) {
            if (now - n.normalSince >= std::chrono::milliseconds(kStateLagMs))
                n.normalBefore = n.normalClient;
            n.normalClient = n.lastClient;
            n.normalSince = now;
        }
        if (maximised == n.maximised)
            return;
        n.maximised = maximised;
        if (maximised && !onConfigure && now - n.normalSince < std::chrono::milliseconds(kStateLagMs))
            n.normalClient = n.normalBefore;
        if (!maximised)
            n.normalClient = n.lastClient;
        input::ManagerMaximised(h, maximised, WindowRectOf(h, n.normalClient));
    }

    // Under a window manager the caption and borders of a top-level window
    // are its frame: the layer's window rectangles take the frame's widths,
    // so that they are where the frames stand on the screen.
    void AdoptManagerFrames() {
        x11wm::FrameExtents f;
        if (!x11wm::AskFrameExtents(dpy, root, kFrameAnswerMs, &f))
            return;
        const long caption = f.top - f.left;
        if (f.left < 0 || f.left > kLargestFrame || caption < 0 || caption > kLargestFrame)
            return;
        NonClientMetrics m;
        m.frame = static_cast<int>(f.left);
        m.caption = static_cast<int>(caption);
        SetNonClientMetrics(m);
    }

    void FlushLeave() {
        if (leave.from)
            input::MouseLeft(leave.from, leave.x, leave.y, nullptr);
        leave = PendingLeave{};
    }

    // Our window that holds x or is x (a window manager's frame holds ours),
    // or null.
    HWND OwnerOfWindow(Window x) {
        if (HWND h = Find(x))
            return h;
        for (auto& [h, n] : windows) {
            Window w = n.xwin;
            for (int depthLeft = 8; depthLeft > 0 && w && w != root; --depthLeft) {
                Window rootOut, parent = 0, *children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(dpy, w, &rootOut, &parent, &children, &count))
                    break;
                if (children)
                    XFree(children);
                if (parent == x)
                    return h;
                w = parent;
            }
        }
        return nullptr;
    }

    // The keyboard moved between windows: to another program's window it
    // deactivates ours, back to one of ours it activates it again. Focus on
    // the root or on nothing (a focused window of ours went away) is
    // nobody's.
    void SettleFocus() {
        Window f = 0;
        int revert = 0;
        XGetInputFocus(dpy, &f, &revert);
        if (f == None || f == PointerRoot || f == root)
            return;
        HWND ours;
        {
            XErrorTrap trap(dpy);  // the window may go while we look
            ours = OwnerOfWindow(f);
            if (!trap.Clean() && !ours)
                return;
        }
        // A window of ours still waiting to be mapped must not take the
        // keyboard back from the other program.
        if (!ours)
            focusWanted = nullptr;
        input::ProgramActivation(ours != nullptr, ours);
    }

    HWND Find(Window x) {
        auto it = byX.find(x);
        return it == byX.end() ? nullptr : it->second;
    }

    void Handle(XEvent& e) {
        switch (e.type) {
        case ButtonPress:
        case ButtonRelease:
            transfer->NoteTime(e.xbutton.time);
            break;
        case MotionNotify:
            transfer->NoteTime(e.xmotion.time);
            break;
        case KeyPress:
        case KeyRelease:
            transfer->NoteTime(e.xkey.time);
            break;
        default:
            break;
        }
        if (keyboard->Filter(e) || transfer->HandleEvent(e))
            return;
        // The keyboard as it was at the focus or entry just before (the
        // event names no window).
        if (e.type == KeymapNotify) {
            keyboard->KeysDownNow(e.xkeymap.key_vector);
            return;
        }
        HWND h = Find(e.xany.window);
        if (!h)
            return;
        switch (e.type) {
        case MapNotify:
            if (focusWanted == h)
                TakeFocus();
            break;
        case Expose: {
            if (auto it = windows.find(h); it != windows.end())
                it->second.exposed = true;
            if (focusWanted == h)
                TakeFocus();
            RECT r{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
            SurfaceChanged(h, &r);
            break;
        }
        case DestroyNotify:
            if (auto it = windows.find(h); it != windows.end() && e.xdestroywindow.window == it->second.xwin)
                Destroyed(h);
            break;
        case ConfigureNotify: {
            NativeWindow& n = windows[h];
            int bw = e.xconfigure.border_width;
            int x = e.xconfigure.x + bw, y = e.xconfigure.y + bw;
            if (!e.xconfigure.send_event) {
                // Reparented by a window manager: ask for root coordinates.
                Window child;
                XTranslateCoordinates(dpy, n.xwin, root, 0, 0, &x, &y, &child);
            }
            RECT c{x, y, x + e.xconfigure.width, y + e.xconfigure.height};
            if (c.left == n.lastClient.left && c.top == n.lastClient.top && c.right == n.lastClient.right &&
                c.bottom == n.lastClient.bottom)
                break;
            n.lastClient = c;
            if (!IsPopup(h))
                NoteManagerState(h, n, true);
            // A frame dragged by the window manager comes with a button
            // held; anything else is laid out at once.
            Window rootBack = 0, childBack = 0;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned buttons = 0;
            XQueryPointer(dpy, root, &rootBack, &childBack, &rootX, &rootY, &winX, &winY, &buttons);
            input::Configured(h, WindowRectOf(h, c), (buttons & (Button1Mask | Button2Mask | Button3Mask)) != 0);
            break;
        }
        case PropertyNotify:
            if (e.xproperty.atom == wmState.state && !IsPopup(h))
                NoteManagerState(h, windows[h], false);
            break;
        case ClientMessage:
            if (static_cast<Atom>(e.xclient.message_type) == wmProtocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == wmDelete)
                input::CloseRequest(h);
            else if (static_cast<Atom>(e.xclient.message_type) == wmProtocols &&
                     static_cast<Atom>(e.xclient.data.l[0]) == netWmPing) {
                // Answered from the event loop: a program that hangs stops
                // answering, which is what the window manager asks.
                XEvent pong = e;
                pong.xclient.window = root;
                XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &pong);
                XFlush(dpy);
            } else if (static_cast<Atom>(e.xclient.message_type) == idleProbe && e.xclient.format == 32) {
                probe = Probe{h, e.xclient.data.l[0]};
                if (e.xclient.data.l[1] == 1)
                    InvalidateRect(h, nullptr, FALSE);
            }
            break;
        case MotionNotify:
            input::MouseMove(h, e.xmotion.x, e.xmotion.y);
            break;
        case LeaveNotify:
            // Told at the end of the batch, unless the pointer went into
            // another of our windows (a popup over its owner): the entry
            // comes with the leave.
            if (e.xcrossing.mode == NotifyNormal) {
                FlushLeave();
                leave = PendingLeave{h, e.xcrossing.x_root, e.xcrossing.y_root, false};
            }
            break;
        case EnterNotify:
            if (e.xcrossing.mode == NotifyNormal && leave.from) {
                input::MouseLeft(leave.from, leave.x, leave.y, h);
                leave = PendingLeave{};
            }
            break;
        case FocusIn:
        case FocusOut:
            keyboard->FocusChanged(e.xfocus.window, e.type == FocusIn);
            // Keyboard grabs (a window manager's switcher) move nothing.
            if (e.xfocus.mode != NotifyGrab && e.xfocus.mode != NotifyUngrab)
                focusMoved = true;
            break;
        case ButtonPress:
        case ButtonRelease: {
            bool down = e.type == ButtonPress;
            int b = static_cast<int>(e.xbutton.button);
            if (b == 4 || b == 5) {
                if (down)
                    input::MouseWheel(h, e.xbutton.x, e.xbutton.y, b == 4 ? 1 : -1);
                break;
            }
            input::Button which = b == 1 ? input::Button::Left : b == 3 ? input::Button::Right : input::Button::Middle;
            if (b <= 3)
                input::MouseButton(h, e.xbutton.x, e.xbutton.y, which, down);
            break;
        }
        case KeyPress:
        case KeyRelease: {
            if (e.type == KeyRelease && XEventsQueued(dpy, QueuedAfterReading)) {
                // Auto-repeat arrives as release + press at the same time: keep it a repeat.
                XEvent next;
                XPeekEvent(dpy, &next);
                if (next.type == KeyPress && next.xkey.time == e.xkey.time && next.xkey.keycode == e.xkey.keycode)
                    break;
            }
            keyboard->Key(e.xkey);
            break;
        }
        default:
            break;
        }
    }

    Display* dpy;
    int screen;
    Window root;
    Visual* visual;
    int depth;
    Atom wmDelete, wmProtocols, netWmName, netWmPid, netWmPing, utf8, idleProbe, idleAnswer;
    std::string hostName;
    x11wm::StateAtoms wmState;
    std::string presentedPath;  // PELMARET_PRESENTED_PNG
    struct Probe {
        HWND window = nullptr;  // the window that was asked
        long number = 0;
    } probe;
    bool useShm = false;
    int wakePipe[2] = {-1, -1};
    std::chrono::steady_clock::time_point start;
    Cursor cursors[5];
    std::unordered_map<HWND, NativeWindow> windows;
    std::unordered_map<Window, HWND> byX;
    HWND focusWanted = nullptr;  // asked for the keyboard, not viewable yet
    struct PendingLeave {
        HWND from = nullptr;
        int x = 0, y = 0;
        bool synced = false;  // a round trip was made since the leave came
    } leave;
    bool focusMoved = false;  // a focus event came in this batch
    std::unique_ptr<X11Transfer> transfer;
    std::unique_ptr<x11::X11Keyboard> keyboard;
};

}  // namespace

DisplayBackend* CreateX11Backend() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    if (DefaultDepth(d, DefaultScreen(d)) < 24) {
        std::fprintf(stderr, "pelmaret: the X display needs a depth of 24 bits or more\n");
        XCloseDisplay(d);
        return nullptr;
    }
    XSetErrorHandler(ReportXError);
    XSetIOErrorHandler(ConnectionLost);
    return new X11Backend(d);
}

}  // namespace pel
