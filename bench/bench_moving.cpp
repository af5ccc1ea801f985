// Moving in the one-hour recording (120 000 CELP blocks, 100 per paragraph
// after a sentence) shown in one 1920 x 1200 headless view: its first half
// dragged behind its second half, the Undo and the Redo of that, each to be
// within three times the bare work of splicing the same run to the same
// place and laying the document out again.
#include <benchmark/benchmark.h>

#include "bench/HourEditDocument.h"
#include "document/BlQK.h"
#include "document/DataQK.h"
#include "editing/CommandMoveInterv.h"
#include "editing/testsupport/EditTestBed.h"

namespace {

using namespace hour_edit;

struct HourDocument : HourEditDocument {
    // The end of the last paragraph's text: behind the second half.
    BlQK* LastParagraphEnd() const {
        BlQK* last = nullptr;
        for (BlQK* e = doc.first; e; e = e->next)
            if (e->GetTypeCode() == BlQKType::kParagrEnd)
                last = e;
        return last;
    }
    u32 Behind() const { return LastParagraphEnd()->position; }
    ICommand* Move() const { return new CommandMoveCompoundTopTopOrSimpleInterv(Behind(), HalfBegin(), HalfEnd()); }
};

HourDocument& TheHour() {
    static HourDocument d;
    return d;
}

void BM_MoveFirstHalfBehindTheSecond(benchmark::State& state) {
    HourDocument& d = TheHour();
    // Once first: the second paragraph ends up behind the first paragraph
    // of the second half, and Undo puts it back.
    BlQK* early = d.doc.Locate(d.InSentence(1)).element;
    BlQK* late = d.doc.Locate(d.InSentence(kBlocks / kBlocksPerParagraph / 2 + 1)).element;
    if (!d.context->ExecuteCommand(d.Move()) || early->position < late->position)
        state.SkipWithError("the first half did not move behind the second");
    d.context->Undo();
    if (early->position > late->position)
        state.SkipWithError("Undo did not put the first half back");
    for (auto _ : state) {
        if (!d.context->ExecuteCommand(d.Move()))
            state.SkipWithError("the move was refused");
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(d.doc.last->position);
}
BENCHMARK(BM_MoveFirstHalfBehindTheSecond)->Unit(benchmark::kMillisecond);

void BM_UndoMoveFirstHalf(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        state.PauseTiming();
        d.context->ExecuteCommand(d.Move());
        state.ResumeTiming();
        d.context->Undo();
    }
}
BENCHMARK(BM_UndoMoveFirstHalf)->Unit(benchmark::kMillisecond);

void BM_RedoMoveFirstHalf(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        state.PauseTiming();
        d.context->ExecuteCommand(d.Move());
        d.context->Undo();
        state.ResumeTiming();
        d.context->Redo();
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoMoveFirstHalf)->Unit(benchmark::kMillisecond);

// The yardstick: the same whole elements spliced behind the second half by
// the document alone, the positions renumbered and the document laid out
// again (all of it: every line from the run's begin on moves).
void BM_SpliceHalfBehindAndRelayout(benchmark::State& state) {
    HourDocument& d = TheHour();
    const ElemPos from = d.doc.Locate(d.HalfBegin());
    const ElemPos to = d.doc.Locate(d.HalfEnd());
    BlQK* first = from.element->next;  // whole elements from the word after the first one
    BlQK* end = to.element;
    BlQK* behind = d.LastParagraphEnd();
    for (auto _ : state) {
        DataQK run;
        d.doc.MoveRunTo(run, first, end);
        d.doc.TakeOver(run, behind);
        from.element->UpdatePositionsFrom();
        d.context->model.RelayoutAll();
        state.PauseTiming();
        d.doc.MoveRunTo(run, first, behind);
        d.doc.TakeOver(run, end);
        d.doc.first->UpdatePositionsFrom();
        d.context->model.RelayoutAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpliceHalfBehindAndRelayout)->Unit(benchmark::kMillisecond);

}  // namespace
