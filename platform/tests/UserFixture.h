// A window class that records every message it receives, and a fixture that
// leaves no window, timer or queued message behind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"
#include "win/errors.h"
#include "win/user.h"

// One logged message: the window it went to and both of its parameters as received.
struct Received {
    HWND hwnd;
    UINT message;
    WPARAM w;
    LPARAM l;
};

// log and hook are static because Proc is a plain window procedure with no object to reach. made
// lists the windows created through Make, which TearDown destroys.
class UserTest : public ::testing::Test {
protected:
    // Called for every message before the log; return true when handled
    // (result in *result).
    static inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
    static inline std::vector<Received> log;

    // The message is logged before the hook runs, so handled messages are recorded too. A hook
    // returning true supplies the result; otherwise the default procedure handles the message.
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        log.push_back(Received{h, m, w, l});
        LRESULT r = 0;
        if (hook && hook(h, m, w, l, &r))
            return r;
        return DefWindowProcA(h, m, w, l);
    }

    // If registration fails, registered stays false and the next call tries again. The name is
    // returned either way.
    static const char* ClassName() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = Proc;
            // Gives each window of the class 8 bytes of extra per-window storage.
            wc.cbWndExtra = 8;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.lpszClassName = "RecordingTestClass";
            registered = RegisterClassExA(&wc) != 0;
        }
        return "RecordingTestClass";
    }

    // Registers a class of the given style once per test program.
    static bool RegisterOnce(const char* name, UINT style, WNDPROC proc) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        // ERROR_ALREADY_EXISTS counts as success, so calling this again in later tests returns
        // true.
        return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
    }

    void SetUp() override {
        log.clear();
        hook = nullptr;
        // Metrics, desktop size and modal state are set on every test, so one test's changes do
        // not leak into the next.
        pel::SetNonClientMetrics(pel::NonClientMetrics{20, 4});
        pel::headless::SetDesktopSize(1920, 1200);
        pel::headless::ClearModal();
    }

    void TearDown() override {
        // The hook is dropped before windows are destroyed, so the destruction messages do not
        // reach a finished test's handler.
        hook = nullptr;
        pel::headless::ActivateThisProgram();
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        // A negative GetAsyncKeyState means the high bit is set, that is, the key or button is
        // still held down.
        for (int vk : {VK_SHIFT, VK_CONTROL, VK_LBUTTON, VK_RBUTTON})
            if (GetAsyncKeyState(vk) < 0)
                pel::headless::SetKeyState(vk, false);
        ReleaseCapture();
        MSG m;
        // Drains every queued message so that nothing is delivered into the next test.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        log.clear();
    }

    HWND Make(DWORD style = WS_OVERLAPPEDWINDOW, RECT r = RECT{100, 100, 500, 400}, HWND parent = nullptr,
              void* param = nullptr) {
        // Converts the rectangle to position and size: the default {100, 100, 500, 400} gives a
        // 400 × 300 window at (100, 100).
        HWND h = CreateWindowExA(0, ClassName(), "test", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 parent, nullptr, GetModuleHandleA(nullptr), param);
        made.push_back(h);
        return h;
    }

    // Handles the queued input as a dialog's modal loop does.
    static void Settle(HWND dialog) {
        MSG m;
        // IsDialogMessageA gets each message first; only those it does not take are translated and
        // dispatched.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    }

    // With h null, matching messages to every window are counted.
    static size_t Count(UINT message, HWND h = nullptr) {
        size_t n = 0;
        for (const Received& r : log)
            if (r.message == message && (!h || r.hwnd == h))
                ++n;
        return n;
    }

    // Searches from the newest entry; the pointer stays valid only until log is next changed.
    static const Received* Last(UINT message) {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }

    std::vector<HWND> made;
};
