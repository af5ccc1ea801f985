// Test doubles for the scrolling widgets: a view that logs every call made
// on it and answers the bars' queries from plain fields, a mouse
// distributor that logs the calls widgets make on it, and a fixture with a
// headless window whose timers reach a TimerServer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/ProcessObjects.h"
#include "foundation/TimerServer.h"
#include "platform/headless/Headless.h"
#include "widgets/IScrollView.h"
#include "widgets/Mouse.h"
#include "widgets/tests/WidgetFixture.h"

// Answers the queries from its fields; every call, query or not, goes into
// the log. The scroll operations may be given an action (a test's view that
// really scrolls and then updates its bar).
class FakeScrollView : public IScrollView {
public:
    i32 paneWidth = 0, paneHeight = 0, visibleLines = 0;
    i32 contentWidth = 0, contentHeight = 0, lineCount = 0, extraHeight = 0;
    i32 offsetX = 0, offsetY = 0, firstVisibleLine = 0;
    EventLog log;
    std::function<void(const std::string&)> onScroll;

    void Clear() { log.clear(); }
    // The log without the queries: what the view was asked to do.
    EventLog Actions() const {
        EventLog out;
        for (const std::string& s : log)
            if (s.rfind("?", 0) != 0)
                out.push_back(s);
        return out;
    }
    size_t Count(const std::string& call) const {
        size_t n = 0;
        for (const std::string& s : log)
            n += s == call;
        return n;
    }

    void OnLButtonDown(i32, i32) override { Note("OnLButtonDown"); }
    void OnLButtonUp(i32, i32) override { Note("OnLButtonUp"); }
    void OnRButtonDown(i32, i32) override { Note("OnRButtonDown"); }
    void OnRButtonUp(const WinMsg&) override { Note("OnRButtonUp"); }
    void OnMButtonDown() override { Note("OnMButtonDown"); }
    void OnLButtonDoubleClick() override { Note("OnLButtonDoubleClick"); }
    void OnMouseMove(i32, i32) override { Note("OnMouseMove"); }
    IMouseReceptor* MouseReceptor() override { Note("?MouseReceptor"); return nullptr; }

    void SetCursorArrow() override { Note("SetCursorArrow"); }
    void SetCursorIBeam() override { Note("SetCursorIBeam"); }
    void SetCursorSizeWE() override { Note("SetCursorSizeWE"); }
    void SetCursorSizeNS() override { Note("SetCursorSizeNS"); }

    i32 PaneWidth() override { return Ask("PaneWidth", paneWidth); }
    i32 PaneHeight() override { return Ask("PaneHeight", paneHeight); }
    i32 VisibleLineCount() override { return Ask("VisibleLineCount", visibleLines); }
    i32 ContentWidth() override { return Ask("ContentWidth", contentWidth); }
    i32 ContentHeight() override { return Ask("ContentHeight", contentHeight); }
    i32 LineCount() override { return Ask("LineCount", lineCount); }
    i32 ExtraHeight() override { return Ask("ExtraHeight", extraHeight); }
    i32 OffsetX() override { return Ask("OffsetX", offsetX); }
    i32 OffsetY() override { return Ask("OffsetY", offsetY); }
    i32 PaneLeft() override { return Ask("PaneLeft", 0); }
    i32 PaneTop() override { return Ask("PaneTop", 0); }
    i32 FirstVisibleLine() override { return Ask("FirstVisibleLine", firstVisibleLine); }

    void StepRight() override { Scroll("StepRight"); }
    void StepDown() override { Scroll("StepDown"); }
    void ScrollSteps(i32 n) override { Scroll("ScrollSteps(" + std::to_string(n) + ")"); }
    void PageRight() override { Scroll("PageRight"); }
    void PageDown() override { Scroll("PageDown"); }
    void StepLeft() override { Scroll("StepLeft"); }
    void StepUp() override { Scroll("StepUp"); }
    void PageLeft() override { Scroll("PageLeft"); }
    void PageUp() override { Scroll("PageUp"); }
    void SetOffsetXFromHandle(i32 h) override { Scroll("SetOffsetXFromHandle(" + std::to_string(h) + ")"); }
    void SetOffsetYFromHandle(i32 h) override { Scroll("SetOffsetYFromHandle(" + std::to_string(h) + ")"); }
    void RepaintAll() override { Note("RepaintAll"); }

    bool MapClipRect(Rectl&) override { Note("MapClipRect"); return false; }
    bool MapClipVerticalSegment(i32&, i32&, i32&) override { Note("MapClipVerticalSegment"); return false; }
    bool MapClipHorizontalSegment(i32&, i32&, i32&) override { Note("MapClipHorizontalSegment"); return false; }
    void RepaintDocumentRect(const Rectl&) override { Note("RepaintDocumentRect"); }
    void PaintPaneBackground() override { Note("PaintPaneBackground"); }

    bool UpdateHorizontalBar() override { Note("UpdateHorizontalBar"); return false; }
    bool UpdateVerticalBar() override { Note("UpdateVerticalBar"); return false; }
    void RepaintBars() override { Note("RepaintBars"); }
    void RepaintHorizontalBar() override { Note("RepaintHorizontalBar"); }
    void RepaintVerticalBar() override { Note("RepaintVerticalBar"); }

    bool PaneIntersects(const Rectl&) override { Note("PaneIntersects"); return false; }
    Rectl PaneRect() override { Note("?PaneRect"); return Rectl(); }
    void WidthChanged() override { Note("WidthChanged"); }
    void HeightChanged() override { Note("HeightChanged"); }
    void ScrollToY(i32 y) override { Note("ScrollToY(" + std::to_string(y) + ")"); }
    void MakeYVisible(i32 top, i32 bottom) override {
        Note("MakeYVisible(" + std::to_string(top) + "," + std::to_string(bottom) + ")");
    }

private:
    void Note(const std::string& s) { log.push_back(s); }
    i32 Ask(const char* name, i32 v) {
        log.push_back(std::string("?") + name);
        return v;
    }
    void Scroll(const std::string& s) {
        Note(s);
        if (onScroll)
            onScroll(s);
    }
};

// A window's real distributor whose IMouse calls are also logged.
class LoggingMouse : public Mouse {
public:
    explicit LoggingMouse(Window* window) : Mouse(nullptr, window) {}
    void SetReceptor(IMouseReceptor* r) override { log.push_back("SetReceptor"); Mouse::SetReceptor(r); }
    void Capture(IMouseReceptor* r) override { log.push_back("Capture"); Mouse::Capture(r); }
    void ClearReceptor() override { log.push_back("ClearReceptor"); Mouse::ClearReceptor(); }
    void Release() override { log.push_back("Release"); Mouse::Release(); }
    void RestoreCursor() override { log.push_back("RestoreCursor"); Mouse::RestoreCursor(); }
    EventLog log;
};

// A widget window whose WM_TIMER messages go to a TimerServer on it, with
// the document lock that painting takes.
class TimedWidgetTest : public WidgetWindowTest {
protected:
    void SetUp() override {
        WidgetWindowTest::SetUp();
        documentLock = &lock;
        timers = std::make_unique<TimerServer>(hwnd);
        mouse = std::make_unique<LoggingMouse>(window.get());
        TimerServer* server = timers.get();
        onMessage = [server](HWND, UINT m, WPARAM w, LPARAM) {
            if (m == WM_TIMER)
                server->OnTimer(w);
        };
        pel::headless::ClearModal();
        pel::headless::Pump();
        start = pel::headless::Now();
    }
    void TearDown() override {
        onMessage = nullptr;
        documentLock = nullptr;
        mouse.reset();
        WidgetWindowTest::TearDown();
        timers.reset();
    }
    // Milliseconds since SetUp on the virtual clock.
    u64 Elapsed() const { return pel::headless::Now() - start; }
    // Moves the clock on to ms after SetUp in steps of 10 ms, running the
    // timers that fall due on the way.
    void RunUntil(u64 ms) {
        while (Elapsed() < ms) {
            pel::headless::AdvanceClock(std::min<u64>(10, ms - Elapsed()));
            pel::headless::Pump();
        }
    }

    CriticalSection lock;
    std::unique_ptr<TimerServer> timers;
    std::unique_ptr<LoggingMouse> mouse;
    u64 start = 0;
};
