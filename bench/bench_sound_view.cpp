// Sound in the document view on the one-hour recording (120 000 CELP
// blocks, 100 per paragraph after a sentence): a recorded chunk appended to
// the live display after 1 000 and after 100 000 blocks; one player fill and
// one caret mover pass per block at the start and at the end of the
// document; a page of scrolling in a 1920 x 1200 document view.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/CodecSet.h"
#include "bench/LayoutBenchSupport.h"
#include "view/CaretA.h"
#include "view/PlayFeeder.h"
#include "view/RecordingInsertState.h"
#include "view/ScrollViewA.h"
#include "view/ThreadCaretMover.h"
#include "widgets/IActivated.h"
#include "widgets/Mouse.h"

namespace {

// One recorded chunk compressed, appended and drawn, after `range` blocks
// of the same recording; the recording starts at the end of the document.
void BM_AppendRecordedBlock(benchmark::State& state) {
    RecordingDocument& d = TheRecordingDocument(kHour, 0, 0);
    d.Register();
    d.model->RelayoutAll();
    QuietMeter meter;
    recordLevelIndicator = &meter;
    ShowCaretAt(d, SentenceOrdinal(d, true));
    d.model->BeginRecordingInsert();
    const std::vector<i16> samples = Chunk(7);
    for (i64 k = 0; k < state.range(0); ++k)
        d.model->AppendRecordedBlock(samples.data(), 240);
    for (auto _ : state)
        d.model->AppendRecordedBlock(samples.data(), 240);
    state.SetItemsProcessed(state.iterations());
    // Nothing is inserted: without a host the fragment is freed.
    d.model->EndRecordingInsert();
    recordLevelIndicator = nullptr;
    d.Unregister();
}
BENCHMARK(BM_AppendRecordedBlock)->ArgName("blocks")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One player fill of at most 4000 values (one CELP block) and the mover's
// pass over the block; every 90 blocks the feed starts again from its first
// block (outside the timing).
void BM_FillAndMoverPassPerBlock(benchmark::State& state) {
    PlayFromBlock play(state.range(0) != 0);
    RecordingDocument& d = play.d;
    const u32 first = play.first;
    if (!d.model->StartPlayFeed()) {
        state.SkipWithError("nothing to play");
        return;
    }
    ThreadCaretMover& mover = d.model->feeder->mover;
    std::vector<i16> out(4000);
    int played = 0;
    for (auto _ : state) {
        const WaveFormatRecord* format = nullptr;
        u32 count = 0;
        d.model->FillPlayBuffer(&format, &count, out.data(), 4000);
        mover.AddPlayedSamples(i32(count));
        mover.Pass();
        if (++played == 90) {
            state.PauseTiming();
            played = 0;
            d.model->StopPlayFeed();
            ShowCaretAt(d, first);
            d.model->StartPlayFeed();
            state.ResumeTiming();
        }
    }
    d.model->StopPlayFeed();
    benchmark::DoNotOptimize(play.meter.last);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillAndMoverPassPerBlock)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A page down in the document view (bars, pane repaint); back at the top
// when the end is reached.
void BM_ScrollViewPageDown(benchmark::State& state) {
    RecordingDocument& d = TheRecordingDocument(kHour, 0, 0);
    World& w = TheWorld();
    d.Unregister();
    Mouse mouse(nullptr, nullptr);
    ScrollViewA view(w.gc.get(), d.model.get(), Rectl(0, 0, kPaneW, kPaneH), &mouse, nullptr, nullptr,
                     ScrollViewLooks{});
    d.model->RelayoutAll();
    for (auto _ : state) {
        const i32 before = view.OffsetY();
        view.PageDown();
        if (view.OffsetY() == before) {
            state.PauseTiming();
            view.ScrollToY(0);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollViewPageDown)->Unit(benchmark::kMillisecond);

}  // namespace
