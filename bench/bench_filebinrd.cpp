// Reading a 16 MB file field by field through FileBinRd (4 million ReadU32
// calls, and 4-byte skips) against a plain buffered stdio read of the same
// bytes in the same run (4 million 4-byte freads). Target: both FileBinRd
// paths within 3x of that fread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/FileStreams.h"

namespace {

constexpr u32 kValues = 4 * 1024 * 1024;  // 16 MB of u32

// The test file, made once per run and removed at exit.
const std::string& TestFile() {
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base && base[0] ? base : "/tmp") + "/pelmaret-bench-XXXXXX";
        int fd = mkstemp(templ.data());
        std::vector<u32> values(kValues);
        for (u32 i = 0; i < kValues; ++i)
            values[i] = i * 2654435761u;
        if (fd < 0 || write(fd, values.data(), values.size() * 4) != static_cast<ssize_t>(values.size() * 4))
            std::abort();
        close(fd);
        static std::string keep = templ;
        std::atexit([] { unlink(keep.c_str()); });
        return templ;
    }();
    return path;
}

void BM_FreadU32(benchmark::State& state) {
    for (auto _ : state) {
        FILE* f = std::fopen(TestFile().c_str(), "rb");
        u32 sum = 0, v = 0;
        for (u32 i = 0; i < kValues; ++i) {
            if (std::fread(&v, 4, 1, f) != 1)
                std::abort();
            sum += v;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4ll);
}
BENCHMARK(BM_FreadU32)->Unit(benchmark::kMillisecond);

// For scale: the same bytes taken in 64 KiB blocks, the cheapest plain read.
void BM_FreadBlocks(benchmark::State& state) {
    std::vector<u32> block(16 * 1024);
    for (auto _ : state) {
        FILE* f = std::fopen(TestFile().c_str(), "rb");
        u32 sum = 0;
        size_t got = 0;
        while ((got = std::fread(block.data(), 4, block.size(), f)) > 0) {
            for (size_t i = 0; i < got; ++i)
                sum += block[i];
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4ll);
}
BENCHMARK(BM_FreadBlocks)->Unit(benchmark::kMillisecond);

void BM_FileBinRdReadU32(benchmark::State& state) {
    for (auto _ : state) {
        FileBinRd in(TestFile().c_str());
        u32 sum = 0;
        for (u32 i = 0; i < kValues; ++i)
            sum += in.ReadU32();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4ll);
}
BENCHMARK(BM_FileBinRdReadU32)->Unit(benchmark::kMillisecond);

void BM_FileBinRdSkip4(benchmark::State& state) {
    for (auto _ : state) {
        FileBinRd in(TestFile().c_str());
        u32 ok = 0;
        for (u32 i = 0; i < kValues; ++i)
            ok += in.Skip(4);
        if (ok != kValues)
            std::abort();
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * kValues * 4ll);
}
BENCHMARK(BM_FileBinRdSkip4)->Unit(benchmark::kMillisecond);

}  // namespace
