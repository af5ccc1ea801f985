// The real program made to end from outside, on an X server of the test's
// own: its display killed, SIGTERM, SIGHUP. A changed document is kept in a
// recovery file that holds what the person typed (the same content as the
// program's own Ctrl+S of the same typing), named on standard error; an
// unchanged one leaves nothing. The document file itself stays as it was.
// The next start names the recovery file in a message, and the start after
// that says nothing more. A recording under way is kept with the rest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordedSpeech.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;
const char kKeptSaying[] = "pelmaret: the unsaved changes were kept in ";
const char kTyped[] = "hello there ";

// The program on a display with its own home folder below folder (and a
// document to open, when given); standard error goes to folder/stderr.txt.
std::unique_ptr<ProgramRun> StartIn(Display* d, const std::string& display, const std::string& folder,
                                    const std::string& document) {
    std::vector<std::string> args;
    if (!document.empty())
        args.push_back(document);
    return std::make_unique<ProgramRun>(d, args, EditorEnvironment(display, folder), folder + "/stderr.txt");
}

std::unique_ptr<Display, int (*)(Display*)> Connect(const XvfbServer& server) {
    std::unique_ptr<Display, int (*)(Display*)> d(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    if (d) {
        XSelectInput(d.get(), DefaultRootWindow(d.get()), SubstructureNotifyMask);
        XSync(d.get(), False);
    }
    return d;
}

// The document is played as it opens: stopped, then the caret at its start
// whatever the playback reached, and the words typed there.
bool TypeAtTheStart(Display* d, Program& x, Clock::time_point end) {
    PressKey(d, XK_F10);
    if (!x.WaitIdle(end) || !x.Chord(XK_Home, end))
        return false;
    TypeText(d, kTyped);
    return x.WaitIdle(end);
}

// The path that standard error names as the recovery file, or "".
std::string KeptPath(const std::string& said) {
    const size_t at = said.find(kKeptSaying);
    if (at == std::string::npos)
        return "";
    const size_t from = at + sizeof kKeptSaying - 1;
    return said.substr(from, said.find('\n', from) - from);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().string());
    return names;
}

void ExpectSameContent(const StoredDocumentContent& a, const StoredDocumentContent& b) {
    EXPECT_TRUE(a.read && b.read);
    EXPECT_EQ(a.words, b.words);
    for (size_t i = 0; i < a.words.size() && i < b.words.size(); ++i)
        if (a.words[i] != b.words[i]) {
            ADD_FAILURE() << "word " << i << ": " << a.words[i] << " / " << b.words[i];
            break;
        }
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.paragraphs, b.paragraphs);
    EXPECT_EQ(a.tables, b.tables);
}

TEST(UnsavedWorkOnXvfb, AChangedDocumentIsKeptWhenTheProgramIsEndedFromOutsideAndTheNextStartSaysWhere) {
    XvfbServer server;
    std::string why;
    if (!server.Start(1024, 768, kDeadlineMs, why))
        GTEST_SKIP() << why;
    auto display = Connect(server);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    TempDir dir;
    TestDocumentContent content;
    content.paragraphs = 2;
    content.soundAfter = 0;
    content.soundBlocks = 4;
    content.tableAndPicture = true;
    const std::string original = dir.File("original.pmt");
    ASSERT_TRUE(WriteTestDocument(original, content));
    const std::string originalBytes = ReadWholeFile(original);

    // The oracle: the same typing, saved by the program's own Ctrl+S.
    StoredDocumentContent expected;
    {
        SCOPED_TRACE("typed and saved");
        const std::string folder = dir.File("saved");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string doc = folder + "/doc.pmt";
        std::filesystem::copy_file(original, doc);
        auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        auto run = StartIn(d, server.Display(), folder, doc);
        ASSERT_TRUE(run->Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program x(d, win);
        ASSERT_TRUE(x.WaitIdle(end));
        ASSERT_TRUE(TypeAtTheStart(d, x, end));
        ASSERT_TRUE(x.Chord(XK_s, end));
        EXPECT_EQ(run->CloseAndWait(win, end), 0);
        expected = ReadStoredDocument(doc);
        ASSERT_TRUE(expected.read);
        ASSERT_GE(expected.words.size(), 2u);
        EXPECT_EQ(expected.words[0], "hello");
        EXPECT_EQ(expected.words[1], "there");
    }

    enum Fault { kDisplayKilled, kTerm, kHangUp };
    const struct {
        const char* name;
        Fault fault;
        bool changed;
        bool startAgain;  // and see what the next starts say
    } cases[] = {
        {"the display killed under a changed document", kDisplayKilled, true, true},
        {"SIGTERM to a changed document", kTerm, true, true},
        {"SIGHUP to a changed document", kHangUp, true, false},
        {"the display killed under an unchanged document", kDisplayKilled, false, false},
        {"SIGTERM to an unchanged document", kTerm, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.File("run" + std::to_string(++n));
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string doc = folder + "/doc.pmt";
        std::filesystem::copy_file(original, doc);
        const std::string recovered = folder + "/state/pelmaret/recovered";
        // A display of its own for the one that is killed.
        std::unique_ptr<XvfbServer> own;
        auto ownDisplay = std::unique_ptr<Display, int (*)(Display*)>(nullptr, XCloseDisplay);
        Display* on = d;
        if (c.fault == kDisplayKilled) {
            own = std::make_unique<XvfbServer>();
            ASSERT_TRUE(own->Start(800, 600, kDeadlineMs, why)) << why;
            ownDisplay = Connect(*own);
            on = ownDisplay.get();
            ASSERT_NE(on, nullptr);
        }
        auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        auto run = StartIn(on, own ? own->Display() : server.Display(), folder, doc);
        ASSERT_TRUE(run->Started());
        const Window win = AwaitProgramWindow(on, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program x(on, win);
        ASSERT_TRUE(x.WaitIdle(end));
        if (c.changed) {
            ASSERT_TRUE(TypeAtTheStart(on, x, end));
        }
        switch (c.fault) {
        case kDisplayKilled:
            ownDisplay.reset();
            own.reset();
            break;
        case kTerm:
            kill(run->Pid(), SIGTERM);
            break;
        case kHangUp:
            kill(run->Pid(), SIGHUP);
            break;
        }
        const int status = run->Ended(end);
        ASSERT_NE(status, -1) << "the program did not end";
        if (c.fault == kDisplayKilled)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == (c.fault == kTerm ? SIGTERM : SIGHUP))
                << "wait status " << status;
        const std::string said = run->Said();
        EXPECT_EQ(ReadWholeFile(doc), originalBytes) << "the document file was touched";
        const std::vector<std::string> kept = FilesIn(recovered);
        if (!c.changed) {
            EXPECT_EQ(kept.size(), 0u);
            EXPECT_EQ(KeptPath(said), "") << said;
            continue;
        }
        const std::string path = KeptPath(said);
        ASSERT_EQ(kept, std::vector<std::string>{path}) << said;
        EXPECT_EQ(path.rfind(recovered + "/doc_", 0), 0u) << path;
        ExpectSameContent(ReadStoredDocument(path), expected);
        if (!c.startAgain)
            continue;

        // The next start says where the document was kept; the one after
        // that says nothing.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "next start" : "the start after");
            end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
            auto again = StartIn(d, server.Display(), folder, "");
            ASSERT_TRUE(again->Started());
            if (start == 0) {
                const Window box = AwaitMessageBox(d, end);
                ASSERT_NE(box, 0u) << "no message at the next start";
                EXPECT_NE(MessageText(d, box).find(path), std::string::npos) << MessageText(d, box);
                PressKey(d, XK_Return);
            }
            const Window main = AwaitProgramWindow(d, end);
            ASSERT_NE(main, 0u);
            Program y(d, main);
            ASSERT_TRUE(y.WaitIdle(end));
            EXPECT_EQ(FindMessageBox(d), 0u) << "a message is still up";
            EXPECT_EQ(again->CloseAndWait(main, end), 0);
            EXPECT_TRUE(std::filesystem::exists(path)) << "the recovery file went";
        }
    }
}

// Under folders far beyond 260 bytes (Cyrillic, two bytes a letter): the
// program starts with a home folder of that length, keeps the unsaved work
// of an untitled document ended by SIGTERM in a state folder of that length,
// and the next start names the kept file whole.
TEST(UnsavedWorkOnXvfb, UnderLongFoldersTheWorkIsKeptAndTheNextStartNamesItWhole) {
    XvfbServer server;
    std::string why;
    if (!server.Start(1024, 768, kDeadlineMs, why))
        GTEST_SKIP() << why;
    auto display = Connect(server);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    for (size_t bytes : {size_t(300), size_t(1000)}) {
        SCOPED_TRACE(bytes);
        TempDir dir;
        const std::string folder = MakeLongCyrillicFolder(dir.Path(), bytes);
        ASSERT_EQ(folder.size(), bytes);
        // $HOME and $XDG_CONFIG_HOME stay short: fontconfig, which reads
        // its settings under them, leaks its own memory when they are long.
        std::vector<std::string> environment = EditorEnvironment(server.Display(), folder);
        const std::string config = dir.Path() + "/config";
        for (std::string& v : environment) {
            if (v.rfind("HOME=", 0) == 0)
                v = "HOME=" + dir.Path();
            if (v.rfind("XDG_CONFIG_HOME=", 0) == 0)
                v = "XDG_CONFIG_HOME=" + config;
        }
        StoreHomeFolderFor(config, folder);
        auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun run(d, {}, environment, folder + "/stderr.txt");
        ASSERT_TRUE(run.Started());
        const Window win = AwaitProgramWindow(d, end);
        ASSERT_NE(win, 0u) << "no main window";
        Program x(d, win);
        ASSERT_TRUE(x.WaitIdle(end));
        ASSERT_TRUE(TypeAtTheStart(d, x, end));
        kill(run.Pid(), SIGTERM);
        const int status = run.Ended(end);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
        const std::string said = run.Said();
        const std::string path = KeptPath(said);
        const std::string recovered = folder + "/state/pelmaret/recovered";
        ASSERT_EQ(FilesIn(recovered), std::vector<std::string>{path}) << said;
        EXPECT_EQ(path.rfind(recovered + "/untitled_", 0), 0u) << path;
        const StoredDocumentContent kept = ReadStoredDocument(path);
        ASSERT_TRUE(kept.read);
        ASSERT_GE(kept.words.size(), 2u);
        EXPECT_EQ(kept.words[0], "hello");
        EXPECT_EQ(kept.words[1], "there");

        end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        ProgramRun again(d, {}, environment, folder + "/stderr.txt");
        ASSERT_TRUE(again.Started());
        const Window box = AwaitMessageBox(d, end);
        ASSERT_NE(box, 0u) << "no message at the next start";
        EXPECT_NE(MessageText(d, box).find(path + "\n"), std::string::npos) << MessageText(d, box);
        PressKey(d, XK_Return);
        const Window main = AwaitProgramWindow(d, end);
        ASSERT_NE(main, 0u);
        Program y(d, main);
        ASSERT_TRUE(y.WaitIdle(end));
        EXPECT_EQ(again.CloseAndWait(main, end), 0) << again.Said();
    }
}

// A recording under way when SIGTERM comes is stopped into the document and
// kept: the recovery file holds the frames of what the microphone gave.
TEST(UnsavedWorkOnXvfb, ARecordingUnderWayIsKeptWhenTheProgramGetsSigterm) {
    XvfbServer server;
    std::string why;
    if (!server.Start(1024, 768, kDeadlineMs, why))
        GTEST_SKIP() << why;
    auto display = Connect(server);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    TempDir dir;
    const std::vector<i16> speech = Speech();
    ASSERT_EQ(speech.size(), 120 * kSpeechFrame) << "the speech fixture is missing";
    const std::string microphone = dir.File("microphone.wav");
    ASSERT_TRUE(WriteWholeFile(microphone, WaveFile(speech)));
    // The very first buffer a process records is dropped.
    std::vector<std::vector<u16>> frames;
    RoundTrip(std::vector<i16>(speech.begin() + kSpeechFrame, speech.end()), &frames);
    const std::string folder = dir.File("run");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::vector<std::string> env = EditorEnvironment(server.Display(), folder);
    env.push_back("PELMARET_AUDIO_IN=" + microphone);

    auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    ProgramRun run(d, {}, env, folder + "/stderr.txt");
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no main window";
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end));
    // F8 records until the microphone's file is used up; the recording is
    // still under way then.
    PressKey(d, XK_F8);
    ASSERT_TRUE(x.WaitIdle(end));
    ASSERT_TRUE(AwaitLetGo(run.Pid(), microphone, end)) << "the recording did not take the whole microphone";
    ASSERT_TRUE(x.WaitIdle(end));
    kill(run.Pid(), SIGTERM);
    const int status = run.Ended(end);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
    const std::string said = run.Said();
    const std::string path = KeptPath(said);
    ASSERT_EQ(FilesIn(folder + "/state/pelmaret/recovered"), std::vector<std::string>{path}) << said;
    const StoredDocumentContent kept = ReadStoredDocument(path);
    ASSERT_TRUE(kept.read) << path;
    EXPECT_EQ(kept.frames.size(), frames.size());
    EXPECT_TRUE(kept.frames == frames) << "the kept frames are not the microphone's speech";
}

}  // namespace
