// The program showing a document on a real X server: a child process on a
// server of its own opens the document named on its command line the way
// the program does, and the window's image read back from the server equals
// the headless rendering of the same window. The document is named
// help.pmt, so that it is shown and not played. Set PELMARET_APP_PNG to a
// folder to get both images there (xvfb_window.png, headless_window.png).
// Skips only when Xvfb cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "MainWindowImage.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/SelfSpawn.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"

// The program's start (app/MainWindow.h, whose Window clashes with Xlib's).
int RunPelmaret(int argc, char** argv);

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kDeadlineMs = 20000;
const char kDocumentVariable[] = "PELMARET_TEST_DOCUMENT";

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Text, a 2 x 2 table, a picture and a paragraph of 20 CELP blocks.
TestDocumentContent MixedContent() {
    TestDocumentContent c;
    c.paragraphs = 3;
    c.soundAfter = 1;
    c.soundBlocks = 20;
    c.tableAndPicture = true;
    return c;
}

// The window's pixels as the server holds them, 0x00RRGGBB.
pel::Surface ServerImage(Display* d, Window w, int width, int height) {
    pel::Surface s;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

// Pixels of the test picture's colours: green 64 under red and blue that
// are not both 64 (grey ink has all three equal).
int PicturePixels(const pel::Surface& s) {
    int n = 0;
    for (u32 p : s.pixels) {
        const u32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        n += g == 64 && (r != 64 || b != 64);
    }
    return n;
}

int DifferingPixels(const pel::Surface& a, const pel::Surface& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// The child: the program's own start with the document on its command line,
// on the X display, until the window manager's close request.
TEST(DocumentOnXvfbChild, DISABLED_TheProgramShowsTheNamedDocument) {
    const char* path = std::getenv(kDocumentVariable);
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    StoreHomeFolderFor(std::getenv("XDG_CONFIG_HOME"));
    pel::UseRegistryFolder(std::string(std::getenv("XDG_CONFIG_HOME")) + "/pelmaret");
    std::string program = "pelmaret", name = path;
    char* argv[] = {program.data(), name.data(), nullptr};
    EXPECT_EQ(RunPelmaret(2, argv), 0);
}

TEST(DocumentOnXvfb, TheWindowShowsTheDocumentAsTheHeadlessRenderingDoes) {
    XvfbServer server;
    std::string why;
    if (!server.Start(kScreenW, kScreenH, kDeadlineMs, why))
        GTEST_SKIP() << why;
    TempDir dir;
    const std::string path = dir.File("help.pmt");
    ASSERT_TRUE(WriteTestDocument(path, MixedContent()));
    const DocumentWindowShot shot = DocumentWindowImage(kScreenW, kScreenH, path);
    // The whole document was read: its table, picture and blocks.
    EXPECT_TRUE(shot.loaded);
    EXPECT_EQ(shot.tables, 1);
    EXPECT_EQ(shot.pictures, 1);
    EXPECT_EQ(shot.soundBlocks, 20);
    const pel::Surface& expected = shot.image;
    ASSERT_GT(expected.width, 0);
    EXPECT_GE(PicturePixels(expected), 200) << "the picture is not drawn";

    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const std::string state = dir.File("state");
    mkdir(state.c_str(), 0700);
    const pid_t pid = SpawnOneTest("DocumentOnXvfbChild.DISABLED_TheProgramShowsTheNamedDocument",
                                   {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11",
                                    std::string(kDocumentVariable) + "=" + path, "HOME=" + dir.Path(),
                                    "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + dir.File("config")});
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));

    // The main window appears.
    const auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    const Window win = WaitForMappedWindow(
        d, end, [&](Window w) { return WmName(d, w) == programTitle || WmName(d, w) == "Pelmaret Help"; });
    int status = -1;
    if (!win) {
        ChildEndedWithin(pid, pidfd, 0, &status);
        FAIL() << "no window named with the program title";
    }

    // Its image equals the headless one, pixel for pixel (polled until the
    // child has painted it).
    XWindowAttributes a{};
    XGetWindowAttributes(d, win, &a);
    EXPECT_EQ(a.width, expected.width);
    EXPECT_EQ(a.height, expected.height);
    pel::Surface shown;
    int differing = -1;
    while (MsLeft(end) > 0) {
        shown = ServerImage(d, win, expected.width, expected.height);
        differing = DifferingPixels(shown, expected);
        if (differing == 0)
            break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    EXPECT_EQ(differing, 0);
    if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
        pel::headless::WritePng(expected, (std::string(folder) + "/headless_window.png").c_str());
        if (shown.width > 0)
            pel::headless::WritePng(shown, (std::string(folder) + "/xvfb_window.png").c_str());
    }

    SendCloseRequest(d, win);
    if (!ChildEndedWithin(pid, pidfd, MsLeft(end) + 1000, &status))
        ADD_FAILURE() << "the program did not end after the close request";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

}  // namespace
