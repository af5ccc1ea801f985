// What a person waits for in the real program, each time in a fresh process
// on an Xvfb display of the bench's own under openbox, the program pinned to
// one core: starting it with a document until everything is shown (its idle
// probe answered: the whole document laid out, painted and presented), and
// resizing its window with the document open until the right picture is
// shown. Each is measured against a plain baseline in the same run:
//  - an empty start against the goal of 300 ms;
//  - a first open (the program started with the file) against the file's
//    plain read (cat) and the empty start; goal: the complete picture within
//    300 ms of the empty start;
//  - a resize of the 5 MB text against the same resize of the empty
//    document; goal: within 150 ms;
// and how long the window stays black after it appears (until the tool bar
// is presented), and the program's resident size with the document open,
// beside the file's size; for the 5 MB text also once it has settled, in
// the maximised window, a small one and maximised again.
//
// The documents: the 5 MB text of the document benchmarks, and a one-hour
// speech document (120 000 CELP blocks, 100 per paragraph after a sentence)
// with and without stored envelope points. The program path comes from the
// build (PELMARET_PROGRAM), or PELMARET_BENCH_PROGRAM names another;
// PELMARET_BENCH_CPU names the core (default: the last one allowed; "none"
// leaves the program to the scheduler). Besides
// the elapsed times, the program's CPU time is given: on a loaded machine it
// shows the program's own work when the elapsed time does not.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchText.h"
#include "bench/HourDocumentFiles.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "app/tests/ProgramOnXvfb.h"

namespace {

using namespace xvfbprogram;

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1200;
constexpr int kDeadlineMs = 60000;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The program built here, or another build's named by PELMARET_BENCH_PROGRAM
// (to compare two builds in the same conditions).
std::string ProgramToRun() {
    const char* other = std::getenv("PELMARET_BENCH_PROGRAM");
    return other && *other ? other : PELMARET_PROGRAM;
}

int BenchCore() {
    if (const char* c = std::getenv("PELMARET_BENCH_CPU"))
        return std::string(c) == "none" ? -1 : std::atoi(c);
    cpu_set_t set;
    CPU_ZERO(&set);
    int last = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &set))
                last = i;
    return last;
}

void PinToCore(pid_t pid, int core) {
    if (core < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(pid, sizeof set, &set);
}

// Resident size of a process in MiB, from its status file.
double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        std::string rest;
        std::getline(status, rest);
    }
    return 0;
}

// The resident size of a process split by kind, in MiB, from its
// smaps_rollup: anonymous memory (the heap and the pool's slabs), file-backed
// pages (the program and its libraries) and shared memory (the frames shared
// with the X server).
struct ResidentParts {
    double anonymous = 0, file = 0, shared = 0;
};

ResidentParts ResidentPartsOf(pid_t pid) {
    ResidentParts parts;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    while (rollup >> key) {
        double kib = 0;
        if (key == "Anonymous:" && rollup >> kib)
            parts.anonymous = kib / 1024.0;
        else if (key == "Pss_File:" && rollup >> kib)
            parts.file = kib / 1024.0;
        else if (key == "Pss_Shmem:" && rollup >> kib)
            parts.shared = kib / 1024.0;
        std::string rest;
        std::getline(rollup, rest);
    }
    return parts;
}

void CountResidentParts(benchmark::State& state, pid_t pid) {
    const ResidentParts parts = ResidentPartsOf(pid);
    state.counters["resident_anon_MiB"] = parts.anonymous;
    state.counters["resident_file_pss_MiB"] = parts.file;
    state.counters["resident_shmem_pss_MiB"] = parts.shared;
}

// CPU time a process used so far (user and system), in ms: on a loaded
// machine the program's own work shows here when the elapsed time does not.
double CpuMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state, then 10 fields before utime and stime.
    for (int i = 0; i < 13 && fields >> field; ++i) {
        if (i >= 11)
            ticks += std::atof(field.c_str());
    }
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Whether the rectangle holds dark pixels (text) as well as light ones.
bool ShowsText(Display* d, Window w, int x, int y, int width, int height) {
    XImage* img = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img)
        return false;
    bool dark = false, light = false;
    for (int j = 0; j < height && !(dark && light); ++j)
        for (int i = 0; i < width && !(dark && light); ++i) {
            const unsigned long p = XGetPixel(img, i, j) & 0xFFFFFF;
            const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            dark = dark || sum < 3 * 64;
            light = light || sum > 3 * 230;
        }
    XDestroyImage(img);
    return dark && light;
}

// Whether any pixel of the rectangle is not black.
bool ShowsAnything(Display* d, Window w, int x, int y, int width, int height) {
    XImage* img = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img)
        return false;
    bool any = false;
    for (int j = 0; j < height && !any; ++j)
        for (int i = 0; i < width && !any; ++i)
            any = (XGetPixel(img, i, j) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return any;
}

// The viewable windows of that WM_NAME anywhere below w.
void NamedWindows(Display* d, Window w, const std::string& name, int depth, std::vector<Window>& found) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (WmName(d, children[i]) == name && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found.push_back(children[i]);
        else if (depth > 0)
            NamedWindows(d, children[i], name, depth - 1, found);
    }
    if (children)
        XFree(children);
}

// The display, its window manager and a folder for the runs.
struct Screen {
    XvfbServer server;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};
    TempDir dir;
    WindowManager wm;
    std::string why;
    int core = BenchCore();

    Screen() {
        if (!server.Start(kScreenW, kScreenH, 10000, why))
            return;
        display.reset(XOpenDisplay(server.Display().c_str()));
        // Windows of ended runs vanish while the display is searched.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (!display) {
            why = "no connection to Xvfb";
            return;
        }
        XSelectInput(D(), DefaultRootWindow(D()), SubstructureNotifyMask | PropertyChangeMask);
        if (OnPath("openbox").empty() ||
            !wm.Start(D(), server.Display(), dir.Path(), Clock::now() + std::chrono::seconds(10)))
            why = "openbox did not start";
    }
    bool Ready() const { return display && why.empty(); }
    Display* D() const { return display.get(); }
};

// One run of the program: from its start until it is ended.
struct Run {
    Screen& screen;
    pid_t pid = -1;
    int pidfd = -1;
    Window window = 0;
    Clock::time_point started, mapped, firstFrame, firstText, idle;
    bool ok = false;
    double cpuMs = 0;

    // Windows of other runs still open are passed over.
    // With a document, the time its first text is shown is taken too.
    Run(Screen& s, const std::vector<std::string>& args, const std::string& name,
        const std::vector<Window>& others = {})
        : screen(s) {
        const std::string folder = s.dir.File(name);
        mkdir(folder.c_str(), 0700);
        Display* d = s.D();
        DrainEvents(d);
        started = Clock::now();
        pid = Spawn(ProgramToRun(), args, EditorEnvironment(s.server.Display(), folder));
        if (pid <= 0)
            return;
        PinToCore(pid, s.core);
        pidfd = int(syscall(SYS_pidfd_open, pid, 0));
        const Clock::time_point end = started + std::chrono::milliseconds(kDeadlineMs);
        // The window under either name: the program's title at creation, or
        // the one it takes once its document is chosen.
        while (!window && MsLeft(end) > 0) {
            std::vector<Window> found;
            for (const char* title : {kEditorTitle, " Kestrovale Pelmaret Zadezezuda Editor."})
                NamedWindows(d, DefaultRootWindow(d), title, 3, found);
            for (Window w : found)
                if (std::find(others.begin(), others.end(), w) == others.end())
                    window = w;
            if (!window) {
                DrainEvents(d);
                pollfd p{ConnectionNumber(d), POLLIN, 0};
                poll(&p, 1, 1);
            }
        }
        if (!window)
            return;
        mapped = Clock::now();
        Program program(d, window, false);
        // The probe goes at once; its answer comes when everything is shown.
        // Meanwhile the tool bar's corner is watched for the first frame.
        XSync(d, False);
        firstFrame = Clock::time_point();
        while (MsLeft(end) > 0 && firstFrame == Clock::time_point()) {
            if (ShowsAnything(d, window, 0, 0, 200, 40))
                firstFrame = Clock::now();
            else
                usleep(1000);
        }
        // The document's first line stands below the tool bar (93 pixels).
        while (!args.empty() && MsLeft(end) > 0 && firstText == Clock::time_point()) {
            if (ShowsText(d, window, 0, 96, 400, 24))
                firstText = Clock::now();
            else
                usleep(1000);
        }
        ok = program.WaitIdle(end);
        idle = Clock::now();
        cpuMs = CpuMs(pid);
    }
    ~Run() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            int status = 0;
            ChildEndedWithin(pid, pidfd, 10000, &status);
        }
    }
    double StartToIdleMs() const { return MsBetween(started, idle); }
    double BlackMs() const { return MsBetween(mapped, firstFrame); }
    double StartToFirstFrameMs() const { return MsBetween(started, firstFrame); }
    double StartToFirstTextMs() const { return MsBetween(started, firstText); }
};

// The plain read of a file, in a process of its own on the same core.
double CatMs(const std::string& path, int core) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = "/bin/cat", file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    char* envp[] = {nullptr};
    const Clock::time_point t0 = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp) == 0) {
        PinToCore(pid, core);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    const Clock::time_point t1 = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return MsBetween(t0, t1);
}

// The documents, written once.
struct Documents {
    TempDir dir;
    std::string text, hourPoints, hourBare;
    bool ready = false;

    Documents() {
        text = dir.File("five.txt");
        ready = WriteWholeFile(text, benchtext::FiveMegabytes());
        hourBare = dir.File("hour_bare.pmt");
        hourPoints = dir.File("hour_points.pmt");
        ready = ready && WriteHourDocuments(hourBare, hourPoints);
    }

};

Documents& TheDocuments() {
    static Documents documents;
    return documents;
}

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void Minimum(double& min, double v) {
    if (min == 0 || v < min)
        min = v;
}

void BM_StartUpEmpty(benchmark::State& state) {
    Screen& s = TheScreen();
    if (!s.Ready()) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    double best = 0, bestBlack = 0, bestCpu = 0, rss = 0;
    for (auto _ : state) {
        Run run(s, {}, "empty");
        if (!run.ok) {
            state.SkipWithError("the program did not become idle");
            return;
        }
        rss = ResidentMiB(run.pid);
        CountResidentParts(state, run.pid);
        Minimum(bestCpu, run.cpuMs);
        Minimum(best, run.StartToIdleMs());
        Minimum(bestBlack, run.BlackMs());
        state.SetIterationTime(run.StartToIdleMs() / 1000);
    }
    state.counters["min_everything_shown_ms"] = best;
    state.counters["min_cpu_ms"] = bestCpu;
    state.counters["min_black_ms"] = bestBlack;
    state.counters["resident_MiB"] = rss;
    state.counters["goal_ms"] = 300;
}
BENCHMARK(BM_StartUpEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The program started with a document, against an empty start and the
// file's plain read in the same iteration.
void FirstOpen(benchmark::State& state, const std::string& path) {
    Screen& s = TheScreen();
    Documents& docs = TheDocuments();
    if (!s.Ready() || !docs.ready) {
        state.SkipWithError(!s.Ready() ? s.why.c_str() : "the documents could not be written");
        return;
    }
    double bestOpen = 0, bestEmpty = 0, bestRead = 0, bestBlack = 0, bestFirst = 0, rss = 0;
    double bestCpu = 0, bestEmptyCpu = 0, bestText = 0;
    for (auto _ : state) {
        const double read = CatMs(path, s.core);
        double empty = 0;
        {
            Run run(s, {}, "empty");
            empty = run.StartToIdleMs();
            Minimum(bestEmptyCpu, run.cpuMs);
        }
        Run run(s, {path}, "open");
        if (!run.ok) {
            state.SkipWithError("the program did not become idle");
            return;
        }
        rss = ResidentMiB(run.pid);
        CountResidentParts(state, run.pid);
        Minimum(bestCpu, run.cpuMs);
        Minimum(bestOpen, run.StartToIdleMs());
        Minimum(bestEmpty, empty);
        Minimum(bestRead, read);
        Minimum(bestBlack, run.BlackMs());
        Minimum(bestFirst, run.StartToFirstFrameMs());
        Minimum(bestText, run.StartToFirstTextMs());
        state.SetIterationTime(run.StartToIdleMs() / 1000);
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    state.counters["min_complete_ms"] = bestOpen;
    state.counters["min_cpu_ms"] = bestCpu;
    state.counters["min_empty_start_cpu_ms"] = bestEmptyCpu;
    state.counters["min_empty_start_ms"] = bestEmpty;
    state.counters["min_read_ms"] = bestRead;
    state.counters["min_open_beyond_empty_ms"] = bestOpen - bestEmpty;
    state.counters["min_first_frame_ms"] = bestFirst;
    state.counters["min_first_text_ms"] = bestText;
    state.counters["min_black_ms"] = bestBlack;
    state.counters["resident_MiB"] = rss;
    state.counters["file_MiB"] = double(file.tellg()) / (1024.0 * 1024.0);
    state.counters["goal_beyond_empty_ms"] = 300;
}

void BM_FirstOpenText5MB(benchmark::State& state) { FirstOpen(state, TheDocuments().text); }
void BM_FirstOpenHourWithoutPoints(benchmark::State& state) { FirstOpen(state, TheDocuments().hourBare); }
void BM_FirstOpenHourWithPoints(benchmark::State& state) { FirstOpen(state, TheDocuments().hourPoints); }
BENCHMARK(BM_FirstOpenText5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstOpenHourWithoutPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstOpenHourWithPoints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The resident size once it no longer changes: read every 50 ms until a
// whole second has passed without a change of more than 0.1 MiB (or 10 s
// have passed), with the time that took after the idle answer.
struct Settled {
    ResidentParts parts;
    double resident = 0, afterIdleMs = 0;
};

Settled SettledResident(pid_t pid) {
    Settled s;
    const Clock::time_point t0 = Clock::now(), end = t0 + std::chrono::seconds(10);
    Clock::time_point since = t0;
    double last = ResidentMiB(pid);
    while (Clock::now() < end && MsBetween(since, Clock::now()) < 1000) {
        usleep(50 * 1000);
        const double now = ResidentMiB(pid);
        if (std::abs(now - last) > 0.1) {
            since = Clock::now();
            last = now;
        }
    }
    s.resident = last;
    s.parts = ResidentPartsOf(pid);
    s.afterIdleMs = MsBetween(t0, since);
    return s;
}

void CountSettled(benchmark::State& state, const std::string& prefix, const Settled& s) {
    state.counters[prefix + "resident_MiB"] = s.resident;
    state.counters[prefix + "anon_MiB"] = s.parts.anonymous;
    state.counters[prefix + "file_pss_MiB"] = s.parts.file;
    state.counters[prefix + "shmem_pss_MiB"] = s.parts.shared;
}

// The window of a started program resized by the display until the program
// answers the idle probe: everything laid out at the new width, painted and
// presented.
double ResizeMs(Screen& s, Run& run, int width, int height, double* cpuMs) {
    Display* d = s.D();
    Program program(d, run.window, false);
    const double cpu0 = CpuMs(run.pid);
    const Clock::time_point t0 = Clock::now();
    XResizeWindow(d, run.window, unsigned(width), unsigned(height));
    XSync(d, False);
    const Clock::time_point end = t0 + std::chrono::milliseconds(kDeadlineMs);
    XWindowAttributes now{};
    while (MsLeft(end) > 0) {
        XGetWindowAttributes(d, run.window, &now);
        if (now.width == width && now.height == height)
            break;
        AwaitEvent(d, end);
        DrainEvents(d);
    }
    if (!program.WaitIdle(end))
        return -1;
    *cpuMs = CpuMs(run.pid) - cpu0;
    return MsBetween(t0, Clock::now());
}

// Asks the window manager to maximise or restore the window (a maximised
// window keeps its size: it is restored before it is resized).
void SetMaximised(Display* d, Window w, bool maximised) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximised ? 1 : 0;
    e.xclient.data.l[1] = long(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = long(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
}

void BM_ResizeText5MB(benchmark::State& state) {
    Screen& s = TheScreen();
    Documents& docs = TheDocuments();
    if (!s.Ready() || !docs.ready) {
        state.SkipWithError(!s.Ready() ? s.why.c_str() : "the documents could not be written");
        return;
    }
    Run empty(s, {}, "empty");
    Run text(s, {docs.text}, "open", {empty.window});
    if (!empty.ok || !text.ok) {
        state.SkipWithError("the program did not become idle");
        return;
    }
    SetMaximised(s.D(), empty.window, false);
    SetMaximised(s.D(), text.window, false);
    double best = 0, bestEmpty = 0, bestCpu = 0, bestEmptyCpu = 0;
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        const int w = narrow ? 1100 : 1600, h = narrow ? 1000 : 1100;
        double cpu = 0, emptyCpu = 0;
        const double baseline = ResizeMs(s, empty, w, h, &emptyCpu);
        const double ms = ResizeMs(s, text, w, h, &cpu);
        Minimum(bestCpu, cpu);
        Minimum(bestEmptyCpu, emptyCpu);
        if (ms < 0 || baseline < 0) {
            state.SkipWithError("the program did not become idle after the resize");
            return;
        }
        Minimum(best, ms);
        Minimum(bestEmpty, baseline);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["min_right_picture_ms"] = best;
    state.counters["min_cpu_ms"] = bestCpu;
    state.counters["min_empty_document_cpu_ms"] = bestEmptyCpu;
    state.counters["min_empty_document_ms"] = bestEmpty;
    state.counters["resident_MiB"] = ResidentMiB(text.pid);
    state.counters["goal_ms"] = 150;
}
BENCHMARK(BM_ResizeText5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The resident size of the 5 MB text once it has settled after the idle
// answer, in the maximised window and again after the window is made
// smaller (800 x 600): the back buffer and the frame shared with the X
// server grow with the window. MALLOC_ARENA_MAX and the other malloc
// settings given to the benchmark reach the program.
void BM_SettledText5MB(benchmark::State& state) {
    Screen& s = TheScreen();
    Documents& docs = TheDocuments();
    if (!s.Ready() || !docs.ready) {
        state.SkipWithError(!s.Ready() ? s.why.c_str() : "the documents could not be written");
        return;
    }
    for (auto _ : state) {
        Run run(s, {docs.text}, "settled");
        if (!run.ok) {
            state.SkipWithError("the program did not become idle");
            return;
        }
        state.counters["idle_resident_MiB"] = ResidentMiB(run.pid);
        const Settled maximised = SettledResident(run.pid);
        CountSettled(state, "settled_", maximised);
        state.counters["settled_after_idle_ms"] = maximised.afterIdleMs;
        SetMaximised(s.D(), run.window, false);
        double cpu = 0;
        if (ResizeMs(s, run, 800, 600, &cpu) < 0) {
            state.SkipWithError("the program did not become idle after the resize");
            return;
        }
        CountSettled(state, "small_", SettledResident(run.pid));
        // Maximised again: laid out once more at the first width.
        SetMaximised(s.D(), run.window, true);
        Program program(s.D(), run.window, false);
        XWindowAttributes a{};
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (MsLeft(end) > 0 && XGetWindowAttributes(s.D(), run.window, &a) && a.width <= 800) {
            AwaitEvent(s.D(), end);
            DrainEvents(s.D());
        }
        if (!program.WaitIdle(end)) {
            state.SkipWithError("the program did not become idle after maximising");
            return;
        }
        CountSettled(state, "again_", SettledResident(run.pid));
        state.SetIterationTime(run.StartToIdleMs() / 1000);
    }
    std::ifstream file(docs.text, std::ios::binary | std::ios::ate);
    state.counters["file_MiB"] = double(file.tellg()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SettledText5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
