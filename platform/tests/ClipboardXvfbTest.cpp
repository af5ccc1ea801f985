// The clipboard on a real X server: a child process of the layer offers its
// data object and reads the clipboard; xclip, another program, reads what it
// offers (the targets, the text as UTF-8 and ISO-8859-1, the own format)
// and sets text for it to read, small and in INCR steps both ways.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/testsupport/ChildChannel.h"
#include "foundation/testsupport/SelfSpawn.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/core/DataTransfer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/Menus.h"
#include "win/ole.h"
#include "win/shell.h"
#include "win/user.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "foundation/testsupport/XdndFileSource.h"
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kDeadlineMs = 60000;

// A data object of blocks made on the heap, freed by its last Release.
class HeapBlocks : public IDataObject {
public:
    struct Block {
        CLIPFORMAT cf;
        std::vector<u8> bytes;
    };
    explicit HeapBlocks(std::vector<Block> b) : blocks_(std::move(b)) {}
    HRESULT QueryInterface(REFIID, void** o) override {
        *o = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (!left)
            delete this;
        return left;
    }
    HRESULT GetData(FORMATETC* f, STGMEDIUM* m) override {
        for (const Block& b : blocks_)
            if (b.cf == f->cfFormat) {
                HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.bytes.size());
                std::memcpy(GlobalLock(h), b.bytes.data(), b.bytes.size());
                GlobalUnlock(h);
                m->tymed = TYMED_HGLOBAL;
                m->hGlobal = h;
                m->pUnkForRelease = nullptr;
                return S_OK;
            }
        return DV_E_FORMATETC;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* f) override {
        for (const Block& b : blocks_)
            if (b.cf == f->cfFormat)
                return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::atomic<ULONG> refs_{1};
    std::vector<Block> blocks_;
};

u32 Fnv(const u8* p, size_t n) {
    u32 h = 2166136261u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

std::string Hex(const u8* p, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// "cf=size/hash[/hex]" of each of the formats the clipboard offers.
std::string DescribeClipboard() {
    IDataObject* d = nullptr;
    if (OleGetClipboard(&d) != S_OK)
        return "no clipboard";
    std::string out;
    for (CLIPFORMAT cf : {CLIPFORMAT(523), CLIPFORMAT(CF_UNICODETEXT), CLIPFORMAT(CF_TEXT)}) {
        FORMATETC f{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        if (d->GetData(&f, &m) != S_OK)
            continue;
        const u8* p = static_cast<const u8*>(GlobalLock(m.hGlobal));
        size_t n = GlobalSize(m.hGlobal);
        out += " " + std::to_string(cf) + "=" + std::to_string(n) + "/" + std::to_string(Fnv(p, n));
        if (n <= 64)
            out += "/" + Hex(p, n);
        GlobalUnlock(m.hGlobal);
        ReleaseStgMedium(&m);
    }
    d->Release();
    return out;
}

ChildChannel* channel = nullptr;
// Whether a pop-up menu's loop runs (its window shown and the pointer and
// the keyboard grabbed).
bool inMenu = false;

// A window that takes dropped files and answers what it got: the count, the
// names, the point and whether it lies in the client area.
LRESULT FilesProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_DROPFILES)
        return DefWindowProcA(h, m, w, l);
    HDROP drop = reinterpret_cast<HDROP>(w);
    UINT n = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    std::string names;
    for (UINT i = 0; i < n; ++i) {
        std::string name(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFileA(drop, i, name.data(), UINT(name.size()));
        name.pop_back();
        names += (i ? "|" : "") + name;
    }
    POINT p{};
    BOOL in = DragQueryPoint(drop, &p);
    DragFinish(drop);
    channel->Reply("files " + std::to_string(n) + " " + names + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                   " " + std::to_string(in));
    return 0;
}

LRESULT ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_TIMER)
        return DefWindowProcA(h, m, w, l);
    std::string cmd = channel->Next();
    if (cmd.empty())
        return 0;
    if (cmd == "offer") {
        const std::u16string text = u"h\u00e9llo w\u00f6rld \u20ac";
        std::vector<u8> wide;
        for (char16_t c : text) {
            wide.push_back(u8(c));
            wide.push_back(u8(c >> 8));
        }
        wide.insert(wide.end(), {0, 0});
        auto* data = new HeapBlocks({{523, {0x11, 0x22, 0x00, 0x33}}, {CF_UNICODETEXT, wide}});
        channel->Reply("offered " + std::to_string(OleSetClipboard(data)));
        data->Release();
    } else if (cmd.rfind("offer-big ", 0) == 0) {
        size_t n = std::strtoul(cmd.c_str() + 10, nullptr, 10);
        std::vector<u8> text(n + 1, 0);
        for (size_t i = 0; i < n; ++i)
            text[i] = u8('a' + i % 26);
        auto* data = new HeapBlocks({{CF_TEXT, text}});
        channel->Reply("offered " + std::to_string(OleSetClipboard(data)));
        data->Release();
    } else if (cmd == "menu") {
        // A pop-up over this window; its choice is the answer.
        const char text[] = "POPUP \"p\"\nITEM 7 \"Seven\"\nITEM 8 \"Eight\" GRAYED\nITEM 9 \"Nine\"\nEND\n";
        std::string error;
        HMENU bar = pel::menu::ParseMenuTemplate(text, sizeof text - 1, error);
        channel->Reply("menu shown");
        inMenu = true;
        BOOL chosen = TrackPopupMenuEx(GetSubMenu(bar, 0), TPM_RETURNCMD, 100, 100, h, nullptr);
        inMenu = false;
        DestroyMenu(bar);
        channel->Reply("menu " + std::to_string(chosen));
    } else if (cmd == "in-menu") {
        // Read on a timer that only the menu's own loop dispatches while it
        // runs; that loop starts once the grabs are taken (each a round
        // trip to the server), so keys sent after this answer go to it.
        channel->Reply(inMenu ? "in menu" : "no menu");
    } else if (cmd == "files-window") {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = FilesProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ClipboardXvfbFiles";
        RegisterClassExA(&wc);
        HWND f = CreateWindowExA(WS_EX_ACCEPTFILES, wc.lpszClassName, "Files window", WS_POPUP | WS_VISIBLE, 300, 200,
                                 200, 150, nullptr, nullptr, wc.hInstance, nullptr);
        channel->Reply(f ? "files-window ready" : "files-window failed");
    } else if (cmd == "holds") {
        // Whether the layer still serves its own content: it lets it go once
        // it has handled the clear of its ownership.
        channel->Reply(pel::ClipboardContent() ? "holds its own" : "holds nothing");
    } else if (cmd == "read") {
        channel->Reply("read" + DescribeClipboard());
    } else if (cmd == "quit") {
        channel->Reply("bye");
        PostQuitMessage(0);
    }
    return 0;
}

TEST(ClipboardXvfbChild, DISABLED_OffersAndReadsTheClipboard) {
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    const char* dir = std::getenv("PELMARET_CHANNEL_DIR");
    ASSERT_NE(dir, nullptr);
    ChildChannel ch(dir, "clip");
    channel = &ch;
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ClipboardXvfbChild";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND w = CreateWindowExA(0, wc.lpszClassName, "Clipboard child", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                             100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    SetTimer(w, 1, 20, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    OleUninitialize();
}

// ---- the test's side

bool HaveXclip() { return std::system("command -v xclip >/dev/null 2>&1") == 0; }

// The output of an xclip reading the clipboard as a target.
std::string XclipOut(const std::string& display, const std::string& target) {
    std::string cmd = "DISPLAY=" + display + " timeout 20 xclip -selection clipboard -o -t '" + target + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return "";
    std::string out;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Waits until a window other than `before` owns the clipboard, looking at
// least every 10 ms; the owner, or None when none came by the deadline.
Window AwaitOtherClipboardOwner(Display* d, Window before, long long deadlineMs) {
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    for (;;) {
        const Window owner = XGetSelectionOwner(d, clipboard);
        if (owner != None && owner != before)
            return owner;
        const int left = MsUntil(deadlineMs);
        if (left <= 0)
            return None;
        poll(nullptr, 0, std::min(left, 10));
    }
}

// xclip takes the clipboard with this text (and stays to serve it). Its
// first process returns once it has read the text, and the one it leaves
// behind takes the clipboard after that: the clipboard is xclip's once its
// owner has changed.
void XclipIn(const std::string& display, Display* d, const std::string& text, long long deadlineMs) {
    const Window before = XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False));
    std::string cmd = "DISPLAY=" + display + " xclip -selection clipboard -i 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "w");
    ASSERT_NE(p, nullptr);
    std::fwrite(text.data(), 1, text.size(), p);
    ASSERT_EQ(pclose(p), 0);
    ASSERT_NE(AwaitOtherClipboardOwner(d, before, deadlineMs), None) << "xclip did not take the clipboard";
}

std::string Describe(CLIPFORMAT cf, const std::vector<u8>& b) {
    std::string s = " " + std::to_string(cf) + "=" + std::to_string(b.size()) + "/" + std::to_string(Fnv(b.data(), b.size()));
    if (b.size() <= 64)
        s += "/" + Hex(b.data(), b.size());
    return s;
}

// The child above on the server's display, talking through a channel in a
// folder of its own.
struct ClipboardChild {
    explicit ClipboardChild(XvfbServer& server)
        : channel(dir.Path(), "clip"),
          pid(SpawnOneTest("ClipboardXvfbChild.DISABLED_OffersAndReadsTheClipboard",
                           {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "PELMARET_CHANNEL_DIR=" + dir.Path()})),
          pidfd(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1) {}

    // The child ends within the time (else it is killed) and exits with 0.
    void ExpectCleanEnd(int timeoutMs) {
        int status = -1;
        if (!ChildEndedWithin(pid, pidfd, timeoutMs, &status))
            ADD_FAILURE() << "the child did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are printed above";
    }

    TempDir dir;
    ChildChannel channel;
    pid_t pid;
    int pidfd;
};

TEST(ClipboardOnTheDisplay, AnotherProgramReadsItsTextAndFormatsAndSetsTextForIt) {
    if (!HaveXclip())
        GTEST_SKIP() << "xclip is not installed";
    long long end = SteadyNowMs() + kDeadlineMs;
    XvfbServer server;
    std::string why;
    if (!server.Start(640, 480, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    ASSERT_NE(display, nullptr);
    ClipboardChild child(server);
    ASSERT_GT(child.pid, 0);
    ChildChannel& ch = child.channel;
    size_t asked = 0;
    auto ask = [&](const std::string& cmd) {
        ch.Send(cmd);
        return ch.Answer(++asked, SteadyNowMs, end);
    };
    const std::string& d = server.Display();

    ASSERT_EQ(ask("offer"), "offered 0");
    std::string targets = XclipOut(d, "TARGETS");
    for (const char* t : {"TARGETS", "application/x-pelmaret-body", "UTF8_STRING", "STRING"})
        EXPECT_NE(targets.find(t), std::string::npos) << t << " missing from " << targets;
    EXPECT_EQ(XclipOut(d, "UTF8_STRING"), "h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC");
    EXPECT_EQ(XclipOut(d, "STRING"), "h\xE9llo w\xF6rld ?");
    EXPECT_EQ(XclipOut(d, "application/x-pelmaret-body"), std::string("\x11\x22\x00\x33", 4));

    // 600 000 bytes leave in INCR steps of 256 KiB; the text cycles through
    // the alphabet, so byte 599 990 is the letter 599 990 % 26 = 14, 'o'.
    ASSERT_EQ(ask("offer-big 600000"), "offered 0");
    std::string big = XclipOut(d, "UTF8_STRING");
    ASSERT_EQ(big.size(), 600000u);
    EXPECT_EQ(big.substr(599990), "opqrstuvwx");

    // Text set by xclip, small and larger than the megabyte xclip sends in
    // one piece (INCR steps in).
    const std::string small = "from xclip\n\xC3\xA9";
    // The child reads once it knows the clipboard is no longer its own.
    auto awaitLetGo = [&] {
        std::string held;
        while ((held = ask("holds")) == "holds its own" && MsUntil(end) > 0) {
        }
        return held;
    };
    ASSERT_NO_FATAL_FAILURE(XclipIn(d, display.get(), small, end));
    ASSERT_EQ(awaitLetGo(), "holds nothing");
    std::vector<u8> wide, ansi;
    for (unsigned char c : std::string("from xclip\n")) {
        wide.insert(wide.end(), {c, 0});
        ansi.push_back(c);
    }
    wide.insert(wide.end(), {0xE9, 0, 0, 0});
    ansi.insert(ansi.end(), {0xE9, 0});
    EXPECT_EQ(ask("read"), "read" + Describe(CF_UNICODETEXT, wide) + Describe(CF_TEXT, ansi));

    std::string large(1200000, 'x');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char('A' + i % 23);
    ASSERT_NO_FATAL_FAILURE(XclipIn(d, display.get(), large, end));
    ASSERT_EQ(awaitLetGo(), "holds nothing");
    std::vector<u8> largeWide, largeAnsi(large.begin(), large.end());
    largeAnsi.push_back(0);
    for (char c : large)
        largeWide.insert(largeWide.end(), {u8(c), 0});
    largeWide.insert(largeWide.end(), {0, 0});
    EXPECT_EQ(ask("read"), "read" + Describe(CF_UNICODETEXT, largeWide) + Describe(CF_TEXT, largeAnsi));

    EXPECT_EQ(ask("quit"), "bye");
    child.ExpectCleanEnd(MsUntil(end));
}

// A pop-up menu on the display takes the keyboard and the pointer: three
// Downs (to the first, the greyed second, the third item) and Return choose
// the third; a click on the desktop outside the program closes the menu with no
// choice.
TEST(ClipboardOnTheDisplay, PopupMenuTakesKeysAndClicksWhereverThePointerIs) {
    long long end = SteadyNowMs() + kDeadlineMs;
    XvfbServer server;
    std::string why;
    if (!server.Start(640, 480, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    ClipboardChild child(server);
    ASSERT_GT(child.pid, 0);
    ChildChannel& ch = child.channel;
    size_t asked = 0;
    auto showMenu = [&] {
        ch.Send("menu");
        EXPECT_EQ(ch.Answer(++asked, SteadyNowMs, end), "menu shown");
        // The pop-up is an override-redirect window at (100, 100).
        Window popup = WaitForMappedWindow(d, std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end)),
                                           [d](Window w) {
                                               XWindowAttributes a;
                                               return XGetWindowAttributes(d, w, &a) && a.override_redirect;
                                           });
        EXPECT_NE(popup, 0u);
        ch.Send("in-menu");
        EXPECT_EQ(ch.Answer(++asked, SteadyNowMs, end), "in menu");
    };
    auto key = [d](KeySym k) {
        KeyCode c = XKeysymToKeycode(d, k);
        XTestFakeKeyEvent(d, c, True, CurrentTime);
        XTestFakeKeyEvent(d, c, False, CurrentTime);
        XSync(d, False);
    };
    showMenu();
    key(XK_Down);
    key(XK_Down);
    key(XK_Down);
    key(XK_Return);
    ++asked;
    EXPECT_EQ(ch.Answer(asked, SteadyNowMs, end), "menu 9");
    showMenu();
    XTestFakeMotionEvent(d, -1, 600, 450, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    ++asked;
    EXPECT_EQ(ch.Answer(asked, SteadyNowMs, end), "menu 0");
    ch.Send("quit");
    EXPECT_EQ(ch.Answer(++asked, SteadyNowMs, end), "bye");
    child.ExpectCleanEnd(MsUntil(end));
}

// Another program drags two files with XDND onto a window that takes them:
// the window receives WM_DROPFILES with the paths.
TEST(ClipboardOnTheDisplay, FilesDraggedFromAnotherProgramReachTheWindowThatTakesThem) {
    long long end = SteadyNowMs() + kDeadlineMs;
    XvfbServer server;
    std::string why;
    if (!server.Start(640, 480, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    ClipboardChild child(server);
    ASSERT_GT(child.pid, 0);
    ChildChannel& ch = child.channel;
    ch.Send("files-window");
    ASSERT_EQ(ch.Answer(1, SteadyNowMs, end), "files-window ready");
    Window files = WaitForMappedWindow(d, std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end)),
                                       [d](Window w) { return WmName(d, w) == "Files window"; });
    ASSERT_NE(files, 0u);
    auto atom = [d](const char* n) { return XInternAtom(d, n, False); };
    // It says it takes drops, in version 5.
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* prop = nullptr;
    ASSERT_EQ(XGetWindowProperty(d, files, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &n, &after, &prop),
              Success);
    ASSERT_TRUE(prop && n == 1);
    EXPECT_EQ(reinterpret_cast<long*>(prop)[0], 5);
    XFree(prop);

    // This test is the other program: it owns the drag's selection.
    XdndFileSource source(d, files, "file:///tmp/a%20b.pmt\r\nfile:///tmp/c.mp3\r\nhttp://example.org/x\r\n");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end));
    RECT w{300, 200, 500, 350};
    source.EnterAt(w.left + 50L, w.top + 40L);
    bool answered = false;
    XClientMessageEvent status = source.Answer("XdndStatus", deadline, &answered);
    ASSERT_TRUE(answered) << "no XdndStatus";
    EXPECT_EQ(status.data.l[1] & 1, 1) << "the window takes the files";
    EXPECT_EQ(Atom(status.data.l[4]), atom("XdndActionCopy"));
    source.Drop();
    XClientMessageEvent finished = source.Answer("XdndFinished", deadline, &answered);
    ASSERT_TRUE(answered) << "no XdndFinished";
    EXPECT_EQ(finished.data.l[1] & 1, 1);
    EXPECT_EQ(Atom(finished.data.l[2]), atom("XdndActionCopy"));
    EXPECT_EQ(ch.Answer(2, SteadyNowMs, end), "files 2 /tmp/a b.pmt|/tmp/c.mp3 50,40 1");

    ch.Send("quit");
    EXPECT_EQ(ch.Answer(3, SteadyNowMs, end), "bye");
    child.ExpectCleanEnd(MsUntil(end));
}

}  // namespace
