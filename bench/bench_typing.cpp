// Typing in the one-hour recording (120 000 CELP blocks, 100 per paragraph
// after a sentence, in the default style) shown in one 1920 x 1200 headless
// view: the Do and the Undo of a typed character inside the first word of
// the first paragraph and of the last one, each with its document size
// stamp or check, renumbering, relayout and caret placement; the document
// size alone, which every command computes twice, and the walk over the
// content that its memo saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/HourEditDocument.h"
#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "view/IScrLine.h"
#include "editing/CommandPutUChar.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"

namespace {

using namespace hour_edit;

struct HourDocument : HourEditDocument {
    // Inside the first word of the first paragraph or of the last one.
    u32 SentenceOrdinal(bool atEnd) const {
        BlQK* e = atEnd ? doc.last : doc.first;
        while (e->GetTypeCode() != BlQKType::kParagr)
            e = atEnd ? e->prev : e->next;
        return e->position + 2;
    }
};

HourDocument& TheHour() {
    static HourDocument d;
    return d;
}

void BM_TypeCharacterDo(benchmark::State& state) {
    HourDocument& d = TheHour();
    const u32 at = d.SentenceOrdinal(state.range(0) != 0);
    for (auto _ : state) {
        d.context->ExecuteCommand(new CommandPutUChar('x', at));
        state.PauseTiming();
        d.context->Undo();
        state.ResumeTiming();
    }
    int lines = 0;
    for (IScrLine* l = d.context->model.lines.first; l; l = l->next)
        ++lines;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_TypeCharacterDo)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TypeCharacterUndo(benchmark::State& state) {
    HourDocument& d = TheHour();
    const u32 at = d.SentenceOrdinal(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        d.context->ExecuteCommand(new CommandPutUChar('x', at));
        state.ResumeTiming();
        d.context->Undo();
    }
}
BENCHMARK(BM_TypeCharacterUndo)->ArgName("at_end")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// As a command's stamp and check take it: the content part from the memo
// that the last renumbering left, and the layout signature.
void BM_GetDocumentSize(benchmark::State& state) {
    HourDocument& d = TheHour();
    d.context->ExecuteCommand(new CommandPutUChar('x', d.SentenceOrdinal(false)));
    d.context->Undo();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.context->GetDocumentSize());
    state.counters["elements"] = double(d.doc.last->position);
}
BENCHMARK(BM_GetDocumentSize)->Unit(benchmark::kMillisecond);

// The walk over every element that the memo saves a command: what the
// document size costs when nothing is remembered.
void BM_ContentFingerprintWalk(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.doc.GetFingerprint());
}
BENCHMARK(BM_ContentFingerprintWalk)->Unit(benchmark::kMillisecond);

}  // namespace
