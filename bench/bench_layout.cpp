// The document view's layout on one 1920 x 1200 headless view: a full
// relayout of a one-hour recording (120 000 CELP blocks, 100 per paragraph
// after a sentence) at horizontal wave zoom 0 and 4, compared per block with
// a tenth of it; the 5 MB text document laid out again at a new width; a
// keystroke near the end of a 500-word paragraph at the
// document's end, relaid out and painted, compared with the same paragraph
// alone; and setting a position by ordinal from the start to the end, and a
// unit step there, compared per line between the two sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "bench/LayoutBenchSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_LP48.h"
#include "document/BlQK_WordW.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "foundation/ByteStreams.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/Scroll_Iter.h"

namespace {

using Document = RecordingDocument;

Document& TheDocument(int blocks, i8 zoom, int words) { return TheRecordingDocument(blocks, zoom, words); }

void BM_RelayoutAll(benchmark::State& state) {
    Document& d = TheDocument(int(state.range(0)), i8(state.range(1)), 0);
    d.Register();
    for (auto _ : state)
        d.model->RelayoutAll();
    state.counters["lines"] = d.Lines();
    state.counters["per_block_ns"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    d.Unregister();
}
BENCHMARK(BM_RelayoutAll)
    ->Args({12000, 0})
    ->Args({120000, 0})
    ->Args({12000, 4})
    ->Args({120000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The 5 MB text document of bench_documents (one paragraph per 80-character
// line), as opening the text file builds it.
struct TextDocument : BenchDocument {
    TextDocument() {
        doc.Append(new BlQKTagFrame);
        doc.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
        BlQK* end = new BlQKTagParagrEnd;
        doc.Append(end);
        doc.Append(new BlQKTagFrameEnd);
        const std::string text = benchtext::FiveMegabytes();
        FileBinRdMem in(text.data(), u32(text.size()));
        doc.InsertTextFileBefore(in, end);
        doc.first->UpdateChainPositions();
        MakeModel();
    }
};

// The text laid out again at a new width, as resizing the window does it:
// the wrap width goes from 1280 to 640 pixels and back, each a full
// relayout (Scroll::RelayoutAll) with the caret and the view's reading
// place kept. Run on one core (taskset); the goal is 150 ms.
void BM_RelayoutAllAtNewWidth(benchmark::State& state) {
    static TextDocument d;
    d.Register();
    d.model->SetWrapWidth(1280);
    d.model->RelayoutAll();
    d.view->y = d.model->height / 3;
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        d.model->SetWrapWidth(narrow ? 640 : 1280);
    }
    int lines = 0;
    for (IScrLine* l = d.model->lines.first; l; l = l->next)
        ++lines;
    state.counters["lines"] = lines;
    d.Unregister();
}
BENCHMARK(BM_RelayoutAllAtNewWidth)->Unit(benchmark::kMillisecond)->UseRealTime();

// A character typed into a word near the end of the last paragraph and
// removed again, each followed by the relayout of that paragraph, which
// paints its lines in the view.
void BM_KeystrokeToPaint(benchmark::State& state) {
    Document& d = TheDocument(int(state.range(0)), 0, 500);
    d.Register();
    d.model->RelayoutAll();
    d.view->y = std::max(0, d.model->height - kPaneH / 2);
    // The paragraph's tag and a word near its end.
    BlQK* paragraph = d.doc.last;
    while (paragraph->GetTypeCode() != BlQKType::kParagr)
        paragraph = paragraph->prev;
    BlQK* word = d.doc.last;
    for (int i = 0; i < 10 || word->GetTypeCode() != BlQKType::kWord; ++i)
        word = word->prev;
    // The caret's line is replaced by every keystroke: positions are set
    // again by ordinal, from the last line kept before the paragraph (the
    // document start when there is none), as the commands do.
    Scroll_Iter anchor(d.model.get());
    anchor.SetToDocumentStart(d.model.get());
    anchor.SetToOrdinal(paragraph->position);
    const bool kept = anchor.PrevLine();
    Scroll_Iter at(d.model.get());
    auto reseat = [&](u32 ordinal) {
        if (kept)
            at = anchor;
        else
            at.SetToDocumentStart(d.model.get());
        at.SetToOrdinal(ordinal);
    };
    bool insert = true;
    for (auto _ : state) {
        auto* w = static_cast<BlQK_WordW*>(word);
        if (insert)
            d.doc.InsertCharInWord(w, 2, u'x');
        else
            d.doc.RemoveCharFromWord(w, 2);
        w->UpdatePositionsFrom();
        insert = !insert;
        reseat(word->position + 2);
        ScrLine* first = at.CurrentParagraphFirstLine();
        at.ToParagraphFirstLine();
        d.model->RelayoutReplacingLines(ElemPos(paragraph, 0), first, at.LineOrigin(), nullptr,
                                        POINT{0, d.model->height});
        reseat(word->position + 3);
        benchmark::DoNotOptimize(at.Ordinal());
    }
    state.counters["lines"] = d.Lines();
    d.Unregister();
}
BENCHMARK(BM_KeystrokeToPaint)->Arg(0)->Arg(120000)->Unit(benchmark::kMicrosecond);

// From the document start to its end by ordinal, per line walked.
void BM_SetToOrdinalStartToEnd(benchmark::State& state) {
    Document& d = TheDocument(int(state.range(0)), 0, 0);
    d.Register();
    d.model->RelayoutAll();
    Scroll_Iter it(d.model.get());
    const u32 end = d.model->lines.last->EndOrdinal();
    for (auto _ : state) {
        it.SetToDocumentStart(d.model.get());
        it.SetToOrdinal(end);
        benchmark::DoNotOptimize(it.Ordinal());
    }
    state.SetItemsProcessed(state.iterations() * d.Lines());
    state.counters["lines"] = d.Lines();
    d.Unregister();
}
BENCHMARK(BM_SetToOrdinalStartToEnd)->Arg(12000)->Arg(120000)->Unit(benchmark::kMicrosecond);

// One unit step forward and back at the document's end.
void BM_StepAtTheEnd(benchmark::State& state) {
    Document& d = TheDocument(int(state.range(0)), 0, 0);
    d.Register();
    d.model->RelayoutAll();
    Scroll_Iter it(d.model.get());
    it.SetToDocumentStart(d.model.get());
    it.SetToOrdinal(d.model->lines.last->StartOrdinal() + 20);
    for (auto _ : state) {
        it.StepForward();
        it.StepBack();
        benchmark::DoNotOptimize(it.Ordinal());
    }
    d.Unregister();
}
BENCHMARK(BM_StepAtTheEnd)->Arg(12000)->Arg(120000);

}  // namespace
