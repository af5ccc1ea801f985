// The editor's start-up on the headless display: from nothing to the first
// painted main window with an empty document (the process-wide objects, the
// preferences, the cursors, the mixer, the window with its workbench, the
// first paint presented), and its orderly end. Goal: under 300 ms.
//
// Opening a one-hour document in the started editor (ControllerA::OpenFile,
// as the Open command and a drop do it) against what it must do at least,
// the file read into the document and the document laid out, in the same
// run. Goal: within twice that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "HourEditDocument.h"
#include "app/MainWindow.h"
#include "app/WorkBench.h"
#include "document/ElementPainting.h"
#include "editing/testsupport/DocumentBuilder.h"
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

// The started editor with the one-hour document saved as a file; the
// document starts each measurement new and empty.
struct HourInEditor {
    std::unique_ptr<EditorProcess> process;
    std::string path;
    bool ready = false;

    HourInEditor() {
        Prepare();
        process = std::make_unique<EditorProcess>();
        if (!process->Prepare("") || !process->OpenMainWindow())
            return;
        pel::headless::Pump();
        WorkBench& b = *process->Bench();
        path = "/tmp/pelmaret_bench_hour_" + std::to_string(getpid()) + ".pmt";
        {
            DocumentLockScope lock;
            b.file.Clear();
            DocumentBuilder d(b.file, defaultStyles->styleRef.GetCharStyle());
            d.Frame();
            DataQK prototypes;
            DocumentBuilder(prototypes, d.face).Sound(1);
            for (int k = 0; k < hour_edit::kBlocks; k += hour_edit::kBlocksPerParagraph) {
                d.DefaultParagraph();
                d.Text(hour_edit::kSentence);
                d.Text(" ");
                for (int i = 0; i < hour_edit::kBlocksPerParagraph; ++i)
                    d.Append(prototypes.first->Clone());
                d.ParagraphEnd();
            }
            d.FrameEnd();
            ready = b.file.Save(StringA(path.c_str()));
        }
        Empty();
    }
    ~HourInEditor() {
        std::remove(path.c_str());
        if (process && process->Bench()) {
            pel::headless::CloseRequest(process->MainHandle());
            process->RunMessageLoop();
        }
    }
    void Empty() {
        WorkBench& b = *process->Bench();
        DocumentLockScope lock;
        b.file.NewDocument();
        b.model.RelayoutAll();
    }
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_OpenFileOfAnHourAgainstReadAndLayout(benchmark::State& state) {
    HourInEditor hour;
    if (!hour.ready) {
        state.SkipWithError("the one-hour document could not be saved");
        return;
    }
    WorkBench& b = *hour.process->Bench();
    const StringA path(hour.path.c_str());
    double openFile = 0, readAndLayout = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        hour.Empty();
        const auto t0 = Clock::now();
        b.controller.OpenFile(path, false, false);
        const auto t1 = Clock::now();
        if (!b.file.HasFile() || b.file.Size() < hour_edit::kBlocks) {
            state.SkipWithError("the one-hour document was not read");
            return;
        }
        hour.Empty();
        const auto t2 = Clock::now();
        {
            DocumentLockScope lock;
            b.file.Clear();
            b.file.AppendFramePair();
            b.file.Open(path);
            b.model.RelayoutAll();
        }
        const auto t3 = Clock::now();
        if (!b.file.HasFile() || b.file.Size() < hour_edit::kBlocks) {
            state.SkipWithError("the one-hour document was not read");
            return;
        }
        openFile += Ms(t1 - t0);
        readAndLayout += Ms(t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = double(state.iterations());
    state.counters["open_file_ms"] = openFile / n;
    state.counters["read_and_layout_ms"] = readAndLayout / n;
    state.counters["ratio"] = readAndLayout > 0 ? openFile / readAndLayout : 0;
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_OpenFileOfAnHourAgainstReadAndLayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
