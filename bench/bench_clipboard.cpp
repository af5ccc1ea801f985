// The clipboard over the whole one-hour recording (120 000 CELP blocks):
// rendering the selection into its three blocks against writing the same
// body with the document's own writer, and reading the own block back into
// a fragment against reading the same body with the document's own reader.
// Each clipboard path should stay within twice its counterpart.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/LayoutBenchSupport.h"
#include "document/WaveFormatTable.h"
#include "editing/ClipboardFragment.h"
#include "editing/RenderedBlocks.h"
#include "foundation/ByteStreams.h"
#include "win/ole.h"

namespace {

class Collect : public IWrStream {
public:
    bool Write(const void* buf, u32 n) override {
        const u8* p = static_cast<const u8*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    std::vector<u8> bytes;
};

// The recording, laid out and selected whole.
RecordingDocument& Selected() {
    EnsureWaveFormatTable();
    RecordingDocument& d = TheRecordingDocument(kHour, 0, 0);
    d.Register();
    if (!d.model->LaidOut())
        d.model->RelayoutAll();
    if (!d.model->selection.IsActive())
        d.model->SelectAll();
    return d;
}

// The own block of the whole selection.
const std::vector<u8>& OwnBlock() {
    static std::vector<u8> block = [] {
        RenderedBlocks r;
        RenderSelectionToHGlobals(r, Selected().model->selection.selection);
        const u8* p = static_cast<const u8*>(GlobalLock(r.own));
        std::vector<u8> out(p, p + GlobalSize(r.own));
        GlobalUnlock(r.own);
        return out;
    }();
    return block;
}

void BM_RenderSelectionToBlocks(benchmark::State& state) {
    Selection& s = Selected().model->selection.selection;
    for (auto _ : state) {
        RenderedBlocks r;
        benchmark::DoNotOptimize(RenderSelectionToHGlobals(r, s));
    }
    state.counters["bytes"] = double(OwnBlock().size());
}
BENCHMARK(BM_RenderSelectionToBlocks)->Unit(benchmark::kMillisecond);

void BM_WriteBodyWithTheDocumentWriter(benchmark::State& state) {
    RecordingDocument& d = Selected();
    for (auto _ : state) {
        Collect out;
        out.bytes.reserve(OwnBlock().size());
        globalStyleTables->Write(out);
        waveFormatTable->Write(out);
        d.doc.WriteAll(out);
        benchmark::DoNotOptimize(out.bytes.data());
    }
}
BENCHMARK(BM_WriteBodyWithTheDocumentWriter)->Unit(benchmark::kMillisecond);

void BM_ReadOwnBlockIntoAFragment(benchmark::State& state) {
    const std::vector<u8>& block = OwnBlock();
    for (auto _ : state) {
        DataQK fragment;
        if (!ReadOwnBlock(block.data(), block.size(), fragment, nullptr))
            state.SkipWithError("the block was refused");
    }
}
BENCHMARK(BM_ReadOwnBlockIntoAFragment)->Unit(benchmark::kMillisecond);

void BM_ReadBodyWithTheDocumentReader(benchmark::State& state) {
    const std::vector<u8>& block = OwnBlock();
    for (auto _ : state) {
        DataQK fragment;
        FileBinRdMem body(block.data() + 9, u32(block.size() - 9));
        bool cells = false;
        benchmark::DoNotOptimize(fragment.ReadBody(body, &cells));
    }
}
BENCHMARK(BM_ReadBodyWithTheDocumentReader)->Unit(benchmark::kMillisecond);

}  // namespace
