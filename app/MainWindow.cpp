#include "app/MainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/WindowPlacementRecord.h"
#include "foundation/DebugDump.h"
#include "foundation/ProcessObjects.h"
#include "platform/core/DisplayBackend.h"

namespace {
const COLORREF kBackground = RGB(236, 236, 236);
const COLORREF kTitleInk = RGB(96, 96, 96);

// With a debug dump open, input reaching the main window is traced.
void TraceInput(UINT m, WPARAM w, LPARAM l) {
    if (!DebugDump::IsOpen())
        return;
    switch (m) {
    case WM_LBUTTONDOWN:
        TraceLine("main window: WM_LBUTTONDOWN %d %d\n", GET_X_LPARAM(l), GET_Y_LPARAM(l));
        break;
    case WM_KEYDOWN:
        TraceLine("main window: WM_KEYDOWN %u\n", static_cast<unsigned>(w));
        break;
    case WM_CHAR:
        TraceLine("main window: WM_CHAR %u\n", static_cast<unsigned>(w));
        break;
    default:
        break;
    }
}
}  // namespace

WindowClass& MainWindowClass() {
    static WindowClass cls("Pr2WinClass", MainWindow::WindowProc, 1, 0, 1);
    return cls;
}

WINDOWPLACEMENT InitialPlacement() {
    WINDOWPLACEMENT wp{};
    if (LoadSavedPlacement(wp)) {
        wp.length = sizeof wp;
        return wp;
    }
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    RECT d{};
    GetWindowRect(GetDesktopWindow(), &d);
    // Restoring a maximised window without a saved placement gives it three
    // quarters of the desktop, centred.
    i32 w = (d.right - d.left) * 3 / 4, h = (d.bottom - d.top) * 3 / 4;
    wp.rcNormalPosition = RECT{d.left + (d.right - d.left - w) / 2, d.top + (d.bottom - d.top - h) / 2, 0, 0};
    wp.rcNormalPosition.right = wp.rcNormalPosition.left + w;
    wp.rcNormalPosition.bottom = wp.rcNormalPosition.top + h;
    return wp;
}

MainWindow::MainWindow(WindowClass& cls, WINDOWPLACEMENT& placement) {
    // The window's first messages (placement, showing) arrive before
    // window_ is set; the procedure works on the handle it is given.
    window_ = std::make_unique<Window>(cls, programTitle, placement, this);
    UpdateWindow(window_->Handle());
}

MainWindow::~MainWindow() = default;

void MainWindow::Paint(HDC dc, const RECT& client) {
    HBRUSH back = CreateSolidBrush(kBackground);
    FillRect(dc, &client, back);
    DeleteObject(back);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    int n = static_cast<int>(std::strlen(programTitle));
    GetTextExtentPoint32A(dc, programTitle, n, &size);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTitleInk);
    TextOutA(dc, (client.right - size.cx) / 2, (client.bottom - size.cy) / 2, programTitle, n);
    SelectObject(dc, old);
    DeleteObject(font);
}

LRESULT MainWindow::Handle(HWND h, UINT m, WPARAM w, LPARAM l) {
    TraceInput(m, w, l);
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT client;
        GetClientRect(h, &client);
        if (dc)
            Paint(dc, client);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers everything
    case WM_CLOSE: {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        if (GetWindowPlacement(h, &wp))
            SavePlacement(wp);
        if (window_)
            window_->Destroy();
        return 0;
    }
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

LRESULT MainWindow::WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongA(h, GWL_USERDATA));
    if (!self)
        return DefWindowProcA(h, m, w, l);  // during creation and destruction
    return self->Handle(h, m, w, l);
}

int RunPelmaret(int, char**) {
    const char* display = std::getenv("PELMARET_DISPLAY");
    if (pel::BackendIsHeadless() && !(display && std::strcmp(display, "headless") == 0)) {
        std::fprintf(stderr, "pelmaret: cannot open the X display (is DISPLAY set?)\n");
        return 1;
    }
    DebugDump::OpenFromStateFolder();
    documentLock = new CriticalSection;
    int code = 0;
    {
        WINDOWPLACEMENT placement = InitialPlacement();
        MainWindow main(MainWindowClass(), placement);
        if (!main.Handle()) {
            code = 1;
        } else {
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            code = static_cast<int>(msg.wParam);
        }
    }
    delete documentLock;
    documentLock = nullptr;
    return code;
}
