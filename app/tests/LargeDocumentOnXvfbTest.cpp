// A 5 MB text opened and resized in the real program on an Xvfb display of
// the test's own (no window manager), the screen read back again and again
// while the program works: once its first frame is up, every row of the
// window shows either the picture before the work (the empty document, the
// window before the resize, cut off) or the one after it, never an
// unpainted or half-drawn row; and the work goes on behind a painted window
// (the program does not answer the idle probe yet). After a resize the
// screen equals a fresh layout at that size: the same text opened by a
// program started with a window of that size. The vertical scroll bar moves
// while the rest of the document is laid out, so its column is left out of
// the row comparison (not of the final one). Set PELMARET_APP_PNG to a
// folder to get the pictures there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "bench/BenchText.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"

namespace {

namespace hl = pel::headless;
using namespace xvfbprogram;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kDeadlineMs = 120000;
// The vertical scroll bar's width at the window's right edge.
constexpr int kBarWidth = 16;
// The status bar's height at the window's bottom.
constexpr int kStatusBarHeight = 16;

// The caret blinks: its green is taken for the pane's white.
pel::Surface WithoutCaret(pel::Surface s) {
    for (u32& p : s.pixels)
        if (p == 0x00FF00u)
            p = 0xFFFFFFu;
    return s;
}

bool SameRow(const pel::Surface& a, int ya, const pel::Surface& b, int yb, int width) {
    for (int x = 0; x < width; ++x)
        if (a.Row(ya)[x] != b.Row(yb)[x])
            return false;
    return true;
}

// Pixels that differ between two pictures of one size (-1: other sizes).
int Differing(const pel::Surface& a, const pel::Surface& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return -1;
    return DifferingIn(a, b, RECT{0, 0, a.width, a.height});
}

// Where they differ: "left,top-right,bottom".
std::string DifferingBox(const pel::Surface& a, const pel::Surface& b) {
    if (a.width != b.width || a.height != b.height)
        return "pictures of other sizes";
    int l = a.width, t = a.height, r = -1, btm = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.Row(y)[x] != b.Row(y)[x]) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), btm = std::max(btm, y + 1);
            }
    return std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," + std::to_string(btm);
}

// Pixels darker than mid-grey in the bottom rows (text on the bar).
int DarkInBottomRows(const pel::Surface& s, int rows) {
    int n = 0;
    for (int y = std::max(0, s.height - rows); y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const u32 p = s.Row(y)[x];
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
        }
    return n;
}

// The rows of a shot that show neither the picture before nor the one
// after (the bar's column left out); -1 when the shot has another size.
int StrayRows(const pel::Surface& shot, const pel::Surface& before, const pel::Surface& after) {
    if (shot.width != after.width || shot.height != after.height || before.width < shot.width ||
        before.height < shot.height)
        return -1;
    const int width = shot.width - kBarWidth;
    int stray = 0;
    for (int y = 0; y < shot.height; ++y)
        stray += !SameRow(shot, y, before, y, width) && !SameRow(shot, y, after, y, width);
    return stray;
}

void SavePng(const pel::Surface& s, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(s, (std::string(folder) + "/large_" + name + ".png").c_str());
}

// The window of a program started with or without a document: the
// program's title, or its document's.
Window AwaitEditorWindow(Display* d, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        for (const char* title : {kEditorTitle, " Kestrovale Pelmaret Zadezezuda Editor."})
            if (Window w = FindNamedWindow(d, DefaultRootWindow(d), title, 3))
                return w;
        DrainEvents(d);
        AwaitEvent(d, end);
    }
    return 0;
}

// One run of the program in a folder of its own, with its window.
struct Started {
    std::unique_ptr<ProgramRun> run;
    Window window = 0;
    Started(Display* d, const std::string& display, const TempDir& dir, const std::string& name,
            const std::vector<std::string>& args, const std::function<void(const std::string&)>& configure,
            Clock::time_point end) {
        const std::string folder = dir.File(name);
        mkdir(folder.c_str(), 0700);
        const std::vector<std::string> env = EditorEnvironment(display, folder);
        if (configure)
            configure(folder + "/config");
        run = std::make_unique<ProgramRun>(d, args, env);
        if (run->Started())
            window = AwaitEditorWindow(d, end);
    }
};

// The shots of the window taken until the program answers the idle probe,
// the caret left out.
struct Watched {
    std::vector<pel::Surface> shots;
    bool idle = false;
};
Watched WatchUntilIdle(Display* d, Program& p, Clock::time_point end) {
    Watched w;
    const long probe = p.SendProbe(end);
    while (probe >= 0 && MsLeft(end) > 0 && !(w.idle = p.Answered(probe)))
        w.shots.push_back(WithoutCaret(WindowImage(d, p.Handle())));
    return w;
}

TEST(LargeDocumentOnXvfb, NeverUnpaintedWhileA5MbTextOpensAndIsResizedAndTheResizedScreenIsAFreshLayout) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    // Windows of ended runs vanish while the display is searched.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    const std::string text = dir.File("five.txt");
    {
        std::ofstream out(text, std::ios::binary);
        out << benchtext::FiveMegabytes();
        ASSERT_TRUE(out.good());
    }

    // The pictures before the work: an empty start, and the text opened by a
    // program whose window starts at the size the resize gives.
    pel::Surface empty, fresh;
    {
        Started e(d, server.Display(), dir, "empty", {}, nullptr, end);
        ASSERT_NE(e.window, 0u) << "no window of the empty start";
        Program p(d, e.window, false);
        ASSERT_TRUE(p.WaitIdle(end));
        empty = WithoutCaret(WindowImage(d, e.window));
    }
    {
        auto smaller = [](const std::string& config) { StorePlacementFor(config, StoredPlacement{false, 40, 30, 840, 630}); };
        Started f(d, server.Display(), dir, "fresh", {text}, smaller, end);
        ASSERT_NE(f.window, 0u) << "no window of the start at the smaller size";
        Program p(d, f.window, false);
        ASSERT_TRUE(p.WaitIdle(end));
        fresh = WithoutCaret(WindowImage(d, f.window));
    }
    SavePng(empty, "empty");
    SavePng(fresh, "fresh_smaller");
    ASSERT_LT(fresh.width, empty.width);
    ASSERT_LT(fresh.height, empty.height);

    // The text opened at the full size.
    Started a(d, server.Display(), dir, "open", {text}, nullptr, end);
    ASSERT_NE(a.window, 0u) << "no window of the start with the text";
    Program p(d, a.window, false);
    const Watched opening = WatchUntilIdle(d, p, end);
    ASSERT_TRUE(opening.idle) << "the program did not become idle with the text open";
    const pel::Surface opened = WithoutCaret(WindowImage(d, a.window));
    SavePng(opened, "opened");
    ASSERT_EQ(opened.width, empty.width);
    ASSERT_EQ(opened.height, empty.height);
    ASSERT_NE(Differing(opened, empty), 0) << "the text does not show";

    // A shot is of the window at work when it shows the picture before or
    // the one after, row by row; while a window is coming up, the shots
    // before the first such one are passed over, after it every one must be.
    struct Phase {
        const char* name;
        const Watched& watched;
        const pel::Surface& before;
        const pel::Surface& after;
    };
    auto check = [](const Phase& phase, bool windowComing, size_t atLeast) {
        SCOPED_TRACE(phase.name);
        size_t painted = 0;
        for (size_t k = 0; k < phase.watched.shots.size(); ++k) {
            const int stray = StrayRows(phase.watched.shots[k], phase.before, phase.after);
            if (windowComing && painted == 0 && stray != 0)
                continue;
            ++painted;
            if (stray != 0) {
                SavePng(phase.watched.shots[k], std::string(phase.name) + "_stray");
                ADD_FAILURE() << "shot " << k << " of " << phase.watched.shots.size() << ": " << stray
                              << " rows are unpainted or show neither picture";
                return;
            }
        }
        // The work goes on behind a painted window.
        EXPECT_GE(painted, atLeast) << "of " << phase.watched.shots.size() << " shots";
    };
    check({"opening", opening, empty, opened}, true, 3);

    // Smaller, to the size of the fresh start, and back to the full size.
    const struct {
        const char* name;
        int width, height;
        const pel::Surface& expected;
    } resizes[] = {
        {"smaller", fresh.width, fresh.height, fresh},
        {"larger", opened.width, opened.height, opened},
    };
    pel::Surface before = opened;
    for (const auto& r : resizes) {
        SCOPED_TRACE(r.name);
        XResizeWindow(d, a.window, unsigned(r.width), unsigned(r.height));
        XSync(d, False);
        const Watched resizing = WatchUntilIdle(d, p, end);
        ASSERT_TRUE(resizing.idle) << "the program did not become idle after the resize";
        const pel::Surface after = WithoutCaret(WindowImage(d, a.window));
        SavePng(after, std::string("resized_") + r.name);
        EXPECT_EQ(Differing(after, r.expected), 0)
            << "the screen after the resize is not a fresh layout at its size; they differ in "
            << DifferingBox(after, r.expected);
        EXPECT_GT(DarkInBottomRows(after, kStatusBarHeight), 0) << "the status bar lost its line";
        // Growing, the window shows what the server left in the new strip
        // until the program paints it: only the smaller size is watched.
        if (r.width <= before.width && r.height <= before.height)
            check({r.name, resizing, before, after}, false, 1);
        before = after;
    }
}

}  // namespace
