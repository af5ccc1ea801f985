// Message boxes, dialogs and the main window's placement in the real
// program on an X server of the test's own, as a person meets them: an
// error box closed with Enter gives the keyboard back to the document, the
// question before closing answers Esc and N; under openbox a dialog stands
// centred over the main window, painted whole, with the document behind it
// still drawn, and the main window starts where it was left, restored or
// maximised as the window manager last had it. The main window and a box
// name the program's process and machine and answer the window manager's
// ping. Set PELMARET_APP_PNG to a folder to get the screens there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The screen's pixels in a rectangle.
pel::Surface ScreenPart(Display* d, const RECT& r) { return AreaImage(d, DefaultRootWindow(d), r); }

void SaveScreen(Display* d, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        pel::headless::WritePng(ScreenPart(d, RECT{0, 0, kScreenW, kScreenH}),
                                (std::string(folder) + "/wm_" + name + ".png").c_str());
}

POINT Centre2(const RECT& r) { return POINT{r.left + r.right, r.top + r.bottom}; }  // twice the centre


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

// One start of the editor: its run, its main window once it is idle and
// the window manager has put it in place (0 when it did not come in time),
// and the probe of that window.
struct EditorStart {
    ProgramRun run;
    Window main = 0;
    std::unique_ptr<Program> program;
    EditorStart(Display* d, const std::vector<std::string>& args, const std::vector<std::string>& env,
                Clock::time_point end)
        : run(d, args, env) {
        main = run.Started() ? AwaitProgramWindow(d, end) : 0;
        if (main)
            program = std::make_unique<Program>(d, main);
        if (program && !(program->WaitIdle(end) && SettleWindowManager(d, end) && program->WaitIdle(end)))
            main = 0;
    }
};

// The bytes of a window's property of that type ("" when it has none).
std::string PropertyBytes(Display* d, Window w, Atom property, Atom wantedType) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::string bytes;
    if (XGetWindowProperty(d, w, property, 0, 256, False, wantedType, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        if (type == wantedType)
            bytes.assign(reinterpret_cast<const char*>(data), format == 32 ? n * sizeof(long) : n * (format / 8));
        XFree(data);
    }
    return bytes;
}

// Whether the window answers a window manager's ping: the ping goes to the
// window, and the answer is the same message sent back to the root window.
bool AnswersPing(Display* d, Window w, long stamp, Clock::time_point end) {
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(ping);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = long(w);
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    while (MsLeft(end) > 0) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            const XClientMessageEvent& m = ev.xclient;
            if (ev.type == ClientMessage && m.window == DefaultRootWindow(d) && m.message_type == protocols &&
                m.data.l[0] == long(ping) && m.data.l[1] == stamp && m.data.l[2] == long(w))
                return true;
        }
        AwaitEvent(d, end);
    }
    return false;
}

// A window of the program says which process on which machine it belongs
// to (what `wmctrl -lp` lists and a desktop needs to end a program that
// stopped answering), it offers the window manager its close request and
// pings, and it answers pings.
void ExpectOwnedByProgram(Display* d, Window w, pid_t pid, long stamp, Clock::time_point end) {
    Atom* offered = nullptr;
    int count = 0;
    std::vector<Atom> protocols;
    if (XGetWMProtocols(d, w, &offered, &count)) {
        protocols.assign(offered, offered + count);
        XFree(offered);
    }
    for (const char* protocol : {"WM_DELETE_WINDOW", "_NET_WM_PING"})
        EXPECT_EQ(std::count(protocols.begin(), protocols.end(), XInternAtom(d, protocol, False)), 1)
            << "WM_PROTOCOLS lacks " << protocol;
    const std::string pidBytes = PropertyBytes(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL);
    ASSERT_EQ(pidBytes.size(), sizeof(long)) << "no _NET_WM_PID";
    long stored = 0;
    std::memcpy(&stored, pidBytes.data(), sizeof stored);
    EXPECT_EQ(stored, long(pid));
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(PropertyBytes(d, w, XA_WM_CLIENT_MACHINE, XA_STRING), std::string(host));
    EXPECT_TRUE(AnswersPing(d, w, stamp, end)) << "the ping was not answered";
}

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

    EditorStart editor(d, {path}, EditorEnvironment(screen.server.Display(), screen.dir.Path()), end);
    ASSERT_NE(editor.main, Window(0)) << "no main window";
    const Window main = editor.main;
    Program& program = *editor.program;
    ExpectOwnedByProgram(d, main, editor.run.Pid(), 1001, end);
    // The caret goes to the start of the document when it opens.
    program.Type("first ");
    ASSERT_TRUE(program.WaitIdle(end));

    // The folder is gone while saving: the file cannot be made.
    ASSERT_EQ(rename(folder.c_str(), away.c_str()), 0);
    PressKey(d, XK_s, false, true);
    const Window box = AwaitKeyboardWindow(d, kFileMessageCaption, end);
    ASSERT_NE(box, Window(0)) << "no error box with the keyboard";
    Program boxProgram(d, box);
    ASSERT_TRUE(boxProgram.WaitIdle(end));
    ExpectOwnedByProgram(d, box, editor.run.Pid(), 1002, end);
    if (withWindowManager) {
        ASSERT_TRUE(SettleWindowManager(d, end));
        // The box stands centred over the main window's frame.
        const POINT boxCentre = Centre2(ScreenRectOf(d, box));
        const POINT mainCentre = Centre2(ScreenRectOf(d, FrameOf(d, main)));
        EXPECT_NEAR(boxCentre.x, mainCentre.x, 4);
        EXPECT_NEAR(boxCentre.y, mainCentre.y, 4);
    }
    SaveScreen(d, withWindowManager ? "error_box_openbox" : "error_box_bare");
    PressKey(d, XK_Return);
    ASSERT_TRUE(AwaitNamedWindowGone(d, kFileMessageCaption, end));
    // The keyboard comes back to the main window (keys typed before would
    // go wherever the focus was meanwhile).
    ASSERT_TRUE(AwaitKeyboardOn(d, main, end)) << "the keyboard did not come back to the main window";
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
    const Window question = AwaitKeyboardWindow(d, kProgramTitle, end);
    ASSERT_NE(question, Window(0)) << "no question with the keyboard";
    if (std::getenv("PELMARET_APP_PNG")) {
        Program questionProgram(d, question);
        ASSERT_TRUE(SettleWindowManager(d, end) && questionProgram.WaitIdle(end));
        SaveScreen(d, withWindowManager ? "question_openbox" : "question_bare");
    }
    PressKey(d, XK_Escape);
    ASSERT_TRUE(AwaitNamedWindowGone(d, kProgramTitle, end));
    ASSERT_TRUE(program.WaitIdle(end));
    EXPECT_TRUE(editor.run.Running()) << "Esc did not keep the window";
    SendCloseRequest(d, main);
    ASSERT_NE(AwaitKeyboardWindow(d, kProgramTitle, end), Window(0)) << "no question the second time";
    PressKey(d, XK_n);
    EXPECT_EQ(editor.run.ExitCode(end), 0) << "N did not close the window";
    const StoredDocumentContent after = ReadStoredDocument(path);
    ASSERT_TRUE(after.read);
    EXPECT_EQ(after.words, expected) << "N saved the document";
}

TEST(BoxesOnXvfb, AfterAnErrorBoxTheKeysReachTheDocumentAndTheQuestionAnswersEscAndN) { KeysAfterBoxes(false); }

TEST(BoxesOnXvfb, AfterAnErrorBoxTheKeysReachTheDocumentUnderOpenbox) { KeysAfterBoxes(true); }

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

    EditorStart editor(d, {path}, env, end);
    ASSERT_NE(editor.main, Window(0)) << "no main window";
    const Window main = editor.main;
    Program& program = *editor.program;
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
    ASSERT_TRUE(SettleWindowManager(d, end));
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
    EXPECT_EQ(editor.run.CloseAndWait(main, end), 0);
}

// _NET_WM_STATE of a window, as a pager or the title bar's buttons use it.
class ManagedState {
public:
    explicit ManagedState(Display* d)
        : d_(d),
          state_(XInternAtom(d, "_NET_WM_STATE", False)),
          maxH_(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)),
          maxV_(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)) {}
    // Asks the window manager to maximise or restore the window.
    void Ask(Window w, bool maximised) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = state_;
        e.xclient.format = 32;
        e.xclient.data.l[0] = maximised ? 1 : 0;
        e.xclient.data.l[1] = long(maxH_);
        e.xclient.data.l[2] = long(maxV_);
        e.xclient.data.l[3] = 2;  // a pager
        XSendEvent(d_, DefaultRootWindow(d_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(d_);
    }
    bool Maximised(Window w) {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        bool h = false, v = false;
        if (XGetWindowProperty(d_, w, state_, 0, 16, False, XA_ATOM, &type, &format, &n, &after, &data) == Success &&
            data) {
            for (unsigned long i = 0; i < n; ++i) {
                h = h || reinterpret_cast<long*>(data)[i] == long(maxH_);
                v = v || reinterpret_cast<long*>(data)[i] == long(maxV_);
            }
            XFree(data);
        }
        return h && v;
    }
    // Waits until the window manager says the window is (not) maximised and
    // has done all it does for that.
    bool Await(Window w, bool maximised, Clock::time_point end) {
        while (MsLeft(end) > 0) {
            if (Maximised(w) == maximised)
                return SettleWindowManager(d_, end);
            DrainEvents(d_);
            AwaitEvent(d_, std::min(end, Clock::now() + std::chrono::milliseconds(20)));
        }
        return false;
    }

private:
    Display* d_;
    Atom state_, maxH_, maxV_;
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The placement openbox leaves: restored by _NET_WM_STATE (as its title
// bar's button does), moved (as a pager moves it), closed; started again the
// window stands there, restored, its status bar's line drawn anew.
// Maximised by _NET_WM_STATE and closed, it starts maximised, and its
// restore brings it back there.
TEST(PlacementOnXvfb, TheWindowStartsWhereTheWindowManagerLeftItRestoredOrMaximised) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    Screen screen;
    const std::string why = screen.Start(true, end);
    if (!why.empty())
        GTEST_SKIP() << why;
    Display* d = screen.d;
    const std::vector<std::string> env = EditorEnvironment(screen.server.Display(), screen.dir.Path());
    const std::string config = screen.dir.File("config");
    ManagedState state(d);
    StoredPlacement stored;
    RECT left{};
    {
        SCOPED_TRACE("first start: maximised, restored, moved");
        EditorStart editor(d, {}, env, end);
        ASSERT_NE(editor.main, Window(0)) << "no main window";
        EXPECT_TRUE(state.Maximised(editor.main)) << "a first start is maximised";
        state.Ask(editor.main, false);
        ASSERT_TRUE(state.Await(editor.main, false, end));
        ASSERT_TRUE(editor.program->WaitIdle(end));
        const RECT restored = ScreenRectOf(d, editor.main);
        EXPECT_LT(restored.right - restored.left, kScreenW) << "the restore did not shrink the window";
        // Moved 60 pixels right and 40 down, as a pager asks it.
        const RECT frame = ScreenRectOf(d, FrameOf(d, editor.main));
        XEvent move{};
        move.xclient.type = ClientMessage;
        move.xclient.window = editor.main;
        move.xclient.message_type = XInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
        move.xclient.format = 32;
        move.xclient.data.l[0] = NorthWestGravity | (1 << 8) | (1 << 9) | (2 << 12);  // x and y, from a pager
        move.xclient.data.l[1] = frame.left + 60;
        move.xclient.data.l[2] = frame.top + 40;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &move);
        XFlush(d);
        ASSERT_TRUE(SettleWindowManager(d, end));
        ASSERT_TRUE(editor.program->WaitIdle(end));
        left = ScreenRectOf(d, editor.main);
        EXPECT_EQ(left.left, restored.left + 60);
        EXPECT_EQ(left.top, restored.top + 40);
        // Repainted at its new size, the status bar still shows its line,
        // "Size: ... Play time: ...", in black.
        const pel::Surface statusBar = ScreenPart(d, RECT{left.left, left.bottom - 16, left.right, left.bottom});
        int ink = 0;
        for (u32 p : statusBar.pixels)
            ink += (p & 0xFFFFFF) == 0;
        EXPECT_GT(ink, 100) << "the status bar shows no size and play time";
        SaveScreen(d, "moved");
        ASSERT_EQ(editor.run.CloseAndWait(editor.main, end), 0);
        ASSERT_TRUE(ReadPlacementFor(config, &stored));
        EXPECT_FALSE(stored.maximised) << "the restore was not noticed";
    }
    // Started again: restored where it was left, or maximised and then
    // restored to it; maximised by the window manager before it closes the
    // second time.
    for (const bool maximisedBefore : {false, true}) {
        SCOPED_TRACE(maximisedBefore ? "third start" : "second start");
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        EditorStart editor(d, {}, env, end);
        ASSERT_NE(editor.main, Window(0)) << "no main window";
        EXPECT_EQ(state.Maximised(editor.main), maximisedBefore);
        if (maximisedBefore) {
            state.Ask(editor.main, false);
            ASSERT_TRUE(state.Await(editor.main, false, end));
            ASSERT_TRUE(editor.program->WaitIdle(end));
        }
        const RECT now = ScreenRectOf(d, editor.main);
        EXPECT_TRUE(SameRect(now, left)) << "the window is not where it was left: " << now.left << ", " << now.top
                                         << " to " << now.right << ", " << now.bottom;
        if (!maximisedBefore) {
            state.Ask(editor.main, true);
            ASSERT_TRUE(state.Await(editor.main, true, end));
            ASSERT_TRUE(editor.program->WaitIdle(end));
        }
        ASSERT_EQ(editor.run.CloseAndWait(editor.main, end), 0);
        StoredPlacement again;
        ASSERT_TRUE(ReadPlacementFor(config, &again));
        EXPECT_EQ(again.maximised, !maximisedBefore) << "the window manager's maximise was not noticed";
        EXPECT_TRUE(SameRect(RECT{again.left, again.top, again.right, again.bottom},
                             RECT{stored.left, stored.top, stored.right, stored.bottom}));
    }
}

}  // namespace
