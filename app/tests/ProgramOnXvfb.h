// The editor started on an Xvfb display of the test's own and driven as a
// person drives it: XTest clicks and keys, and the idle probe that the
// program answers once its message loop has nothing left to do and
// everything is presented; openbox as the window manager when a test wants
// one. Include it after XvfbClient.h (Xlib last).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/core/Surface.h"
#include "win/user.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>

extern char** environ;

namespace xvfbprogram {

using Clock = std::chrono::steady_clock;

// An Xvfb server of the test's own and the test's connection to it, which
// hears the root window's events of rootEvents.
struct OwnScreen {
    XvfbServer server;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};

    // False, saying why, when the server did not start; else true with the
    // connection open (display null when it could not be opened).
    bool Start(int width, int height, int deadlineMs, long rootEvents, std::string& why) {
        if (!server.Start(width, height, deadlineMs, why))
            return false;
        display.reset(XOpenDisplay(server.Display().c_str()));
        if (Display* d = display.get()) {
            XSelectInput(d, DefaultRootWindow(d), rootEvents);
            XSync(d, False);
        }
        return true;
    }
};

// A viewable window below w, down to depth levels, that wanted(window)
// accepts, or 0.
template <class Wanted>
Window FindWindowWhere(Display* d, Window w, Wanted wanted, int depth) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (wanted(children[i]) && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
        else if (depth > 0)
            found = FindWindowWhere(d, children[i], wanted, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// The viewable window of that WM_NAME anywhere below the root (a window
// manager puts it in a frame of its own), or 0.
inline Window FindNamedWindow(Display* d, Window w, const std::string& name, int depth) {
    return FindWindowWhere(d, w, [&](Window c) { return WmName(d, c) == name; }, depth);
}

// The text of a message box of the program: its window's _PELMARET_MESSAGE
// ("" for any other window).
inline std::string MessageText(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_PELMARET_MESSAGE", False), 0, 1 << 16, False, AnyPropertyType,
                           &type, &format, &n, &after, &data) == Success &&
        data) {
        text.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return text;
}

// A message box shown now, or 0.
inline Window FindMessageBox(Display* d) {
    return FindWindowWhere(d, DefaultRootWindow(d), [&](Window c) { return !MessageText(d, c).empty(); }, 3);
}

inline int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the connection's next event or the deadline.
inline void AwaitEvent(Display* d, Clock::time_point end) {
    if (XPending(d))
        return;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, std::min(MsLeft(end), 100));
}

inline std::string ProgramPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/')) + "/pelmaret";
}

// The first program of that name on PATH, or "".
inline std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        std::string candidate = all.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// Starts a program with the environment given plus PATH and the sanitizers'
// options; its standard error goes to errorFile when one is named.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& errorFile = "") {
    std::vector<std::string> argStore = args;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
            if (v.rfind(keep, 0) == 0)
                envStore.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& s : envStore)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

inline void DrainEvents(Display* d) {
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

// Waits until a window of that name is viewable; 0 when none was in time.
inline Window AwaitNamedWindow(Display* d, const std::string& name, Clock::time_point end) {
    Window win = 0;
    while (!win && MsLeft(end) > 0) {
        win = FindNamedWindow(d, DefaultRootWindow(d), name, 3);
        if (!win) {
            DrainEvents(d);
            AwaitEvent(d, end);
        }
    }
    return win;
}

// Waits until a message box is shown; 0 when none was in time.
inline Window AwaitMessageBox(Display* d, Clock::time_point end) {
    Window box = 0;
    while (!box && MsLeft(end) > 0) {
        box = FindMessageBox(d);
        if (!box) {
            DrainEvents(d);
            AwaitEvent(d, end);
        }
    }
    return box;
}

// Waits until that message box is no longer viewable (answered, it may
// still be up for a moment while the next one comes).
inline bool AwaitMessageBoxGone(Display* d, Window box, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        if (!FindWindowWhere(d, DefaultRootWindow(d), [&](Window c) { return c == box; }, 3))
            return true;
        DrainEvents(d);
        AwaitEvent(d, end);
    }
    return false;
}

// Waits until no window of that name is viewable any more.
inline bool AwaitNamedWindowGone(Display* d, const std::string& name, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        if (!FindNamedWindow(d, DefaultRootWindow(d), name, 3))
            return true;
        DrainEvents(d);
        AwaitEvent(d, end);
    }
    return false;
}


// Waits until a window of that name is viewable and has the keyboard (the
// X input focus), as a person sees a dialog come up active before typing
// into it; 0 when that did not happen in time. Keys sent before the program
// gave the window the focus would go wherever the focus was (the root
// window, under the pointer), not to the program.
inline Window AwaitKeyboardWindow(Display* d, const std::string& name, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        const Window win = FindNamedWindow(d, DefaultRootWindow(d), name, 3);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        if (win && focus == win)
            return win;
        DrainEvents(d);
        AwaitEvent(d, std::min(end, Clock::now() + std::chrono::milliseconds(10)));
    }
    return 0;
}

// Waits until the window has the keyboard (the program gives it back to a
// window when a box or dialog over it closes); false when it did not come
// in time.
inline bool AwaitKeyboardOn(Display* d, Window w, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        if (focus == w)
            return true;
        DrainEvents(d);
        AwaitEvent(d, std::min(end, Clock::now() + std::chrono::milliseconds(10)));
    }
    return false;
}

// A window's rectangle on the screen (root coordinates).
inline RECT ScreenRectOf(Display* d, Window w) {
    XWindowAttributes a{};
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(d, w, &a) || !XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return RECT{};
    return RECT{x, y, x + a.width, y + a.height};
}

// The outermost window that holds w below the root: a window manager's
// frame around it, or w itself without one.
inline Window FrameOf(Display* d, Window w) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return w;
        if (children)
            XFree(children);
        if (!parent || parent == root)
            return w;
        w = parent;
    }
}

// Waits for the program's main window to be viewable; 0 when it was not in
// time.
inline Window AwaitProgramWindow(Display* d, Clock::time_point end) {
    return AwaitNamedWindow(d, kEditorTitle, end);
}

// The environment of an editor run in a folder of the test's own: the
// display, that folder as home with state and settings below it (the home
// folder already chosen), and sound played into a file there.
inline std::vector<std::string> EditorEnvironment(const std::string& display, const std::string& folder) {
    const std::string state = folder + "/state", config = folder + "/config";
    mkdir(state.c_str(), 0700);
    StoreHomeFolderFor(config);
    return {"DISPLAY=" + display,   "PELMARET_DISPLAY=x11", "HOME=" + folder,
            "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + config, "PELMARET_AUDIO=file",
            "PELMARET_AUDIO_OUT=" + folder + "/out.wav"};
}

// The pixels of a rectangle of a window (the root: of the screen), read back
// from the server.
inline pel::Surface AreaImage(Display* d, Window w, const RECT& r) {
    pel::Surface s;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return s;
    XImage* img = XGetImage(d, w, r.left, r.top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

// What the window shows, read back from the server.
inline pel::Surface WindowImage(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return pel::Surface{};
    return AreaImage(d, w, RECT{0, 0, a.width, a.height});
}

// Pixels that differ between two pictures of one size (-1: other sizes, or
// none).
inline int Differing(const pel::Surface& a, const pel::Surface& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// Pixels that differ between two pictures inside r (as far as both reach).
inline int DifferingIn(const pel::Surface& a, const pel::Surface& b, const RECT& r) {
    int n = 0;
    for (LONG y = r.top; y < r.bottom && y < a.height && y < b.height; ++y)
        for (LONG x = r.left; x < r.right && x < a.width && x < b.width; ++x)
            n += a.Row(y)[x] != b.Row(y)[x];
    return n;
}

// A key as a person presses it, with Shift or Ctrl held, to whatever
// window has the keyboard.
inline void PressKey(Display* d, KeySym sym, bool shift = false, bool ctrl = false) {
    const KeyCode shiftKey = XKeysymToKeycode(d, XK_Shift_L), ctrlKey = XKeysymToKeycode(d, XK_Control_L);
    if (shift)
        XTestFakeKeyEvent(d, shiftKey, True, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(d, ctrlKey, True, CurrentTime);
    const KeyCode k = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, k, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(d, ctrlKey, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(d, shiftKey, False, CurrentTime);
    XFlush(d);
}

// Letters and blanks typed one key after another, capitals with Shift.
inline void TypeText(Display* d, const std::string& text) {
    for (char c : text) {
        if (c == ' ')
            PressKey(d, XK_space);
        else if (c >= 'A' && c <= 'Z')
            PressKey(d, XK_a + (c - 'A'), true);
        else if (c >= 'a' && c <= 'z')
            PressKey(d, XK_a + (c - 'a'));
    }
}

// openbox on the display, until the object goes (the tests run without a
// window manager and, when it is installed, under openbox).
class WindowManager {
public:
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Starts it and waits until it manages the screen (it names itself on
    // the root window).
    bool Start(Display* d, const std::string& display, const std::string& home, Clock::time_point end) {
        pid_ = Spawn(OnPath("openbox"), {"--sm-disable"}, {"DISPLAY=" + display, "HOME=" + home});
        if (pid_ <= 0)
            return false;
        Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        while (MsLeft(end) > 0) {
            Atom type;
            int format;
            unsigned long n = 0, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                                   &data) == Success &&
                data) {
                XFree(data);
                if (n == 1)
                    return true;
            }
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
            }
            AwaitEvent(d, end);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
};

// Returns once the window manager (if one runs) has handled every request
// made before the call: it handles requests one after another, and answers
// a request for the frame widths of a window of the test's own only after
// those. A window manager places, maximises and restores a window in more
// than one step, and a window's state may say "restored" before its frame
// has moved; this waits for all of them. False when no answer came in time.
inline bool SettleWindowManager(Display* d, Clock::time_point end) {
    const Window root = DefaultRootWindow(d);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                           &type, &format, &n, &after, &data) != Success ||
        !data)
        return true;  // no window manager
    XFree(data);
    if (n != 1)
        return true;
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    const Window probe =
        XCreateWindow(d, root, 0, 0, 10, 10, 0, CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &a);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    bool answered = false;
    while (!answered && MsLeft(end) > 0) {
        while (!answered && XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            answered = ev.type == PropertyNotify && ev.xproperty.window == probe && ev.xproperty.atom == extents;
        }
        if (!answered)
            AwaitEvent(d, end);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return answered;
}

// The keyboard layout of the display set with setxkbmap and these
// arguments (e.g. {"de"}, {"-layout", "gr,us"}); false when it failed.
inline bool SetKeyboardLayout(const std::string& display, const std::vector<std::string>& args) {
    const std::string program = OnPath("setxkbmap");
    if (program.empty())
        return false;
    const pid_t pid = Spawn(program, args, {"DISPLAY=" + display});
    int status = -1;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The display's key map as it stands when made (read anew from the server,
// so that a layout just set is the one used) and its active group: keys
// pressed by their symbols with the modifiers of their level, as a keyboard
// sends them.
class KeyMap {
public:
    explicit KeyMap(Display* d) : d_(d), xkb_(XkbGetMap(d, XkbAllClientInfoMask, XkbUseCoreKbd)) {
        XkbStateRec state{};
        if (XkbGetState(d, XkbUseCoreKbd, &state) == Success)
            group_ = state.group;
    }
    ~KeyMap() {
        if (xkb_)
            XkbFreeKeyboard(xkb_, XkbAllComponentsMask, True);
    }
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;

    // The key of the symbol in the group and its level there; false when
    // no key has it.
    bool Find(KeySym sym, int group, KeyCode* code, int* level) const {
        if (!xkb_)
            return false;
        for (int kc = xkb_->min_key_code; kc <= xkb_->max_key_code; ++kc) {
            if (group >= XkbKeyNumGroups(xkb_, kc))
                continue;
            for (int l = 0; l < XkbKeyGroupWidth(xkb_, kc, group); ++l)
                if (XkbKeySymEntry(xkb_, kc, l, group) == sym) {
                    *code = KeyCode(kc);
                    *level = l;
                    return true;
                }
        }
        return false;
    }

    // Presses and releases the key that types sym in the active group, with
    // the modifier keys its level needs (Shift, AltGr) held around it;
    // locked modifiers (Num Lock) count as held. False when no key of the
    // layout types it.
    bool Type(KeySym sym) const {
        KeyCode code = 0;
        int level = 0;
        if (!Find(sym, group_, &code, &level))
            return false;
        std::vector<KeyCode> held;
        if (!ModifierKeysFor(code, level, &held))
            return false;
        Press(held, code);
        return true;
    }

    // Ctrl held with the key that carries the letter in the active group,
    // else in any group, the layout's group staying as it is: the chord as
    // a person presses it on a layout without Latin letters too.
    bool Chord(KeySym letter) const {
        KeyCode code = 0;
        int level = 0;
        if (!Find(letter, group_, &code, &level))
            for (int group = 0; group < XkbNumKbdGroups; ++group)
                if (Find(letter, group, &code, &level))
                    break;
        KeyCode control = 0;
        int controlLevel = 0;
        if (!code || !Find(XK_Control_L, 0, &control, &controlLevel))
            return false;
        Press({control}, code);
        return true;
    }

private:
    void Press(const std::vector<KeyCode>& held, KeyCode code) const {
        for (KeyCode m : held)
            XTestFakeKeyEvent(d_, m, True, CurrentTime);
        XTestFakeKeyEvent(d_, code, True, CurrentTime);
        XTestFakeKeyEvent(d_, code, False, CurrentTime);
        for (auto m = held.rbegin(); m != held.rend(); ++m)
            XTestFakeKeyEvent(d_, *m, False, CurrentTime);
        XFlush(d_);
    }

    // The modifier keys to hold so that the key gives that level: from the
    // key type's map, the first entry of the level whose modifiers the
    // locked ones do not spoil and whose missing ones a key of the
    // modifier map gives.
    bool ModifierKeysFor(KeyCode code, int level, std::vector<KeyCode>* held) const {
        XkbStateRec state{};
        XkbGetState(d_, XkbUseCoreKbd, &state);
        const unsigned locked = state.locked_mods;
        const XkbKeyTypePtr type = XkbKeyKeyType(xkb_, code, 0);
        const unsigned relevant = type->mods.mask;
        std::vector<unsigned> choices;
        if (level == 0)
            choices.push_back(0);
        for (int i = 0; i < type->map_count; ++i)
            if (type->map[i].active && type->map[i].level == level)
                choices.push_back(type->map[i].mods.mask);
        for (unsigned wanted : choices) {
            if ((locked & relevant & ~wanted) != 0)
                continue;
            held->clear();
            bool found = true;
            for (unsigned bit = 1; bit < 0x100 && found; bit <<= 1) {
                if (!(wanted & bit) || (locked & bit))
                    continue;
                found = false;
                for (int kc = xkb_->min_key_code; kc <= xkb_->max_key_code && !found; ++kc) {
                    if (XkbKeyNumGroups(xkb_, kc) == 0)
                        continue;
                    const KeySym s = XkbKeySymEntry(xkb_, kc, 0, 0);
                    if ((xkb_->map->modmap[kc] & bit) && s != XK_Caps_Lock && s != XK_Num_Lock && s != XK_Shift_Lock) {
                        held->push_back(KeyCode(kc));
                        found = true;
                    }
                }
            }
            if (found)
                return true;
        }
        return false;
    }

    Display* d_;
    XkbDescPtr xkb_;
    int group_ = 0;
};

// A run of the program: started with its arguments and environment
// (standard error to errorFile when one is named), and waited for as it
// ends; killed if it is still there when the object goes.
class ProgramRun {
public:
    ProgramRun(Display* d, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& errorFile = "")
        : d_(d), errors_(errorFile) {
        pid_ = Spawn(ProgramPath(), args, env, errorFile);
        if (pid_ > 0)
            pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
    }
    // The same run by the user of that id (as uid and gid, in no other
    // group), whom file permissions bind as they bind a person: a test run
    // by root starts the program through setpriv.
    ProgramRun(Display* d, unsigned user, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& errorFile = "")
        : d_(d), errors_(errorFile) {
        if (geteuid() != 0) {
            pid_ = Spawn(ProgramPath(), args, env, errorFile);
        } else {
            const std::string id = std::to_string(user);
            std::vector<std::string> all = {"--reuid=" + id, "--regid=" + id, "--clear-groups", ProgramPath()};
            all.insert(all.end(), args.begin(), args.end());
            pid_ = Spawn(OnPath("setpriv"), all, env, errorFile);
        }
        if (pid_ > 0)
            pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
    }
    ~ProgramRun() {
        if (pid_ > 0) {
            int status;
            ChildEndedWithin(pid_, pidfd_, 0, &status);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    bool Started() const { return pid_ > 0; }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t Pid() const { return pid_; }
    // The wait status once the program has ended; -1 when it did not end in
    // time (it is killed then).
    int Ended(Clock::time_point end) {
        int status = -1;
        const bool ended = ChildEndedWithin(pid_, pidfd_, MsLeft(end), &status);
        pid_ = -1;
        return ended ? status : -1;
    }
    // The exit code once the program has ended by itself; -1 when it did
    // not end in time (it is killed then) or not by itself.
    int ExitCode(Clock::time_point end) {
        const int status = Ended(end);
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The exit code after the window manager's close request.
    int CloseAndWait(Window w, Clock::time_point end) {
        SendCloseRequest(d_, w);
        return ExitCode(end);
    }
    // What it has said on standard error.
    std::string Said() const { return ReadWholeFile(errors_); }

private:
    Display* d_;
    std::string errors_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
};

// The program under test on the X display: input as a person makes it, and
// the idle probe. Without awaitFreePointer the probe goes at once, also
// while a button is held down and the program holds the pointer.
class Program {
public:
    Program(Display* d, Window w, bool awaitFreePointer = true) : d_(d), w_(w), awaitFreePointer_(awaitFreePointer) {
        XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
        XSync(d, False);
    }
    Window Handle() const { return w_; }

    POINT Origin() {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
        return POINT{x, y};
    }
    void Move(int x, int y) {
        POINT o = Origin();
        XTestFakeMotionEvent(d_, -1, o.x + x, o.y + y, CurrentTime);
    }
    void Button(bool down) { XTestFakeButtonEvent(d_, 1, down ? True : False, CurrentTime); }
    // A left click at (x, y) in the window.
    void Click(int x, int y) {
        Move(x, y);
        Button(true);
        Button(false);
        XFlush(d_);
    }
    void Key(KeySym sym) {
        KeyCode k = XKeysymToKeycode(d_, sym);
        XTestFakeKeyEvent(d_, k, True, CurrentTime);
        XTestFakeKeyEvent(d_, k, False, CurrentTime);
    }
    // Ctrl held while the key goes down and up, and until the program has
    // handled the key, as a person holds it; then let go.
    bool Chord(KeySym sym, Clock::time_point end) {
        const KeyCode control = XKeysymToKeycode(d_, XK_Control_L);
        XTestFakeKeyEvent(d_, control, True, CurrentTime);
        Key(sym);
        if (!WaitIdle(end))
            return false;
        XTestFakeKeyEvent(d_, control, False, CurrentTime);
        return WaitIdle(end);
    }
    // Letters, digits and blanks, one key after another.
    void Type(const std::string& text) {
        for (char c : text)
            Key(c == ' ' ? XK_space : KeySym(c));
    }

    // Sends the idle probe after everything sent so far and waits for its
    // answer: the program has handled that input and presented the result.
    bool WaitIdle(Clock::time_point end) { return AwaitProbe(end, false); }
    // The same, with the window repainted whole first, as when all of it is
    // exposed anew: with PELMARET_PRESENTED_PNG the program then writes what
    // that repaint drew.
    bool RepaintWhole(Clock::time_point end) { return AwaitProbe(end, true); }

    // The probe sent, without waiting for its answer: its number (-1 when
    // the pointer stayed held until the deadline).
    long SendProbe(Clock::time_point end, bool repaint = false) {
        // A window manager may hold pointer events back (a click-to-focus
        // grab) until it has looked at them: the probe goes once no client
        // holds the pointer, so that the program has every event before it.
        while (awaitFreePointer_) {
            const int grab = XGrabPointer(d_, DefaultRootWindow(d_), False, 0, GrabModeAsync, GrabModeAsync, None,
                                          None, CurrentTime);
            if (grab == GrabSuccess) {
                XUngrabPointer(d_, CurrentTime);
                break;
            }
            if (MsLeft(end) == 0)
                return -1;
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            poll(&p, 1, 2);
        }
        const long number = ++serial_;
        SendIdleProbe(d_, w_, number, repaint);
        return number;
    }

    // Whether the answer to that probe has come (the events queued so far
    // are read, none waited for).
    bool Answered(long number) { return IdleProbeAnswered(d_, w_, number); }

private:
    bool AwaitProbe(Clock::time_point end, bool repaint) {
        const long number = SendProbe(end, repaint);
        if (number < 0)
            return false;
        while (MsLeft(end) > 0) {
            if (Answered(number))
                return true;
            AwaitEvent(d_, end);
        }
        return false;
    }

    Display* d_;
    Window w_;
    bool awaitFreePointer_;
    long serial_ = 0;
};

}  // namespace xvfbprogram
