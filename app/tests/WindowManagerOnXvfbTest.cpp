// Message boxes, dialogs and the main window's placement in the real
// program on an X server of the test's own, as a person meets them: an
// error box closed with Enter gives the keyboard back to the document, the
// question before closing answers Esc and N; under openbox a dialog stands
// centred over the main window, painted whole, with the document behind it
// still drawn, and the main window starts where it was left, restored or
// maximised as the window manager last had it. Set PELMARET_APP_PNG to a
// folder to get the screens there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;
constexpr int kScreenW = 1024, kScreenH = 768;
const char kProgramTitle[] = " Kestrovale Pelmaret Zadezezuda Editor.";
const char kFileMessageCaption[] = "Pelmaret message";

// The screen's pixels in a rectangle, read back from the server.
pel::Surface ScreenPart(Display* d, const RECT& r) {
    pel::Surface s;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return s;
    XImage* img = XGetImage(d, DefaultRootWindow(d), r.left, r.top, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

void SaveScreen(Display* d, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        pel::headless::WritePng(ScreenPart(d, RECT{0, 0, kScreenW, kScreenH}),
                                (std::string(folder) + "/wm_" + name + ".png").c_str());
}

POINT Centre2(const RECT& r) { return POINT{r.left + r.right, r.top + r.bottom}; }  // twice the centre

// The editor started on the display with a document, its main window found;
// the close request ends it.
class Editor {
public:
    Editor(Display* d, const std::vector<std::string>& args, const std::vector<std::string>& env) : d_(d) {
        pid_ = Spawn(ProgramPath(), args, env);
        if (pid_ > 0)
            pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
    }
    ~Editor() {
        if (pid_ > 0) {
            int status;
            ChildEndedWithin(pid_, pidfd_, 0, &status);
        }
    }
    bool Started() const { return pid_ > 0; }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // The exit code once the program has ended by itself; -1 when it did
    // not in time (it is killed then).
    int AwaitEnd(Clock::time_point end) {
        int status = -1;
        const bool ended = ChildEndedWithin(pid_, pidfd_, MsLeft(end), &status);
        pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    Display* d_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
};

// The display with openbox on it when wanted (false: openbox is not
// installed, the test skips).
struct Screen {
    XvfbServer server;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};
    WindowManager wm;
    TempDir dir;
    Display* d = nullptr;

    // An empty string when ready, else why not.
    std::string Start(bool withWindowManager, Clock::time_point end) {
        std::string why;
        if (withWindowManager && OnPath("openbox").empty())
            return "openbox is not installed (tools/install-deps.sh installs it)";
        if (!server.Start(kScreenW, kScreenH, kDeadlineMs, why))
            return why;
        display.reset(XOpenDisplay(server.Display().c_str()));
        d = display.get();
        if (!d)
            return "no connection to the display";
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, False);
        if (withWindowManager && !wm.Start(d, server.Display(), dir.Path(), end))
            return "openbox did not start";
        return "";
    }
};

// A failed save, its box closed with Enter, then typing and Ctrl+S again;
// then the question before closing: Esc keeps the window, N closes it
// without saving.
void KeysAfterBoxes(bool withWindowManager) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    Screen screen;
    const std::string why = screen.Start(withWindowManager, end);
    if (!why.empty())
        GTEST_SKIP() << why;
    Display* d = screen.d;
    const std::string folder = screen.dir.File("letters"), away = screen.dir.File("letters.away");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/note.pmt";
    TestDocumentContent content;
    content.paragraphs = 1;
    content.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(path, content));
    const StoredDocumentContent before = ReadStoredDocument(path);
    ASSERT_TRUE(before.read);

    Editor editor(d, {path}, EditorEnvironment(screen.server.Display(), screen.dir.Path()));
    ASSERT_TRUE(editor.Started());
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main);
    ASSERT_TRUE(program.WaitIdle(end));
    // The caret goes to the start of the document when it opens.
    program.Type("first ");
    ASSERT_TRUE(program.WaitIdle(end));

    // The folder is gone while saving: the file cannot be made.
    ASSERT_EQ(rename(folder.c_str(), away.c_str()), 0);
    PressKey(d, XK_s, false, true);
    const Window box = AwaitKeyboardWindow(d, kFileMessageCaption, end);
    ASSERT_NE(box, Window(0)) << "no error box with the keyboard";
    if (withWindowManager) {
        // The box stands centred over the main window's frame.
        const POINT boxCentre = Centre2(ScreenRectOf(d, box));
        const POINT mainCentre = Centre2(ScreenRectOf(d, FrameOf(d, main)));
        EXPECT_NEAR(boxCentre.x, mainCentre.x, 4);
        EXPECT_NEAR(boxCentre.y, mainCentre.y, 4);
    }
    SaveScreen(d, withWindowManager ? "error_box_openbox" : "error_box_bare");
    PressKey(d, XK_Return);
    ASSERT_TRUE(AwaitNamedWindowGone(d, kFileMessageCaption, end));
    ASSERT_EQ(rename(away.c_str(), folder.c_str()), 0);

    // Without a click, the keys reach the document again and Ctrl+S saves.
    program.Type("second ");
    ASSERT_TRUE(program.WaitIdle(end));
    ASSERT_TRUE(program.Chord(XK_s, end));
    const StoredDocumentContent saved = ReadStoredDocument(path);
    ASSERT_TRUE(saved.read);
    std::vector<std::string> expected = {"first", "second"};
    expected.insert(expected.end(), before.words.begin(), before.words.end());
    EXPECT_EQ(saved.words, expected) << "the keys after the box did not reach the document, or it was not saved";

    // A change, then the close request asks "Save changes?": Esc is Cancel
    // and the window stays; the second time N closes it without saving.
    program.Type("third ");
    ASSERT_TRUE(program.WaitIdle(end));
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    SendCloseRequest(d, main);
    ASSERT_NE(AwaitKeyboardWindow(d, kProgramTitle, end), Window(0)) << "no question with the keyboard";
    PressKey(d, XK_Escape);
    ASSERT_TRUE(AwaitNamedWindowGone(d, kProgramTitle, end));
    ASSERT_TRUE(program.WaitIdle(end));
    EXPECT_TRUE(editor.Running()) << "Esc did not keep the window";
    SendCloseRequest(d, main);
    ASSERT_NE(AwaitKeyboardWindow(d, kProgramTitle, end), Window(0)) << "no question the second time";
    PressKey(d, XK_n);
    EXPECT_EQ(editor.AwaitEnd(end), 0) << "N did not close the window";
    const StoredDocumentContent after = ReadStoredDocument(path);
    ASSERT_TRUE(after.read);
    EXPECT_EQ(after.words, expected) << "N saved the document";
}

TEST(BoxesOnXvfb, AfterAnErrorBoxTheKeysReachTheDocumentAndTheQuestionAnswersEscAndN) { KeysAfterBoxes(false); }

TEST(BoxesOnXvfb, AfterAnErrorBoxTheKeysReachTheDocumentUnderOpenbox) { KeysAfterBoxes(true); }

// Pixels that differ between two pictures of one size (-1: other sizes).
int Differing(const pel::Surface& a, const pel::Surface& b) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// What the screen shows of a window once all of it has been exposed: a
// window of the test's own covers it and goes again, and the program
// presents what was under it.
pel::Surface AfterExpose(Display* d, Program& program, Window w, Clock::time_point end) {
    const RECT r = ScreenRectOf(d, w);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0xFF00FF;
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), r.left, r.top, unsigned(r.right - r.left),
                                       unsigned(r.bottom - r.top), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, cover);
    XSync(d, False);
    XDestroyWindow(d, cover);
    XSync(d, False);
    if (!program.WaitIdle(end))
        return pel::Surface{};
    return ScreenPart(d, r);
}

// Under openbox: the main window at a stored normal place stands there; the
// Paragraph dialog opens centred over it (its client area's centre at the
// frame's centre), the screen shows every pixel of it as a full repaint
// does, and the document around it stays drawn.
TEST(PlacementOnXvfb, TheParagraphDialogStandsCentredPaintedWholeOverTheDrawnDocument) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    Screen screen;
    const std::string why = screen.Start(true, end);
    if (!why.empty())
        GTEST_SKIP() << why;
    Display* d = screen.d;
    const std::string path = screen.dir.File("text.pmt");
    TestDocumentContent content;
    content.paragraphs = 12;
    content.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(path, content));
    const std::vector<std::string> env = EditorEnvironment(screen.server.Display(), screen.dir.Path());
    const std::string config = screen.dir.File("config");
    StorePlacementFor(config, StoredPlacement{false, 150, 100, 850, 600});

    Editor editor(d, {path}, env);
    ASSERT_TRUE(editor.Started());
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main);
    ASSERT_TRUE(program.WaitIdle(end));
    // The frame stands where the placement says, at its size.
    const RECT frame = ScreenRectOf(d, FrameOf(d, main));
    EXPECT_NEAR(frame.left, 150, 1);
    EXPECT_NEAR(frame.top, 100, 1);
    EXPECT_NEAR(frame.right, 850, 1);
    EXPECT_NEAR(frame.bottom, 600, 5);  // a resize handle may hang below
    const RECT mainClient = ScreenRectOf(d, main);
    const pel::Surface documentBefore = ScreenPart(d, mainClient);

    // The Document menu opens under the pointer; its Paragraph item.
    program.Move(233, 16);
    ASSERT_TRUE(program.WaitIdle(end));
    program.Click(270, 49);
    const Window dialog = AwaitNamedWindow(d, "Paragraph properties", end);
    ASSERT_NE(dialog, Window(0)) << "no Paragraph dialog";
    Program dialogProgram(d, dialog);
    ASSERT_TRUE(dialogProgram.WaitIdle(end));
    ASSERT_TRUE(program.WaitIdle(end));
    SaveScreen(d, "paragraph_dialog");

    const RECT dialogClient = ScreenRectOf(d, dialog);
    EXPECT_EQ(dialogClient.right - dialogClient.left, 600);
    EXPECT_EQ(dialogClient.bottom - dialogClient.top, 310);
    const POINT dialogCentre = Centre2(dialogClient), mainCentre = Centre2(frame);
    EXPECT_NEAR(dialogCentre.x, mainCentre.x, 4) << "more than 2 pixels off the main window's centre";
    EXPECT_NEAR(dialogCentre.y, mainCentre.y, 4) << "more than 2 pixels off the main window's centre";

    // Every pixel of the dialog is on the screen: a full repaint shows the
    // same.
    const pel::Surface shown = ScreenPart(d, dialogClient);
    const pel::Surface repainted = AfterExpose(d, dialogProgram, dialog, end);
    ASSERT_EQ(repainted.width, shown.width);
    EXPECT_EQ(Differing(shown, repainted), 0) << "part of the dialog was never painted";

    // The document below the dialog is drawn as it was before.
    const RECT dialogFrame = ScreenRectOf(d, FrameOf(d, dialog));
    ASSERT_LT(dialogFrame.bottom + 20, mainClient.bottom);
    const RECT below{mainClient.left, dialogFrame.bottom, mainClient.right, mainClient.bottom};
    const RECT belowInClient{0, below.top - mainClient.top, mainClient.right - mainClient.left,
                             mainClient.bottom - mainClient.top};
    const pel::Surface now = ScreenPart(d, below);
    int differing = 0;
    for (int y = 0; y < now.height; ++y)
        for (int x = 0; x < now.width; ++x)
            differing += now.Row(y)[x] != documentBefore.Row(belowInClient.top + y)[x];
    EXPECT_EQ(differing, 0) << "the document behind the dialog is not drawn";
    if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
        pel::headless::WritePng(documentBefore, (std::string(folder) + "/wm_document_before.png").c_str());
        pel::headless::WritePng(now, (std::string(folder) + "/wm_document_below.png").c_str());
    }

    PressKey(d, XK_Escape);
    ASSERT_TRUE(AwaitNamedWindowGone(d, "Paragraph properties", end));
    SendCloseRequest(d, main);
    EXPECT_EQ(editor.AwaitEnd(end), 0);
}

// The placement openbox leaves: restored by _NET_WM_STATE (as its title
// bar's button does), moved (as a pager moves it), closed; started again the
// window stands there, restored. Maximised by _NET_WM_STATE and closed, it
// starts maximised, and its restore brings it back there.
TEST(PlacementOnXvfb, TheWindowStartsWhereTheWindowManagerLeftItRestoredOrMaximised) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    Screen screen;
    const std::string why = screen.Start(true, end);
    if (!why.empty())
        GTEST_SKIP() << why;
    Display* d = screen.d;
    const std::vector<std::string> env = EditorEnvironment(screen.server.Display(), screen.dir.Path());
    const std::string config = screen.dir.File("config");
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom maxH = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    const Atom maxV = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    // What a pager or the title bar's button asks of the window manager.
    auto askMaximised = [&](Window w, bool maximised) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = maximised ? 1 : 0;
        e.xclient.data.l[1] = long(maxH);
        e.xclient.data.l[2] = long(maxV);
        e.xclient.data.l[3] = 2;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(d);
    };
    auto isMaximised = [&](Window w) {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        bool h = false, v = false;
        if (XGetWindowProperty(d, w, state, 0, 16, False, XA_ATOM, &type, &format, &n, &after, &data) == Success &&
            data) {
            for (unsigned long i = 0; i < n; ++i) {
                h = h || reinterpret_cast<long*>(data)[i] == long(maxH);
                v = v || reinterpret_cast<long*>(data)[i] == long(maxV);
            }
            XFree(data);
        }
        return h && v;
    };
    // Waits until the window manager says the window is (not) maximised.
    auto awaitState = [&](Window w, bool maximised) {
        while (MsLeft(end) > 0) {
            if (isMaximised(w) == maximised)
                return true;
            DrainEvents(d);
            AwaitEvent(d, std::min(end, Clock::now() + std::chrono::milliseconds(20)));
        }
        return false;
    };
    // Waits until the window's client rectangle is not `from` any more.
    auto awaitMoved = [&](Window w, const RECT& from) {
        while (MsLeft(end) > 0) {
            const RECT r = ScreenRectOf(d, w);
            if (r.left != from.left || r.top != from.top || r.right != from.right || r.bottom != from.bottom)
                return r;
            DrainEvents(d);
            AwaitEvent(d, std::min(end, Clock::now() + std::chrono::milliseconds(20)));
        }
        return from;
    };
    StoredPlacement stored;
    RECT left{};
    {
        SCOPED_TRACE("first start: maximised, restored, moved");
        Editor editor(d, {}, env);
        ASSERT_TRUE(editor.Started());
        const Window main = AwaitProgramWindow(d, end);
        ASSERT_NE(main, Window(0)) << "no main window";
        Program program(d, main);
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_TRUE(isMaximised(main)) << "a first start is maximised";
        askMaximised(main, false);
        ASSERT_TRUE(awaitState(main, false));
        ASSERT_TRUE(program.WaitIdle(end));
        const RECT restored = ScreenRectOf(d, main);
        EXPECT_LT(restored.right - restored.left, kScreenW) << "the restore did not shrink the window";
        // Moved 60 pixels right and 40 down, as a pager asks it.
        const RECT frame = ScreenRectOf(d, FrameOf(d, main));
        XEvent move{};
        move.xclient.type = ClientMessage;
        move.xclient.window = main;
        move.xclient.message_type = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
        move.xclient.format = 32;
        move.xclient.data.l[0] = NorthWestGravity | (1 << 8) | (1 << 9) | (2 << 12);  // x and y, from a pager
        move.xclient.data.l[1] = frame.left + 60;
        move.xclient.data.l[2] = frame.top + 40;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &move);
        XFlush(d);
        awaitMoved(main, restored);
        ASSERT_TRUE(program.WaitIdle(end));
        left = ScreenRectOf(d, main);
        EXPECT_EQ(left.left, restored.left + 60);
        EXPECT_EQ(left.top, restored.top + 40);
        SaveScreen(d, "moved");
        SendCloseRequest(d, main);
        ASSERT_EQ(editor.AwaitEnd(end), 0);
        ASSERT_TRUE(ReadPlacementFor(config, &stored));
        EXPECT_FALSE(stored.maximised) << "the restore was not noticed";
    }
    {
        SCOPED_TRACE("second start: where it was left, then maximised");
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        Editor editor(d, {}, env);
        ASSERT_TRUE(editor.Started());
        const Window main = AwaitProgramWindow(d, end);
        ASSERT_NE(main, Window(0)) << "no main window";
        Program program(d, main);
        ASSERT_TRUE(program.WaitIdle(end));
        const RECT now = ScreenRectOf(d, main);
        EXPECT_FALSE(isMaximised(main));
        EXPECT_EQ(now.left, left.left);
        EXPECT_EQ(now.top, left.top);
        EXPECT_EQ(now.right, left.right);
        EXPECT_EQ(now.bottom, left.bottom);
        askMaximised(main, true);
        ASSERT_TRUE(awaitState(main, true));
        ASSERT_TRUE(program.WaitIdle(end));
        SendCloseRequest(d, main);
        ASSERT_EQ(editor.AwaitEnd(end), 0);
        StoredPlacement again;
        ASSERT_TRUE(ReadPlacementFor(config, &again));
        EXPECT_TRUE(again.maximised) << "the maximise was not noticed";
        EXPECT_EQ(again.left, stored.left);
        EXPECT_EQ(again.top, stored.top);
        EXPECT_EQ(again.right, stored.right);
        EXPECT_EQ(again.bottom, stored.bottom);
    }
    {
        SCOPED_TRACE("third start: maximised, and restored where it was left");
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        Editor editor(d, {}, env);
        ASSERT_TRUE(editor.Started());
        const Window main = AwaitProgramWindow(d, end);
        ASSERT_NE(main, Window(0)) << "no main window";
        Program program(d, main);
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_TRUE(isMaximised(main));
        askMaximised(main, false);
        ASSERT_TRUE(awaitState(main, false));
        ASSERT_TRUE(program.WaitIdle(end));
        const RECT restored = ScreenRectOf(d, main);
        EXPECT_EQ(restored.left, left.left);
        EXPECT_EQ(restored.top, left.top);
        EXPECT_EQ(restored.right, left.right);
        EXPECT_EQ(restored.bottom, left.bottom);
        SendCloseRequest(d, main);
        EXPECT_EQ(editor.AwaitEnd(end), 0);
    }
}

}  // namespace
