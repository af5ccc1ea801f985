// A keystroke in the running program, from the key going down to the result
// presented, in three documents side by side in one run: the main window on
// the headless display (the X server with PELMARET_DISPLAY=x11) with the
// document opened at start-up, each key handed to the layer as the display
// delivers it, the idle turn presenting what the command and its relayout
// painted.
//   small  a 1 KB text: 13 lines of 80 characters, a paragraph each
//   hour   one hour of recorded speech (120 000 CELP blocks, a sentence
//          every 100)
//   text   the 5 MB text: 62 500 lines of 80 characters, a paragraph each
// BM_Keystroke/<document>/<place>: letters typed in the first paragraph's
//   first word (place 0) or in the last paragraph (place 1), each taken
//   out again with Backspace, and now and then Enter with the Backspace
//   that joins the paragraphs again. Counters: median_ms and max_ms of the
//   letters (wall time), median_cpu_ms (what the process spent, for a
//   loaded machine), and the medians of Backspace, Enter and the joining
//   Backspace (which repaint every line below).
// BM_KeystrokeRatio: the largest median of the three documents over the
//   smallest, at each place, in wall and in process time (goal: at most 2),
//   and the 5 MB text's figures (goal: median 8 ms, max 16 ms on one core).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/WorkBench.h"
#include "bench/BenchDocumentFiles.h"
#include "bench/BenchText.h"
#include "bench/HeadlessEditor.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/Input.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Document { kSmall, kHour, kText };
const char* const kNames[] = {"small", "hour", "text"};

std::string SmallText() {
    std::string text = benchtext::FiveMegabytes();
    return text.substr(0, 13 * (benchtext::kLine + 1));
}

// The program with one document open, made for the benchmarks of that
// document and closed before the next one's.
struct Program : HeadlessEditor {
    explicit Program(::Document d)
        : HeadlessEditor(
              [d](const std::string& path) {
                  return d == kHour ? benchfiles::WriteHour(path)
                                    : benchfiles::WriteText(path, d == kSmall ? SmallText() : benchtext::FiveMegabytes());
              },
              "document") {}
    static void Key(int vk, int ch) {
        pel::input::Key(vk, true, ch);
        pel::input::Key(vk, false, 0);
    }
    static void CtrlKey(int vk) {
        pel::input::SetKeyState(VK_CONTROL, true);
        Key(vk, 0);
        pel::input::SetKeyState(VK_CONTROL, false);
    }
};

std::unique_ptr<Program> current;
Document currentDocument = kSmall;

Program& Open(Document d) {
    if (!current || currentDocument != d) {
        current.reset();
        current = std::make_unique<Program>(d);
        currentDocument = d;
    }
    return *current;
}

// Medians by document and place, for the ratio.
std::map<std::pair<int, int>, double> medians;
std::map<std::pair<int, int>, double> cpuMedians;
std::map<std::pair<int, int>, double> maxima;

// Milliseconds of one key from going down to presented: the time that
// passed and the time the process spent.
struct KeyTime {
    double wall = 0;
    double cpu = 0;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

KeyTime TimedKey(int vk, int ch) {
    const Clock::time_point start = Clock::now();
    const double cpu = CpuMs();
    Program::Key(vk, ch);
    Program::Idle();
    return KeyTime{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs() - cpu};
}

struct Figures {
    std::vector<double> wall, cpu;
    void Add(KeyTime t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    static double Median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    static double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

void BM_Keystroke(benchmark::State& state) {
    const Document d = Document(state.range(0));
    const int place = int(state.range(1));
    Program& p = Open(d);
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    // The caret into the first word of the first paragraph, or to the end.
    Program::CtrlKey(place ? VK_END : VK_HOME);
    Program::Key(VK_RIGHT, 0);
    Program::Key(VK_RIGHT, 0);
    Program::Idle();
    // Each iteration a letter typed; Backspace takes it out again, and every
    // fourth time Enter breaks the paragraph and Backspace joins it again.
    Figures letters, backspaces, enters, joins;
    int n = 0;
    for (auto _ : state) {
        letters.Add(TimedKey('X', 'x'));
        state.PauseTiming();
        backspaces.Add(TimedKey(VK_BACK, 8));
        if (++n % 4 == 0) {
            enters.Add(TimedKey(VK_RETURN, 13));
            joins.Add(TimedKey(VK_BACK, 8));
        }
        state.ResumeTiming();
    }
    const double median = Figures::Median(letters.wall);
    const double max = Figures::Max(letters.wall);
    medians[{d, place}] = median;
    cpuMedians[{d, place}] = Figures::Median(letters.cpu);
    maxima[{d, place}] = max;
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = max;
    state.counters["median_cpu_ms"] = Figures::Median(letters.cpu);
    state.counters["backspace_ms"] = Figures::Median(backspaces.wall);
    state.counters["enter_ms"] = Figures::Median(enters.wall);
    state.counters["join_ms"] = Figures::Median(joins.wall);
    state.SetLabel(std::string(kNames[d]) + (place ? " end" : " start") + " " + pel::Backend().Name());
}
BENCHMARK(BM_Keystroke)
    ->ArgNames({"document", "at_end"})
    ->ArgsProduct({{kSmall, kHour, kText}, {0, 1}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_KeystrokeRatio(benchmark::State& state) {
    current.reset();
    for (auto _ : state) {
    }
    auto ratio = [](const std::map<std::pair<int, int>, double>& m, int place) {
        double lo = 0, hi = 0;
        for (int d : {kSmall, kHour, kText}) {
            const auto it = m.find({d, place});
            if (it == m.end())
                continue;
            lo = lo == 0 ? it->second : std::min(lo, it->second);
            hi = std::max(hi, it->second);
        }
        return lo > 0 ? hi / lo : 0;
    };
    state.counters["ratio_at_start"] = ratio(medians, 0);
    state.counters["ratio_at_end"] = ratio(medians, 1);
    state.counters["cpu_ratio_at_start"] = ratio(cpuMedians, 0);
    state.counters["cpu_ratio_at_end"] = ratio(cpuMedians, 1);
    state.counters["text_median_ms"] = std::max(medians[{kText, 0}], medians[{kText, 1}]);
    state.counters["text_max_ms"] = std::max(maxima[{kText, 0}], maxima[{kText, 1}]);
    state.counters["goal_ratio"] = 2;
}
BENCHMARK(BM_KeystrokeRatio)->Iterations(1);

}  // namespace
