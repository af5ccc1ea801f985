/*
 * A gtest fixture that shows a document, builds the tool bar in a window of its own, and drives it
 * with the headless mouse and keyboard. Proc routes the window's timer, mouse, pending-menu and
 * key messages to the running test's objects. SetUp installs a memory registry with a home folder
 * and preferences; Open then builds the window, graphics context, timers, tips, cursors, root
 * frame, keyboard holder and finally the panel. TearDown drops the panel first, then frees the
 * rest in roughly reverse order before destroying the window.
 */
#include "ToolBarFixture.h"

#include <cstdlib>

#include "app/toolbar/ToolBarInWindow.h"
#include "foundation/RegistryValues.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/ColorDialogScript.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

namespace hl = pel::headless;

// Each operation is recorded as its name, " locked" when this thread holds the document lock, then
// ", " and the remark's text, e.g. "FontHeightChosen, popup gone".
void ToolBarController::Note(const std::string& operation) {
    std::string s = operation;
    if (documentLock && documentLock->HeldByCurrentThread())
        s += " locked";
    if (remark)
        s += ", " + remark();
    ran.push_back(s);
}

// Only messages for the running test's window reach its objects; any other, or one whose target
// object is absent, goes to DefWindowProcA.
LRESULT ToolBarTest::Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ToolBarTest* t = current;
    if (t && h == t->hwnd) {
        if (m == WM_TIMER && t->timers) {
            t->timers->OnTimer(w);
            return 0;
        }
        if (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK && t->root) {
            t->root->Dispatch(WinMsg{w, m, l});
            return 0;
        }
        if (m == WM_RUN_PENDING_MENU_COMMAND && t->bar) {
            // menuPosts counts the pending menu commands that arrived.
            ++t->menuPosts;
            t->bar->RunPendingMenuCommand();
            return 0;
        }
        if ((m == WM_KEYDOWN || m == WM_CHAR) && t->keyboard) {
            t->keyboard->HandleKey(WinMsg{w, m, l});
            return 0;
        }
    }
    return DefWindowProcA(h, m, w, l);
}

void ToolBarTest::SetUp() {
    ControllerTest::SetUp();
    // The main window of an earlier test ended the loop on its way out; a
    // quit left in the queue would stop every pump of this one.
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    current = this;
    pel::UseMemoryRegistry();
    const char home[] = "/tmp";
    ASSERT_TRUE(pel::SeedRegistryValue(HKEY_CURRENT_USER, kEditorRegistryKey, "HomeDir", REG_SZ, home, sizeof home));
    prefs = std::make_unique<Preferences>(nullptr);
    preferences = prefs.get();
    hl::ClearColorDialogs();
    // Custom colours are zeroed so each test starts without any.
    std::fill(std::begin(customColours), std::end(customColours), 0);
}

void ToolBarTest::TearDown() {
    // The panel goes first, while the root and the global it is registered in still exist.
    DropToolBar();
    if (root)
        root->ClearRoot();
    root.reset();
    keyboard.reset();
    tips.reset();
    timers.reset();
    cursors.reset();
    gc.reset();
    window.reset();
    if (hwnd && IsWindow(hwnd))
        DestroyWindow(hwnd);
    // current is cleared only after this pump, but the objects Proc routes to are already gone, so
    // late messages fall to DefWindowProcA.
    hl::Pump();
    current = nullptr;
    preferences = nullptr;
    prefs.reset();
    pel::SetRegistryWriteObserver(nullptr);
    hl::ClearColorDialogs();
    ControllerTest::TearDown();
}

void ToolBarTest::Open(const TestDocumentContent& content, i32 width) {
    Show(content);
    bar = &Build<ToolBarController>();
    static bool registered = false;
    // The class is registered once per process; a failed registration is tried again at the next
    // Open.
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_OWNDC;
        wc.lpfnWndProc = Proc;
        wc.cbWndExtra = 8;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "ToolBarTestWindow";
        registered = RegisterClassExA(&wc) != 0;
    }
    hwnd = CreateWindowExA(0, "ToolBarTestWindow", "tool bar", WS_POPUP | WS_VISIBLE, 0, 0, width + 300, kHeight,
                           nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    window = std::make_unique<::Window>(hwnd);
    gc = std::make_unique<GrCont>(hwnd);
    timers = std::make_unique<TimerServer>(hwnd);
    tips = std::make_unique<TipServerA>(timers.get());
    cursors = std::make_unique<CursorSet>();
    root = std::make_unique<FrameVertLTalInfInfWithMouse>(cursors.get(), window.get(), Rectl(0, 0, width, 0));
    keyboard = std::make_unique<KBFocusHolder>(bar);
    panel = CreateToolBar(*root, *bar, *tips, *window, *gc, *keyboard);
    // CreateToolBar must publish the panel as globalToolBar and make it the root's first child;
    // DropToolBar undoes both.
    ASSERT_EQ(globalToolBar, static_cast<IToolBarValues*>(panel.get()));
    ASSERT_EQ(root->FirstChild(), static_cast<Frame*>(panel.get()));
    hl::Pump();
}

void ToolBarTest::DropToolBar() {
    if (!panel)
        return;
    if (root)
        root->RemoveFirst();
    if (globalToolBar == panel.get())
        globalToolBar = nullptr;
    panel.reset();
}

void ToolBarTest::PointAt(const Frame& f) {
    // The centre uses integer division: left 10, right 31 gives x 20.
    hl::MouseMove(hwnd, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
    hl::Pump();
}

void ToolBarTest::ClickOn(const Frame& f) {
    // Moving first lets the control see the pointer enter before the click.
    PointAt(f);
    hl::Click(hwnd, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
    hl::Pump();
}

void ToolBarTest::PointAway() {
    // Row 2's filler, right of the zoom list.
    hl::MouseMove(hwnd, panel->row2Filler.right - 5, panel->row2Filler.top + 5);
    hl::Pump();
}

void ToolBarTest::Elapse(u64 ms) {
    hl::AdvanceClock(ms);
    hl::Pump();
}

POINT ToolBarTest::LinePoint(ChoiceListDrD& list, i32 i) {
    const i32 h = list.model.lineHeight;
    return POINT{10, (i - list.popup->view->firstLine) * h + h / 2};
}

void ToolBarTest::Choose(ChoiceListDrD& list, i32 i) {
    ASSERT_NE(list.popup, nullptr);
    HWND popup = list.popup->Handle();
    const POINT p = LinePoint(list, i);
    hl::MouseMove(popup, p.x, p.y);
    hl::MouseDown(popup, p.x, p.y);
    hl::MouseUp(popup, p.x, p.y);
    hl::Pump();
}

void ToolBarTest::DumpPng(const char* name) {
    // A picture is written only when PELMARET_PNG_DIR is set, as dir/name.png.
    if (const char* dir = std::getenv("PELMARET_PNG_DIR"))
        hl::WriteWindowPng(hwnd, (std::string(dir) + "/" + name + ".png").c_str());
}
