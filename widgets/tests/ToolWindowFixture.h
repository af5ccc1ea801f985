// A headless tool window for the tool-bar widgets: a window with its own
// device context (as the main window has), whose procedure hands WM_TIMER to
// a TimerServer and mouse messages to a distributor over a free-form root,
// a tip server on that timer server, the document lock, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CriticalSection.h"
#include "foundation/CursorSet.h"
#include "foundation/ProcessObjects.h"
#include "foundation/TimerServer.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "graphics/WindowClass.h"
#include "platform/headless/Headless.h"
#include "widgets/FrameLeaves.h"
#include "widgets/Mouse.h"
#include "widgets/ToolTips.h"
#include "widgets/tests/WidgetFixture.h"
#include "win/gdi.h"
#include "win/user.h"

// The root of the test window: children lie where they were built; the
// first one under the pointer takes the message, and a blank leaf covering
// the whole root takes the rest (the distributor expects every point of a
// container to lie on a child, as in the linear frames).
class FreeRoot : public Mouse, public FrameLTal {
public:
    FreeRoot(CursorSet* cursors, Window* window, const Rectl& r)
        : Frame(r), Mouse(cursors, window), blank(r, &children) {
        SetRoot(static_cast<IMouseReceptor*>(this));
    }
    ~FreeRoot() override { ClearRoot(); }
    IMouseReceptor* ChildAt(const WinMsg& msg) override {
        for (Frame* f : children)
            if (f->HitTest(msg))
                return f;
        return &blank;
    }
    bool IsLeaf() override { return false; }
    void HandleMouse(const WinMsg&) override {}
    // The space between the children.
    class Blank : public FrameLTalFixFix {
    public:
        Blank(const Rectl& r, std::vector<Frame*>* others) : Frame(r), FrameLTalFixFix(r), others(others) {}
        bool HitTest(const WinMsg& msg) override {
            for (Frame* f : *others)
                if (f->HitTest(msg))
                    return false;
            return Frame::HitTest(msg);
        }
        std::vector<Frame*>* others;
    };

    std::vector<Frame*> children;
    Blank blank;
};

class ToolWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 120;

    static inline ToolWindowTest* current = nullptr;

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (current && h == current->hwnd) {
            if (m == WM_TIMER && current->timers) {
                current->timers->OnTimer(w);
                return 0;
            }
            if (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK && current->root) {
                current->root->Dispatch(WinMsg{w, m, l});
                return 0;
            }
        }
        return DefWindowProcA(h, m, w, l);
    }

    static const char* ClassName() {
        static bool registered = false;
        if (!registered)
            registered = RegisterTestWindowClass("ToolWidgetTestClass", Proc, CS_DBLCLKS | CS_OWNDC,
                                                 LoadCursorA(nullptr, IDC_ARROW));
        return "ToolWidgetTestClass";
    }

    void SetUp() override {
        current = this;
        documentLock = &lock;
        hwnd = CreateWindowExA(0, ClassName(), "tools", WS_POPUP | WS_VISIBLE, 10, 10, kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        window = std::make_unique<Window>(hwnd);
        gc = std::make_unique<GrCont>(hwnd);
        timers = std::make_unique<TimerServer>(hwnd);
        tips = std::make_unique<TipServerA>(timers.get());
        cursors = std::make_unique<CursorSet>();
        root = std::make_unique<FreeRoot>(cursors.get(), window.get(), Rectl(0, 0, kWidth, kHeight));
        Fill(Rectl(0, 0, kWidth, kHeight), 0xFFFFFF);
        pel::headless::Pump();
    }

    void TearDown() override {
        root.reset();
        tips.reset();
        timers.reset();
        gc.reset();
        window.reset();
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        pel::headless::Pump();
        documentLock = nullptr;
        current = nullptr;
    }

    void Fill(const Rectl& r, COLORREF c) { FillWith(*gc, r, c); }
    COLORREF Pixel(int x, int y) { return GetPixel(gc->DC(), x, y); }
    std::unique_ptr<PixmapFast> Strip(i32 w, i32 h, const std::vector<COLORREF>& colours) {
        return ColourStrip(*gc, w, h, colours);
    }

    // Advances the virtual clock and runs what fell due.
    void Elapse(u64 ms) {
        pel::headless::AdvanceClock(ms);
        pel::headless::Pump();
    }
    void Pump() { pel::headless::Pump(); }

    // Whether a quit message waits in the queue (it is left there).
    static bool QuitPosted() {
        MSG m{};
        return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    }

    // Writes the window to a PNG under the build's test output folder when
    // PELMARET_PNG_DIR names one; tests look at these by eye.
    void DumpPng(const char* name) {
        if (const char* dir = std::getenv("PELMARET_PNG_DIR"))
            pel::headless::WriteWindowPng(hwnd, (std::string(dir) + "/" + name + ".png").c_str());
    }

    CriticalSection lock;
    HWND hwnd = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<GrCont> gc;
    std::unique_ptr<TimerServer> timers;
    std::unique_ptr<TipServerA> tips;
    std::unique_ptr<CursorSet> cursors;
    std::unique_ptr<FreeRoot> root;
};
