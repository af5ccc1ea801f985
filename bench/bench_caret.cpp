// The caret on the one-hour recording (120 000 CELP blocks, 100 per
// paragraph after a sentence) in one 1920 x 1200 headless view: a step right
// and back with the bar hidden and shown around each move, at the document's
// start and at its end; and a caret mover pass of one block per report, at
// the start and at the end.
#include <benchmark/benchmark.h>

#include "bench/LayoutBenchSupport.h"
#include "view/CaretA.h"
#include "view/ThreadCaretMover.h"
#include "widgets/IActivated.h"

namespace {

// Right one unit and back, the bar hidden before and shown after each move,
// as the arrow keys do.
void BM_CaretStepRightWithHideShow(benchmark::State& state) {
    RecordingDocument& d = TheRecordingDocument(kHour, 0, 0);
    d.Register();
    d.model->RelayoutAll();
    ShowCaretAt(d, SentenceOrdinal(d, state.range(0) != 0));
    CaretA& caret = d.model->caret;
    for (auto _ : state) {
        caret.Hide();
        caret.StepRight();
        caret.Show();
        caret.Hide();
        caret.StepLeft();
        caret.Show();
        benchmark::DoNotOptimize(caret.Ordinal());
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["per_step_us"] = benchmark::Counter(
        2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    d.Unregister();
}
BENCHMARK(BM_CaretStepRightWithHideShow)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One report of 240 samples and the pass that moves the caret one block;
// every 90 blocks the caret goes back to its paragraph's first block
// (outside the timing).
void BM_MoverPassPerBlock(benchmark::State& state) {
    PlayFromBlock play(state.range(0) != 0);
    RecordingDocument& d = play.d;
    const u32 first = play.first;
    ThreadCaretMover mover(&d.model->caret);
    int moved = 0;
    for (auto _ : state) {
        mover.AddPlayedSamples(240);
        mover.Pass();
        if (++moved == 90) {
            state.PauseTiming();
            moved = 0;
            ShowCaretAt(d, first);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(play.meter.last);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoverPassPerBlock)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
