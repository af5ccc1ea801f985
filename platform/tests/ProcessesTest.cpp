/*
 * Tests how the code starts other programs and hands work to the desktop. CreateProcessA runs a
 * program with its arguments passed unchanged and no shell, and its exit status comes back through
 * WaitForSingleObject and GetExitCodeProcess; ShellStatus wraps that round trip for shell scripts.
 * MAPISendMail and ShellExecuteA each become one run of xdg-email or xdg-open, found on PATH as
 * recorded programs whose argument lists Calls() returns and whose exit status the tests set, and
 * each status maps to a MAPI or shell result. SetProgramStartHook intercepts every start, and an
 * environment limit can end the wait for a hand-off early. The last test checks one private temp
 * folder per process and files made fresh inside it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/testsupport/ScopedEnv.h"
#include "foundation/testsupport/StandInPrograms.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/Processes.h"
#include "win/files.h"
#include "win/kernel.h"
#include "win/mapi.h"
#include "win/shell.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// Starts /bin/sh with a script and returns its exit status.
DWORD ShellStatus(const std::string& script) {
    // 0xFFFFFFFF is returned only when the start fails; no case expects it, so a failed start
    // shows up as a mismatch that names the script.
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA("/bin/sh", {"-c", script}, &pi))
        return 0xFFFFFFFFu;
    // The wait is capped at 10000 ms so a hung script fails the test instead of blocking it.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hThread, &code));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

TEST(CreateProcessA, RunsTheProgramWithItsArgumentsAndReportsHowItEnded) {
    // Each script decides how the shell ends; the second kills itself with SIGTERM (15), which is
    // expected back as 128 + 15 = 143, the shell's convention for a death by signal.
    struct Case {
        std::string script;
        DWORD status;
    } cases[] = {
        {"exit 7", 7},
        {"kill -TERM $$", 128 + 15},
        // Standard input is /dev/null; nothing beyond the standard streams is passed on.
        {"[ \"$(readlink /proc/$$/fd/0)\" = /dev/null ]", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellStatus(c.script), c.status) << c.script;
    // A descriptor opened without O_CLOEXEC survives exec unless CreateProcessA closes everything
    // above the standard streams; the script exits 1 if /proc/$$/fd/<n> exists in the child, so 0
    // means it was not inherited, and n of at least 3 keeps it clear of the standard streams.
    int leaked = open("/dev/null", O_RDONLY);  // without close-on-exec
    ASSERT_GE(leaked, 3);
    EXPECT_EQ(ShellStatus("[ -e /proc/$$/fd/" + std::to_string(leaked) + " ] && exit 1; exit 0"), 0u);
    close(leaked);

    PROCESS_INFORMATION pi{};
    // A missing absolute path and a name not found on PATH both fail with ERROR_FILE_NOT_FOUND; a
    // null program and a null process handle are refused too.
    EXPECT_FALSE(CreateProcessA("/no/such/program", {}, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CreateProcessA("no-such-program-on-the-path", {}, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CreateProcessA(nullptr, {}, &pi));
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeProcess(nullptr, &code));
}

TEST(CreateProcessA, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    TempDir dir;
    StandInPrograms programs({"helper"});
    const std::string planted = dir.File("planted");
    // Each argument breaks if a shell or word splitting touches it: a space, command-substitution
    // text that would create the planted file, quotes, an empty string, a newline and a leading
    // dash.
    const std::vector<std::string> args = {"a b", "$(touch " + planted + ")", "'\"", "", "line\nbreak", "-x"};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA("helper", args, &pi));  // found on PATH
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // argv[0] is expected to be the name as given, not the path found on PATH, followed by the
    // arguments unchanged.
    std::vector<std::string> want{"helper"};
    want.insert(want.end(), args.begin(), args.end());
    EXPECT_EQ(programs.Calls(), Calls{want});
    EXPECT_NE(access(planted.c_str(), F_OK), 0) << "no shell ran the text";
}

TEST(CreateProcessA, TheStartHookStandsInForEveryProgram) {
    Calls seen;
    bool answer = true;
    // The hook sees each argv before anything starts; returning true makes the start succeed and
    // false makes it fail. It captures seen and answer by reference, so it has to be cleared
    // before they go out of scope.
    pel::SetProgramStartHook([&](const std::vector<std::string>& args) {
        seen.push_back(args);
        return answer;
    });
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA("/opt/pelmaret/pelmaret", {"/opt/pelmaret/help.pmt"}, &pi));
    DWORD code = STILL_ACTIVE;
    // With the hook saying yes no real process runs: the handle is already signalled at a zero
    // timeout and the exit code is 0, not STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    answer = false;
    EXPECT_FALSE(CreateProcessA("/opt/pelmaret/pelmaret", {}, &pi));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // ShellExecuteA goes through the same hook as an xdg-open run, and the hook's refusal comes
    // back as SE_ERR_NOASSOC.
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "https://example.org", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    // Clearing the hook lets later tests start real programs.
    pel::SetProgramStartHook(nullptr);
    EXPECT_EQ(seen, (Calls{{"/opt/pelmaret/pelmaret", "/opt/pelmaret/help.pmt"},
                           {"/opt/pelmaret/pelmaret"},
                           {"xdg-open", "https://example.org"}}));
}

TEST(RunProgram, AProgramStillRunningAfterTheWaitHasStarted) {
    // A 20 ms wait on a one-second sleep ends with the program still running, which is reported as
    // Running rather than as a failure; a nonzero exit within the wait is Failed, and an empty
    // argument list is Missing.
    const pel::RunResult r = pel::RunProgram({"/bin/sh", "-c", "sleep 1"}, 20);
    EXPECT_EQ(r.outcome, pel::RunOutcome::Running);
    EXPECT_EQ(pel::RunProgram({"/bin/sh", "-c", "exit 4"}, 10000).outcome, pel::RunOutcome::Failed);
    EXPECT_EQ(pel::RunProgram({}, 10).outcome, pel::RunOutcome::Missing);
}

TEST(GetModuleFileNameA, IsTheRunningProgramsAbsolutePath) {
    char exe[PATH_MAX];
    // readlink adds no terminator, so the string is built from the length n; one byte of the
    // buffer is held back.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    const std::string want(exe, static_cast<size_t>(n));
    char buf[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(nullptr, buf, sizeof buf), want.size());
    EXPECT_EQ(std::string(buf), want);
    EXPECT_EQ(buf[0], '/');
    char small[5];
    // With a 5-byte buffer the result is the buffer size, 5, with ERROR_INSUFFICIENT_BUFFER set,
    // and the buffer holds the first 4 characters plus a terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), want.substr(0, 4));
}

class DesktopPrograms : public ::testing::Test {
protected:
    // Every test of this fixture runs against recorded xdg-email and xdg-open programs, made with
    // Path::Only, whose runs Calls() lists.
    DesktopPrograms() : programs({"xdg-email", "xdg-open"}, StandInPrograms::Path::Only) {}
    TempDir dir;
    StandInPrograms programs;
};

TEST_F(DesktopPrograms, MailIsOneRunOfXdgEmailWithEveryPartAsItsOwnArgument) {
    const std::string file = dir.File("voice mail.pmt");
    ASSERT_TRUE(WriteWholeFile(file, "QK"));
    // The body holds quotes, a newline and command-substitution text that would create the planted
    // file; it must reach xdg-email as one argument and never be run.
    const std::string note = "Hello \"you\",\nlisten: $(touch " + dir.File("planted") + ")";
    MapiFileDesc attachment{0, 0, 0xFFFFFFFFu, const_cast<LPSTR>(file.c_str()), const_cast<LPSTR>(file.c_str()), nullptr};
    MapiMessage message{};
    message.lpszSubject = const_cast<LPSTR>("Pelmaret Voice Mail");
    message.lpszNoteText = const_cast<LPSTR>(note.c_str());
    message.nFileCount = 1;
    message.lpFiles = &attachment;
    EXPECT_EQ(MAPISendMail(0, 0, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0), SUCCESS_SUCCESS);
    // Options come in the order subject, body, attachment, each value its own argument.
    EXPECT_EQ(programs.Calls(), (Calls{{"xdg-email", "--subject", "Pelmaret Voice Mail", "--body", note, "--attach", file}}));
    EXPECT_NE(access(dir.File("planted").c_str(), F_OK), 0);

    // Recipients: copies as options, the others at the end.
    MapiRecipDesc people[] = {{0, MAPI_TO, nullptr, const_cast<LPSTR>("SMTP:a@example.org"), 0, nullptr},
                              {0, MAPI_CC, const_cast<LPSTR>("c@example.org"), nullptr, 0, nullptr}};
    // This message has no subject, body or files, so no option for them appears; the TO address
    // loses its SMTP: prefix, and the CC recipient, which has only a name, is passed by that name.
    MapiMessage plain{};
    plain.nRecipCount = 2;
    plain.lpRecips = people;
    // Recorded calls build up across runs, so they are cleared before the second send.
    programs.ClearCalls();
    EXPECT_EQ(MAPISendMail(0, 0, &plain, 0, 0), SUCCESS_SUCCESS);
    EXPECT_EQ(programs.Calls(), (Calls{{"xdg-email", "--cc", "c@example.org", "a@example.org"}}));
}

TEST_F(DesktopPrograms, MailFailuresAreResultsTheCallerCanReport) {
    const std::string file = dir.File("a.pmt");
    ASSERT_TRUE(WriteWholeFile(file, "QK"));
    const std::string missing = dir.File("gone.pmt");
    MapiFileDesc there{0, 0, 0, const_cast<LPSTR>(file.c_str()), nullptr, nullptr};
    MapiFileDesc gone{0, 0, 0, const_cast<LPSTR>(missing.c_str()), nullptr, nullptr};
    MapiRecipDesc optionLike{0, MAPI_TO, nullptr, const_cast<LPSTR>("--help"), 0, nullptr};
    struct Case {
        const char* name;
        int status;  // of the stand-in; -1: xdg-email missing
        MapiFileDesc* file;
        MapiRecipDesc* recipient;
        ULONG result;
        size_t runs;
    } cases[] = {
        {"no mail program", 3, &there, nullptr, MAPI_E_NOT_SUPPORTED, 1},
        {"failed", 1, &there, nullptr, MAPI_E_FAILURE, 1},
        {"attachment vanished", 2, &there, nullptr, MAPI_E_ATTACHMENT_NOT_FOUND, 1},
        {"xdg-email missing", -1, &there, nullptr, MAPI_E_NOT_SUPPORTED, 0},
        {"attachment missing", 0, &gone, nullptr, MAPI_E_ATTACHMENT_NOT_FOUND, 0},
        {"an address like an option", 0, &there, &optionLike, MAPI_E_INVALID_RECIPS, 0},
    };
    // Each case makes its own recorded programs, so the run count starts at zero. Exit statuses 3,
    // 1 and 2 map to MAPI_E_NOT_SUPPORTED, MAPI_E_FAILURE and MAPI_E_ATTACHMENT_NOT_FOUND, while a
    // missing attachment, an address starting with a dash and a missing xdg-email are refused with
    // no run at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInPrograms mail({"xdg-email"}, StandInPrograms::Path::Only);
        if (c.status < 0)
            mail.Remove("xdg-email");
        else
            mail.SetStatus("xdg-email", c.status);
        MapiMessage m{};
        m.nFileCount = 1;
        m.lpFiles = c.file;
        m.nRecipCount = c.recipient ? 1 : 0;
        m.lpRecips = c.recipient;
        EXPECT_EQ(MAPISendMail(0, 0, &m, 0, 0), c.result);
        EXPECT_EQ(mail.Calls().size(), c.runs);
    }
    // A null message is refused before anything is started.
    EXPECT_EQ(MAPISendMail(0, 0, nullptr, 0, 0), MAPI_E_INVALID_MESSAGE);
}

TEST_F(DesktopPrograms, OpeningRunsXdgOpenWithTheAddressAsOneArgument) {
    struct Case {
        const char* verb;
        std::string file;
        int status;  // of the stand-in; -1: xdg-open missing
        intptr_t result;  // 33: started
        std::vector<std::string> args;  // empty: nothing started
    } cases[] = {
        {"open", "https://example.org/a b?x=1&y=$(id)", 0, 33, {"xdg-open", "https://example.org/a b?x=1&y=$(id)"}},
        {nullptr, "file:///tmp/pelmaret print.html", 0, 33, {"xdg-open", "file:///tmp/pelmaret print.html"}},
        {"OPEN", "-rf", 0, 33, {"xdg-open", "./-rf"}},
        {"open", "/no/such/file", 2, SE_ERR_FNF, {"xdg-open", "/no/such/file"}},
        {"open", "x.unknown", 3, SE_ERR_NOASSOC, {"xdg-open", "x.unknown"}},
        {"open", "x.html", 4, SE_ERR_DDEFAIL, {"xdg-open", "x.html"}},
        {"open", "x.html", -1, SE_ERR_NOASSOC, {}},
        {"print", "x.html", 0, SE_ERR_NOASSOC, {}},
        {"open", "", 0, SE_ERR_FNF, {}},
    };
    // A null verb acts as open and the verb ignores case, while any other verb, like print, starts
    // nothing and gives SE_ERR_NOASSOC. A name starting with a dash is passed as ./-rf so xdg-open
    // cannot take it for an option. Exit statuses 2, 3 and 4 map to SE_ERR_FNF, SE_ERR_NOASSOC and
    // SE_ERR_DDEFAIL, and an empty file name fails as SE_ERR_FNF without a run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.status));
        StandInPrograms opener({"xdg-open"}, StandInPrograms::Path::Only);
        if (c.status < 0)
            opener.Remove("xdg-open");
        else
            opener.SetStatus("xdg-open", c.status);
        HINSTANCE r = ShellExecuteA(nullptr, c.verb, c.file.c_str(), nullptr, nullptr, 1);
        EXPECT_EQ(reinterpret_cast<intptr_t>(r), c.result);
        EXPECT_EQ(opener.Calls(), c.args.empty() ? Calls{} : Calls{c.args});
    }
    // Passing parameters for the opened item is refused with SE_ERR_NOASSOC.
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "x.html", "--extra", nullptr, 1)), SE_ERR_NOASSOC);
}

// A mail to hand over: one attached file.
struct OneFileMail {
    // lpszPathName and lpFiles point at this object's own members, so the object must stay put
    // while message is in use; a copy would keep pointing into the original.
    explicit OneFileMail(const std::string& path) : file(path) {
        attachment.lpszPathName = file.data();
        message.nFileCount = 1;
        message.lpFiles = &attachment;
    }
    std::string file;
    MapiFileDesc attachment{};
    MapiMessage message{};
};

intptr_t Opened(const char* address) {
    return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", address, nullptr, nullptr, 1));
}

// How long the desktop's programs try before they end, in the cases that
// let them end late: the first seconds of a hand-off, past a quick answer.
constexpr auto kLate = std::chrono::seconds(4);

TEST_F(DesktopPrograms, AHandOffsResultIsTheProgramsOwnHoweverLateItComes) {
    const std::string file = dir.File("late.pmt");
    ASSERT_TRUE(WriteWholeFile(file, "QK"));
    // xdg-utils' statuses: 3 no program for it, 4 the program failed.
    struct Case {
        int mailStatus;
        ULONG mailResult;
        int openStatus;
        intptr_t openResult;
    } cases[] = {
        {3, MAPI_E_NOT_SUPPORTED, 4, SE_ERR_DDEFAIL},
        {0, SUCCESS_SUCCESS, 0, 33},
    };
    // Held programs do not end until Release, so neither call can answer before the test lets it.
    programs.Hold("xdg-email");
    programs.Hold("xdg-open");
    // Recorded calls build up over the cases, so the awaited count grows by two each turn: 2, then
    // 4.
    size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mailStatus);
        OneFileMail mail(file);
        auto mailed = std::async(std::launch::async, [&mail] { return MAPISendMail(0, 0, &mail.message, 0, 0); });
        auto opened = std::async(std::launch::async, [] { return Opened("https://example.org/late"); });
        runs += 2;
        ASSERT_TRUE(programs.AwaitCalls(runs));
        // Neither call answers while its program still tries.
        const auto late = std::chrono::steady_clock::now() + kLate;
        EXPECT_EQ(mailed.wait_until(late), std::future_status::timeout) << "answered before xdg-email ended";
        EXPECT_EQ(opened.wait_until(late), std::future_status::timeout) << "answered before xdg-open ended";
        // The status given here decides each result: in the first case 3 makes MAPISendMail return
        // MAPI_E_NOT_SUPPORTED and 4 makes ShellExecuteA return SE_ERR_DDEFAIL.
        ASSERT_TRUE(programs.Release("xdg-email", c.mailStatus));
        ASSERT_TRUE(programs.Release("xdg-open", c.openStatus));
        EXPECT_EQ(mailed.get(), c.mailResult);
        EXPECT_EQ(opened.get(), c.openResult);
    }
}

TEST_F(DesktopPrograms, AProgramStillRunningAfterTheLimitHasTakenItAndIsReapedWhenItEnds) {
    const std::string file = dir.File("kept.pmt");
    ASSERT_TRUE(WriteWholeFile(file, "QK"));
    // With a 100 ms limit and both programs held, both calls are expected to return success,
    // SUCCESS_SUCCESS and 33, without waiting for the programs to end.
    ScopedEnv limit("PELMARET_HANDOFF_LIMIT_MS", "100");
    programs.Hold("xdg-email");
    programs.Hold("xdg-open");
    OneFileMail mail(file);
    EXPECT_EQ(MAPISendMail(0, 0, &mail.message, 0, 0), SUCCESS_SUCCESS);
    EXPECT_EQ(Opened("https://example.org/kept"), 33);
    ASSERT_TRUE(programs.AwaitCalls(2));
    for (const char* name : {"xdg-email", "xdg-open"}) {
        SCOPED_TRACE(name);
        ASSERT_GT(programs.HeldPid(name), 0);
        // Any state but 0 or Z, the zombie state, counts as still running.
        const char state = programs.HeldRunState(name);
        EXPECT_TRUE(state != 0 && state != 'Z') << "still running: " << state;
        // What it says when it ends is no longer anybody's answer; it is
        // waited for all the same.
        ASSERT_TRUE(programs.Release(name, 4));
        // The held process is expected to vanish entirely once released, so no zombie is left
        // behind after its late end.
        EXPECT_TRUE(programs.AwaitHeldRunGone(name)) << "left as " << programs.HeldRunState(name);
    }
}

TEST(PrivateTempFolder, OnePrivateFolderPerProcessWithFreshExclusiveFiles) {
    TempDir tmp;
    // TMPDIR points into a TempDir, so the private folder is made there and removed with it.
    ScopedEnv tmpdir("TMPDIR", tmp.Path().c_str());
    // Whatever an earlier test made goes, so that the folder is made here.
    const std::string before = pel::PrivateTempFolder();
    ASSERT_FALSE(before.empty());
    // Removing whatever folder an earlier call cached forces the next call to create one under
    // this TMPDIR.
    std::filesystem::remove_all(before);
    const std::string folder = pel::PrivateTempFolder();
    ASSERT_EQ(folder.rfind(tmp.Path() + "/pelmaret-", 0), 0u) << folder;
    // The name is TMPDIR, a slash, the prefix and six more characters, the length of the XXXXXX in
    // the check.
    EXPECT_EQ(folder.size(), tmp.Path().size() + std::strlen("/pelmaret-XXXXXX"));
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(pel::PrivateTempFolder(), folder);  // one per process

    // A link planted under the name is replaced, never followed.
    const std::string outside = tmp.File("precious");
    ASSERT_TRUE(WriteWholeFile(outside, "keep"));
    // The symlink under the target name points at a file outside the folder; CreatePrivateTempFile
    // must replace it with an empty regular file of mode 0600 and leave the outside file's
    // contents alone.
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/Pelmaret_file.pmt").c_str()), 0);
    const std::string copy = pel::CreatePrivateTempFile("Pelmaret_file.pmt");
    EXPECT_EQ(copy, folder + "/Pelmaret_file.pmt");
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(ReadWholeFile(outside), "keep");
    // An earlier file of the name is emptied by being made anew.
    ASSERT_TRUE(WriteWholeFile(copy, "old"));
    EXPECT_EQ(pel::CreatePrivateTempFile("Pelmaret_file.pmt"), copy);
    EXPECT_EQ(ReadWholeFile(copy), "");
    // An empty name, a name with a slash and the dot entries do not name a plain file inside the
    // folder; each returns an empty path with ERROR_INVALID_NAME.
    for (const char* bad : {"", "a/b", ".", ".."}) {
        EXPECT_EQ(pel::CreatePrivateTempFile(bad), "") << bad;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << bad;
    }
    // A folder that has gone is made anew.
    ASSERT_GT(std::filesystem::remove_all(folder), 0u);
    // After the folder is removed a new one is made, under a different name.
    const std::string again = pel::PrivateTempFolder();
    EXPECT_FALSE(again.empty());
    EXPECT_NE(again, folder);
    std::filesystem::remove_all(again);
}

}  // namespace
