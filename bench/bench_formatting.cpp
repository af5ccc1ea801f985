// Bold over the whole of the one-hour recording (120 000 CELP blocks, 100
// per paragraph after a sentence, in the default style) shown in one
// 1920 x 1200 headless view: the Do of the command that the Bold button
// builds over a selection of everything, its Undo and its Redo, each
// against a full relayout of the same document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/HourEditDocument.h"
#include "document/BlQK.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandChangeStyle.h"
#include "editing/StyleChangeAgents.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"

namespace {

using namespace hour_edit;

struct HourDocument : HourEditDocument {
    // From the first paragraph's first word to the last paragraph's end.
    void BoldEverything() {
        const u32 begin = doc.first->next->position + 1;
        const u32 end = doc.last->prev->position;
        context->ExecuteCommand(
            new CommandChangeStyleCompoundTopTopOrSimpleInterv(begin, end, new StyleChangeAgentFont_Bold(1)));
    }
};

HourDocument& TheHour() {
    static HourDocument d;
    return d;
}

void BM_RelayoutWholeHour(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state)
        d.context->model.RelayoutAll();
}
BENCHMARK(BM_RelayoutWholeHour)->Unit(benchmark::kMillisecond);

void BM_BoldWholeHourDo(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        d.BoldEverything();
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
    }
    state.counters["steps"] = double(d.context->stack.DoneCount());
}
BENCHMARK(BM_BoldWholeHourDo)->Unit(benchmark::kMillisecond);

void BM_BoldWholeHourUndo(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        state.PauseTiming();
        d.BoldEverything();
        state.ResumeTiming();
        d.context->Undo();
    }
}
BENCHMARK(BM_BoldWholeHourUndo)->Unit(benchmark::kMillisecond);

void BM_BoldWholeHourRedo(benchmark::State& state) {
    HourDocument& d = TheHour();
    d.BoldEverything();
    for (auto _ : state) {
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
        d.context->Redo();
    }
    d.context->Undo();
}
BENCHMARK(BM_BoldWholeHourRedo)->Unit(benchmark::kMillisecond);

}  // namespace
