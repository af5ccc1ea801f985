// The message loop's hot paths: dispatching posted messages, and presenting
// a whole window surface to the X server. Run under an X server of at least
// 1920 x 1200 for the second, e.g.
//   xvfb-run -s "-screen 0 1920x1200x24" build/test/bench/bench_messages
#include <benchmark/benchmark.h>

#include "platform/core/DisplayBackend.h"
#include "platform/core/UserExtras.h"
#include "win/user.h"

namespace {

// Window procedure for the bench class: each WM_USER message ends here, and its wParam goes
// through DoNotOptimize so the dispatch work cannot be dropped; every other message goes to the
// default procedure.
LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        benchmark::DoNotOptimize(w);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

HWND MakeWindow(DWORD style, int w, int h) {
    // The class is registered only on the first call, through a static initializer; later windows
    // reuse it.
    static bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = "BenchWindow";
        return RegisterClassExA(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExA(0, "BenchWindow", "bench", style, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
}

// Removes and dispatches everything pending, such as messages from creating the window, so the
// timed loop starts on an empty queue.
void DrainQueue() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
}

void BM_DispatchPostedMessages(benchmark::State& state) {
    constexpr int kCount = 100000;
    HWND h = MakeWindow(WS_POPUP, 10, 10);
    DrainQueue();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            PostMessageA(h, WM_USER, static_cast<WPARAM>(i), 0);
        MSG m;
        // The count stops the loop after the 100 000 posted messages, so GetMessageA, which waits
        // for a message, is not called on an empty queue.
        for (int n = 0; n < kCount && GetMessageA(&m, nullptr, 0, 0); ++n)
            DispatchMessageA(&m);
    }
    // Each iteration dispatches kCount messages, so items per second reads as messages per second.
    state.SetItemsProcessed(state.iterations() * kCount);
    DestroyWindow(h);
}
BENCHMARK(BM_DispatchPostedMessages)->Unit(benchmark::kMillisecond);

void BM_PresentFullSurface1920x1200(benchmark::State& state) {
    if (pel::BackendIsHeadless()) {
        state.SkipWithError("needs an X display of 1920 x 1200 or more (see the top of this file)");
        return;
    }
    HWND h = MakeWindow(WS_POPUP | WS_VISIBLE, 1920, 1200);
    pel::Surface* s = pel::WindowSurface(h);
    // Every pixel gets a value before the first present; for example pixel (1, 1) holds 1 * 7 + 1
    // * 13 = 20.
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            s->Row(y)[x] = static_cast<u32>(x * 7 + y * 13);
    // Clearing the update region and then draining the queue keeps a pending paint out of the
    // timed loop.
    ValidateRect(h, nullptr);
    DrainQueue();
    MSG m;
    for (auto _ : state) {
        // No rectangle is passed, so the change covers what the timed present is meant to measure:
        // the whole 1920 x 1200 surface.
        pel::SurfaceChanged(h, nullptr);
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // an idle queue presents what changed
    }
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(h);
}
BENCHMARK(BM_PresentFullSurface1920x1200)->Unit(benchmark::kMillisecond);

}  // namespace
