// The element chain: appending a one-hour recording block by block with the
// size account and play time kept, and renumbering a long chain once.
#include <benchmark/benchmark.h>

#include "document/BlQK.h"
#include "document/BlQKSpace.h"
#include "document/DataQK.h"

namespace {

// Stands for a CELP sound block: 30 ms, an 18-byte frame.
class BenchBlock : public BlQK {
public:
    BlQK* Clone() const override { return new BenchBlock; }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kLp48; }
    u32 GetStoredSize() const override { return 19; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override { return WriteTypeByte(s); }
    void Fit(bool, u32, CharStyleStack*, const StyleParagr*, GrCont*, i32*, i32*, i32*, u32* end) override { *end = 1; }
    bool IsContent() const override { return true; }
    i32 GetDurationNumerator() const override { return 3; }
    u32 GetDurationDenominator() const override { return 100; }
};

void BM_AppendRecording(benchmark::State& state) {
    const i64 n = state.range(0);
    for (auto _ : state) {
        DataQK d;
        for (i64 i = 0; i < n; ++i)
            d.Append(new BenchBlock);
        benchmark::DoNotOptimize(d.PlaySeconds());
        if (d.Size() != 19 * n)
            state.SkipWithError("size account");
        state.PauseTiming();
        {
            DataQK gone;
            gone.TakeOver(d, nullptr);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_AppendRecording)->Arg(15000)->Arg(30000)->Arg(60000)->Arg(120000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_RenumberChain(benchmark::State& state) {
    const i64 n = state.range(0);
    DataQK d;
    for (i64 i = 0; i < n; ++i)
        d.Append(i % 2 ? static_cast<BlQK*>(new BlQKTagSpace) : new BenchBlock);
    for (auto _ : state) {
        // Every element recomputed from its previous one, as after an edit
        // at the start of the document.
        d.first->UpdatePositionsFrom();
        benchmark::DoNotOptimize(d.last->position);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RenumberChain)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
