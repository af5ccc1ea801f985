#include "app/MainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

#include "app/DialogParagrPropert.h"
#include "app/DialogTablePropert.h"
#include "app/EmailSending.h"
#include "app/HandOffs.h"
#include "app/Preferences.h"
#include "app/PreviewSampleTexts.h"
#include "app/UnsavedWork.h"
#include "app/WindowPlacementRecord.h"
#include "app/WorkBench.h"
#include "audio/CodecSet.h"
#include "audio/MixerRoutes.h"
#include "audio/SoundMessages.h"
#include "audio/WaveFormatRecord.h"
#include "document/DataQK.h"
#include "document/EnvelopeDecoder.h"
#include "document/StyleTables.h"
#include "document/WaveFormatTable.h"
#include "editing/FindReplaceDialog.h"
#include "foundation/CursorSet.h"
#include "foundation/DebugDump.h"
#include "foundation/MainWindowHandle.h"
#include "foundation/ProcessObjects.h"
#include "platform/core/DisplayBackend.h"
#include "widgets/MenuTable.h"
#include "widgets/ScrollViewWind.h"
#include "widgets/ToolTips.h"
#include "widgets/WinMsg.h"

// The main window's private messages, each its own number.
static_assert(WM_RUN_PENDING_MENU_COMMAND != WM_SHOW_POSTED_SOUND_BOX &&
                  WM_RUN_PENDING_MENU_COMMAND != WM_TERMINATION_SIGNAL &&
                  WM_RUN_PENDING_MENU_COMMAND != WM_ENVELOPE_POINTS &&
                  WM_SHOW_POSTED_SOUND_BOX != WM_TERMINATION_SIGNAL &&
                  WM_SHOW_POSTED_SOUND_BOX != WM_ENVELOPE_POINTS && WM_TERMINATION_SIGNAL != WM_ENVELOPE_POINTS &&
                  WM_SHOW_HANDOFF_FAILURE != WM_RUN_PENDING_MENU_COMMAND &&
                  WM_SHOW_HANDOFF_FAILURE != WM_SHOW_POSTED_SOUND_BOX &&
                  WM_SHOW_HANDOFF_FAILURE != WM_TERMINATION_SIGNAL && WM_SHOW_HANDOFF_FAILURE != WM_ENVELOPE_POINTS,
              "two private messages of the main window share a number");

namespace {

// ---- sound device boxes

HWND BoxOwner() { return mainWindowHandle; }

void ShowBoxNow(const char* caption, const char* text) { MessageBoxA(BoxOwner(), text, caption, MB_OK); }

// Boxes that worker threads post wait here until the GUI thread shows them.
std::mutex postedBoxesLock;
std::deque<std::pair<std::string, std::string>> postedBoxes;

void PostBox(const char* caption, const char* text) {
    HWND owner = BoxOwner();
    {
        std::lock_guard<std::mutex> g(postedBoxesLock);
        postedBoxes.emplace_back(caption ? caption : "", text ? text : "");
    }
    if (!owner || !PostMessageA(owner, WM_SHOW_POSTED_SOUND_BOX, 0, 0)) {
        // No window to show it over: said on the standard error stream.
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        std::lock_guard<std::mutex> g(postedBoxesLock);
        if (!postedBoxes.empty())
            postedBoxes.pop_back();
    }
}

void ShowPostedBoxes() {
    for (;;) {
        std::pair<std::string, std::string> box;
        {
            std::lock_guard<std::mutex> g(postedBoxesLock);
            if (postedBoxes.empty())
                return;
            box = std::move(postedBoxes.front());
            postedBoxes.pop_front();
        }
        ShowBoxNow(box.first.c_str(), box.second.c_str());
    }
}

// From the envelope decoder's worker: points are ready.
void PostEnvelopePoints() {
    if (HWND owner = BoxOwner())
        PostMessageA(owner, WM_ENVELOPE_POINTS, 0, 0);
}

void ForgetPostedBoxes() {
    std::lock_guard<std::mutex> g(postedBoxesLock);
    postedBoxes.clear();
}

// ---- the main window procedure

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

// Messages whose handling reads or changes the document beyond what the
// view shows: keys, commands, clicks, drags, the wheel, drops and the close
// path. A plain pointer move over the window is not one.
bool NeedsWholeDocument(UINT m, WPARAM w) {
    // Of the mouse messages the frames get, a move counts only while a
    // button is held (a drag); the presses and releases all count.
    if (m == WM_MOUSEMOVE)
        return (w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    if (WinMsg::IsFrameMouse(m))
        return true;
    switch (m) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_COMMAND:
    case WM_HELP:
    case WM_CLOSE:
    case WM_MOUSEWHEEL:
    case WM_DROPFILES:
    case WM_RUN_PENDING_MENU_COMMAND:
        return true;
    default:
        return false;
    }
}

// Set in a key message's lParam while Alt is held.
constexpr uintptr_t kAltContextBit = 0x20000000u;

WorkBench* BenchOf(HWND h) { return reinterpret_cast<WorkBench*>(GetWindowLongPtrA(h, 0)); }

void Forget(HWND h, WorkBench* bench) {
    KeepUnsavedWorkOf(nullptr);
    SetWindowLongPtrA(h, 0, 0);
    if (workBench == bench)
        workBench = nullptr;
}

// The widget tree always sees a press before a drag and a release after it,
// even when the press or the release happened outside the window or inside
// a modal loop. The button's state is the one the move was made with (its
// MK_LBUTTON): the state of the moment would turn a drag still waiting in the
// queue behind its release into a click.
void PairedMouse(WorkBench& bench, UINT m, WPARAM w, LPARAM l) {
    MainWindowInput& in = mainWindowInput;
    switch (m) {
    case WM_LBUTTONDOWN:
        in.leftButtonDown = 1;
        bench.Mouse(WinMsg{w, m, l});
        return;
    case WM_LBUTTONUP:
        in.leftButtonDown = 0;
        bench.Mouse(WinMsg{w, m, l});
        return;
    case WM_LBUTTONDBLCLK:
        in.leftButtonDown = 1;
        bench.Mouse(WinMsg{w, WM_LBUTTONDOWN, l});
        bench.Mouse(WinMsg{w, WM_LBUTTONDBLCLK, l});
        return;
    case WM_MOUSEMOVE: {
        const bool pressed = (w & MK_LBUTTON) != 0;
        if (pressed && !in.leftButtonDown) {
            in.leftButtonDown = 1;
            bench.Mouse(WinMsg{w, WM_LBUTTONDOWN, l});
        } else if (!pressed && in.leftButtonDown) {
            in.leftButtonDown = 0;
            bench.Mouse(WinMsg{w, WM_LBUTTONUP, l});
        }
        bench.Mouse(WinMsg{w, m, l});
        return;
    }
    default:
        bench.Mouse(WinMsg{w, m, l});
        return;
    }
}

// Every whole notch (120) of the turn scrolls, by lines or with Ctrl by a
// page; what is left waits for the next turn.
void Wheel(WorkBench& bench, WPARAM w) {
    UINT lines = 3;
    if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    i32& rest = mainWindowInput.wheelRemainder;
    rest += i32(i16(HIWORD(w)));
    const bool page = (LOWORD(w) & MK_CONTROL) != 0;
    while (rest >= WHEEL_DELTA) {
        if (page)
            bench.ScrollPages(-1);
        else
            bench.ScrollLines(-i32(lines));
        rest -= WHEEL_DELTA;
    }
    while (rest <= -WHEEL_DELTA) {
        if (page)
            bench.ScrollPages(1);
        else
            bench.ScrollLines(i32(lines));
        rest += WHEEL_DELTA;
    }
}

// The close path: the Find/Replace dialog first, the placement saved, the
// transport stopped, "Save changes?" asked (Cancel keeps the window), then
// the workbench deleted and the window destroyed. Nothing of the workbench is
// touched after it is deleted: this may run inside a dialog's loop.
void Close(HWND h, WorkBench& bench) {
    if (findReplaceDialog)
        DestroyWindow(findReplaceDialog);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (GetWindowPlacement(h, &wp))
        SavePlacement(wp);
    bench.controller.StopTransport();
    // Cancel keeps the window, with the transport stopped and the placement
    // saved.
    if (bench.controller.AskSaveChanges() == ControllerA::kCancelled)
        return;
    Window& owner = bench.owner;
    Forget(h, &bench);
    delete &bench;
    owner.Destroy();
    PostQuitMessage(0);
}

void ContextMenuCommand(WorkBench& bench, WORD id) {
    ControllerA& c = bench.controller;
    switch (id) {
    case 131: c.Cut(); break;
    case 132: c.Copy(); break;
    case 133: c.Paste(); break;
    case 134: c.Delete(); break;
    case 135: c.Undo(); break;
    case 136: c.Redo(); break;
    case 137: c.StopTransport(); break;
    case 138: c.StartPlayback(); break;
    case 139: c.StartRecording(); break;
    case 140: c.GoToStart(); break;
    case 141: c.GoToEnd(); break;
    default: break;
    }
}

}  // namespace

MainWindowInput mainWindowInput;

LRESULT MainWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    TraceInput(m, w, l);
    if (m == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
        auto* owner = cs ? static_cast<Window*>(cs->lpCreateParams) : nullptr;
        if (!owner)
            return -1;
        owner->TakeHandleOnCreate(h);
        mainWindowHandle = h;
        mainWindowInput = MainWindowInput{};
        auto* bench = new WorkBench(*owner);
        SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(bench));
        KeepUnsavedWorkOf(&bench->controller);
        return 0;
    }
    WorkBench* bench = BenchOf(h);
    if (m == WM_DESTROY) {
        if (mainWindowHandle == h)
            mainWindowHandle = nullptr;
        // A window destroyed other than by the close path takes its
        // workbench with it.
        if (bench) {
            bench->owner.Forget();
            Forget(h, bench);
            delete bench;
        }
        ForgetPostedBoxes();
        ForgetHandOffFailures(h);
        PostQuitMessage(6);
        return 0;
    }
    if (m == WM_TERMINATION_SIGNAL)
        EndOnTerminationSignal(int(w));
    if (!bench)
        return DefWindowProcA(h, m, w, l);
    // Input and the close path need the document read and laid out whole.
    if (NeedsWholeDocument(m, w))
        bench->FinishPendingWork();
    if (WinMsg::IsFrameMouse(m)) {
        PairedMouse(*bench, m, w, l);
        return 0;
    }
    switch (m) {
    case WM_SIZE:
        if (!mainWindowInput.inSizeMove)
            bench->Layout();
        return 0;
    case WM_PAINT: {
        RECT r;
        if (GetUpdateRect(h, &r, FALSE))
            bench->Paint();
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the widgets cover the whole client area
    case WM_CLOSE:
        Close(h, *bench);
        return 0;
    case WM_CANCELMODE:
        ReleaseCapture();
        return 0;
    case WM_HELP:
        // F1: the process's controller (the workbench's own) opens the help.
        (globalControllerA ? globalControllerA : &bench->controller)->HelpContents();
        return TRUE;
    case WM_NCMOUSEMOVE:
        bench->Mouse(WinMsg{w, m, l});
        return DefWindowProcA(h, m, w, l);
    case WM_KEYDOWN:
    case WM_CHAR:
        bench->HandleKey(WinMsg{w, m, l});
        return 0;
    case WM_SYSKEYDOWN:
        // F10 comes as a system key though Alt is up: it is the editor's
        // like any other key. Keys held with Alt (Alt+F4 among them) stay
        // the default procedure's.
        if (!(static_cast<uintptr_t>(l) & kAltContextBit)) {
            bench->HandleKey(WinMsg{w, WM_KEYDOWN, l});
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    case WM_COMMAND: {
        const WORD id = LOWORD(w);
        if (id < 131 || id > 141)
            return DefWindowProcA(h, m, w, l);
        ContextMenuCommand(*bench, id);
        return 0;
    }
    case WM_TIMER:
        bench->Timer(w);
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(*bench, w);
        return 0;
    case WM_MOVING:
        bench->CloseMenus();
        return TRUE;
    case WM_ENTERSIZEMOVE:
        mainWindowInput.inSizeMove = 1;
        return 0;
    case WM_EXITSIZEMOVE:
        mainWindowInput.inSizeMove = 0;
        bench->CloseMenus();
        bench->Layout();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_DROPFILES:
        return bench->OnDropFiles(reinterpret_cast<HDROP>(w));
    case WM_RUN_PENDING_MENU_COMMAND:
        bench->controller.RunPendingMenuCommand();
        return 0;
    case WM_SHOW_POSTED_SOUND_BOX:
        ShowPostedBoxes();
        return 0;
    case WM_ENVELOPE_POINTS:
        bench->DeliverEnvelopePoints();
        return 0;
    case WM_SHOW_HANDOFF_FAILURE:
        ShowHandOffFailures(h);
        return 0;
    default:
        // Alt+F4 reaches the close path once, through the default
        // procedure's system close command.
        return DefWindowProcA(h, m, w, l);
    }
}

WindowClass& MainWindowClass() {
    static WindowClass cls("Pr2WinClass", MainWndProc, 1, 0, 1);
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

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine c;
    if (argc >= 3 && std::strcmp(argv[1], "-s") == 0) {
        c.sendMode = true;
        c.fileName = FileNameFromCommandLine(argc - 1, argv + 1);
        return c;
    }
    c.fileName = FileNameFromCommandLine(argc, argv);
    return c;
}

// ---- the process-wide objects

EditorProcess::EditorProcess() {
    if (!DebugDump::IsOpen())
        DebugDump::OpenFromStateFolder();
    lock_ = std::make_unique<CriticalSection>();
    documentLock = lock_.get();
    if (!defaultWaveFormat) {
        ownsDefaultFormat_ = true;
        EnsureDefaultWaveFormat();
    }
    if (!waveFormatTable) {
        ownsFormatTable_ = true;
        EnsureWaveFormatTable();
    }
    codecs_ = std::make_unique<CodecSet>();
    codecSet = codecs_.get();
    envelopes_ = std::make_unique<EnvelopeDecoder>(&PostEnvelopePoints);
    envelopeDecoder = envelopes_.get();
    tables_ = std::make_unique<StyleTables>();
    globalStyleTables = tables_.get();
}

EditorProcess::~EditorProcess() {
    if (main_) {
        // A window still there (its loop never ran to the end) goes now.
        if (main_->Handle() && !IsWindow(main_->Handle()))
            main_->Forget();
        main_.reset();
    }
    mixer_.reset();
    if (previewSampleTexts == samples_.get())
        previewSampleTexts = nullptr;
    samples_.reset();
    if (soundBoxes_) {
        SetSoundBoxHandlers(nullptr, nullptr);
        ForgetPostedBoxes();
    }
    if (preferences == preferences_.get())
        preferences = nullptr;
    preferences_.reset();
    if (cursorSet == cursors_.get())
        cursorSet = nullptr;
    cursors_.reset();
    if (globalStyleTables == tables_.get())
        globalStyleTables = nullptr;
    tables_.reset();
    if (envelopeDecoder == envelopes_.get())
        envelopeDecoder = nullptr;
    envelopes_.reset();
    if (codecSet == codecs_.get())
        codecSet = nullptr;
    codecs_.reset();
    if (ownsFormatTable_) {
        DataQK::SetWaveFormatReset(nullptr);
        delete waveFormatTable;
        waveFormatTable = nullptr;
    }
    if (ownsDefaultFormat_) {
        delete defaultWaveFormat;
        defaultWaveFormat = nullptr;
    }
    if (documentLock == lock_.get())
        documentLock = nullptr;
    lock_.reset();
}

bool EditorProcess::Prepare(const std::string& commandLineFile) {
    preferences_ = std::make_unique<Preferences>(nullptr);
    preferences = preferences_.get();
    if (preferences_->state == Preferences::kCannotRun)
        return false;
    cursors_ = std::make_unique<CursorSet>();
    cursorSet = cursors_.get();
    MenuTableWindowClass();
    ListPopupWindowClass();
    TipWindowClass();
    DialogTablePropert::Class();
    DialogParagrPropert::Class();
    samples_ = std::make_unique<PreviewSampleTexts>();
    previewSampleTexts = samples_.get();
    SetSoundBoxHandlers(ShowBoxNow, PostBox);
    soundBoxes_ = true;
    mixer_ = std::make_unique<MixerRoutes>();
    if (!commandLineFile.empty())
        preferences_->commandLineFile.Assign(commandLineFile.c_str());
    return true;
}

bool EditorProcess::OpenMainWindow() {
    WINDOWPLACEMENT placement = InitialPlacement();
    main_ = std::make_unique<Window>(MainWindowClass(), programTitle, placement, nullptr);
    HWND h = main_->Handle();
    if (!h || !BenchOf(h))
        return false;
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    BenchOf(h)->OpenStartupFile(preferences_ ? std::string(preferences_->commandLineFile.Text()) : std::string());
    UpdateWindow(h);
    return true;
}

int EditorProcess::RunMessageLoop() {
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0)
            return int(msg.wParam);
        if (got == -1) {
            std::printf("main:181 retval_ == -1, there is an error\n");
            return -1;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

HWND EditorProcess::MainHandle() const { return main_ ? main_->Handle() : nullptr; }

WorkBench* EditorProcess::Bench() const {
    HWND h = MainHandle();
    return h && IsWindow(h) ? BenchOf(h) : nullptr;
}

int RunPelmaret(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.sendMode) {
        // Mailed without a window, a display or the preferences.
        EditorProcess process;
        return RunSendMode(line.fileName.c_str());
    }
    const char* display = std::getenv("PELMARET_DISPLAY");
    if (pel::BackendIsHeadless() && !(display && std::strcmp(display, "headless") == 0)) {
        std::fprintf(stderr, "pelmaret: cannot open the X display (is DISPLAY set?)\n");
        return 1;
    }
    EditorProcess process;
    TellAboutDamagedSettings();
    if (!process.Prepare(line.fileName))
        return 1;
    if (!process.OpenMainWindow())
        return 1;
    KeepUnsavedWorkWhenEnded(process.MainHandle());
    TellAboutRecoveredDocuments(process.MainHandle());
    return process.RunMessageLoop();
}
