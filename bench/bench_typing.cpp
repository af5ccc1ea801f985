// Typing in the one-hour recording (120 000 CELP blocks, 100 per paragraph
// after a sentence, in the default style) shown in one 1920 x 1200 headless
// view: the Do and the Undo of a typed character inside the first word of
// the first paragraph and of the last one, each with its document size
// stamp or check, renumbering, relayout and caret placement; the document
// size alone, which every command takes, from the sums the document and
// the view model keep; and beside it the walk over every element and line
// that the size took before.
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

// As a command's stamp and check take it: the content fingerprint and the
// layout signature as the document and the view model keep them.
void BM_GetDocumentSize(benchmark::State& state) {
    HourDocument& d = TheHour();
    d.context->ExecuteCommand(new CommandPutUChar('x', d.SentenceOrdinal(false)));
    d.context->Undo();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.context->GetDocumentSize());
    state.counters["elements"] = double(d.doc.last->position);
}
BENCHMARK(BM_GetDocumentSize)->Unit(benchmark::kMillisecond);

// The same size walked over every element and every line: what each
// command paid before the sums were kept.
void BM_DocumentSizeWalk(benchmark::State& state) {
    HourDocument& d = TheHour();
    for (auto _ : state) {
        u32 sum = d.doc.Duration().Checksum() + u32(d.doc.Size()), at = 0;
        for (const BlQK* e = d.doc.first; e; e = e->next) {
            sum += e->GetTypeCode() + at + 2 * e->GetLength();
            at += e->GetLength();
        }
        benchmark::DoNotOptimize(sum + d.context->model.LayoutSignature());
    }
}
BENCHMARK(BM_DocumentSizeWalk)->Unit(benchmark::kMillisecond);

}  // namespace
