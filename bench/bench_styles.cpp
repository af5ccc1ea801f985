// Merging a body's style tables into global tables: the pools search
// linearly, so the cost grows with the styles already held and those the body
// brings.
#include <benchmark/benchmark.h>

#include <vector>

#include "document/DefaultStyles.h"
#include "document/StyleTablesMerge.h"

namespace {

class BytesOut : public IWrStream {
public:
    std::vector<u8> bytes;
    bool Write(const void* buf, u32 n) override {
        const u8* p = static_cast<const u8*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
};

// The default styles and `count` more character styles, each with its own
// extra spacing starting at `first`, and every tenth with its own colour.
std::vector<u8> TablesWithStyles(u16 first, u16 count) {
    StyleTables tables;
    StyleTables* saved = globalStyleTables;
    globalStyleTables = &tables;
    {
        DefaultStyles defaults;
        for (u16 i = 0; i < count; ++i) {
            CharStyle s = tables.charStyles.Get(0);
            s.extra.value = static_cast<u16>(first + i);
            if (i % 10 == 0) s.textColour.value = tables.colours.FindOrAdd(ColourWithInverse((i * 7919u + first) & 0xFFFFFFu));
            tables.charStyles.FindOrAdd(s);
        }
    }
    BytesOut out;
    tables.Write(out);
    globalStyleTables = saved;
    return out.bytes;
}

bool ReadTables(StyleTables& t, const std::vector<u8>& bytes) {
    FileBinRdMem in(bytes.data(), static_cast<u32>(bytes.size()));
    return t.Read(in);
}

// Global tables holding 1000 character styles; a body whose style posts use
// 1000 others, each used `uses` times.
void MergeThousandStyles(benchmark::State& state) {
    const int uses = static_cast<int>(state.range(0));
    const std::vector<u8> globalBytes = TablesWithStyles(1, 1000);
    const std::vector<u8> bodyBytes = TablesWithStyles(5001, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        StyleTables global;
        StyleTables local;
        ReadTables(global, globalBytes);
        state.ResumeTiming();
        ReadTables(local, bodyBytes);
        StyleTablesMerge merge(local, global, nullptr);
        for (int use = 0; use < uses; ++use)
            for (u16 i = 1; i <= 1000; ++i) benchmark::DoNotOptimize(merge.MapCharStyleIndex(i));
        if (global.charStyles.Count() != 2001) state.SkipWithError("merge did not add the body's styles");
    }
}
BENCHMARK(MergeThousandStyles)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Searching a pool of n character styles for one it does not hold.
void SearchPool(benchmark::State& state) {
    const u16 n = static_cast<u16>(state.range(0));
    const std::vector<u8> bytes = TablesWithStyles(1, n);
    StyleTables tables;
    ReadTables(tables, bytes);
    CharStyle absent = tables.charStyles.Get(0);
    absent.extra.value = 60000;
    for (auto _ : state) benchmark::DoNotOptimize(tables.charStyles.Find(absent));
}
BENCHMARK(SearchPool)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
