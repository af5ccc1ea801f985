// The real program under openbox with its own file dialogs, and text typed
// into them: UTF-8 of ASCII and Cyrillic letters on a US and a Russian
// keyboard group. Include after ProgramOnXvfb.h (Xlib last).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramOnXvfb.h"
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace xvfbprogram {

// A Cyrillic letter in UTF-8 and the key symbol of the Russian group that
// types it.
struct CyrillicLetter {
    const char* utf8;
    KeySym sym;
};
inline const CyrillicLetter kCyrillicLetters[] = {
    {"\xD0\x94", XK_Cyrillic_DE}, {"\xD0\xB4", XK_Cyrillic_de}, {"\xD0\xBE", XK_Cyrillic_o},
    {"\xD0\xBA", XK_Cyrillic_ka}, {"\xD1\x83", XK_Cyrillic_u},  {"\xD0\xBC", XK_Cyrillic_em},
    {"\xD0\xB5", XK_Cyrillic_ie}, {"\xD0\xBD", XK_Cyrillic_en}, {"\xD1\x82", XK_Cyrillic_te},
    {"\xD1\x8B", XK_Cyrillic_yeru}, {"\xD0\x9F", XK_Cyrillic_PE}, {"\xD0\xBF", XK_Cyrillic_pe},
    {"\xD1\x80", XK_Cyrillic_er}, {"\xD0\x9A", XK_Cyrillic_KA}, {"\xD0\xB8", XK_Cyrillic_i},
    {"\xD1\x8F", XK_Cyrillic_ya}, {"\xD0\xBB", XK_Cyrillic_el}, {"\xD0\xB0", XK_Cyrillic_a},
    {"\xD0\xB7", XK_Cyrillic_ze}, {"\xD1\x81", XK_Cyrillic_es},
};

// Types UTF-8 text of ASCII and the letters above: ASCII in the first (US)
// group, the letters in the second (Russian) one, the group locked as each
// run needs it; the first group locked at the end.
inline ::testing::AssertionResult TypeUtf8(Display* d, const std::string& text) {
    int group = -1;
    std::unique_ptr<KeyMap> keys;
    auto use = [&](int wanted) {
        if (group == wanted)
            return;
        XkbLockGroup(d, XkbUseCoreKbd, unsigned(wanted));
        XSync(d, False);
        keys = std::make_unique<KeyMap>(d);
        group = wanted;
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        KeySym sym = NoSymbol;
        if (c < 0x80) {
            // The blank's key has the US group alone.
            use(0);
            sym = KeySym(c);
            i += 1;
        } else {
            for (const CyrillicLetter& l : kCyrillicLetters)
                if (text.compare(i, 2, l.utf8) == 0)
                    sym = l.sym;
            if (sym == NoSymbol)
                return ::testing::AssertionFailure() << "no key for the letter at " << i;
            use(1);
            i += 2;
        }
        if (!keys->Type(sym))
            return ::testing::AssertionFailure() << "no key types " << XKeysymToString(sym);
    }
    use(0);
    return ::testing::AssertionSuccess();
}

// A path typed into the file dialog of that title, and Return.
inline ::testing::AssertionResult TypeIntoFileDialog(Display* d, const char* title, const std::string& path,
                                                     Clock::time_point end) {
    const Window dialog = AwaitKeyboardWindow(d, title, end);
    if (!dialog)
        return ::testing::AssertionFailure() << "no " << title << " dialog with the keyboard";
    Program box(d, dialog);
    if (!box.WaitIdle(end))
        return ::testing::AssertionFailure() << "the dialog did not answer";
    ::testing::AssertionResult typed = TypeUtf8(d, path);
    if (!typed)
        return typed;
    if (!box.WaitIdle(end))
        return ::testing::AssertionFailure() << "the dialog did not answer";
    PressKey(d, XK_Return);
    return ::testing::AssertionSuccess();
}

// A path typed into the file dialog of that title, and Return; false when
// the dialog did not come or go, or the program did not answer after it.
inline ::testing::AssertionResult ChooseInFileDialog(Display* d, Program& program, const char* title,
                                                     const std::string& path, Clock::time_point end) {
    ::testing::AssertionResult typed = TypeIntoFileDialog(d, title, path, end);
    if (!typed)
        return typed;
    if (!AwaitNamedWindowGone(d, title, end))
        return ::testing::AssertionFailure() << "the " << title << " dialog stayed";
    if (!program.WaitIdle(end))
        return ::testing::AssertionFailure() << "the program did not answer";
    return ::testing::AssertionSuccess();
}

// An editor under openbox with the program's own dialogs (neither zenity
// nor kdialog on PATH), sound played into a file; with a keyboard layout
// (setxkbmap's arguments, e.g. {"-layout", "us,ru"}) set when one is given.
// Skips without openbox, or without setxkbmap when a layout is wanted.
struct OwnDialogsUnderOpenbox {
    static constexpr int kServerStartMs = 30000;
    OwnScreen xvfb;
    TempDir dir;
    WindowManager wm;
    std::vector<std::string> env;
    std::string skip;

    bool Start(Clock::time_point end, const std::vector<std::string>& layout = {}) {
        if (OnPath("openbox").empty()) {
            skip = "openbox is not installed (tools/install-deps.sh installs it)";
            return false;
        }
        if (!layout.empty() && OnPath("setxkbmap").empty()) {
            skip = "setxkbmap is not installed (tools/install-deps.sh installs it)";
            return false;
        }
        if (!xvfb.Start(1024, 768, kServerStartMs, SubstructureNotifyMask, skip))
            return false;
        const std::string bin = dir.File("bin");
        EXPECT_EQ(mkdir(bin.c_str(), 0700), 0);
        EXPECT_TRUE(wm.Start(xvfb.display.get(), xvfb.server.Display(), dir.Path(), end)) << "openbox did not start";
        if (!layout.empty()) {
            EXPECT_TRUE(SetKeyboardLayout(xvfb.server.Display(), layout));
        }
        env = EditorEnvironment(xvfb.server.Display(), dir.Path());
        env.insert(env.begin(), "PATH=" + bin);
        return true;
    }
};

}  // namespace xvfbprogram
