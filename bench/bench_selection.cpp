// The selection and the find engine on one 1920 x 1200 headless view:
// extending a selection by one word (and taking it back) after 10 and after
// 10 000 selected words, which must cost the same; and a search without a
// hit from the start of the one-hour recording (120 000 CELP blocks, 100 per
// paragraph after a sentence) and of a tenth of it, compared per element.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/LayoutBenchSupport.h"
#include "view/FindState.h"
#include "view/Scroll_Iter.h"
#include "view/Selection.h"
#include "view/SelectionTracker.h"

namespace {

int Elements(const DataQK& doc) {
    int n = 0;
    for (BlQK* e = doc.first; e; e = e->next)
        ++n;
    return n;
}

// The k-th word of the last paragraph.
BlQK* WordOfLastParagraph(const RecordingDocument& d, int k) {
    BlQK* e = d.doc.last;
    while (e && e->GetTypeCode() != BlQKType::kParagr)
        e = e->prev;
    for (; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kWord && k-- == 0)
            return e;
    return nullptr;
}

void BM_ExtendByOneWord(benchmark::State& state) {
    const int selected = int(state.range(0));
    RecordingDocument& d = TheRecordingDocument(0, 0, 10000 + 20);
    d.Register();
    d.model->RelayoutAll();
    Selection& s = d.model->selection.selection;
    Scroll_Iter p(d.model.get());
    p.SetToDocumentStart(d.model.get());
    p.SetToOrdinal(WordOfLastParagraph(d, 0)->position);
    s.Reset(p);
    Scroll_Iter near(p), far(p);
    near.SetToOrdinal(WordOfLastParagraph(d, selected)->position);
    far.SetToOrdinal(WordOfLastParagraph(d, selected + 1)->position);
    s.ExtendTo(near);
    // The extended word is on screen in both cases, so both paint it.
    d.view->y = std::max(0, near.Point().y - 100);
    for (auto _ : state) {
        s.ExtendTo(far);
        s.ExtendTo(near);
    }
    s.Collapse();
    d.view->y = 0;
    state.counters["selected_words"] = selected;
    d.Unregister();
}
BENCHMARK(BM_ExtendByOneWord)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SearchWithoutHit(benchmark::State& state) {
    RecordingDocument& d = TheRecordingDocument(int(state.range(0)), 0, 0);
    d.Register();
    d.model->RelayoutAll();
    FindState find;
    find.SetFindText("xyzzy");
    Scroll_Iter start(d.model.get());
    start.SetToDocumentStart(d.model.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(find.SearchForward(start, false));
    const int elements = Elements(d.doc);
    state.counters["elements"] = elements;
    state.counters["per_element_ns"] = benchmark::Counter(
        double(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    d.Unregister();
}
BENCHMARK(BM_SearchWithoutHit)->Arg(12000)->Arg(120000)->Unit(benchmark::kMillisecond);

}  // namespace
