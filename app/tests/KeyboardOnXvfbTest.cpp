// Typing in the real program on an X server of the test's own, the keys
// sent as key codes of the display's layout the way a keyboard sends them
// (Shift and AltGr held for the characters of the upper levels, Num Lock for
// the keypad's digits): every printable ASCII character and the keypad on a
// US layout, Greek letters and Ctrl chords on a Greek layout, Ctrl chords
// of a US group active after a German one, the German layout's letters, its
// AltGr characters and dead keys; then the Save As dialog of the program's
// own takes a full path typed on the German layout and the document is
// saved there, holding exactly what was typed. Without
// a window manager and under openbox. Another run presses the editing and
// moving keys (Home, End, Delete, Backspace, Page Up, Page Down, F12) and
// sees what each did. A third types a letter of a few hundred keys back to
// back (Enter, the line feed and keypad Enter keys, Tab, Backspace, Shift and
// punctuation), at once and ten milliseconds apart, right after the window
// gets the keyboard back, right after Ctrl+N, and after Ctrl+End while a 5 MB
// text is laid out; the document saved holds exactly the letter each time
// (PELMARET_QUICK_KEYS_RUNS sets how many times each case runs, once by
// default). A fourth types Russian words, finds and replaces them through
// the Find/Replace dialog, its fields typed on the Russian layout too. Set
// PELMARET_APP_PNG to a folder to get the screens.
// Skips only when Xvfb cannot start or setxkbmap is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "bench/BenchText.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;

void SaveScreen(Display* d, Window w, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        pel::headless::WritePng(WindowImage(d, w), (std::string(folder) + "/keyboard_" + name + ".png").c_str());
}

// One thing a person does on the keyboard.
struct Press {
    enum Kind { Symbol, Ctrl, NumLock } kind;
    KeySym sym;
};

// Each character of the text as the symbol of the same value (printable
// ASCII and Latin-1).
std::vector<Press> Typed(const std::string& latin1) {
    std::vector<Press> out;
    for (char c : latin1)
        out.push_back({Press::Symbol, KeySym(static_cast<unsigned char>(c))});
    return out;
}

std::vector<Press> operator+(std::vector<Press> a, const std::vector<Press>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Layout {
    const char* name;
    std::vector<std::string> setxkbmap;
    std::vector<Press> presses;
    std::u16string text;  // what the presses add to the document
    int group = 0;        // the group made active
};

void TypeOnEveryLayoutAndSaveUnderATypedPath(bool withWindowManager) {
    if (OnPath("setxkbmap").empty())
        GTEST_SKIP() << "setxkbmap is not installed (tools/install-deps.sh installs it)";
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    WindowManager wm;
    if (withWindowManager) {
        ASSERT_TRUE(wm.Start(d, server.Display(), dir.Path(), end)) << "openbox did not start";
    }
    const std::string bin = dir.File("bin"), folder = dir.File("typed here");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);  // neither zenity nor kdialog: the program's own dialog
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/Notes_1.pmt";
    std::vector<std::string> env = EditorEnvironment(server.Display(), dir.Path());
    env.insert(env.begin(), "PATH=" + bin);

    ASSERT_TRUE(SetKeyboardLayout(server.Display(), {"us"}));
    const pid_t pid = Spawn(ProgramPath(), {}, env);
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main);
    ASSERT_TRUE(program.WaitIdle(end));

    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c)
        ascii += c;
    const std::string sentence = "Hello, world. It's 5 o'clock; (yes)! [x] {y} @#$%";
    const Layout layouts[] = {
        {"us", {"us"},
         Typed(ascii) + std::vector<Press>{{Press::NumLock, 0},
                                           {Press::Symbol, XK_KP_0},
                                           {Press::Symbol, XK_KP_1},
                                           {Press::Symbol, XK_KP_2},
                                           {Press::Symbol, XK_KP_3},
                                           {Press::Symbol, XK_KP_4},
                                           {Press::Symbol, XK_KP_5},
                                           {Press::Symbol, XK_KP_6},
                                           {Press::Symbol, XK_KP_7},
                                           {Press::Symbol, XK_KP_8},
                                           {Press::Symbol, XK_KP_9},
                                           {Press::Symbol, XK_KP_Decimal},
                                           {Press::Symbol, XK_KP_Add},
                                           {Press::Symbol, XK_KP_Subtract},
                                           {Press::Symbol, XK_KP_Multiply},
                                           {Press::Symbol, XK_KP_Divide},
                                           {Press::NumLock, 0}},
         u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
         u"0123456789.+-*/"},
        // Greek with a US group: the letters, and Ctrl+Z (undoes the
        // omega) and the Latin level of the keys.
        {"gr,us", {"-layout", "gr,us"},
         {{Press::Symbol, XK_space},
          {Press::Symbol, XK_Greek_alpha},
          {Press::Symbol, XK_Greek_beta},
          {Press::Symbol, XK_Greek_OMEGA},
          {Press::Ctrl, XK_z},
          {Press::Symbol, XK_Greek_gamma},
          {Press::Symbol, XK_Greek_SIGMA}},
         u" \u03B1\u03B2\u03B3\u03A3"},
        // German with a US group, the US group active: Ctrl with the US
        // group's letters (Ctrl+Z undoes the q, Ctrl+Y on the key where the
        // German group has Z brings it back).
        {"de,us with the US group", {"-layout", "de,us"},
         {{Press::Symbol, XK_q}, {Press::Ctrl, XK_z}, {Press::Ctrl, XK_y}}, u"q", 1},
        // German: the sentence of punctuation (AltGr for [ ] { } @ ~ | \),
        // a caret made with the dead circumflex and a blank, the letters
        // of its own, the euro sign, dead keys with letters, a Ctrl chord
        // on the Z key where the US layout has Y.
        {"de", {"de"},
         Typed(" " + sentence) + std::vector<Press>{{Press::Symbol, XK_dead_circumflex}, {Press::Symbol, XK_space}} +
             Typed("&*~|\\\" \xE4\xF6\xFC\xC4\xD6\xDC\xDF") +
             std::vector<Press>{{Press::Symbol, XK_EuroSign},
                                {Press::Symbol, XK_dead_acute},
                                {Press::Symbol, XK_e},
                                {Press::Symbol, XK_dead_circumflex},
                                {Press::Symbol, XK_a},
                                {Press::Symbol, XK_dead_grave},
                                {Press::Symbol, XK_A},
                                {Press::Symbol, XK_q},
                                {Press::Ctrl, XK_z}},
         u" Hello, world. It's 5 o'clock; (yes)! [x] {y} @#$%^&*~|\\\" \u00E4\u00F6\u00FC\u00C4\u00D6\u00DC\u00DF"
         u"\u20AC\u00E9\u00E2\u00C0"},
    };
    std::u16string expected;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ASSERT_TRUE(SetKeyboardLayout(server.Display(), layout.setxkbmap));
        ASSERT_TRUE(XkbLockGroup(d, XkbUseCoreKbd, unsigned(layout.group)));
        XSync(d, False);
        const KeyMap keys(d);
        for (const Press& p : layout.presses) {
            switch (p.kind) {
            case Press::Symbol:
                ASSERT_TRUE(keys.Type(p.sym)) << "no key types " << XKeysymToString(p.sym);
                break;
            case Press::Ctrl:
                ASSERT_TRUE(keys.Chord(p.sym));
                // Ctrl is let go only once the program has the chord.
                ASSERT_TRUE(program.WaitIdle(end));
                break;
            case Press::NumLock:
                ASSERT_TRUE(keys.Type(XK_Num_Lock));
                break;
            }
        }
        ASSERT_TRUE(program.WaitIdle(end));
        SaveScreen(d, main, layout.name);
        expected += layout.text;
    }

    // Ctrl+S on the new document asks for a name: a full path, typed on
    // the German layout (Shift+7 for the slashes).
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    {
        const KeyMap keys(d);
        ASSERT_TRUE(keys.Chord(XK_s));
        const Window dialog = AwaitKeyboardWindow(d, "Save As", end);
        ASSERT_NE(dialog, Window(0)) << "no Save As dialog with the keyboard";
        Program box(d, dialog);
        ASSERT_TRUE(box.WaitIdle(end));
        for (char c : path)
            ASSERT_TRUE(keys.Type(KeySym(static_cast<unsigned char>(c)))) << c;
        ASSERT_TRUE(box.WaitIdle(end));
        SaveScreen(d, dialog, "save_as");
        ASSERT_TRUE(keys.Type(XK_Return));
        ASSERT_TRUE(AwaitNamedWindowGone(d, "Save As", end));
        ASSERT_TRUE(program.WaitIdle(end));
    }
    const StoredDocumentContent stored = ReadStoredDocument(path);
    ASSERT_TRUE(stored.read) << "nothing was saved at " << path;
    EXPECT_EQ(stored.text, expected);
    // Nothing was saved anywhere else.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().extension() == ".pmt" && entry.path() != path) << entry.path();

    SendCloseRequest(d, main);
    int status = -1;
    EXPECT_TRUE(ChildEndedWithin(pid, pidfd, MsLeft(end), &status)) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(KeyboardOnXvfb, EveryCharacterTypedOnEveryLayoutIsSavedAtTheTypedPathWithoutAWindowManager) {
    TypeOnEveryLayoutAndSaveUnderATypedPath(false);
}

TEST(KeyboardOnXvfb, EveryCharacterTypedOnEveryLayoutIsSavedAtTheTypedPathUnderOpenbox) {
    if (OnPath("openbox").empty())
        GTEST_SKIP() << "openbox is not installed (tools/install-deps.sh installs it)";
    TypeOnEveryLayoutAndSaveUnderATypedPath(true);
}

TEST(KeyboardOnXvfb, TheEditingAndMovingKeysDoWhatTheySay) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(3 * kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.paragraphs = 40;
    content.soundAfter = -1;
    const std::string path = dir.File("long.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const StoredDocumentContent before = ReadStoredDocument(path);
    ASSERT_TRUE(before.read);
    const pid_t pid = Spawn(ProgramPath(), {path}, EditorEnvironment(server.Display(), dir.Path()));
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main);
    ASSERT_TRUE(program.WaitIdle(end));

    // A short first paragraph of its own, then each key leaves its mark
    // in it: Home and End move the caret to the line's ends, Delete takes
    // the character after the caret, Backspace the one before.
    ASSERT_TRUE(program.Chord(XK_Home, end));
    program.Key(XK_Return);
    program.Key(XK_Up);
    program.Type("abc def");
    for (KeySym k : {XK_Home, XK_1, XK_End, XK_2, XK_Home, XK_Delete, XK_End, XK_BackSpace, XK_Home, XK_3})
        program.Key(k);
    ASSERT_TRUE(program.WaitIdle(end));

    // Page Down shows the next page, Page Up the first one again.
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(d, main, &a));
    // Between the tool bar and the status bar.
    const RECT pane{0, 100, a.width - 20, a.height - 40};
    const pel::Surface top = WindowImage(d, main);
    program.Key(XK_Next);
    ASSERT_TRUE(program.WaitIdle(end));
    const pel::Surface paged = WindowImage(d, main);
    SaveScreen(d, main, "page_down");
    program.Key(XK_Prior);
    ASSERT_TRUE(program.WaitIdle(end));
    const pel::Surface back = WindowImage(d, main);
    EXPECT_GT(DifferingIn(top, paged, pane), 5000) << "Page Down did not scroll";
    // The caret's blink may differ, nothing else.
    EXPECT_LT(DifferingIn(top, back, pane), 100) << "Page Up did not scroll back";

    // F12 goes to the document's end.
    program.Key(XK_F12);
    program.Key(XK_4);
    ASSERT_TRUE(program.Chord(XK_s, end));
    const StoredDocumentContent after = ReadStoredDocument(path);
    ASSERT_TRUE(after.read);
    // The first paragraph as the keys left it, the rest as it was with
    // the last character typed at its end.
    const size_t firstEnd = after.text.find(u'\n');
    ASSERT_NE(firstEnd, std::u16string::npos);
    EXPECT_EQ(after.text.substr(0, firstEnd), u"3abc def");
    EXPECT_EQ(after.text.substr(after.text.size() - 10), before.text.substr(before.text.size() - 9) + u"4");
    EXPECT_TRUE(after.text.substr(firstEnd + 1) == before.text + u"4") << "the rest of the document changed";

    SendCloseRequest(d, main);
    int status = -1;
    EXPECT_TRUE(ChildEndedWithin(pid, pidfd, MsLeft(end), &status)) << "the program did not end";
}

// The letter typed back to back: '\n' is Enter, '\r' the line feed key
// (where xdotool types a line break), '\v' the keypad's Enter, '\b'
// Backspace; every other character is the key that types it, with Shift
// where the layout needs it.
const char kLetter[] =
    "Dear Ms. O'Hara,\n\tThank you for the 3 parcels (two were late!); the invoice #42 says: \"$17.50 + 8% = "
    "$18.90\".\rPlease check it?\b again - if it's wrong, call me at 555-0199 or write to sales@example.org.\v"
    "\tBest regards & thanks,\n{J. K. Smith} [Dept. 7] <ref: a/b\\c> ~ ^_^ `ok` |end|\b\b\b\bEND|\n"
    "Zebra QUIZ: jumpy foxes vex; wizards hop = 100*2/4 ok?\n";

// What the letter leaves in a document: a paragraph for each of the three
// Enter keys, four blanks for a Tab, a character taken back by each
// Backspace.
std::u16string LetterText() {
    std::u16string out;
    for (const char* c = kLetter; *c; ++c) {
        if (*c == '\b')
            out.pop_back();
        else if (*c == '\r' || *c == '\v')
            out += u'\n';
        else if (*c == '\t')
            out += u"    ";
        else
            out += char16_t(static_cast<unsigned char>(*c));
    }
    return out;
}

// Sends the letter, each key pressed and let go, pause apart.
void TypeLetter(Display* d, const KeyMap& keys, std::chrono::milliseconds pause) {
    for (const char* c = kLetter; *c; ++c) {
        KeySym sym = KeySym(static_cast<unsigned char>(*c));
        switch (*c) {
        case '\n': sym = XK_Return; break;
        case '\r': sym = XK_Linefeed; break;
        case '\v': sym = XK_KP_Enter; break;
        case '\t': sym = XK_Tab; break;
        case '\b': sym = XK_BackSpace; break;
        default: break;
        }
        ASSERT_TRUE(keys.Type(sym)) << "no key types " << XKeysymToString(sym);
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
    XFlush(d);
}

// Ctrl held while the key goes down and up, all sent at once.
void ChordAtOnce(Display* d, KeySym sym) {
    const KeyCode control = XKeysymToKeycode(d, XK_Control_L), key = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, control, True, CurrentTime);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    XTestFakeKeyEvent(d, control, False, CurrentTime);
    XFlush(d);
}

int QuickKeysRuns() {
    const char* runs = std::getenv("PELMARET_QUICK_KEYS_RUNS");
    const int n = runs ? std::atoi(runs) : 0;
    return n > 0 ? n : 1;
}

// The program's main window, whatever the document's title.
Window AwaitEditor(Display* d, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        if (Window w = FindWindowWhere(
                d, DefaultRootWindow(d), [&](Window c) { return WmName(d, c).rfind(" Kestrovale Pelmaret", 0) == 0; },
                3))
            return w;
        DrainEvents(d);
        AwaitEvent(d, end);
    }
    return 0;
}

// Ctrl+S on a document that has no file of the editor's yet: the Save As
// dialog takes the path typed into it.
void SaveAsTyped(Display* d, const KeyMap& keys, const std::string& path, Clock::time_point end) {
    ChordAtOnce(d, XK_s);
    const Window dialog = AwaitKeyboardWindow(d, "Save As", end);
    ASSERT_NE(dialog, Window(0)) << "no Save As dialog with the keyboard";
    for (char c : path)
        ASSERT_TRUE(keys.Type(KeySym(static_cast<unsigned char>(c)))) << c;
    ASSERT_TRUE(keys.Type(XK_Return));
    ASSERT_TRUE(AwaitNamedWindowGone(d, "Save As", end));
}

void QuickKeysReachTheDocument(bool withWindowManager) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows of ended runs vanish while searched
    const int runs = QuickKeysRuns();
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    TempDir dir;
    WindowManager wm;
    if (withWindowManager) {
        ASSERT_TRUE(wm.Start(d, server.Display(), dir.Path(), end)) << "openbox did not start";
    }
    const std::string bin = dir.File("bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);  // neither zenity nor kdialog: the program's own dialog
    std::vector<std::string> env = EditorEnvironment(server.Display(), dir.Path());
    env.insert(env.begin(), "PATH=" + bin);
    const std::u16string letter = LetterText();
    const KeyMap keys(d);
    const std::chrono::milliseconds paces[] = {std::chrono::milliseconds(0), std::chrono::milliseconds(10)};

    // A document of the editor's, emptied before each run.
    {
        const std::string path = dir.File("letter.pmt");
        TestDocumentContent content;
        content.paragraphs = 1;
        content.soundAfter = -1;
        ASSERT_TRUE(WriteTestDocument(path, content));
        ProgramRun run(d, {path}, env);
        ASSERT_TRUE(run.Started());
        const Window main = AwaitEditor(d, end);
        ASSERT_NE(main, Window(0)) << "no main window";
        Program program(d, main);
        ASSERT_TRUE(program.WaitIdle(end));
        // Another client's window, which takes the keyboard for a while.
        XSetWindowAttributes a{};
        a.override_redirect = True;
        const Window other = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, CopyFromParent, InputOutput,
                                           CopyFromParent, CWOverrideRedirect, &a);
        XMapRaised(d, other);
        XSync(d, False);
        const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
        std::string current = path;  // the document's file
        int saved = 0;
        for (const auto pace : paces) {
            for (int k = 0; k < runs; ++k) {
                SCOPED_TRACE("right after the keyboard came back, run " + std::to_string(k) + ", " +
                             std::to_string(pace.count()) + " ms apart");
                end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
                ChordAtOnce(d, XK_a);
                program.Key(XK_Delete);
                ASSERT_TRUE(program.WaitIdle(end));
                // Saved anew, or not there.
                ASSERT_EQ(unlink(current.c_str()), 0);
                XSetInputFocus(d, other, RevertToParent, CurrentTime);
                XSync(d, False);
                ASSERT_TRUE(program.WaitIdle(end));
                XSetInputFocus(d, main, RevertToParent, CurrentTime);
                TypeLetter(d, keys, pace);
                // Ctrl+S with the keyboard away and back between Ctrl's
                // press and the S: Ctrl is still held when it comes back.
                XTestFakeKeyEvent(d, control, True, CurrentTime);
                XSetInputFocus(d, other, RevertToParent, CurrentTime);
                XSetInputFocus(d, main, RevertToParent, CurrentTime);
                program.Key(XK_s);
                XTestFakeKeyEvent(d, control, False, CurrentTime);
                ASSERT_TRUE(program.WaitIdle(end));
                const StoredDocumentContent stored = ReadStoredDocument(current);
                ASSERT_TRUE(stored.read) << "nothing was saved at " << current;
                EXPECT_EQ(stored.text, letter);
                saved += stored.text == letter;
            }
            for (int k = 0; k < runs; ++k) {
                SCOPED_TRACE("right after Ctrl+N, run " + std::to_string(k) + ", " + std::to_string(pace.count()) +
                             " ms apart");
                end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
                ChordAtOnce(d, XK_n);
                TypeLetter(d, keys, pace);
                ASSERT_TRUE(program.WaitIdle(end));
                const std::string named = dir.File("new" + std::to_string(pace.count()) + "_" + std::to_string(k) + ".pmt");
                SaveAsTyped(d, keys, named, end);
                ASSERT_TRUE(program.WaitIdle(end));
                current = named;
                const StoredDocumentContent stored = ReadStoredDocument(named);
                ASSERT_TRUE(stored.read) << "nothing was saved at " << named;
                EXPECT_EQ(stored.text, letter);
                saved += stored.text == letter;
            }
        }
        std::printf("the letter arrived whole %d times of %d\n", saved, 4 * runs);
        XDestroyWindow(d, other);
        EXPECT_EQ(run.CloseAndWait(main, end), 0);
    }

    // A 5 MB text: Ctrl+End and the letter at once while it is laid out
    // (at its opening, and after each change of the window's width), each
    // letter at the end of what the one before left.
    const std::string five = dir.File("five.txt"), kept = dir.File("five.pmt");
    const std::string text = benchtext::FiveMegabytes();
    {
        std::ofstream out(five, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good());
    }
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    ProgramRun run(d, {five}, env);
    ASSERT_TRUE(run.Started());
    const Window main = AwaitEditor(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    ASSERT_TRUE(AwaitKeyboardOn(d, main, end));
    Program program(d, main, false);
    // The text as the document holds it, its lines paragraphs (the last
    // line end may stand for an empty paragraph or for none).
    std::u16string opened;
    for (unsigned char c : text)
        opened += char16_t(c);
    std::u16string typed;
    int saved = 0, round = 0;
    for (const auto pace : paces) {
        for (int k = 0; k < runs; ++k, ++round) {
            SCOPED_TRACE("while a 5 MB text is laid out, run " + std::to_string(k) + ", " +
                         std::to_string(pace.count()) + " ms apart");
            end = Clock::now() + std::chrono::milliseconds(4 * kDeadlineMs);
            if (round > 0) {
                XWindowAttributes a;
                ASSERT_TRUE(XGetWindowAttributes(d, main, &a));
                XResizeWindow(d, main, unsigned(a.width + (round % 2 ? -200 : 200)), unsigned(a.height));
            }
            ChordAtOnce(d, XK_End);
            TypeLetter(d, keys, pace);
            typed += letter;
            if (round == 0)
                SaveAsTyped(d, keys, kept, end);
            else
                ChordAtOnce(d, XK_s);
            ASSERT_TRUE(program.WaitIdle(end));
            const StoredDocumentContent stored = ReadStoredDocument(kept);
            ASSERT_TRUE(stored.read) << "nothing was saved at " << kept;
            ASSERT_GE(stored.text.size(), typed.size());
            const std::u16string head = stored.text.substr(0, stored.text.size() - typed.size());
            const std::u16string tail = stored.text.substr(head.size());
            EXPECT_EQ(tail, typed) << "the letters typed are not at the document's end";
            const bool whole = head == opened || head + u"\n" == opened;
            EXPECT_TRUE(whole) << "the text before the letters is not the text opened";
            saved += whole && tail == typed;
        }
    }
    std::printf("the letter arrived whole at the 5 MB text's end %d times of %d\n", saved, 2 * runs);
    EXPECT_EQ(run.CloseAndWait(main, end), 0);
}

TEST(KeyboardOnXvfb, KeysSentBackToBackAllReachTheDocumentInOrderWithoutAWindowManager) {
    QuickKeysReachTheDocument(false);
}

TEST(KeyboardOnXvfb, KeysSentBackToBackAllReachTheDocumentInOrderUnderOpenbox) {
    if (OnPath("openbox").empty())
        GTEST_SKIP() << "openbox is not installed (tools/install-deps.sh installs it)";
    QuickKeysReachTheDocument(true);
}

// Russian typed into the document and into both fields of the Find/Replace
// dialog: Replace All puts the replacement typed in place of every hit, and
// the document saved holds it.
TEST(KeyboardOnXvfb, RussianTypedIntoTheFindAndReplaceFieldsIsFoundAndReplaced) {
    if (OnPath("setxkbmap").empty())
        GTEST_SKIP() << "setxkbmap is not installed (tools/install-deps.sh installs it)";
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(2 * kDeadlineMs);

    TempDir dir;
    const std::string bin = dir.File("bin"), path = dir.File("ru.pmt");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);  // neither zenity nor kdialog: the program's own dialog
    std::vector<std::string> env = EditorEnvironment(server.Display(), dir.Path());
    env.insert(env.begin(), "PATH=" + bin);
    // Russian with a US group, the Russian group active.
    ASSERT_TRUE(SetKeyboardLayout(server.Display(), {"-layout", "us,ru"}));
    ProgramRun run(d, {}, env);
    ASSERT_TRUE(run.Started());
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main);
    ASSERT_TRUE(program.WaitIdle(end));
    ASSERT_TRUE(XkbLockGroup(d, XkbUseCoreKbd, 1));
    XSync(d, False);
    const KeyMap keys(d);
    auto type = [&](std::initializer_list<KeySym> syms) {
        for (KeySym sym : syms)
            ASSERT_TRUE(keys.Type(sym)) << "no key types " << XKeysymToString(sym);
    };

    // "да да", Ctrl+Home (Replace All goes from the caret to the end), then
    // Ctrl+F: the dialog has the keyboard, its find field first.
    // The keys of one group only (blank, Tab, Return, Escape) go by their
    // key codes.
    type({XK_Cyrillic_de, XK_Cyrillic_a});
    program.Key(XK_space);
    type({XK_Cyrillic_de, XK_Cyrillic_a});
    ASSERT_TRUE(program.WaitIdle(end));
    ASSERT_TRUE(program.Chord(XK_Home, end));
    ASSERT_TRUE(keys.Chord(XK_f));
    const Window dialog = AwaitKeyboardWindow(d, " Find/Replace", end);
    ASSERT_NE(dialog, Window(0)) << "no Find/Replace dialog with the keyboard";
    Program box(d, dialog);
    ASSERT_TRUE(box.WaitIdle(end));
    // "дА" into the find field; four Tabs on (the two find buttons, the case
    // switch) to the replacement field, "нет" into it; three Tabs on to
    // Replace All, pressed with Return.
    type({XK_Cyrillic_de, XK_Cyrillic_A});
    for (int i = 0; i < 4; ++i)
        box.Key(XK_Tab);
    type({XK_Cyrillic_en, XK_Cyrillic_ie, XK_Cyrillic_te});
    ASSERT_TRUE(box.WaitIdle(end));
    SaveScreen(d, dialog, "find_replace_ru");
    for (int i = 0; i < 3; ++i)
        box.Key(XK_Tab);
    box.Key(XK_Return);
    ASSERT_TRUE(box.WaitIdle(end));
    box.Key(XK_Escape);
    ASSERT_TRUE(AwaitNamedWindowGone(d, " Find/Replace", end));
    ASSERT_TRUE(program.WaitIdle(end));
    SaveScreen(d, main, "replaced_ru");

    ASSERT_TRUE(XkbLockGroup(d, XkbUseCoreKbd, 0));
    XSync(d, False);
    const KeyMap us(d);
    SaveAsTyped(d, us, path, end);
    ASSERT_TRUE(program.WaitIdle(end));
    const StoredDocumentContent stored = ReadStoredDocument(path);
    ASSERT_TRUE(stored.read) << "nothing was saved at " << path;
    EXPECT_EQ(stored.text, u"\u043D\u0435\u0442 \u043D\u0435\u0442");
    EXPECT_EQ(run.CloseAndWait(main, end), 0);
}

}  // namespace
