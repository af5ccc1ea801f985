// From input to the screen in the running program: the main window, as the
// program opens it, showing the one-hour recording (120 000 CELP blocks, a
// sentence every 100), on the display the layer picks: headless by default,
// the X server with PELMARET_DISPLAY=x11, e.g.
//   PELMARET_DISPLAY=x11 xvfb-run -s "-screen 0 1920x1200x24" build/rel/bench/bench_presenting
// BM_ClickToCaretPresented: a click on the text, on one line and then on
//   another, handed to the layer as the display delivers it, until the idle
//   turn has presented the moved caret (goal: 20 ms or less).
// BM_KeystrokeRepaint: the view repaints the rectangle of a typed character
//   (one word's cell) outside any paint message, at the document's start or
//   end, until the idle turn has presented it; presented_px counts what was
//   presented per repaint and must not exceed changed_px, the rectangle's
//   pixels (the benchmark stops with an error when it does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "app/WorkBench.h"
#include "bench/BenchDocumentFiles.h"
#include "bench/HeadlessEditor.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/Input.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"
#include "view/IScrLine.h"

namespace {

// The program's main window with the recording open, made once.
struct Program : HeadlessEditor {
    Program() : HeadlessEditor([](const std::string& path) { return benchfiles::WriteHour(path); }, "recording") {}
};

Program& TheProgram() {
    static Program p;
    return p;
}

void BM_ClickToCaretPresented(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    p.Document().view->ScrollToY(0);
    Program::Idle();
    const IScrLine* first = p.Document().model.FirstLine();
    const int y[2] = {first->Height() / 2, first->Height() + first->next->Height() / 2};
    const int x[2] = {40, 90};
    const u64 before = pel::PresentedSoFar().pixels;
    int k = 0;
    for (auto _ : state) {
        // Far apart, so that no two clicks make a double click.
        pel::input::MouseMove(p.Handle(), x[k], y[k]);
        pel::input::MouseButton(p.Handle(), x[k], y[k], pel::input::Button::Left, true);
        pel::input::MouseButton(p.Handle(), x[k], y[k], pel::input::Button::Left, false);
        Program::Idle();
        k ^= 1;
    }
    state.counters["presented_px"] =
        benchmark::Counter(double(pel::PresentedSoFar().pixels - before), benchmark::Counter::kAvgIterations);
    state.counters["goal_ms"] = 20;
    state.SetLabel(pel::Backend().Name());
}
BENCHMARK(BM_ClickToCaretPresented)->Unit(benchmark::kMillisecond);

void BM_KeystrokeRepaint(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    ScrollViewA& view = *p.Document().view;
    view.ScrollToY(state.range(0) ? p.Document().model.height : 0);
    Program::Idle();
    // A character cell on the first line shown: 12 x 20 pixels.
    const i32 top = view.OffsetY();
    const Rectl cell(view.OffsetX() + 100, top + 2, view.OffsetX() + 112, top + 22);
    const u64 changed = 12 * 20;
    const u64 before = pel::PresentedSoFar().pixels;
    for (auto _ : state) {
        view.RepaintDocumentRect(cell);
        Program::Idle();
    }
    const double presented = double(pel::PresentedSoFar().pixels - before) / double(state.iterations());
    state.counters["presented_px"] = presented;
    state.counters["changed_px"] = double(changed);
    if (presented > double(changed))
        state.SkipWithError("more than the changed rectangle was presented");
    state.SetLabel(pel::Backend().Name());
}
BENCHMARK(BM_KeystrokeRepaint)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
