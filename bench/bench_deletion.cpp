// Deleting in the one-hour recording (120 000 CELP blocks, 100 per
// paragraph after a sentence) shown in one 1920 x 1200 headless view:
// deleting half of it as one selection and the Undo of that, each to be
// within three times the bare work of moving the same run into a fragment
// and laying the whole document out again; and Backspace at the start of
// the document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/HourEditDocument.h"
#include "document/BlQK.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandCaretDeletion.h"
#include "editing/CommandDeleteInterv.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"
#include "view/Scroll.h"

namespace {

using namespace hour_edit;

using HourDocument = HourEditDocument;

HourDocument& TheHour() {
    static HourDocument d;
    return d;
}

void BM_DeleteHalfAsOneSelection(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        d.context->ExecuteCommand(new CommandDeleteCompoundTopTopOrSimpleInterv(d.HalfBegin(), d.HalfEnd()));
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(d.doc.last->position);
}
BENCHMARK(BM_DeleteHalfAsOneSelection)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteHalf(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        state.PauseTiming();
        d.context->ExecuteCommand(new CommandDeleteCompoundTopTopOrSimpleInterv(d.HalfBegin(), d.HalfEnd()));
        state.ResumeTiming();
        d.context->Undo();
    }
}
BENCHMARK(BM_UndoDeleteHalf)->Unit(benchmark::kMillisecond);

// The yardstick: the same run moved into a fragment by the document alone,
// the positions renumbered and the whole document laid out again.
void BM_MoveHalfToFragmentAndRelayoutAll(benchmark::State& state) {
    HourDocument& d = TheHour();
    const ElemPos from = d.doc.Locate(d.HalfBegin());
    const ElemPos to = d.doc.Locate(d.HalfEnd());
    BlQK* first = from.element->next;  // whole elements from the word after the first one
    BlQK* end = to.element;
    for (auto _ : state) {
        DataQK fragment;
        d.doc.MoveRunTo(fragment, first, end);
        end->UpdatePositionsFrom();
        d.context->model.RelayoutAll();
        state.PauseTiming();
        d.doc.TakeOver(fragment, end);
        d.doc.first->UpdatePositionsFrom();
        d.context->model.RelayoutAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveHalfToFragmentAndRelayoutAll)->Unit(benchmark::kMillisecond);

// Backspace after the first letter of the document, and its Undo.
void BM_BackspaceAtTheStart(benchmark::State& state) {
    HourDocument& d = TheHour();
    const u32 at = d.InSentence(0);
    for (auto _ : state) {
        state.PauseTiming();
        d.context->model.SetCaretToOrdinal(at);
        state.ResumeTiming();
        d.context->model.DeleteBackward();
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BackspaceAtTheStart)->Unit(benchmark::kMillisecond);

void BM_UndoBackspaceAtTheStart(benchmark::State& state) {
    HourDocument& d = TheHour();
    const u32 at = d.InSentence(0);
    for (auto _ : state) {
        state.PauseTiming();
        d.context->model.SetCaretToOrdinal(at);
        d.context->model.DeleteBackward();
        state.ResumeTiming();
        d.context->Undo();
    }
}
BENCHMARK(BM_UndoBackspaceAtTheStart)->Unit(benchmark::kMillisecond);

}  // namespace
