// The clipboard in the real program on a real X server, driven by keys and
// clicks as a person drives it: text typed, selected with Shift and the
// arrows, copied with Ctrl+C and pasted elsewhere with Ctrl+V, the paste
// undone with Ctrl+Z, text that another program (xclip) put on the
// clipboard pasted (signs beyond Latin-1 among it, offered as UTF-8, as
// TEXT or as text/plain; TEXT answered as Latin-1), and Copy and Paste
// chosen in the right-click menu. The
// document is read back as another program sees it: Ctrl+A, Ctrl+C and
// xclip. Set PELMARET_APP_PNG to a folder to get the screen with the menu
// open there (clipboard_menu.png). Skips when Xvfb cannot start or xclip is
// missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ShellTestSupport.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;

std::string XclipOut(const std::string& display, const std::string& target = "UTF8_STRING") {
    const std::string cmd = "DISPLAY=" + display + " timeout 20 xclip -selection clipboard -o -t '" + target + "'";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    if (p)
        pclose(p);
    return out;
}

// The text put on the clipboard by xclip, offered as xclip offers text, or
// as the target named alone.
bool XclipIn(const std::string& display, const std::string& text, const std::string& target = "") {
    const std::string as = target.empty() ? "" : " -t '" + target + "'";
    FILE* in = popen(("DISPLAY=" + display + " xclip -selection clipboard" + as + " -i 2>/dev/null").c_str(), "w");
    if (!in)
        return false;
    std::fputs(text.c_str(), in);
    if (pclose(in) != 0)
        return false;
    // xclip takes the clipboard in the background after it has returned:
    // the text is on it once reading the clipboard gives it back.
    for (int tries = 0; tries < 200; ++tries) {
        if (XclipOut(display, target.empty() ? "UTF8_STRING" : target) == text)
            return true;
        usleep(10000);
    }
    return false;
}

// Another program holding the clipboard with text that it offers in the
// targets given, each answered with a type and bytes of its own, served
// from a thread of its own over a connection of its own until it is
// destroyed.
class TextOwner {
public:
    struct Offer {
        const char* target;
        const char* type;
        std::string bytes;
    };
    TextOwner(const std::string& display, std::vector<Offer> offers)
        : offers_(std::move(offers)), d_(XOpenDisplay(display.c_str())) {
        if (!d_)
            return;
        window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(d_, "CLIPBOARD", False);
        targets_ = XInternAtom(d_, "TARGETS", False);
        for (const Offer& o : offers_) {
            offered_.push_back(XInternAtom(d_, o.target, False));
            types_.push_back(XInternAtom(d_, o.type, False));
        }
        XSetSelectionOwner(d_, clipboard_, window_, CurrentTime);
        XSync(d_, False);
        owns_ = XGetSelectionOwner(d_, clipboard_) == window_;
        thread_ = std::thread([this] { Serve(); });
    }
    ~TextOwner() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (d_)
            XCloseDisplay(d_);
    }
    TextOwner(const TextOwner&) = delete;
    TextOwner& operator=(const TextOwner&) = delete;
    bool Owns() const { return owns_; }

private:
    void Serve() {
        while (!stop_) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == SelectionRequest)
                    Answer(e.xselectionrequest);
            }
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }
    void Answer(const XSelectionRequestEvent& r) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = r.display;
        reply.requestor = r.requestor;
        reply.selection = r.selection;
        reply.target = r.target;
        reply.time = r.time;
        reply.property = r.property != None ? r.property : r.target;
        const auto offer = std::find(offered_.begin(), offered_.end(), r.target);
        if (r.target == targets_) {
            std::vector<Atom> list{targets_};
            list.insert(list.end(), offered_.begin(), offered_.end());
            XChangeProperty(d_, r.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
        } else if (offer != offered_.end()) {
            const size_t i = size_t(offer - offered_.begin());
            const std::string& bytes = offers_[i].bytes;
            XChangeProperty(d_, r.requestor, reply.property, types_[i], 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
        } else {
            reply.property = None;
        }
        XSendEvent(d_, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(d_);
    }

    const std::vector<Offer> offers_;
    Display* d_;
    Window window_ = 0;
    Atom clipboard_ = None, targets_ = None;
    std::vector<Atom> offered_, types_;
    bool owns_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The text without the line end that closes the document's last paragraph.
std::string WithoutLastLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

void RightClick(Display* d, Program& p, int x, int y) {
    p.Move(x, y);
    XTestFakeButtonEvent(d, 3, True, CurrentTime);
    XTestFakeButtonEvent(d, 3, False, CurrentTime);
    XSync(d, False);
}

TEST(ClipboardOnXvfb, CopyCutAndPasteByKeysAndTheRightClickMenu) {
    if (std::system("command -v xclip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xclip is not installed (tools/install-deps.sh installs it)";
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    const pid_t pid = Spawn(ProgramPath(), {}, EditorEnvironment(server.Display(), dir.Path()));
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
    auto idle = [&] {
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        XSync(d, False);
        return x.WaitIdle(end);
    };
    // Keys pressed while a modifier is held: the program reads the
    // modifier as it handles each key, so it is pressed only once the keys
    // before are handled and let go only once these are.
    auto holding = [&](KeySym modifier, std::initializer_list<KeySym> keys) {
        EXPECT_TRUE(idle());
        const KeyCode m = XKeysymToKeycode(d, modifier);
        XTestFakeKeyEvent(d, m, True, CurrentTime);
        for (KeySym k : keys)
            x.Key(k);
        EXPECT_TRUE(idle());
        XTestFakeKeyEvent(d, m, False, CurrentTime);
        EXPECT_TRUE(idle());
    };
    // The document as another program reads it after Ctrl+A and Ctrl+C.
    auto document = [&] {
        holding(XK_Control_L, {XK_a, XK_c});
        return WithoutLastLineEnd(XclipOut(server.Display()));
    };
    // A right click on the first line of the text; the menu that opens,
    // its item under the pointer clicked. Items: Cut, Copy, Paste,
    // Delete, a separator, Undo, Redo, a separator and five more, each
    // of one height; separators of 9 pixels, 3 pixels of frame above and
    // below.
    const int lineY = 93 + 8;
    auto menuChoose = [&](int item, const char* shot) {
        RightClick(d, x, 40, lineY);
        const Window popup = WaitForMappedWindow(d, end, [d](Window w) {
            XWindowAttributes a;
            return XGetWindowAttributes(d, w, &a) && a.override_redirect;
        });
        ASSERT_NE(popup, 0u) << "no menu opened";
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(d, popup, &a));
        int px = 0, py = 0;
        Window child;
        XTranslateCoordinates(d, popup, DefaultRootWindow(d), 0, 0, &px, &py, &child);
        const POINT origin = x.Origin();
        // Its corner (outside its one-pixel border) 15 pixels below the
        // click.
        EXPECT_EQ(a.x, origin.x + 40);
        EXPECT_EQ(a.y, origin.y + lineY + 15);
        const int itemHeight = (a.height - 6 - 2 * 9) / 11;
        ASSERT_GT(itemHeight, 8);
        EXPECT_EQ(a.height, 6 + 2 * 9 + 11 * itemHeight);
        // The pointer is the menu's until it closes: no idle probe; the
        // menu is drawn once its frame's grey shows at its corner.
        for (int tries = 0; tries < 500; ++tries) {
            XImage* img = XGetImage(d, popup, 0, 0, 4, 4, AllPlanes, ZPixmap);
            const unsigned long corner = img ? XGetPixel(img, 2, 2) & 0xFFFFFF : 0;
            if (img)
                XDestroyImage(img);
            if (corner == 0xD4D0C8)
                break;
            usleep(10000);
        }
        if (shot && std::getenv("PELMARET_APP_PNG"))
            pel::headless::WritePng(WindowImage(d, DefaultRootWindow(d)), (std::string(std::getenv("PELMARET_APP_PNG")) + "/" + shot).c_str());
        XTestFakeMotionEvent(d, -1, px + a.width / 2, py + 3 + item * itemHeight + itemHeight / 2, CurrentTime);
        x.Button(true);
        x.Button(false);
        ASSERT_TRUE(idle());
    };

    // Typed, then "def" selected with Shift and Left and copied.
    x.Type("abc def");
    ASSERT_TRUE(idle());
    EXPECT_EQ(document(), "abc def");
    x.Key(XK_End);
    holding(XK_Shift_L, {XK_Left, XK_Left, XK_Left});
    holding(XK_Control_L, {XK_c});
    ASSERT_TRUE(idle());
    EXPECT_EQ(XclipOut(server.Display()), "def");

    // Pasted at the start of the line, and the paste undone.
    x.Key(XK_Home);
    holding(XK_Control_L, {XK_v});
    ASSERT_TRUE(idle());
    EXPECT_EQ(document(), "defabc def");
    holding(XK_Control_L, {XK_z});
    ASSERT_TRUE(idle());
    EXPECT_EQ(document(), "abc def");

    // Another program's text, pasted at the end of the line.
    ASSERT_TRUE(XclipIn(server.Display(), " xyz"));
    x.Key(XK_End);
    holding(XK_Control_L, {XK_v});
    ASSERT_TRUE(idle());
    EXPECT_EQ(document(), "abc def xyz");

    // "xyz" selected and copied in the right-click menu, then pasted at
    // the start of the line from it.
    x.Key(XK_End);
    holding(XK_Shift_L, {XK_Left, XK_Left, XK_Left});
    ASSERT_TRUE(idle());
    menuChoose(1, "clipboard_menu.png");
    EXPECT_EQ(XclipOut(server.Display()), "xyz");
    x.Key(XK_Home);
    ASSERT_TRUE(idle());
    menuChoose(2, nullptr);
    EXPECT_EQ(document(), "xyzabc def xyz");

    // Another program's text beyond Latin-1, offered both as UTF-8 and as
    // Latin-1 (where those signs are lost): a euro sign and a dash arrive
    // as themselves.
    const std::string priced = " 5\u20ac \u2014 ok";
    {
        TextOwner other(server.Display(), {{"UTF8_STRING", "UTF8_STRING", priced}, {"STRING", "STRING", " 5? ? ok"}});
        ASSERT_TRUE(other.Owns());
        x.Key(XK_End);
        holding(XK_Control_L, {XK_v});
        ASSERT_TRUE(idle());
        EXPECT_EQ(document(), "xyzabc def xyz" + priced);
    }

    // Text that another program offers only as TEXT, or only as text/plain
    // without a charset (both UTF-8 here): accents and Cyrillic letters
    // arrive as themselves.
    std::string expected = "xyzabc def xyz" + priced;
    for (const char* target : {"TEXT", "text/plain"}) {
        SCOPED_TRACE(target);
        const std::string greeting = " caf\u00e9 \u043f\u0440\u0438\u0432\u0435\u0442";
        ASSERT_TRUE(XclipIn(server.Display(), greeting, target));
        x.Key(XK_End);
        holding(XK_Control_L, {XK_v});
        ASSERT_TRUE(idle());
        expected += greeting;
        EXPECT_EQ(document(), expected);
    }

    // Text offered only as TEXT and answered as STRING, the type that says
    // Latin-1: the byte 0xE9 is an accented e.
    {
        TextOwner other(server.Display(), {{"TEXT", "STRING", " caf\xE9"}});
        ASSERT_TRUE(other.Owns());
        x.Key(XK_End);
        holding(XK_Control_L, {XK_v});
        ASSERT_TRUE(idle());
        expected += " caf\u00e9";
        EXPECT_EQ(document(), expected);
    }

    // The document is changed: the program would ask to save it; it is
    // ended here instead.
    ChildEndedWithin(pid, pidfd, 0, &status);
}

}  // namespace
