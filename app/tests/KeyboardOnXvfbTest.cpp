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
// sees what each did. Set PELMARET_APP_PNG to a folder to get the screens.
// Skips only when Xvfb cannot start or setxkbmap is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
