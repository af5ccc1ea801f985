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
// and typed; a name so typed for a file that is not there is named in the
// message in the letters it was typed in. Set PELMARET_APP_PNG to a folder
// to get the screens.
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

#include "HeadlessProgram.h"
#include "RecordedSpeech.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/DrawnText.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include "OwnDialogsOnXvfb.h"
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
// arguments, as a keyboard of that layout sends them. With a program given,
// the keys go once it has taken the new layout (as a person looks before
// typing on a layout just switched to).
::testing::AssertionResult TypeOnLayout(Display* d, const std::string& display, const std::vector<std::string>& layout,
                                        const std::vector<KeySym>& syms, Program* settle = nullptr) {
    if (!SetKeyboardLayout(display, layout))
        return ::testing::AssertionFailure() << "setxkbmap " << layout[0] << " failed";
    if (settle && !settle->WaitIdle(Clock::now() + std::chrono::milliseconds(kDeadlineMs)))
        return ::testing::AssertionFailure() << "the program did not take the layout " << layout[0];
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
// stands when it handles the key: each layout is taken before its keys are
// typed, and the Russian keys are handled before the German layout is
// loaded, as a person sees the letters come before switching.
::testing::AssertionResult TypeTheName(Display* d, const std::string& display, Window dialog, const std::string& rest,
                                       Clock::time_point end) {
    const std::vector<KeySym> russian = {XK_Cyrillic_PE, XK_Cyrillic_er, XK_Cyrillic_i,
                                         XK_Cyrillic_ve, XK_Cyrillic_ie, XK_Cyrillic_te};
    std::vector<KeySym> german = {XK_space, XK_G, XK_r, XK_udiaeresis, XK_ssharp, XK_e};
    for (KeySym k : Symbols(rest))
        german.push_back(k);
    Program box(d, dialog);
    ::testing::AssertionResult typed = TypeOnLayout(d, display, {"ru"}, russian, &box);
    if (!typed)
        return typed;
    if (!box.WaitIdle(end))
        return ::testing::AssertionFailure() << "the Russian keys were not handled";
    return TypeOnLayout(d, display, {"de"}, german, &box);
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
    // A document of theirs behind a folder they may not search.
    const std::string closed = dir.File("closed"), hidden = closed + "/hidden.pmt";
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    ASSERT_TRUE(WriteTestDocument(hidden, small));
    ASSERT_EQ(chown(hidden.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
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

    for (const std::string& unreadable : {secret, hidden}) {
        SCOPED_TRACE("a document that may not be read: " + unreadable);
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun run(d, kUnprivilegedId, {unreadable}, env);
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


// Save As writes a document under a name that says so: whatever is typed,
// the file written ends in ".pmt" (any letter case), and nothing is
// written under the name as typed.
TEST(SessionOnXvfb, SaveAsWritesADocumentNamedAsOneUnderOpenbox) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(2 * kDeadlineMs);
    OwnDialogsUnderOpenbox screen;
    if (!screen.Start(end))
        GTEST_SKIP() << screen.skip;
    Display* d = screen.xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const std::string folder = screen.dir.File("saved here");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ProgramRun run(d, {}, screen.env);
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no main window";
    Program program(d, win);
    ASSERT_TRUE(program.WaitIdle(end));
    struct Row {
        const char* typed;
        const char* written;
        const char* word;
    } const rows[] = {
        {"Version 1.2", "Version 1.2.pmt", "version"},
        {"letter.txt", "letter.txt.pmt", "letter"},
        {"Notes.PMT", "Notes.PMT", "notes"},
    };
    std::vector<std::string> written;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // A word in a new document, then Ctrl+S and the name typed.
        ASSERT_TRUE(TypeUtf8(d, row.word));
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_s, false, true);
        ASSERT_TRUE(ChooseInFileDialog(d, program, "Save As", folder + "/" + row.typed, end));
        const StoredDocumentContent stored = ReadStoredDocument(folder + "/" + row.written);
        EXPECT_TRUE(stored.read) << row.written << " is no document";
        EXPECT_EQ(stored.words, std::vector<std::string>{row.word});
        written.push_back(row.written);
        ASSERT_TRUE(program.Chord(XK_n, end));
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(Entries(folder), written);
    EXPECT_EQ(run.CloseAndWait(win, end), 0);
}

// A document under names that do not end in ".pmt" ("Minutes 16.12",
// "report.txt") opens as the document it is, on the command line, by Open
// and by +Open (the File menu's third row): its text, styles, table and
// sound, and Ctrl+S writes it back where it came from. Set PELMARET_APP_PNG
// to a folder to get the screen of the document opened from "report.txt".
TEST(SessionOnXvfb, ADocumentUnderAnyNameOpensAsThatDocumentUnderOpenbox) {
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(3 * kDeadlineMs);
    OwnDialogsUnderOpenbox screen;
    if (!screen.Start(end))
        GTEST_SKIP() << screen.skip;
    Display* d = screen.xvfb.display.get();
    ASSERT_NE(d, nullptr);
    TempDir& dir = screen.dir;
    const std::string docs = dir.File("docs");
    ASSERT_EQ(mkdir(docs.c_str(), 0700), 0);
    const std::string sample = docs + "/sample.pmt", minutes = docs + "/Minutes 16.12", report = docs + "/report.txt";
    ASSERT_TRUE(WriteSampleDocument(sample));
    const std::string bytes = ReadWholeFile(sample);
    ASSERT_TRUE(WriteWholeFile(minutes, bytes));
    ASSERT_TRUE(WriteWholeFile(report, bytes));
    const StoredDocumentContent original = ReadStoredDocument(sample);
    ASSERT_TRUE(original.read);
    ASSERT_FALSE(original.tables.empty());
    ASSERT_FALSE(original.frames.empty());
    const std::string speaker = dir.File("out.wav");
    // What a document opened and changed by one typed "7" holds once saved:
    // the document with the 7 somewhere in its text (the caret stands where
    // the playback left it).
    auto expectTheDocumentWithA7 = [&](const std::string& path) {
        const StoredDocumentContent now = ReadStoredDocument(path);
        ASSERT_TRUE(now.read) << path << " is no document";
        std::u16string text = now.text;
        const size_t seven = text.find(u'7');
        ASSERT_NE(seven, std::u16string::npos) << "the typed 7 was not saved";
        text.erase(seven, 1);
        EXPECT_EQ(text, original.text);
        EXPECT_EQ(now.tables, original.tables);
        EXPECT_EQ(now.frames, original.frames);
        EXPECT_EQ(now.paragraphs, original.paragraphs);
    };
    auto typeASevenAndSave = [&](Program& program) {
        ASSERT_TRUE(TypeUtf8(d, "7"));
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(program.Chord(XK_s, end));
        EXPECT_EQ(FindNamedWindow(d, DefaultRootWindow(d), "Save As", 3), 0u) << "Save asked for a name";
    };

    {
        SCOPED_TRACE("command line");
        ProgramRun run(d, {minutes}, screen.env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        // The document's sound is played at the start: all its blocks.
        ASSERT_TRUE(AwaitPlayed(speaker, original.frames.size() * 240, end)) << "the document's sound was not played";
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_F10);
        ASSERT_TRUE(program.WaitIdle(end));
        typeASevenAndSave(program);
        expectTheDocumentWithA7(minutes);
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    const std::string minutesNow = ReadWholeFile(minutes);
    const StoredDocumentContent inMinutes = ReadStoredDocument(minutes);

    // Where the File menu's "+Open" row is, from the program drawn headless
    // at the window's size.
    POINT fileTitle{}, openPlus{};
    int menuTop = 0;
    auto findOpenPlus = [&](const XWindowAttributes& a) {
        HeadlessProgram h(sample, 1024, 768);
        h.SizeClient(a.width, a.height);
        const RECT file = h.MenuTitle(0);
        fileTitle = POINT{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
        h.Move(fileTitle.x, fileTitle.y);
        h.Settle();
        const HWND popup = h.OpenMenu();
        ASSERT_NE(popup, nullptr) << "the File menu did not open";
        POINT at{0, 0}, main{0, 0};
        ClientToScreen(popup, &at);
        ClientToScreen(h.Handle(), &main);
        const RECT row = h.MenuRow(2);
        ASSERT_LT(row.top, row.bottom);
        menuTop = at.y - main.y;
        openPlus = POINT{at.x - main.x + (row.left + row.right) / 2, at.y - main.y + (row.top + row.bottom) / 2};
    };
    {
        SCOPED_TRACE("Open and +Open");
        ProgramRun run(d, {}, screen.env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        XWindowAttributes a;
        ASSERT_TRUE(XGetWindowAttributes(d, win, &a));
        findOpenPlus(a);
        ASSERT_NE(menuTop, 0);

        PressKey(d, XK_o, false, true);
        ASSERT_TRUE(ChooseInFileDialog(d, program, "Open", report, end));
        SaveScreen(d, win, "report_txt");
        typeASevenAndSave(program);
        expectTheDocumentWithA7(report);

        // A new document, the other file added by +Open and saved under a
        // new name: it holds that file's document.
        ASSERT_TRUE(program.Chord(XK_n, end));
        program.Move(fileTitle.x, fileTitle.y);
        ASSERT_TRUE(program.WaitIdle(end));
        program.Move(fileTitle.x, menuTop + 1);
        program.Click(openPlus.x, openPlus.y);
        ASSERT_TRUE(ChooseInFileDialog(d, program, "Open", minutes, end));
        ASSERT_TRUE(program.Chord(XK_s, end));
        ASSERT_TRUE(ChooseInFileDialog(d, program, "Save As", docs + "/added", end));
        const StoredDocumentContent added = ReadStoredDocument(docs + "/added.pmt");
        ASSERT_TRUE(added.read);
        EXPECT_EQ(added.words, inMinutes.words);
        EXPECT_EQ(added.tables, original.tables);
        EXPECT_EQ(added.frames, original.frames);
        EXPECT_EQ(ReadWholeFile(minutes), minutesNow) << "+Open changed the file it read";
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    EXPECT_EQ(Entries(docs), (std::vector<std::string>{"Minutes 16.12", "added.pmt", "report.txt", "sample.pmt"}));
}

// On a machine without a sound card (the sound card through ALSA, whose
// configuration names no device), the document named on the command line
// is played only when it holds sound: a plain text, a document of text and
// a document that may not be read start without a word about the card; a
// document with sound says, as the player, that there is none. Each box the
// start shows is answered with Enter until the program is idle.
TEST(SessionOnXvfb, WithoutASoundCardOnlyADocumentWithSoundSaysSoAtTheStart) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a file that may not be read needs a run by another user";
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);

    TempDir dir;
    std::vector<std::string> env = EditorEnvironment(xvfb.server.Display(), dir.Path());
    std::erase_if(env, [](const std::string& v) { return v.rfind("PELMARET_AUDIO", 0) == 0; });
    ASSERT_TRUE(WriteWholeFile(dir.File("alsa.conf"), "# no card\n"));
    env.push_back("ALSA_CONFIG_PATH=" + dir.File("alsa.conf"));
    const std::string notes = dir.File("notes.txt"), text = dir.File("text.pmt"), voice = dir.File("voice.pmt"),
                      secret = dir.File("secret.pmt");
    ASSERT_TRUE(WriteWholeFile(notes, "Shopping list\nbread, milk\n"));
    TestDocumentContent silent;
    silent.paragraphs = 2;
    silent.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(text, silent));
    TestDocumentContent spoken;
    spoken.paragraphs = 2;
    spoken.soundAfter = 0;
    ASSERT_TRUE(WriteTestDocument(voice, spoken));
    ASSERT_TRUE(WriteTestDocument(secret, spoken));
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        ASSERT_EQ(lchown(e.path().c_str(), kUnprivilegedId, kUnprivilegedId), 0) << e.path();
    ASSERT_EQ(chown(dir.Path().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    ASSERT_EQ(chown(secret.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);

    // The boxes shown until the program is idle without one, as
    // "caption: text".
    auto boxesOfTheStart = [&](Program& program, Clock::time_point end) {
        std::vector<std::string> shown;
        while (MsLeft(end) > 0) {
            const long probe = program.SendProbe(end);
            Window box = FindMessageBox(d);
            while (!box && !program.Answered(probe) && MsLeft(end) > 0) {
                AwaitEvent(d, end);
                box = FindMessageBox(d);
            }
            if (!box)
                box = FindMessageBox(d);
            if (!box)
                return shown;
            shown.push_back(WmName(d, box) + ": " + MessageText(d, box));
            PressKey(d, XK_Return);
            if (!AwaitMessageBoxGone(d, box, end))
                break;
        }
        shown.push_back("(not idle)");
        return shown;
    };
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"a plain text", notes, {}},
        {"a document of text", text, {}},
        {"a document that may not be read", secret, {std::string(programTitle) + ": This file cannot be read\nAccess is denied."}},
        {"a document with sound", voice, {"Player: No sound card installed !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun run(d, kUnprivilegedId, {c.file}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        EXPECT_EQ(boxesOfTheStart(program, end), c.boxes);
        if (const char* folder = std::getenv("PELMARET_APP_PNG"))
            pel::headless::WritePng(WindowImage(d, win),
                                    (std::string(folder) + "/nocard_" + std::to_string(&c - cases) + ".png").c_str());
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
}

// Open of a file that is not there, its name typed on a Russian and a German
// keyboard into the program's own dialog: the message names the file in the
// letters it was typed in, drawn as the name field draws them, and tells
// programs that read the screen the same text.
TEST(SessionOnXvfb, TheMessageOfAMissingFileNamesItInTheLettersItWasTypedIn) {
    if (OnPath("setxkbmap").empty())
        GTEST_SKIP() << "setxkbmap is not installed (tools/install-deps.sh installs it)";
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const std::string display = xvfb.server.Display();

    TempDir dir;
    const std::string bin = dir.File("bin");
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);  // neither zenity nor kdialog: the program's own dialogs
    std::vector<std::string> env = EditorEnvironment(display, dir.Path());
    env.push_back("PATH=" + bin);
    // The dialog opens in the home folder: the test's own, which holds no
    // file of that name.
    StoreHomeFolderFor(dir.File("config"), dir.Path());
    const std::u16string name = u"Привет Grüße";
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    ProgramRun run(d, {}, env);
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no main window";
    Program program(d, win);
    ASSERT_TRUE(program.WaitIdle(end));
    PressKey(d, XK_o, false, true);
    const Window dialog = AwaitKeyboardWindow(d, "Open", end);
    ASSERT_NE(dialog, 0u) << "no Open dialog with the keyboard";
    Program open(d, dialog);
    ASSERT_TRUE(TypeTheName(d, display, dialog, "", end));
    ASSERT_TRUE(open.WaitIdle(end));
    const pel::Surface field = WindowImage(d, dialog);
    SaveScreen(d, dialog, "missing_typed");
    ASSERT_TRUE(PictureHolds(field, DialogTextAsUnicode(name, 0xFFFFFF)))
        << "the name field does not show the name typed";

    PressKey(d, XK_Return);
    const Window box = AwaitMessageBox(d, end);
    ASSERT_NE(box, 0u) << "no message";
    {
        Program shown(d, box);
        ASSERT_TRUE(shown.WaitIdle(end));
    }
    EXPECT_EQ(MessageText(d, box), "Привет Grüße\nFile not found.\nCheck the file name and try again.");
    const pel::Surface message = WindowImage(d, box);
    SaveScreen(d, box, "missing_message");
    ASSERT_GT(message.width, 1);
    EXPECT_TRUE(PictureHolds(message, DialogTextAsUnicode(name, message.Row(1)[1])))
        << "the message does not show the name as the name field does";
    PressKey(d, XK_Return);
    ASSERT_TRUE(AwaitMessageBoxGone(d, box, end)) << "the message stayed";
    PressKey(d, XK_Escape);
    ASSERT_TRUE(AwaitNamedWindowGone(d, "Open", end));
    ASSERT_TRUE(program.WaitIdle(end));
    EXPECT_EQ(run.CloseAndWait(win, end), 0);
}

// A recording made with the caret inside a word of a paragraph, taken out
// with Ctrl+Z and put back with Ctrl+Y, then saved and opened again: the
// file holds the words around the recording and every recorded frame, and
// the document opens again without a word.
TEST(SessionOnXvfb, ARecordingInsideAWordUndoneRedoneSavedAndOpenedAgain) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);

    TempDir dir;
    const std::vector<i16> speech = Speech();
    ASSERT_EQ(speech.size(), 120 * kFrame) << "the speech fixture is missing";
    const std::string microphone = dir.File("microphone.wav");
    ASSERT_TRUE(WriteWholeFile(microphone, WaveFile(speech)));
    std::vector<std::string> env = EditorEnvironment(xvfb.server.Display(), dir.Path());
    env.push_back("PELMARET_AUDIO_IN=" + microphone);
    const std::vector<i16> recorded(speech.begin() + kFrame, speech.end());
    std::vector<std::vector<u16>> frames;
    RoundTrip(recorded, &frames);
    TestDocumentContent content;
    content.paragraphs = 1;
    content.soundAfter = -1;
    const std::string path = dir.File("words.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const StoredDocumentContent before = ReadStoredDocument(path);
    ASSERT_TRUE(before.read);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(2 * kDeadlineMs);
    {
        SCOPED_TRACE("first run");
        ProgramRun run(d, {path}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        // "word0x0 wo|rd0x1".
        for (int i = 0; i < 10; ++i)
            PressKey(d, XK_Right);
        PressKey(d, XK_F8);
        ASSERT_TRUE(program.WaitIdle(end));
        ASSERT_TRUE(AwaitLetGo(run.Pid(), microphone, end)) << "the recording did not take the whole microphone";
        ASSERT_TRUE(program.WaitIdle(end));
        PressKey(d, XK_F8);
        ASSERT_TRUE(program.WaitIdle(end));
        SaveScreen(d, win, "inside_recorded");
        const pel::Surface recordedScreen = WindowImage(d, win);
        ASSERT_TRUE(program.Chord(XK_z, end));
        SaveScreen(d, win, "inside_undone");
        ASSERT_TRUE(program.Chord(XK_s, end));
        const StoredDocumentContent undone = ReadStoredDocument(path);
        EXPECT_EQ(undone.words, before.words);
        EXPECT_TRUE(undone.frames.empty());
        ASSERT_TRUE(program.Chord(XK_y, end));
        SaveScreen(d, win, "inside_redone");
        EXPECT_EQ(Drawn(WindowImage(d, win)), Drawn(recordedScreen)) << "Ctrl+Y did not bring the recording back";
        ASSERT_TRUE(program.Chord(XK_s, end));
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
    const StoredDocumentContent stored = ReadStoredDocument(path);
    ASSERT_TRUE(stored.read);
    std::vector<std::string> words = before.words;
    words[1] = "wo";
    words.insert(words.begin() + 2, "rd0x1");
    EXPECT_EQ(stored.words, words);
    EXPECT_EQ(stored.frames.size(), frames.size());
    EXPECT_TRUE(stored.frames == frames) << "the stored frames are not the speech's";
    {
        SCOPED_TRACE("second run");
        ProgramRun run(d, {path}, env);
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program program(d, win);
        ASSERT_TRUE(program.WaitIdle(end));
        SaveScreen(d, win, "inside_reopened");
        EXPECT_EQ(FindMessageBox(d), 0u) << MessageText(d, FindMessageBox(d));
        EXPECT_EQ(run.CloseAndWait(win, end), 0);
    }
}

}  // namespace
