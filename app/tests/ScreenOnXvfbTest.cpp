// The real program on a real X server, driven as a person drives it: XTest
// clicks, drags and keys on an Xvfb display of the test's own, without a
// window manager and under openbox when it is installed. After each step the
// test waits for the program to be idle (it answers an idle probe only once
// its message loop has nothing left to do and everything is presented), then
// the screen read back with XGetImage, the picture the program says it
// presented, and the headless rendering of the same steps in this process
// must agree pixel for pixel, and each step must show what it did: the caret
// bar at the click, a selection inverted, the text scrolled, the bars in
// place after a resize. Set PELMARET_APP_PNG to a folder to get the screen
// of each step there. Skips only when Xvfb cannot start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessProgram.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

namespace hl = pel::headless;
using namespace xvfbprogram;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kDeadlineMs = 30000;

pel::Surface ScreenImage(Display* d, Window w) {
    pel::Surface s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return s;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.Resize(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

// Pixels of a rectangle darker than mid-grey.
int DarkIn(const pel::Surface& s, const RECT& r) {
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) {
            const u32 p = s.Row(y)[x];
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
        }
    return n;
}

// The box around the caret's green pixels (empty when there are none).
RECT GreenBox(const pel::Surface& s, const RECT& within) {
    RECT box{within.right, within.bottom, within.left, within.top};
    for (LONG y = within.top; y < within.bottom; ++y)
        for (LONG x = within.left; x < within.right; ++x)
            if (s.Row(y)[x] == 0x00FF00u) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// One step of the session, done on both sides.
struct Step {
    std::string name;
    std::function<void(Program&, HeadlessProgram&)> act;
    // What the step must show, on the screen image (before: the one of the
    // step before).
    std::function<void(const pel::Surface& screen, const pel::Surface& before, HeadlessProgram&)> check;
};

void RunSession(bool withWindowManager) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    // The time for starting up, then for each step.
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    WindowManager wm;
    if (withWindowManager) {
        ASSERT_TRUE(wm.Start(d, server.Display(), dir.Path(), end)) << "openbox did not start";
    }

    TestDocumentContent content;
    content.paragraphs = 40;
    content.soundAfter = -1;
    const std::string path = dir.File("long.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));

    const std::string state = dir.File("state");
    mkdir(state.c_str(), 0700);
    const std::string presented = dir.File("presented.png");
    StoreHomeFolderFor(dir.File("config"));
    // Under a window manager the window starts maximised over a normal
    // rectangle as large as the screen: the restore before the resize
    // step only shrinks it, so its picture stays whole.
    if (withWindowManager)
        StorePlacementFor(dir.File("config"), StoredPlacement{true, 0, 0, kScreenW, kScreenH});
    const pid_t pid = Spawn(ProgramPath(), {path},
                            {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + dir.Path(),
                             "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + dir.File("config"),
                             "PELMARET_PRESENTED_PNG=" + presented, "PELMARET_AUDIO=file",
                             "PELMARET_AUDIO_OUT=" + dir.File("out.wav")});
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window win = AwaitProgramWindow(d, end);
    int status = -1;
    if (!win) {
        ChildEndedWithin(pid, pidfd, 0, &status);
        FAIL() << "no window named with the program title";
    }
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end)) << "the program never became idle";

    // The headless program with the client size the display gave.
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    HeadlessProgram h(path, kScreenW, kScreenH);
    h.SizeClient(a.width, a.height);
    const RECT pane = h.Pane();
    // The second line of the first paragraph: clicks and the drag go there.
    const int lineTop = h.LineTop(1), lineBottom = h.LineBottom(1);
    ASSERT_GT(lineBottom, lineTop);
    const int lineY = (lineTop + lineBottom) / 2;
    i32 offsetBefore = 0;
    auto scrolled = [&](const pel::Surface& screen, const pel::Surface& before, HeadlessProgram& hp) {
        EXPECT_GT(hp.OffsetY(), offsetBefore) << "the view did not scroll";
        offsetBefore = hp.OffsetY();
        EXPECT_GT(DifferingIn(screen, before, pane), 0) << "the screen still shows the text as it was";
    };
    auto press = [](int px, int py) {
        return [px, py](Program& p, HeadlessProgram& hp) {
            p.Move(px, py);
            p.Button(true);
            p.Button(false);
            hp.Move(px, py);
            hp.Button(px, py, true);
            hp.Button(px, py, false);
        };
    };
    const RECT bar = h.VerticalBar(HeadlessProgram::BarPart::Bar);
    const int barX = (bar.left + bar.right) / 2;
    const int newW = a.width * 3 / 4, newH = a.height * 3 / 4;
    pel::Surface opened, frozen;
    u32 topText = 0;

    const Step steps[] = {
        {"the document as opened", [](Program&, HeadlessProgram&) {},
         [&](const pel::Surface& screen, const pel::Surface&, HeadlessProgram&) {
             EXPECT_GT(DarkIn(screen, pane), 1000) << "no text on the screen";
         }},
        {"a click on the second line", press(200, lineY),
         [&](const pel::Surface& screen, const pel::Surface&, HeadlessProgram&) {
             const RECT bar = GreenBox(screen, pane);
             ASSERT_LT(bar.left, bar.right) << "no caret bar on the screen";
             EXPECT_EQ(bar.right - bar.left, 3);
             EXPECT_LE(bar.top, lineY);
             EXPECT_GT(bar.bottom, lineY);
             EXPECT_LT(std::abs((bar.left + bar.right) / 2 - 200), 60) << "the bar is not at the click";
         }},
        {"a drag over two words", [&](Program& p, HeadlessProgram& hp) {
             p.Move(12, lineY);
             p.Button(true);
             p.Move(140, lineY);
             p.Button(false);
             hp.Move(12, lineY);
             hp.Button(12, lineY, true);
             hp.Move(140, lineY);
             hp.Button(140, lineY, false);
         },
         [&](const pel::Surface& screen, const pel::Surface& before, HeadlessProgram&) {
             // Dark behind the glyphs: most of the band is inverted.
             const RECT band{20, lineTop + 2, 120, lineBottom - 2};
             const int area = (band.right - band.left) * (band.bottom - band.top);
             EXPECT_LT(DarkIn(before, band), area / 3);
             EXPECT_GT(DarkIn(screen, band), area * 2 / 3);
         }},
        {"the down arrow", [&](Program& p, HeadlessProgram& hp) {
             const RECT knob = hp.VerticalBar(HeadlessProgram::BarPart::EndKnob);
             press(barX, (knob.top + knob.bottom) / 2)(p, hp);
         },
         scrolled},
        {"a click in the trough", [&](Program& p, HeadlessProgram& hp) {
             const RECT trough = hp.VerticalBar(HeadlessProgram::BarPart::EndTrough);
             press(barX, (trough.top + trough.bottom) / 2)(p, hp);
         },
         scrolled},
        {"a drag of the handle", [&](Program& p, HeadlessProgram& hp) {
             const RECT handle = hp.VerticalBar(HeadlessProgram::BarPart::Handle);
             const int y0 = (handle.top + handle.bottom) / 2;
             const int y1 = y0 + 60;
             p.Move(barX - 1, y0);
             p.Button(true);
             p.Move(barX - 1, y1);
             p.Button(false);
             hp.Move(barX - 1, y0);
             hp.Button(barX - 1, y0, true);
             hp.Move(barX - 1, y1);
             hp.Button(barX - 1, y1, false);
         },
         scrolled},
        {"Page Down", [](Program& p, HeadlessProgram& hp) {
             p.Key(XK_Next);
             hp.Key(VK_NEXT);
         },
         scrolled},
        {"Page Down again", [](Program& p, HeadlessProgram& hp) {
             p.Key(XK_Next);
             hp.Key(VK_NEXT);
         },
         scrolled},
        {"a resize", [&](Program& p, HeadlessProgram& hp) {
             u32 topEnd = 0;
             hp.TopLine(&topText, &topEnd);
             // The program is stopped while the display resizes its window:
             // the old picture must stay, not a blank frame.
             kill(pid, SIGSTOP);
             if (withWindowManager) {
                 // A maximised window keeps its size: it is restored first.
                 XEvent e{};
                 e.xclient.type = ClientMessage;
                 e.xclient.window = p.Handle();
                 e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
                 e.xclient.format = 32;
                 e.xclient.data.l[0] = 0;  // remove
                 e.xclient.data.l[1] = long(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
                 e.xclient.data.l[2] = long(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
                 XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
             }
             XResizeWindow(d, p.Handle(), unsigned(newW), unsigned(newH));
             // The display decides the size: wait for it.
             XSync(d, False);
             XWindowAttributes now{};
             while (MsLeft(end) > 0) {
                 XGetWindowAttributes(d, p.Handle(), &now);
                 if (now.width == newW && now.height == newH)
                     break;
                 AwaitEvent(d, end);
                 while (XPending(d)) {
                     XEvent ev;
                     XNextEvent(d, &ev);
                 }
             }
             frozen = ScreenImage(d, p.Handle());
             kill(pid, SIGCONT);
             hp.SizeClient(now.width, now.height);
         },
         [&](const pel::Surface& screen, const pel::Surface& before, HeadlessProgram& hp) {
             // The text that stood at the pane's top stands there still.
             u32 start = 0, end = 0;
             hp.TopLine(&start, &end);
             EXPECT_LE(start, topText);
             EXPECT_GT(end, topText);
             ASSERT_EQ(screen.width, newW);
             ASSERT_EQ(screen.height, newH);
             // Until the program painted anew, the screen showed its old
             // picture.
             ASSERT_EQ(frozen.width, newW);
             ASSERT_EQ(frozen.height, newH);
             EXPECT_EQ(DifferingIn(frozen, before, RECT{0, 0, newW, newH}), 0) << "the old picture did not stay";
             // The arrows and the corner stand where they stood in the window
             // as opened, by the window's edges and corners.
             // The view stands between the tool bar (93 high) and
             // the status bar (16).
             const LONG t = 93;
             const LONG w0 = opened.width, h0 = opened.height - 16, w = newW, h1 = newH - 16;
             const struct {
                 const char* name;
                 RECT then, now;
             } parts[] = {
                 {"up arrow", {w0 - 16, t, w0, t + 16}, {w - 16, t, w, t + 16}},
                 {"down arrow", {w0 - 16, h0 - 32, w0, h0 - 16}, {w - 16, h1 - 32, w, h1 - 16}},
                 {"corner", {w0 - 16, h0 - 16, w0, h0}, {w - 16, h1 - 16, w, h1}},
                 {"left arrow", {0, h0 - 16, 16, h0}, {0, h1 - 16, 16, h1}},
                 {"right arrow", {w0 - 32, h0 - 16, w0 - 16, h0}, {w - 32, h1 - 16, w - 16, h1}},
             };
             for (const auto& part : parts) {
                 int differing = 0;
                 for (LONG y = 0; y < 16; ++y)
                     for (LONG x = 0; x < 16; ++x)
                         differing += opened.Row(part.then.top + y)[part.then.left + x] !=
                                      screen.Row(part.now.top + y)[part.now.left + x];
                 EXPECT_EQ(differing, 0) << part.name << " is not in its place";
             }
         }},
    };

    pel::Surface before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        s.act(x, h);
        ASSERT_TRUE(x.WaitIdle(end)) << "the program did not become idle";
        h.Settle();
        const pel::Surface screen = ScreenImage(d, win);
        pel::Surface shown;
        ASSERT_TRUE(hl::ReadPng(presented.c_str(), shown)) << "the program wrote no picture";
        const pel::Surface headless = h.Shown();
        if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
            std::string base = std::string(folder) + "/" + (withWindowManager ? "openbox_" : "bare_");
            for (char c : s.name)
                base += c == ' ' ? '_' : c;
            hl::WritePng(screen, (base + "_xvfb.png").c_str());
            hl::WritePng(headless, (base + "_headless.png").c_str());
        }
        EXPECT_EQ(Differing(screen, shown), 0) << "the screen is not what the program presented";
        EXPECT_EQ(Differing(screen, headless), 0) << "the screen is not the headless rendering";
        if (opened.width == 0)
            opened = screen;
        s.check(screen, before, h);
        before = screen;
    }

    SendCloseRequest(d, win);
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    if (!ChildEndedWithin(pid, pidfd, MsLeft(end), &status))
        ADD_FAILURE() << "the program did not end after the close request";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ScreenOnXvfb, EveryStepReachesTheScreenWithoutAWindowManager) { RunSession(false); }

TEST(ScreenOnXvfb, EveryStepReachesTheScreenUnderOpenbox) {
    if (OnPath("openbox").empty())
        GTEST_SKIP() << "openbox is not installed (tools/install-deps.sh installs it)";
    RunSession(true);
}

}  // namespace

namespace {

// The program's window destroyed by another client, or its display gone:
// either way the program ends, by itself and soon.
TEST(ScreenOnXvfb, TheProgramEndsWhenItsWindowOrItsDisplayGoes) {
    const struct {
        const char* name;
        bool serverGoes;  // else the window is destroyed
        int exitCode;
        const char* message;  // on standard error
    } cases[] = {
        {"the window destroyed by another client", false, 0, ""},
        {"the display gone", true, 1, "pelmaret: the connection to the X display was lost\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = std::make_unique<XvfbServer>();
        std::string why;
        if (!server->Start(640, 480, kDeadlineMs, why))
            GTEST_SKIP() << why;
        Display* d = XOpenDisplay(server->Display().c_str());
        ASSERT_NE(d, nullptr);
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        TempDir dir;
        const std::string errors = dir.File("stderr.txt");
        StoreHomeFolderFor(dir.File("config"));
        const pid_t pid = Spawn(ProgramPath(), {},
                                {"DISPLAY=" + server->Display(), "PELMARET_DISPLAY=x11", "HOME=" + dir.Path(),
                                 "XDG_STATE_HOME=" + dir.File("state"), "XDG_CONFIG_HOME=" + dir.File("config")},
                                errors);
        ASSERT_GT(pid, 0);
        const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
        const auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        const Window win = AwaitProgramWindow(d, end);
        int status = -1;
        if (!win) {
            XCloseDisplay(d);
            ChildEndedWithin(pid, pidfd, 0, &status);
            FAIL() << "no window named with the program title";
        }
        if (c.serverGoes) {
            XCloseDisplay(d);  // this side's connection would end this test too
            server.reset();
        } else {
            XDestroyWindow(d, win);
            XCloseDisplay(d);
        }
        EXPECT_TRUE(ChildEndedWithin(pid, pidfd, MsLeft(end), &status)) << "the program still runs";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << "wait status " << status;
        const std::string said = ReadWholeFile(errors);
        if (*c.message)
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
        else
            EXPECT_EQ(said.find("lost"), std::string::npos) << said;
    }
}

}  // namespace

namespace {

// The File menu in the real program, driven as a person drives it: the
// pointer onto the title opens the drop-down at the title's bottom-left
// corner, and the screen shows it as the headless program draws it; the
// pointer down onto "New" and a click there close it and replace the long
// document by an empty one.
TEST(ScreenOnXvfb, TheFileMenuOpensOnHoverAndItsNewEmptiesTheDocument) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.paragraphs = 40;
    content.soundAfter = -1;
    const std::string path = dir.File("long.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const std::string state = dir.File("state");
    mkdir(state.c_str(), 0700);
    StoreHomeFolderFor(dir.File("config"));
    const pid_t pid = Spawn(ProgramPath(), {path},
                            {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + dir.Path(),
                             "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + dir.File("config"),
                             "PELMARET_AUDIO=file", "PELMARET_AUDIO_OUT=" + dir.File("out.wav")});
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window win = AwaitProgramWindow(d, end);
    int status = -1;
    if (!win) {
        ChildEndedWithin(pid, pidfd, 0, &status);
        FAIL() << "no window named with the program title";
    }
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end)) << "the program never became idle";
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    HeadlessProgram h(path, kScreenW, kScreenH);
    h.SizeClient(a.width, a.height);
    const RECT pane = h.Pane();
    const RECT file = h.MenuTitle(0);
    ASSERT_LT(file.left, file.right);
    ASSERT_LE(file.bottom, pane.top) << "the title is not above the text";

    // The part of the screen the window's client area shows at a client
    // rectangle (kept whole in `all`).
    pel::Surface all;
    auto screenAt = [&](const RECT& r) {
        all = ScreenImage(d, DefaultRootWindow(d));
        const POINT o = x.Origin();
        pel::Surface s;
        s.Resize(r.right - r.left, r.bottom - r.top);
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG xx = r.left; xx < r.right; ++xx)
                s.Row(y - r.top)[xx - r.left] = all.Row(o.y + y)[o.x + xx];
        return s;
    };
    const pel::Surface opened = screenAt(pane);
    ASSERT_GT(DarkIn(opened, RECT{0, 0, opened.width, opened.height}), 1000) << "no text on the screen";
    ASSERT_EQ(h.OpenMenu(), nullptr);
    const pel::Surface titleAtRest = screenAt(file);

    // Onto the title: the drop-down stands at its bottom-left corner.
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    const int fx = (file.left + file.right) / 2, fy = (file.top + file.bottom) / 2;
    x.Move(fx, fy);
    h.Move(fx, fy);
    ASSERT_TRUE(x.WaitIdle(end));
    h.Settle();
    const HWND popup = h.OpenMenu();
    ASSERT_NE(popup, nullptr) << "the headless program opened no menu";
    RECT client{};
    GetClientRect(popup, &client);
    POINT at{0, 0}, main{0, 0};
    ClientToScreen(popup, &at);
    ClientToScreen(h.Handle(), &main);
    // The popup's client area in the main window's client coordinates.
    const RECT menu{at.x - main.x, at.y - main.y, at.x - main.x + client.right, at.y - main.y + client.bottom};
    RECT placed{};
    GetWindowRect(popup, &placed);
    EXPECT_EQ(placed.left - main.x, file.left);
    EXPECT_EQ(placed.top - main.y, file.bottom);
    ASSERT_GT(menu.right - menu.left, 40);
    ASSERT_GT(menu.bottom - menu.top, 40);
    pel::Surface drawn;
    ASSERT_TRUE(hl::PresentedImage(popup, drawn));
    const pel::Surface shown = screenAt(menu);
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(all, (std::string(folder) + "/file_menu_screen.png").c_str());
    EXPECT_EQ(Differing(shown, drawn), 0) << "the screen does not show the File menu as drawn";
    // Over the window: the screen there is not what the window itself shows.
    const pel::Surface window = h.Shown();
    pel::Surface under;
    under.Resize(menu.right - menu.left, menu.bottom - menu.top);
    for (LONG y = menu.top; y < menu.bottom; ++y)
        for (LONG xx = menu.left; xx < menu.right; ++xx)
            under.Row(y - menu.top)[xx - menu.left] = window.Row(y)[xx];
    EXPECT_GT(Differing(shown, under), 1000) << "the menu is not over the window";
    // The first row reads "New": dark letters in it.
    const RECT first = h.MenuRow(0);
    ASSERT_LT(first.top, first.bottom);
    EXPECT_GT(DarkIn(shown, first), 20) << "the first row shows no text";

    // Down onto "New" and a click: the menu goes and the document is a new
    // empty one.
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    const int nx = (first.left + first.right) / 2, ny = (first.top + first.bottom) / 2;
    x.Move(fx, menu.top + 1);
    x.Move(menu.left + nx, menu.top + ny);
    x.Button(true);
    x.Button(false);
    ASSERT_TRUE(x.WaitIdle(end));
    hl::MouseMove(popup, fx - menu.left, 1);
    hl::MouseMove(popup, nx, ny);
    hl::MouseDown(popup, nx, ny);
    hl::MouseUp(popup, nx, ny);
    h.Settle();
    EXPECT_EQ(h.OpenMenu(), nullptr);
    const pel::Surface emptied = screenAt(pane);
    EXPECT_LT(DarkIn(emptied, RECT{0, 0, emptied.width, emptied.height}), 100) << "the document still shows text";
    // The title is at rest again at once, the pointer not moved since.
    EXPECT_EQ(Differing(screenAt(file), titleAtRest), 0) << "the File title is still highlighted";
    const pel::Surface screen = screenAt(RECT{0, 0, a.width, a.height});
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(all, (std::string(folder) + "/file_new_screen.png").c_str());
    EXPECT_EQ(Differing(screen, h.Shown()), 0) << "the screen is not the headless rendering";
    // The caret stands at the empty document's start, as tall as the line
    // of text typed there will be.
    auto caretAtStart = [&](const pel::Surface& shot, int textHeight) {
        const RECT bar = GreenBox(shot, RECT{0, 0, shot.width, shot.height});
        ASSERT_LT(bar.left, bar.right) << "no caret on the screen";
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.right - bar.left, 3);
        if (textHeight > 0)
            EXPECT_EQ(bar.bottom - bar.top, textHeight);
        else
            EXPECT_GE(bar.bottom - bar.top, 14) << "the caret is a stub";
    };
    caretAtStart(emptied, 0);
    const int emptyLine = int(GreenBox(emptied, RECT{0, 0, emptied.width, emptied.height}).bottom);

    // Typed into, the line is as high as the empty one was; Ctrl+N then
    // empties the document again, its caret showing.
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    x.Type("Hello");
    ASSERT_TRUE(x.WaitIdle(end));
    const pel::Surface typed = screenAt(pane);
    EXPECT_GT(DarkIn(typed, RECT{0, 0, typed.width, typed.height}), 20) << "the typed word does not show";
    EXPECT_EQ(GreenBox(typed, RECT{0, 0, typed.width, typed.height}).bottom, emptyLine);
    // Unsaved, the new document asks first: No (the second button, by Tab)
    // throws the word away.
    ASSERT_TRUE(x.Chord(XK_n, end));
    const Window box = AwaitMessageBox(d, end);
    ASSERT_NE(box, 0u) << "Ctrl+N did not ask about the typed word";
    EXPECT_EQ(MessageText(d, box), "Save changes?");
    ASSERT_TRUE(x.WaitIdle(end));
    x.Key(XK_Tab);
    x.Key(XK_Return);
    ASSERT_TRUE(x.WaitIdle(end));
    EXPECT_EQ(FindMessageBox(d), 0u) << "the question is still up";
    const pel::Surface renewed = screenAt(pane);
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(all, (std::string(folder) + "/ctrl_n_screen.png").c_str());
    EXPECT_LT(DarkIn(renewed, RECT{0, 0, renewed.width, renewed.height}), 100) << "the document still shows text";
    caretAtStart(renewed, emptyLine);

    SendCloseRequest(d, win);
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    if (!ChildEndedWithin(pid, pidfd, MsLeft(end), &status))
        ADD_FAILURE() << "the program did not end after the close request";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

namespace {

// A long text in the real program under openbox (without a window manager
// when it is not installed): Ctrl+End shows the text's last line at the
// window's foot, the window full of text above it; Ctrl+A and Delete then
// leave a status line that a repaint of the whole window draws the same,
// nothing of the longer line before after its end.
TEST(ScreenOnXvfb, CtrlEndShowsTheLastLineAtTheFootAndDeletingAllLeavesAWholeStatusLine) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    TempDir dir;
    WindowManager wm;
    if (!OnPath("openbox").empty()) {
        ASSERT_TRUE(wm.Start(d, xvfb.server.Display(), dir.Path(), end)) << "openbox did not start";
    }
    // About 17 KB of text, one paragraph a line.
    std::string text;
    for (int i = 0; text.size() < 17 * 1024; ++i)
        text += "Line " + std::to_string(i) + " of a text long enough to scroll a whole window\n";
    const std::string path = dir.File("long.txt");
    ASSERT_TRUE(WriteWholeFile(path, text));
    const std::string presented = dir.File("presented.png");
    std::vector<std::string> env = EditorEnvironment(xvfb.server.Display(), dir.Path());
    env.push_back("PELMARET_PRESENTED_PNG=" + presented);
    ProgramRun run(d, {path}, env);
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no window named with the program title";
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end)) << "the program never became idle";
    auto shown = [&] {
        pel::Surface s;
        EXPECT_TRUE(hl::ReadPng(presented.c_str(), s)) << "the program wrote no picture";
        return s;
    };
    // The presented window equals what a repaint of all of it draws.
    auto expectAsRepaintedWhole = [&](const char* step, pel::Surface* picture) {
        const pel::Surface drawn = shown();
        ASSERT_TRUE(x.RepaintWhole(end));
        const pel::Surface repainted = shown();
        if (const char* folder = std::getenv("PELMARET_APP_PNG"))
            hl::WritePng(drawn, (std::string(folder) + "/" + step + ".png").c_str());
        EXPECT_EQ(Differing(drawn, repainted), 0) << step << ": not what a repaint of the whole window draws";
        *picture = drawn;
    };

    // The pane stands below the tool bar (93 high) and above the status
    // bar and the horizontal bar (16 each), left of the vertical bar.
    ASSERT_TRUE(x.Chord(XK_End, end));
    pel::Surface atEnd;
    expectAsRepaintedWhole("ctrl_end", &atEnd);
    ASSERT_GT(atEnd.height, 200);
    const LONG paneBottom = atEnd.height - 32, paneRight = atEnd.width - 16;
    // The last line's text stands in the pane's lowest 30 rows; text fills
    // the rows above down from the pane's top.
    EXPECT_GT(DarkIn(atEnd, RECT{0, paneBottom - 30, paneRight, paneBottom}), 50) << "no line at the pane's foot";
    EXPECT_GT(DarkIn(atEnd, RECT{0, 93, paneRight, 93 + 30}), 50) << "no text at the pane's top";
    const RECT caret = GreenBox(atEnd, RECT{0, 93, paneRight, paneBottom});
    ASSERT_LT(caret.left, caret.right) << "no caret on the screen";
    EXPECT_GT(caret.bottom, paneBottom - 30) << "the caret is not on the line at the pane's foot";

    // Everything deleted: the status line of a document of 1 KB and no
    // sound, as the whole window's repaint draws it.
    ASSERT_TRUE(x.Chord(XK_a, end));
    x.Key(XK_Delete);
    ASSERT_TRUE(x.WaitIdle(end));
    pel::Surface emptied;
    expectAsRepaintedWhole("deleted_all", &emptied);
    EXPECT_LT(DarkIn(emptied, RECT{0, 93, paneRight, paneBottom}), 100) << "the text is still shown";  // the caret

    SendCloseRequest(d, win);
    // Unsaved: No (the second button, by Tab) ends the program.
    if (AwaitMessageBox(d, Clock::now() + std::chrono::milliseconds(kDeadlineMs))) {
        ASSERT_TRUE(x.WaitIdle(end));
        x.Key(XK_Tab);
        x.Key(XK_Return);
        XFlush(d);
    }
    EXPECT_EQ(run.ExitCode(Clock::now() + std::chrono::milliseconds(kDeadlineMs)), 0);
}

}  // namespace
