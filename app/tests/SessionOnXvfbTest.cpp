// A person's first session with the editor, on an X server of the test's
// own: a fresh home folder, no desktop chooser program on PATH (the first
// PATH given is the one the program sees), WAVE files for the
// microphone and the speaker. The program asks for the home folder (Enter
// takes the proposal), the person types two words, records the microphone's
// speech at the caret, plays it from the start, saves the document under a
// name typed into the Save As dialog and closes the window; started again
// with that file the editor plays it at once. What was played must be the
// speech as the codec brings it back, and the file must hold both words and
// the recorded frames. Another first session names its home folder and its
// document in German and Russian, typed on those layouts into the program's
// own dialogs, and opens the document again by its name picked in the list
// and typed. Set PELMARET_APP_PNG to a folder to get the screens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordedSpeech.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;
constexpr size_t kFrame = kSpeechFrame;
const char kHomeDialogTitle[] = " Kestrovale Pelmaret 2 Zadezezuda Editor Setup. Choosing directories";

// Mean of the frames' signal-to-noise ratios in dB, each held within
// [-10, 35]; frames of the reference too quiet to count are left out.
double SegmentalSnr(const std::vector<i16>& reference, const std::vector<i16>& played) {
    double sum = 0;
    int counted = 0;
    for (size_t f = 0; f + kFrame <= reference.size() && f + kFrame <= played.size(); f += kFrame) {
        double signal = 0, noise = 0;
        for (size_t i = f; i < f + kFrame; ++i) {
            signal += double(reference[i]) * reference[i];
            const double e = double(reference[i]) - played[i];
            noise += e * e;
        }
        if (signal < kFrame * 100.0 * 100.0)
            continue;
        const double snr = noise == 0 ? 35.0 : 10 * std::log10(signal / noise);
        sum += std::clamp(snr, -10.0, 35.0);
        ++counted;
    }
    return counted ? sum / counted : -100;
}

// The reference at the loudness the played sound has (the program plays
// at its volume control's setting): scaled by the factor that brings it
// nearest to what was played, which goes to *gain.
std::vector<i16> AtLoudnessOf(const std::vector<i16>& reference, const std::vector<i16>& played, double* gain) {
    double cross = 0, power = 0;
    for (size_t i = 0; i < reference.size() && i < played.size(); ++i) {
        cross += double(reference[i]) * played[i];
        power += double(reference[i]) * reference[i];
    }
    *gain = power > 0 ? cross / power : 0;
    std::vector<i16> scaled(reference.size());
    for (size_t i = 0; i < reference.size(); ++i)
        scaled[i] = i16(std::lround(reference[i] * *gain));
    return scaled;
}

// Waits until the file holds at least `samples` samples of sound.
bool AwaitPlayed(const std::string& path, size_t samples, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        if (WaveSamples(path).size() >= samples)
            return true;
        usleep(50 * 1000);
    }
    return false;
}

// Pixels that are neither the pane's white nor the caret's green.
std::vector<u32> Drawn(const pel::Surface& s) {
    std::vector<u32> p(s.pixels.begin(), s.pixels.end());
    for (u32& v : p)
        if (v == 0x00FF00u)
            v = 0xFFFFFFu;
    return p;
}

void SaveScreen(Display* d, Window w, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        pel::headless::WritePng(WindowImage(d, w), (std::string(folder) + "/session_" + name + ".png").c_str());
}

TEST(SessionOnXvfb, FirstStartTypeRecordPlaySaveCloseAndOpenAgain) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);

    TempDir dir;
    const std::string home = dir.File("home"), bin = dir.File("bin");
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);  // neither zenity nor kdialog
    const std::vector<i16> speech = Speech();
    ASSERT_EQ(speech.size(), 120 * kFrame) << "the speech fixture is missing";
    const std::string microphone = dir.File("microphone.wav"), speaker = dir.File("speaker.wav");
    ASSERT_TRUE(WriteWholeFile(microphone, WaveFile(speech)));
    const std::vector<std::string> env = {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + home,
                                          "PATH=" + bin, "PELMARET_AUDIO=file", "PELMARET_AUDIO_IN=" + microphone,
                                          "PELMARET_AUDIO_OUT=" + speaker};
    // The very first buffer a process records is dropped: the document
    // gets the speech from its second frame on, 119 frames.
    const std::vector<i16> recorded(speech.begin() + kFrame, speech.end());
    std::vector<std::vector<u16>> frames;
    const std::vector<i16> decoded = RoundTrip(recorded, &frames);
    const std::string saved = home + "/Documents/Pelmaret/greeting.pmt";

    {
        SCOPED_TRACE("first run");
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun run(d, {}, env);
        ASSERT_TRUE(run.Started());
        // No home folder yet: the dialog proposes one, Enter takes it once
        // the dialog has the keyboard.
        ASSERT_NE(AwaitKeyboardWindow(d, kHomeDialogTitle, end), 0u) << "no home-folder dialog with the keyboard";
        PressKey(d, XK_Return);
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_TRUE(std::filesystem::is_directory(home + "/Documents/Pelmaret"));

        TypeText(d, "Hello world");
        ASSERT_TRUE(program.WaitIdle(end));
        const pel::Surface typed = WindowImage(d, win);
        SaveScreen(d, win, "typed");
        // F8 records at the caret until the microphone's file is used up,
        // F8 again stops.
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        EXPECT_FALSE(Holds(run.Pid(), microphone)) << "the microphone is open before the recording";
        PressKey(d, XK_F8);
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(AwaitLetGo(run.Pid(), microphone, end)) << "the recording did not take the whole microphone";
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_F8);
        ASSERT_TRUE(program.WaitIdle(end));
        SaveScreen(d, win, "recorded");
        EXPECT_NE(Drawn(WindowImage(d, win)), Drawn(typed)) << "the recording is not on the screen";
        // F9 goes to the start, F11 plays: the speaker's file gets the speech.
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        PressKey(d, XK_F9);
        PressKey(d, XK_F11);
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(AwaitPlayed(speaker, decoded.size(), end)) << "the speech was not played";
        const std::vector<i16> played = WaveSamples(speaker);
        double gain = 0;
        EXPECT_GE(SegmentalSnr(AtLoudnessOf(decoded, played, &gain), played), 30.0);
        EXPECT_GT(gain, 0.1) << "the speech was played too quietly";
        EXPECT_LT(gain, 0.9) << "the volume control, at 70 % on a first start, did not reach the sound";
        // Ctrl+S on a new document asks for a name.
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        PressKey(d, XK_s, false, true);
        ASSERT_NE(AwaitKeyboardWindow(d, "Save As", end), 0u) << "no Save As dialog with the keyboard";
        TypeText(d, "greeting");
        PressKey(d, XK_Return);
        ASSERT_TRUE(AwaitNamedWindowGone(d, "Save As", end));
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_TRUE(std::filesystem::exists(saved));
        // Saved: the close asks nothing and ends with 0.
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    {
        SCOPED_TRACE("second run");
        Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        std::filesystem::remove(speaker);
        ProgramRun run(d, {saved}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        SaveScreen(d, win, "reopened");
        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ASSERT_TRUE(AwaitPlayed(speaker, decoded.size(), end)) << "the document was not played";
        const std::vector<i16> played = WaveSamples(speaker);
        double gain = 0;
        EXPECT_GE(SegmentalSnr(AtLoudnessOf(decoded, played, &gain), played), 30.0);
        EXPECT_GT(gain, 0.1) << "the document was played too quietly";
        EXPECT_LT(gain, 0.9) << "the volume control, at 70 % on a first start, did not reach the sound";
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }

    // The file read back: the two words and the recorded frames, in order.
    const StoredDocumentContent stored = ReadStoredDocument(saved);
    ASSERT_TRUE(stored.read);
    EXPECT_EQ(stored.words, (std::vector<std::string>{"Hello", "world"}));
    EXPECT_EQ(stored.frames.size(), frames.size());
    EXPECT_TRUE(stored.frames == frames) << "the stored frames are not the speech's";
}

// The names a folder holds, byte for byte as readdir gives them.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Types the key symbols on the display's layout set with setxkbmap's
// arguments, as a keyboard of that layout sends them.
::testing::AssertionResult TypeOnLayout(Display* d, const std::string& display, const std::vector<std::string>& layout,
                                        const std::vector<KeySym>& syms) {
    if (!SetKeyboardLayout(display, layout))
        return ::testing::AssertionFailure() << "setxkbmap " << layout[0] << " failed";
    const KeyMap keys(d);
    for (KeySym sym : syms)
        if (!keys.Type(sym))
            return ::testing::AssertionFailure() << "no key of " << layout[0] << " types " << XKeysymToString(sym);
    return ::testing::AssertionSuccess();
}

// The symbols of ASCII text (their values are the characters').
std::vector<KeySym> Symbols(const std::string& ascii) { return std::vector<KeySym>(ascii.begin(), ascii.end()); }

// "Привет Grüße" on a Russian and a German keyboard, then the rest, into
// the dialog. The program reads a key's symbol from the key map as it
// stands when it handles the key: the Russian keys are handled before the
// German layout is loaded, as a person sees the letters come before
// switching.
::testing::AssertionResult TypeTheName(Display* d, const std::string& display, Window dialog, const std::string& rest,
                                       Clock::time_point end) {
    const std::vector<KeySym> russian = {XK_Cyrillic_PE, XK_Cyrillic_er, XK_Cyrillic_i,
                                         XK_Cyrillic_ve, XK_Cyrillic_ie, XK_Cyrillic_te};
    std::vector<KeySym> german = {XK_space, XK_G, XK_r, XK_udiaeresis, XK_ssharp, XK_e};
    for (KeySym k : Symbols(rest))
        german.push_back(k);
    ::testing::AssertionResult typed = TypeOnLayout(d, display, {"ru"}, russian);
    if (!typed)
        return typed;
    Program box(d, dialog);
    if (!box.WaitIdle(end))
        return ::testing::AssertionFailure() << "the Russian keys were not handled";
    return TypeOnLayout(d, display, {"de"}, german);
}

TEST(SessionOnXvfb, AHomeFolderAndADocumentNamedInAnyScriptAreThoseNamesOnDisk) {
    if (OnPath("setxkbmap").empty())
        GTEST_SKIP() << "setxkbmap is not installed (tools/install-deps.sh installs it)";
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);

    TempDir dir;
    const std::string home = dir.File("home"), bin = dir.File("bin");
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);  // neither zenity nor kdialog: the program's own dialogs
    const std::vector<std::string> env = {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + home,
                                          "PATH=" + bin, "PELMARET_AUDIO=file",
                                          "PELMARET_AUDIO_OUT=" + dir.File("speaker.wav")};
    // The names as a file manager shows them: UTF-8.
    const std::string grusse = "Gr\xC3\xBC\xC3\x9F" "e";
    const std::string documents = home + "/Meine Dokumente", folder = documents + "/" + grusse;
    const std::string name = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 " + grusse + ".pmt";
    const std::string saved = folder + "/" + name;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(2 * kDeadlineMs);
    ASSERT_TRUE(SetKeyboardLayout(server.Display(), {"de"}));
    {
        SCOPED_TRACE("first run");
        ProgramRun run(d, {}, env);
        ASSERT_TRUE(run.Started());
        // The home folder typed over the proposal: Shift+Tab from OK to the
        // field selects its text.
        const Window homeDialog = AwaitKeyboardWindow(d, kHomeDialogTitle, end);
        ASSERT_NE(homeDialog, 0u) << "no home-folder dialog with the keyboard";
        PressKey(d, XK_Tab, true);
        std::vector<KeySym> typed = Symbols(documents + "/Gr");
        typed.insert(typed.end(), {XK_udiaeresis, XK_ssharp, XK_e});
        ASSERT_TRUE(TypeOnLayout(d, server.Display(), {"de"}, typed));
        {
            Program box(d, homeDialog);
            ASSERT_TRUE(box.WaitIdle(end));
            SaveScreen(d, homeDialog, "home_folder_typed");
        }
        PressKey(d, XK_Return);
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_EQ(Entries(documents), std::vector<std::string>{grusse});
        EXPECT_EQ(StoredHomeFolderOf(home + "/.config"), folder);

        // A word, saved under a name typed into the Save As dialog.
        ASSERT_TRUE(TypeOnLayout(d, server.Display(), {"de"}, Symbols("Hallo")));
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_s, false, true);
        Window dialog = AwaitKeyboardWindow(d, "Save As", end);
        ASSERT_NE(dialog, 0u) << "no Save As dialog with the keyboard";
        ASSERT_TRUE(TypeTheName(d, server.Display(), dialog, "", end));
        {
            Program box(d, dialog);
            ASSERT_TRUE(box.WaitIdle(end));
            SaveScreen(d, dialog, "save_as_typed");
        }
        PressKey(d, XK_Return);
        ASSERT_TRUE(AwaitNamedWindowGone(d, "Save As", end));
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_EQ(Entries(folder), std::vector<std::string>{name});
        EXPECT_EQ(ReadStoredDocument(saved).text, u"Hallo");

        // A new document, then the saved one opened again by its name picked
        // in the list (Shift+Tab from the name field to the list, down past
        // ".."), and again by its name typed; a digit typed into each and
        // saved shows that it is that file.
        ASSERT_TRUE(program.Chord(XK_n, end));
        struct Opening {
            const char* how;
            char digit;
            std::u16string text;
        } const openings[] = {{"picked", '1', u"1Hallo"}, {"typed", '2', u"21Hallo"}};
        for (const Opening& o : openings) {
            SCOPED_TRACE(o.how);
            PressKey(d, XK_o, false, true);
            dialog = AwaitKeyboardWindow(d, "Open", end);
            ASSERT_NE(dialog, 0u) << "no Open dialog with the keyboard";
            if (o.digit == '1') {
                PressKey(d, XK_Tab, true);
                PressKey(d, XK_Down);
                PressKey(d, XK_Down);
            } else {
                ASSERT_TRUE(TypeTheName(d, server.Display(), dialog, ".pmt", end));
            }
            {
                Program box(d, dialog);
                ASSERT_TRUE(box.WaitIdle(end));
                SaveScreen(d, dialog, std::string("open_") + o.how);
            }
            PressKey(d, XK_Return);
            ASSERT_TRUE(AwaitNamedWindowGone(d, "Open", end));
            ASSERT_TRUE(program.WaitIdle(end));
            ASSERT_TRUE(TypeOnLayout(d, server.Display(), {"de"}, {KeySym(o.digit)}));
            ASSERT_TRUE(program.Chord(XK_s, end));
            EXPECT_EQ(ReadStoredDocument(saved).text, o.text);
        }
        EXPECT_EQ(Entries(folder), std::vector<std::string>{name});
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    {
        // The stored home folder is read back: no question; the document
        // named on the command line opens.
        SCOPED_TRACE("second run");
        ProgramRun run(d, {saved}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        EXPECT_EQ(FindNamedWindow(d, DefaultRootWindow(d), kHomeDialogTitle, 3), 0u);
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(TypeOnLayout(d, server.Display(), {"de"}, {XK_3}));
        ASSERT_TRUE(program.Chord(XK_s, end));
        EXPECT_EQ(ReadStoredDocument(saved).text, u"321Hallo");
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    EXPECT_EQ(Entries(folder), std::vector<std::string>{name});
}

// Files the person may not read or write, with the program run by a user
// whom file permissions bind (the test runs as root, who may read and write
// anything; the program is started as "nobody" instead). A document named
// on the command line that may not be read is told as such, with the
// system's reason. A document whose folder may not be written into is not
// saved, and the message says why; the close that asked for the save is
// cancelled, the document still changed and the file as it was. Set
// PELMARET_APP_PNG to a folder to get the message boxes.
TEST(SessionOnXvfb, AFileThatMayNotBeReadOrSavedIsToldWhy) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);

    TempDir dir;
    const std::vector<std::string> env = EditorEnvironment(xvfb.server.Display(), dir.Path());
    TestDocumentContent small;
    small.paragraphs = 1;
    small.soundAfter = -1;
    // The user's own folder, settings and a document that is not theirs.
    const std::string secret = dir.File("secret.pmt");
    ASSERT_TRUE(WriteTestDocument(secret, small));
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        ASSERT_EQ(lchown(e.path().c_str(), kUnprivilegedId, kUnprivilegedId), 0) << e.path();
    ASSERT_EQ(chown(dir.Path().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    ASSERT_EQ(chown(secret.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    // The user's document in a folder that is not theirs.
    const std::string locked = dir.File("locked"), letter = locked + "/letter.pmt";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    ASSERT_TRUE(WriteTestDocument(letter, small));
    ASSERT_EQ(chown(letter.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    const std::string letterBytes = ReadWholeFile(letter);
    auto shot = [&](Window w, const std::string& name) {
        if (const char* folder = std::getenv("PELMARET_APP_PNG"))
            pel::headless::WritePng(WindowImage(d, w), (std::string(folder) + "/denied_" + name + ".png").c_str());
    };
    // Waits for a message box, says what it says and answers it with Enter.
    auto answered = [&](Program& program, const std::string& name, Clock::time_point end) {
        const Window box = AwaitMessageBox(d, end);
        if (!box)
            return std::string("(no message)");
        const std::string text = MessageText(d, box);
        shot(box, name);
        PressKey(d, XK_Return);
        program.WaitIdle(end);
        return text;
    };

    {
        SCOPED_TRACE("a document that may not be read");
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun run(d, kUnprivilegedId, {secret}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        EXPECT_EQ(answered(program, "open", end), "This file cannot be read\nAccess is denied.");
        EXPECT_EQ(FindMessageBox(d), 0u) << "a message is still up";
    }
    {
        SCOPED_TRACE("a document whose folder may not be written into");
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun run(d, kUnprivilegedId, {letter}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        TypeText(d, "x");
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_s, false, true);
        EXPECT_EQ(answered(program, "save", end), "Error creating the file\nAccess is denied.");
        // Closing asks, Yes (Enter) tries the save again: it fails the
        // same way and the window stays with the changed document.
        SendCloseRequest(d, win);
        const Window question = AwaitMessageBox(d, end);
        ASSERT_NE(question, 0u) << "the close did not ask";
        EXPECT_EQ(MessageText(d, question), "Save changes?");
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_Return);
        ASSERT_TRUE(AwaitMessageBoxGone(d, question, end)) << "the question stayed";
        EXPECT_EQ(answered(program, "close", end), "Error creating the file\nAccess is denied.");
        ASSERT_TRUE(program.WaitIdle(end));
        EXPECT_TRUE(run.Running()) << "the close went on after the failed save";
        EXPECT_EQ(FindMessageBox(d), 0u) << "a message is still up";
        EXPECT_EQ(ReadWholeFile(letter), letterBytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1) << "something was left beside it";
        // Still changed: closing asks again.
        SendCloseRequest(d, win);
        const Window again = AwaitMessageBox(d, end);
        ASSERT_NE(again, 0u) << "the changed document is closed without a question";
        EXPECT_EQ(MessageText(d, again), "Save changes?");
    }
}

}  // namespace
