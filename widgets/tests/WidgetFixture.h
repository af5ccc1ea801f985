// A headless window for widget tests: its window procedure hands every
// message to the test's handler, a graphics context paints into it, and its
// pixels can be read back. Also a spy frame that logs its setters and mouse
// calls, and a log shared by the spies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "graphics/WindowClass.h"
#include "platform/headless/Headless.h"
#include "widgets/FrameLeaves.h"
#include "win/gdi.h"
#include "win/user.h"

using EventLog = std::vector<std::string>;

// Fills a rectangle of the context with a colour.
inline void FillWith(GrCont& gc, const Rectl& r, COLORREF c) {
    SolidBrush b{c};
    gc.FillRect(r, b);
    DeleteObject(b.brush);
}

// A strip of n frames of w x h, frame k filled with colours[k].
inline std::unique_ptr<PixmapFast> ColourStrip(GrCont& gc, i32 w, i32 h, const std::vector<COLORREF>& colours) {
    auto p = std::make_unique<PixmapFast>(gc, Dim2(w, h), static_cast<int>(colours.size()));
    for (size_t k = 0; k < colours.size(); ++k) {
        HBRUSH b = CreateSolidBrush(colours[k]);
        RECT r{0, static_cast<LONG>(k) * h, w, static_cast<LONG>(k + 1) * h};
        FillRect(p->DC(), &r, b);
        DeleteObject(b);
    }
    return p;
}

// Registers a test window class of the name, procedure and style, with
// 8 bytes of window data for the user-data pointer; false when it failed.
inline bool RegisterTestWindowClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 8;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

class WidgetWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    static inline std::function<void(HWND, UINT, WPARAM, LPARAM)> onMessage;

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (onMessage)
            onMessage(h, m, w, l);
        return DefWindowProcA(h, m, w, l);
    }

    static const char* ClassName() {
        static bool registered = false;
        if (!registered)
            registered = RegisterTestWindowClass("WidgetTestClass", Proc, CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW));
        return "WidgetTestClass";
    }

    void SetUp() override {
        onMessage = nullptr;
        hwnd = CreateWindowExA(0, ClassName(), "widgets", WS_POPUP | WS_VISIBLE, 10, 10, kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        window = std::make_unique<Window>(hwnd);
        gc = std::make_unique<GrCont>(hwnd);
        Fill(Rectl(0, 0, kWidth, kHeight), 0xFFFFFF);
    }

    void TearDown() override {
        onMessage = nullptr;
        gc.reset();
        window.reset();
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        ReleaseCapture();
        pel::headless::Pump();
    }

    void Fill(const Rectl& r, COLORREF c) { FillWith(*gc, r, c); }
    COLORREF Pixel(int x, int y) { return GetPixel(gc->DC(), x, y); }
    std::unique_ptr<PixmapFast> Strip(i32 w, i32 h, const std::vector<COLORREF>& colours) {
        return ColourStrip(*gc, w, h, colours);
    }

    HWND hwnd = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<GrCont> gc;
};

// A leaf for tests: left and top anchored (or Base's anchoring), logging
// every setter, enter, leave, mouse message and button call into a log.
template <typename Anchor = FrameLTal>
class SpyLeaf : public Anchor, public FrameTerminal {
public:
    SpyLeaf(const Rectl& r, EventLog* log, std::string name = "spy") : Frame(r), log(log), name(std::move(name)) {}
    ~SpyLeaf() override {
        if (destroyed)
            ++*destroyed;
    }

    void SetLeft(i32 v) override { Note("SetLeft"); Frame::SetLeft(v); }
    void SetRight(i32 v) override { Note("SetRight"); Frame::SetRight(v); }
    void SetTop(i32 v) override { Note("SetTop"); Frame::SetTop(v); }
    void SetBottom(i32 v) override { Note("SetBottom"); Frame::SetBottom(v); }
    void SetExtentLeft(i32 v) override { Note("SetExtentLeft"); Frame::SetExtentLeft(v); }
    void SetExtentRight(i32 v) override { Note("SetExtentRight"); Frame::SetExtentRight(v); }
    void SetExtentTop(i32 v) override { Note("SetExtentTop"); Frame::SetExtentTop(v); }
    void SetExtentBottom(i32 v) override { Note("SetExtentBottom"); Frame::SetExtentBottom(v); }
    void BeforeMoveX(i32) override { Note("BeforeMoveX"); }
    void BeforeMoveX2(i32) override { Note("BeforeMoveX2"); }

    void OnMouseEnter() override { Note(name + " enter"); }
    void OnMouseLeave() override {
        Note(name + " leave");
        if (onLeave)
            onLeave();
    }
    void HandleMouse(const WinMsg& msg) override {
        Note(name + " msg");
        if (handler)
            handler(msg);
        else
            Frame::HandleMouse(msg);
    }
    void OnLButtonDown() override { Note(name + " down"); }
    void OnLButtonUp() override { Note(name + " up"); }

    void Note(const std::string& s) {
        if (log)
            log->push_back(s);
    }

    EventLog* log;
    std::string name;
    int* destroyed = nullptr;
    std::function<void(const WinMsg&)> handler;
    std::function<void()> onLeave;
};

// A plain leaf of the anchoring, for geometry tests.
template <typename Anchor>
class Leaf : public Anchor, public FrameTerminal {
public:
    explicit Leaf(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {}
};

inline std::vector<i32> Edges(const Rectl& r) { return {r.left, r.top, r.right, r.bottom}; }
