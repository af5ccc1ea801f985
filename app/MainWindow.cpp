#include "app/MainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ControllerA.h"
#include "app/DocumentInWindow.h"
#include "app/EmailSending.h"
#include "app/ReadStatusMessages.h"
#include "app/WindowPlacementRecord.h"
#include "audio/CodecSet.h"
#include "editing/FindReplaceDialog.h"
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

MainWindow::~MainWindow() {
    // The document's objects draw on the window: they go first.
    document_.reset();
}

std::string FileNameFromCommandLine(int argc, char** argv) {
    std::string name;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            name += ' ';
        name += argv[i];
    }
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

const char* ReadErrorMessage(int fileState) { return ReadStatusMessage(fileState); }

void MainWindow::ShowDocument(const char* fileName) {
    if (!window_ || !window_->Handle())
        return;
    document_ = std::make_unique<DocumentInWindow>(*window_, fileName);
    InvalidateRect(window_->Handle(), nullptr, FALSE);
    if (const char* message = ReadErrorMessage(document_->openState))
        MessageBoxA(window_->Handle(), message, programTitle, MB_OK);
}

void MainWindow::Paint(HDC dc, const RECT& client) {
    // The window's DC is its own and keeps its state: the document drawn on
    // it later must find the default modes and colours.
    const int saved = SaveDC(dc);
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
    RestoreDC(dc, saved);
}

LRESULT MainWindow::Handle(HWND h, UINT m, WPARAM w, LPARAM l) {
    TraceInput(m, w, l);
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT client;
        GetClientRect(h, &client);
        if (document_)
            document_->Paint(ps.rcPaint);
        else if (dc)
            Paint(dc, client);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_SIZE:
        if (document_)
            document_->Resize(LOWORD(l), HIWORD(l));
        return 0;
    case WM_TIMER:
        if (document_)
            document_->Timer(w);
        return 0;
    case WM_KEYDOWN:
        if (document_ && document_->Key(w))
            return 0;
        return DefWindowProcA(h, m, w, l);
    case WM_HELP:
        // F1: the help document in a second editor.
        if (globalControllerA) {
            globalControllerA->HelpContents();
            return TRUE;
        }
        return DefWindowProcA(h, m, w, l);
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers everything
    case WM_CLOSE: {
        // An open Find/Replace dialog works on the document: it goes first.
        if (findReplaceDialog)
            DestroyWindow(findReplaceDialog);
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        if (GetWindowPlacement(h, &wp))
            SavePlacement(wp);
        if (window_)
            window_->Destroy();
        return 0;
    }
    default:
        if (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK && document_) {
            document_->Mouse(m, w, l);
            return 0;
        }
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

int RunPelmaret(int argc, char** argv) {
    // "-s" and a file: send mode mails the file and opens no window.
    if (argc == 3 && std::strcmp(argv[1], "-s") == 0)
        return RunSendMode(argv[2]);
    const char* display = std::getenv("PELMARET_DISPLAY");
    if (pel::BackendIsHeadless() && !(display && std::strcmp(display, "headless") == 0)) {
        std::fprintf(stderr, "pelmaret: cannot open the X display (is DISPLAY set?)\n");
        return 1;
    }
    DebugDump::OpenFromStateFolder();
    documentLock = new CriticalSection;
    // The codecs live to the process's end.
    static CodecSet codecs;
    if (!codecSet)
        codecSet = &codecs;
    int code = 0;
    {
        WINDOWPLACEMENT placement = InitialPlacement();
        MainWindow main(MainWindowClass(), placement);
        if (!main.Handle()) {
            code = 1;
        } else {
            const std::string name = FileNameFromCommandLine(argc, argv);
            if (!name.empty())
                main.ShowDocument(name.c_str());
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
