// Replace All with a word occurring 1 000 and 10 000 times, spread evenly,
// by a shorter word, so that every replacement moves what follows it, in
// the one-hour recording (120 000 CELP blocks, 100 per paragraph after a
// sentence; BM_ReplaceAll) and in the 5 MB text (62 500 lines of 80
// characters, a paragraph each; BM_ReplaceAllText, goal: 10 000 in 1 s):
// each replacement is one undoable command run through the context, and
// each search starts just after the previous replacement, so the time per
// replacement must not grow with the number of hits or the document's
// size. Beside it, what one walk over the whole chain costs: no
// replacement pays it any more. And a Find without case over the whole
// text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "document/BlQK.h"
#include "document/DataQK.h"
#include "foundation/ByteStreams.h"
#include "editing/FindReplaceActions.h"
#include "editing/testsupport/DocumentBuilder.h"
#include "editing/testsupport/EditTestBed.h"
#include "editing/UndoStack.h"
#include "foundation/StringW.h"
#include "view/Scroll.h"

namespace {

constexpr int kHourBlocks = 120000;
constexpr int kBlocksPerParagraph = 100;
constexpr int kParagraphs = kHourBlocks / kBlocksPerParagraph;

EditTestWorld& World() {
    static EditTestWorld* world = [] {
        setenv("PELMARET_DISPLAY", "headless", 0);
        return new EditTestWorld(1920, 1200);
    }();
    return *world;
}

// A context that notes when each replacement is asked for: the time
// between two of them is one search and one replacement.
class TimedContext final : public TestCommandContext {
public:
    using TestCommandContext::TestCommandContext;
    bool ReplaceRange(u32 begin, u32 end, const StringW& text) override {
        marks.push_back(std::chrono::steady_clock::now());
        return TestCommandContext::ReplaceRange(begin, end, text);
    }
    std::vector<std::chrono::steady_clock::time_point> marks;
};

// The mean milliseconds of one search and replacement over a tenth of the
// run, from the (k / 10)-th replacement on.
double TenthMs(const std::vector<std::chrono::steady_clock::time_point>& marks, size_t k) {
    const size_t n = marks.size() / 10;
    if (n == 0 || (k + 1) * n >= marks.size())
        return 0;
    return 1000.0 * std::chrono::duration<double>(marks[(k + 1) * n] - marks[k * n]).count() / double(n);
}

// The recording with `hits` occurrences of "needle", spread over the
// paragraphs' sentences.
void BuildHour(DataQK& doc, int hits) {
    DocumentBuilder b(doc, World().TestFace());
    b.Frame();
    for (int p = 0; p < kParagraphs; ++p) {
        b.Paragraph();
        std::string text = "The speaker now talks about the next point of the agenda";
        const int here = (p + 1) * hits / kParagraphs - p * hits / kParagraphs;
        for (int k = 0; k < here; ++k)
            text += " needle";
        b.Text(text + " ");
        b.Sound(kBlocksPerParagraph);
        b.ParagraphEnd();
    }
    b.FrameEnd();
}

// The 5 MB text with `hits` of its lines, spread evenly, beginning with
// "needle".
void BuildText(DataQK& doc, int hits) {
    std::string text = benchtext::FiveMegabytes();
    const size_t lines = text.size() / (benchtext::kLine + 1);
    for (int k = 0; k < hits; ++k) {
        const size_t line = size_t(k) * lines / size_t(hits);
        text.replace(line * (benchtext::kLine + 1), 6, "needle");
    }
    DocumentBuilder b(doc, World().TestFace());
    b.Frame();
    b.Paragraph();
    b.ParagraphEnd();
    b.FrameEnd();
    FileBinRdMem in(text.data(), u32(text.size()));
    doc.InsertTextFileBefore(in, doc.last->prev);
    doc.first->UpdatePositionsFrom();
}

void RunReplaceAll(benchmark::State& state, void (*build)(DataQK&, int)) {
    const int hits = int(state.range(0));
    double seconds = 0, first = 0, last = 0;
    u32 replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<DataQK>();
        build(*doc, hits);
        auto context = std::make_unique<TimedContext>(World(), doc.get(), Rectl(0, 0, 1920, 1200));
        context->LayOut();
        Scroll& model = context->model;
        model.findState.SetFindText("needle");
        model.findState.SetReplaceText("pin");
        model.SetCaretToOrdinalNormalized(0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        replaced = ReplaceAllToEnd(model, true);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (replaced != u32(hits) || context->stack.DoneCount() != u32(hits))
            state.SkipWithError("not every hit was replaced once");
        first += TenthMs(context->marks, 0);
        last += TenthMs(context->marks, 8);
        context.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["hits"] = hits;
    const double runs = double(state.iterations());
    state.counters["ms_per_replacement"] = 1000.0 * seconds / runs / double(hits);
    // The first and the last but one tenth of the hits: equal when every
    // search starts where the last replacement ended.
    state.counters["first_tenth_ms"] = first / runs;
    state.counters["late_tenth_ms"] = last / runs;
    state.counters["seconds"] = seconds / runs;
}

void BM_ReplaceAll(benchmark::State& state) { RunReplaceAll(state, BuildHour); }
BENCHMARK(BM_ReplaceAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaceAllText(benchmark::State& state) { RunReplaceAll(state, BuildText); }
BENCHMARK(BM_ReplaceAllText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Find without regard to case of a word the 5 MB text does not hold, in
// Latin and in Cyrillic letters: the search reads every character of the
// document and folds each, what a person waits for after "Find Next".
void BM_FindAbsentWithoutCase(benchmark::State& state) {
    auto doc = std::make_unique<DataQK>();
    BuildText(*doc, 0);
    auto context = std::make_unique<TimedContext>(World(), doc.get(), Rectl(0, 0, 1920, 1200));
    context->LayOut();
    Scroll& model = context->model;
    model.findState.SetFindText(state.range(0) ? "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80" : "Absent");
    for (auto _ : state) {
        model.SetCaretToOrdinalNormalized(0);
        if (model.FindNext(true, false))
            state.SkipWithError("a word the text does not hold was found");
    }
}
BENCHMARK(BM_FindAbsentWithoutCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One walk over the whole chain of the 5 MB text, numbering every element
// and taking its fingerprint: what every replacement paid before the
// positions were kept in blocks.
void BM_WholeChainWalk(benchmark::State& state) {
    auto doc = std::make_unique<DataQK>();
    BuildText(*doc, int(state.range(0)));
    for (auto _ : state) {
        u32 at = 0, sum = 0;
        for (BlQK* e = doc->first; e; e = e->next) {
            e->position = at;
            sum += e->GetTypeCode() + at + 2 * e->GetLength();
            at += e->GetLength();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WholeChainWalk)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
