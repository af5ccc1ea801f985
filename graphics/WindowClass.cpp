/*
 * Registers window classes through one Register helper, which fills a WNDCLASSEXA from the
 * constructor's choices, records the style, and requires registration to succeed under the failure
 * code it is given. Window constructors create popups placed in the parent's client coordinates,
 * centred dialogs, or the main window. Each stores the creator's pointer in GWL_USERDATA after
 * creation. Destroy clears that pointer before destroying the window, so the window procedure no
 * longer finds the object. A Window wrapped from a handle keeps owned_ at 0 and is never destroyed
 * here.
 */
#include "graphics/WindowClass.h"

#include "foundation/Requirement.h"

namespace {
constexpr UINT kRedraw = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

// dcKind 1 adds CS_OWNDC and 2 adds CS_CLASSDC; any other value leaves the style as it was.
UINT WithDcKind(UINT style, int dcKind) {
    if (dcKind == 1)
        style |= CS_OWNDC;
    else if (dcKind == 2)
        style |= CS_CLASSDC;
    return style;
}

HINSTANCE Module() { return GetModuleHandleA(nullptr); }
}  // namespace

WindowClass::WindowClass(const char* name, WNDPROC proc, u16 iconId, int backgroundIndex, int dcKind)
    : dcKind_(dcKind), name_(name) {
    Register(proc, WithDcKind(kRedraw, dcKind), iconId, true, backgroundIndex ? GetSysColorBrush(backgroundIndex) : nullptr,
             "WCe1");
}

WindowClass::WindowClass(const char* name, WNDPROC proc, u16 iconId, int dcKind) : dcKind_(dcKind), name_(name) {
    // COLOR_WINDOW + 1, cast to a brush, is the Win32 way to name a system-colour background; the
    // + 1 keeps colour index 0 from becoming a null brush.
    Register(proc, WithDcKind(kRedraw | CS_SAVEBITS, dcKind), iconId, true,
             reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)), "WCe1");
}

WindowClass::WindowClass(const char* name, WNDPROC proc, int dcKind) : dcKind_(dcKind), name_(name) {
    // This form has its own failure code, WCe3, so a failed registration shows which form it came
    // from.
    Register(proc, WithDcKind(kRedraw | CS_SAVEBITS, dcKind), 0, false, nullptr, "WCe3");
}

void WindowClass::Register(WNDPROC proc, UINT style, u16 iconId, bool icons, HBRUSH background, const char* failCode) {
    style_ = style;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbClsExtra = 0;
    // Eight extra bytes per window; SetExtraAndRefresh and GetExtra use the word at offset 0.
    wc.cbWndExtra = 8;
    wc.hInstance = Module();
    if (icons) {
        wc.hIcon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    }
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = name_.Text();
    Requirement(RegisterClassExA(&wc) != 0, failCode);
}

// ---- Window

Window::Window(Window& parent, WindowClass& cls, DWORD style, const Rectl& r, void* userData)
    : windowClass_(&cls), owned_(1) {
    // Only the top-left corner is converted to screen coordinates; the width and height are taken
    // from r unchanged.
    POINT p{r.left, r.top};
    ClientToScreen(parent.window_, &p);
    window_ = CreateWindowExA(0, cls.Name().Text(), nullptr, style, p.x, p.y, r.right - r.left, r.bottom - r.top,
                              parent.window_, nullptr, Module(), nullptr);
    Requirement(window_ != nullptr, "We3");
    SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(userData));
}

Window::Window(Window& parent, WindowClass& cls, DWORD style, const POINT& at, void* userData)
    : windowClass_(&cls), owned_(1) {
    POINT p = at;
    ClientToScreen(parent.window_, &p);
    window_ = CreateWindowExA(0, cls.Name().Text(), nullptr, style, p.x, p.y, 0, 0, parent.window_, nullptr, Module(),
                              nullptr);
    SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(userData));
}

Rectl Window::CenteredRect(const RECT& over, DWORD style, int w, int h, i32 desktopWidth) {
    // Example: over spanning x 100..500 with w = 200 gives left = 100 + (400 - 200) / 2 = 200.
    // AdjustWindowRectEx then grows the client rectangle into the whole window rectangle.
    i32 left = over.left + (over.right - over.left - w) / 2;
    i32 top = over.top + (over.bottom - over.top - h) / 2;
    RECT r{left, top, left + w, top + h};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    // Only one side is corrected, and the left edge is checked first. A window wider than the
    // desktop ends at left 0 and may still overhang on the right.
    if (r.left < 0) {
        i32 dx = -r.left;
        r.left += dx;
        r.right += dx;
    } else if (r.right > desktopWidth) {
        i32 dx = r.right - desktopWidth;
        r.left -= dx;
        r.right -= dx;
    }
    return Rectl(r);
}

Window::Window(Window& over, WindowClass& cls, DWORD style, const char* title, int w, int h, void* userData)
    : windowClass_(&cls), owned_(1) {
    RECT o{}, desk{};
    ::GetWindowRect(over.window_, &o);
    ::GetWindowRect(GetDesktopWindow(), &desk);
    Rectl r = CenteredRect(o, style, w, h, desk.right - desk.left);
    window_ = CreateWindowExA(0, cls.Name().Text(), title, style, r.left, r.top, r.Width(), r.Height(), over.window_,
                              nullptr, Module(), nullptr);
    SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(userData));
}

void Window::CreateMain(WindowClass& cls, const char* title, const Rectl& r, void* userData) {
    windowClass_ = &cls;
    owned_ = 1;
    // WS_EX_ACCEPTFILES lets files be dropped on the main window. The window has no parent, so it
    // is top level.
    window_ = CreateWindowExA(WS_EX_ACCEPTFILES, cls.Name().Text(), title, WS_OVERLAPPEDWINDOW, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, Module(), this);
    Requirement(window_ != nullptr, "We1");
    // Set only now: during WM_CREATE the user data is still 0.
    SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(userData));
}

Window::Window(WindowClass& cls, const char* title, const Rectl& r, void* userData) {
    CreateMain(cls, title, r, userData);
}

Window::Window(WindowClass& cls, const char* title, WINDOWPLACEMENT& placement, void* userData) {
    // A maximised placement creates the window at an empty rectangle; SetWindowPlacement below
    // then supplies both the normal rectangle and the maximised state.
    if (placement.showCmd == SW_SHOWMAXIMIZED) {
        CreateMain(cls, title, Rectl(0, 0, 0, 0), userData);
    } else {
        // Any other show command becomes SW_RESTORE, so a saved minimised window comes back
        // restored. This writes into the caller's placement.
        placement.showCmd = SW_RESTORE;
        CreateMain(cls, title, Rectl(placement.rcNormalPosition), userData);
    }
    SetWindowPlacement(window_, &placement);
}

Window::Window(HWND h) : window_(h) {}

Window::~Window() { Destroy(); }

void Window::Destroy() {
    if (!window_)
        return;
    // The user data is cleared first, so messages sent during destruction no longer reach this
    // object.
    SetWindowLongA(window_, GWL_USERDATA, 0);
    if (owned_)
        DestroyWindow(window_);
    // Nulling the handle makes a second Destroy, such as the one in the destructor, do nothing.
    window_ = nullptr;
}

void Window::PostClose() { PostMessageA(window_, WM_CLOSE, 0, 0); }
void Window::Show() { ShowWindow(window_, SW_SHOW); }
void Window::SetUserData(void* v) { SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(v)); }
void Window::Move(i32 x, i32 y, i32 w, i32 h) { MoveWindow(window_, x, y, w, h, TRUE); }
void Window::MoveTo(const Rectl& r) { MoveWindow(window_, r.left, r.top, r.Width(), r.Height(), TRUE); }
// Grows r by one pixel on each side: (10, 10, 20, 20) becomes (9, 9, 21, 21).
void Window::MoveToInflated(const Rectl& r) { MoveTo(Rectl(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1)); }

// SWP_NOMOVE makes the 0, 0 position ignored; SWP_SHOWWINDOW also shows the window.
void Window::Resize(i32 w, i32 h) { SetWindowPos(window_, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_SHOWWINDOW); }

void Window::SetClientSize(i32 w, i32 h) {
    // From the window's style, not from its current sizes: a window smaller
    // than its own borders (a popup made at size 0) has an empty client
    // area that hides how thick the borders are.
    RECT r{0, 0, w, h};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE)));
    Resize(r.right - r.left, r.bottom - r.top);
}

void Window::GetWindowRect(Rectl& r) const {
    RECT wr{};
    ::GetWindowRect(window_, &wr);
    r.Set(wr.left, wr.top, wr.right, wr.bottom);
}

bool Window::IsMaximized() const {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // A failing GetWindowPlacement counts as not maximised.
    return GetWindowPlacement(window_, &wp) && wp.showCmd == SW_SHOWMAXIMIZED;
}

bool Window::GetPlacement(bool* maximised, Rectl& normal) const {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // When the call fails, both outputs are left untouched.
    if (!GetWindowPlacement(window_, &wp))
        return false;
    *maximised = wp.showCmd == SW_SHOWMAXIMIZED;
    normal.Set(wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
               wp.rcNormalPosition.bottom);
    return true;
}

void Window::SetExtraAndRefresh(LONG_PTR v) {
    SetWindowLongA(window_, 0, v);
    RECT wr{};
    ::GetWindowRect(window_, &wr);
    Resize(wr.right - wr.left, wr.bottom - wr.top);
}

LONG_PTR Window::GetExtra() const { return GetWindowLongA(window_, 0); }
void Window::Enable() { EnableWindow(window_, TRUE); }
void Window::Disable() { EnableWindow(window_, FALSE); }

i32 Window::CaptionHeight() const {
    RECT wr{}, cr{};
    ::GetWindowRect(window_, &wr);
    GetClientRect(window_, &cr);
    // dh is the caption plus the top and bottom borders, and dw is both side borders. For a 1016 x
    // 759 window with a 1000 x 720 client area, dh is 39, dw is 16, and the result is 39 - 8 = 31.
    i32 dh = (wr.bottom - wr.top) - cr.bottom;
    i32 dw = (wr.right - wr.left) - cr.right;
    i32 half = dw >= 0 ? dw / 2 : -((-dw + 1) / 2);  // rounds towards minus infinity
    return dh - half;
}
