// The editor's start-up on the headless display: from nothing to the first
// painted main window with an empty document (the process-wide objects, the
// preferences, the cursors, the mixer, the window with its workbench, the
// first paint presented), and its orderly end. Goal: under 300 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/MainWindow.h"
#include "app/WorkBench.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

namespace {

void Prepare() {
    setenv("PELMARET_DISPLAY", "headless", 0);
    setenv("PELMARET_AUDIO", "fake", 0);
    pel::UseMemoryRegistry();
    const char home[] = "/tmp";
    pel::SeedRegistryValue(HKEY_CURRENT_USER, "Software\\Kestrovale\\Pelmaret", "HomeDir", REG_SZ, home,
                           sizeof home);
    if (pel::BackendIsHeadless())
        pel::headless::SetDesktopSize(1920, 1200);
}

void BM_StartUpToTheFirstPaintedWindow(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        auto process = std::make_unique<EditorProcess>();
        if (!process->Prepare("") || !process->OpenMainWindow()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        pel::headless::Pump();
        state.PauseTiming();
        pel::Surface shown;
        if (!pel::headless::PresentedImage(process->MainHandle(), shown) || shown.width == 0) {
            state.SkipWithError("nothing was presented");
            return;
        }
        pel::headless::CloseRequest(process->MainHandle());
        process->RunMessageLoop();
        process.reset();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_StartUpToTheFirstPaintedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
