// Typing in the 5 MB text (62 500 lines of 80 characters, a paragraph each)
// in the real program on an Xvfb display of its own, as the issue measured
// it: each letter an XTest key press and release, timed from the press to
// the idle probe's answer, which the program gives once it has handled the
// key and presented the result. Each letter is taken out again with
// Backspace (not timed). The program and the server run where the
// benchmark runs: pin it to one core to measure as a loaded desktop does,
//   taskset -c 3 build/release/bench/bench_keystroke_xvfb
// Counters: median_ms and max_ms of the letters (goal: 8 ms and 16 ms), in
// the first paragraph (at_end 0) and in the last one (at_end 1).
#include <benchmark/benchmark.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/TextDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 120000;

// The editor next to the benchmark's folder in the build tree.
std::string EditorPath() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    const std::string path(self, size_t(n));
    const std::string bench = path.substr(0, path.rfind('/'));
    return bench.substr(0, bench.rfind('/')) + "/app/pelmaret";
}

// The program with the 5 MB text open on a server of its own, started once.
struct Session {
    XvfbServer server;
    TempDir dir;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};
    Window window = 0;
    pid_t pid = -1;
    std::string error;

    Session() {
        if (!server.Start(1280, 1024, kDeadlineMs, error))
            return;
        display.reset(XOpenDisplay(server.Display().c_str()));
        if (!display) {
            error = "no connection to the server";
            return;
        }
        XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
        XSync(display.get(), False);
        // Named help.pmt, the document is opened at start-up, not played.
        const std::string document = dir.File("help.pmt");
        if (!WriteFiveMegabyteDocument(document)) {
            error = "the document was not saved";
            return;
        }
        pid = Spawn(EditorPath(), {document}, EditorEnvironment(server.Display(), dir.Path()));
        if (pid <= 0) {
            error = "the editor did not start";
            return;
        }
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        // A start-up document named help.pmt names the window so.
        window = AwaitNamedWindow(display.get(), "Pelmaret Help", end);
        if (!window)
            error = "no main window";
    }
    ~Session() {
        // The document changed: the editor would ask before it closes, so
        // it is ended at once.
        if (pid > 0) {
            int status = 0;
            ChildEndedWithin(pid, -1, 0, &status);
        }
    }
};

Session& TheSession() {
    static Session s;
    return s;
}

void BM_KeyPressToPresented(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    Display* d = s.display.get();
    Program program(d, s.window);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    // The caret into the first or the last paragraph's first word.
    if (!program.Chord(state.range(0) ? XK_End : XK_Home, end)) {
        state.SkipWithError("the program did not answer");
        return;
    }
    program.Key(XK_Right);
    program.Key(XK_Right);
    program.WaitIdle(end);
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        program.Key(XK_x);
        if (!program.WaitIdle(Clock::now() + std::chrono::milliseconds(kDeadlineMs))) {
            state.SkipWithError("the program did not answer");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        program.Key(XK_BackSpace);
        program.WaitIdle(Clock::now() + std::chrono::milliseconds(kDeadlineMs));
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["goal_median_ms"] = 8;
    state.counters["goal_max_ms"] = 16;
}
BENCHMARK(BM_KeyPressToPresented)->ArgName("at_end")->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
