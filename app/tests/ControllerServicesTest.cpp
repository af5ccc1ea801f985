// The services that reach outside the editor, with recording stand-ins for
// the desktop's mail program and opener: the mailed file, the page to print,
// the help document in a second editor, the maker's web page and the
// command line's send mode.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ControllerFixture.h"
#include "app/EmailSending.h"
#include "app/FileUri.h"
#include "app/HandOffs.h"
#include "document/BlQK.h"
#include "document/FileQK.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/ScopedEnv.h"
#include "foundation/testsupport/StandInPrograms.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"
#include "win/files.h"
#include "win/kernel.h"
#include "win/mapi.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;
using Args = std::vector<std::string>;

const char* const kNote =
    "To listen this voice message you need Pelmaret Zadezezuda editor. If you do not have Pelmaret installed, "
    "click here,\n https://www.kestrovale.com/pelmaret/ and get Pelmaret.";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return in ? s.str() : std::string("<unreadable>");
}

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string ThisProgram() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? std::string(self, size_t(n)) : std::string();
}

// The message boxes shown so far, joined.
std::string Shown() {
    std::string all;
    for (const hl::ModalRecord& r : hl::ModalLog())
        all += r.text + "\n";
    return all;
}

// Exactly one message box, saying `said` among its words, was shown; none
// when `said` is null.
void ExpectTold(const char* said) {
    ASSERT_EQ(hl::ModalLog().size(), said ? 1u : 0u) << Shown();
    if (said) {
        EXPECT_NE(hl::ModalLog()[0].text.find(said), std::string::npos) << Shown();
    }
}

// Waits until the hand-offs to the desktop's programs have ended and shows
// what they posted to the window.
void AwaitHandOffsShown() {
    ASSERT_TRUE(AwaitHandOffs(60000)) << "a hand-off still runs";
    hl::Pump();
}

// How long the desktop's programs try before they end, in the cases that
// let them end late: the first seconds of a hand-off, past a quick answer.
constexpr DWORD kLateMs = 4000;

// A web page asked for with a browser opener (xdg-open) on the path, and
// with none.
struct BrowserCase {
    const char* name;
    bool opener;
    const char* said;
};
constexpr BrowserCase kBrowserCases[] = {
    {"the browser opens the page", true, nullptr},
    {"no opener", false, "no web browser could be started"},
};

class ServicesTest : public ControllerTest {
protected:
    FileQK& File() { return *controller->GetFile(); }
    void Modify() { controller->HandleKey(WinMsg{'x', WM_CHAR, 0}); }
};

TEST_F(ServicesTest, SendsTheDocumentOrItsCopyToTheMailProgram) {
    enum class Mail { Takes, Fails, Missing };
    struct Case {
        const char* name;
        bool modify;
        bool saveFails;
        Mail mail;
        bool sendsCopy;    // else its own file, when anything is sent
        const char* said;  // part of the message shown; null: none
    };
    const Case cases[] = {
        {"modified: a copy", true, false, Mail::Takes, true, nullptr},
        {"saved and unmodified: its own file", false, false, Mail::Takes, false, nullptr},
        {"the copy cannot be saved", true, true, Mail::Takes, true, "Error writing to the file"},
        {"the mail program fails", false, false, Mail::Fails, false, "the mail program (xdg-email) failed"},
        {"no mail program", true, false, Mail::Missing, true, "no mail program could be started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(TestDocumentContent{.paragraphs = 3, .soundAfter = 1, .soundBlocks = 8});
        Build();
        StandInPrograms programs({"xdg-email"}, StandInPrograms::Path::Only);
        if (c.mail == Mail::Fails)
            programs.SetStatus("xdg-email", 4);
        if (c.mail == Mail::Missing)
            programs.Remove("xdg-email");
        // Named as the open command names a document it opens.
        const std::string own = dir.File("doc.pmt");
        File().name.Assign(own.c_str());
        const std::string before = ReadWhole(own);
        if (c.modify)
            Modify();
        ASSERT_EQ(controller->GetUndoStack()->AtSavedPosition(), !c.modify);
        const std::string copy = pel::PrivateTempFolder() + "/Pelmaret_file.pmt";
        std::filesystem::remove(copy);

        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (c.saveFails) {
            // The file system takes no more than 64 bytes of a file.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = 64;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        controller->FileSendEmail();
        setrlimit(RLIMIT_FSIZE, &saved);
        AwaitHandOffsShown();

        // The document keeps its name, its marker and its file.
        EXPECT_STREQ(File().name.Text(), own.c_str());
        EXPECT_EQ(controller->GetUndoStack()->AtSavedPosition(), !c.modify);
        EXPECT_EQ(ReadWhole(own), before);
        const std::string attached = c.sendsCopy ? copy : own;
        if (c.sendsCopy && !c.saveFails) {
            const std::string oracle = dir.File("oracle.pmt");
            ASSERT_TRUE(File().Save(StringA(oracle.c_str())));
            EXPECT_EQ(ReadWhole(copy), ReadWhole(oracle));
            EXPECT_NE(ReadWhole(copy), before);
        }
        const std::vector<Args> expected =
            c.saveFails || c.mail == Mail::Missing
                ? std::vector<Args>{}
                : std::vector<Args>{{"xdg-email", "--subject", "Pelmaret Voice Mail", "--body", kNote, "--attach",
                                     attached}};
        EXPECT_EQ(programs.Calls(), expected);
        ExpectTold(c.said);
        if (c.said && !c.saveFails && !hl::ModalLog().empty()) {
            EXPECT_EQ(hl::ModalLog()[0].owner, Window());
        }
        controller.reset();
        main.reset();
        hl::Pump();
        hl::ClearModal();
    }
}

// The mail program and the browser may try for seconds before they fail:
// the window answers meanwhile, and the failure is told when it comes, in
// the words of a quick one.
TEST_F(ServicesTest, AMailOrAPageThatFailsLateIsToldWhenItFails) {
    Show(TestDocumentContent{.paragraphs = 2, .soundAfter = 1, .soundBlocks = 4});
    Build();
    StandInPrograms programs({"xdg-email", "xdg-open"}, StandInPrograms::Path::Only);
    File().name.Assign(dir.File("doc.pmt").c_str());
    // xdg-utils' statuses: 3 no program for it, 4 the program failed.
    programs.SetStatus("xdg-email", 3);
    programs.SetStatus("xdg-open", 4);
    controller->FileSendEmail();
    controller->FilePrint();
    AwaitHandOffsShown();
    std::multiset<std::string> quick;
    for (const hl::ModalRecord& r : hl::ModalLog())
        quick.insert(r.text);
    ASSERT_EQ(quick.size(), 2u) << Shown();
    hl::ClearModal();

    programs.Hold("xdg-email");
    programs.Hold("xdg-open");
    programs.ClearCalls();
    controller->FileSendEmail();
    controller->FilePrint();
    ASSERT_TRUE(programs.AwaitCalls(2));
    // Both programs still try after the first seconds, and nothing is said
    // meanwhile; the window's messages go on.
    EXPECT_FALSE(AwaitHandOffs(kLateMs)) << "a hand-off ended before its program";
    hl::Pump();
    EXPECT_TRUE(hl::ModalLog().empty()) << Shown();
    ASSERT_TRUE(programs.Release("xdg-email", 3));
    ASSERT_TRUE(programs.Release("xdg-open", 4));
    AwaitHandOffsShown();
    std::multiset<std::string> late;
    for (const hl::ModalRecord& r : hl::ModalLog()) {
        late.insert(r.text);
        EXPECT_EQ(r.owner, Window());
    }
    EXPECT_EQ(late, quick) << Shown();
    bool mail = false, page = false;
    for (const std::string& text : late) {
        mail |= text.find("no mail program could be started") != std::string::npos;
        page |= text.find("The page to print cannot be shown: the web browser (xdg-open) failed.") != std::string::npos;
    }
    EXPECT_TRUE(mail && page) << Shown();
}

// Paths far beyond 260 bytes (Cyrillic, two bytes a letter) reach the mail
// program whole: a saved document's own path, and the copy of a modified one
// in the private folder of a temporary folder ($TMPDIR) of that length. A
// temporary folder the system refuses (beyond 4095 bytes) is told with the
// system's reason, and nothing is sent.
TEST_F(ServicesTest, LongPathsReachTheMailProgramWhole) {
    const struct Case {
        const char* what;
        size_t folder;  // bytes of the document's folder; 0: none (a copy is sent)
        size_t temp;    // bytes of $TMPDIR; 0: as it is; beyond 4095: never made
        const char* said;
    } cases[] = {
        {"saved, in a folder of 300 bytes", 300, 0, nullptr},
        {"saved, in a folder of 1000 bytes", 1000, 0, nullptr},
        {"modified, the temporary folder of 1100 bytes", 0, 1100, nullptr},
        {"modified, the temporary folder beyond 4095 bytes", 0, 4200,
         "The document was not sent: its copy cannot be made in the temporary folder.\n"
         "The file name or path is too long."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(TestDocumentContent{.paragraphs = 3, .soundAfter = 1, .soundBlocks = 8});
        Build();
        StandInPrograms programs({"xdg-email"}, StandInPrograms::Path::Only);
        TempDir here;
        std::string own = dir.File("doc.pmt");
        if (c.folder) {
            const std::string folder = MakeLongCyrillicFolder(here.Path(), c.folder);
            ASSERT_EQ(folder.size(), c.folder);
            const std::string moved = folder + "/" + LongCyrillicName(40) + ".pmt";
            std::filesystem::copy_file(own, moved);
            own = moved;
        }
        File().name.Assign(own.c_str());
        if (!c.folder)
            Modify();
        std::string temp;
        if (c.temp) {
            temp = c.temp <= 4095 ? MakeLongCyrillicFolder(here.Path(), c.temp) : here.Path();
            while (temp.size() < c.temp)
                temp += "/" + LongCyrillicName(std::min<size_t>(200, c.temp - temp.size() - 1));
            ASSERT_EQ(temp.size(), c.temp);
            // The private folder is made anew, in the temporary folder.
            std::error_code ignored;
            std::filesystem::remove_all(pel::PrivateTempFolder(), ignored);
        }
        ScopedEnv tmpdir("TMPDIR", c.temp ? temp.c_str() : std::getenv("TMPDIR"));
        controller->FileSendEmail();
        AwaitHandOffsShown();

        const std::vector<Args> calls = programs.Calls();
        if (c.said) {
            EXPECT_TRUE(calls.empty());
            ExpectTold(c.said);
            EXPECT_EQ(hl::ModalLog().size(), 1u);
            if (!hl::ModalLog().empty()) {
                EXPECT_EQ(hl::ModalLog()[0].text, c.said);
            }
        } else {
            ExpectTold(nullptr);
            ASSERT_EQ(calls.size(), 1u);
            ASSERT_EQ(calls[0].size(), 7u);
            const std::string attached = calls[0][6];
            EXPECT_EQ(calls[0], (Args{"xdg-email", "--subject", "Pelmaret Voice Mail", "--body", kNote, "--attach",
                                      attached}));
            if (c.folder) {
                EXPECT_EQ(attached, own);
            } else {
                // <$TMPDIR>/pelmaret-XXXXXX/Pelmaret_file.pmt
                const std::string prefix = temp + "/pelmaret-", ending = "/Pelmaret_file.pmt";
                EXPECT_EQ(attached.rfind(prefix, 0), 0u) << attached;
                EXPECT_EQ(attached.size(), prefix.size() + 6 + ending.size()) << attached;
                EXPECT_EQ(attached.substr(attached.size() - ending.size()), ending);
                const std::string oracle = dir.File("oracle.pmt");
                ASSERT_TRUE(File().Save(StringA(oracle.c_str())));
                EXPECT_EQ(ReadWhole(attached), ReadWhole(oracle));
            }
        }
        controller.reset();
        main.reset();
        hl::Pump();
        hl::ClearModal();
    }
}

// Every file of the oracle's folder but the document, with its contents.
std::vector<std::pair<std::string, std::string>> PageFiles(const std::string& folder, const std::string& prefix) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            files.emplace_back(name, ReadWhole(entry.path().string()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(ServicesTest, PrintShowsTheDocumentsPageInTheBrowser) {
    for (const BrowserCase& c : kBrowserCases) {
        SCOPED_TRACE(c.name);
        Show(TestDocumentContent{.paragraphs = 2, .soundAfter = -1, .tableAndPicture = true});
        Build();
        StandInPrograms programs({"xdg-open"}, StandInPrograms::Path::Only);
        if (!c.opener)
            programs.Remove("xdg-open");
        const std::string folder = pel::PrivateTempFolder();
        for (const auto& [name, bytes] : PageFiles(folder, "pelmaret_print_file"))
            std::filesystem::remove(folder + "/" + name);

        controller->FilePrint();
        AwaitHandOffsShown();

        // The same page, with the same side files, as the HTML writer makes
        // under that name elsewhere.
        TempDir oracle;
        ASSERT_TRUE(File().WriteHtml(StringA(oracle.File("pelmaret_print_file.html").c_str())));
        const auto expectedFiles = PageFiles(oracle.Path(), "pelmaret_print_file");
        ASSERT_GE(expectedFiles.size(), 2u);  // the page and the picture
        EXPECT_EQ(PageFiles(folder, "pelmaret_print_file"), expectedFiles);

        struct stat st {};
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());

        const std::string page = folder + "/pelmaret_print_file.html";
        ASSERT_EQ(page.find_first_of(" %#?"), std::string::npos);  // spelled as it is in the address
        EXPECT_EQ(programs.Calls(), (c.opener ? std::vector<Args>{{"xdg-open", "file://" + page}} : std::vector<Args>{}));
        ExpectTold(c.said);
        controller.reset();
        main.reset();
        hl::Pump();
        hl::ClearModal();
    }
}

TEST(FileUri, SpellsThePathAsAnAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/pelmaret-Ab3/pelmaret_print_file.html", "file:///tmp/pelmaret-Ab3/pelmaret_print_file.html"},
        {"/home/a b/my page.html", "file:///home/a%20b/my%20page.html"},
        {"/x/100%#1?.html", "file:///x/100%25%231%3F.html"},
        {"/x/a+b&c;d~e", "file:///x/a%2Bb%26c%3Bd~e"},
    };
    for (const auto& [path, uri] : cases)
        EXPECT_EQ(FileUriOf(path), uri) << path;
}

// The second editor that the help starts is this test program again: run
// with only this test, it writes its command line to the log that the
// environment names.
TEST(HelpChild, DISABLED_WritesItsCommandLine) {
    const char* log = std::getenv("PELMARET_HELP_CHILD_LOG");
    ASSERT_NE(log, nullptr);
    const std::string line = ReadWhole("/proc/self/cmdline");
    std::ofstream(std::string(log) + ".part", std::ios::binary) << line;
    std::filesystem::rename(std::string(log) + ".part", log);
}

// The arguments of a command line read from /proc, NUL-separated.
Args SplitCommandLine(const std::string& line) {
    Args args;
    std::string one;
    for (char ch : line) {
        if (ch) {
            one += ch;
        } else {
            args.push_back(one);
            one.clear();
        }
    }
    return args;
}

bool AwaitFile(const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST_F(ServicesTest, HelpStartsThisProgramOnTheHelpDocument) {
    // An installation folder with a blank in its name.
    TempDir install;
    const std::string folder = install.File("Pel maret");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::ofstream(folder + "/help.pmt") << "help";
    const std::string log = install.File("cmdline");
    pel::SetInstallationFolder(folder);
    ScopedEnv filter("GTEST_FILTER", "HelpChild.DISABLED_WritesItsCommandLine");
    ScopedEnv disabled("GTEST_ALSO_RUN_DISABLED_TESTS", "1");
    ScopedEnv logName("PELMARET_HELP_CHILD_LOG", log.c_str());
    Show();
    Build();

    controller->HelpContents();
    ASSERT_TRUE(AwaitFile(log));
    EXPECT_EQ(SplitCommandLine(ReadWhole(log)), (Args{ThisProgram(), folder + "/help.pmt"}));
    EXPECT_TRUE(hl::ModalLog().empty()) << Shown();

    // Without the help document the person is told so and nothing starts.
    std::filesystem::remove(log);
    std::filesystem::remove(folder + "/help.pmt");
    controller->HelpContents();
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_NE(hl::ModalLog()[0].text.find(folder + "/help.pmt is missing"), std::string::npos) << Shown();
    EXPECT_FALSE(std::filesystem::exists(log));
    pel::SetInstallationFolder("");
}

class HelpNotingController : public ControllerA {
public:
    using ControllerA::ControllerA;
    void HelpContents() override { ++helps; }
    int helps = 0;
};

TEST_F(ServicesTest, F1AsksForTheHelpAndTheWebCommandOpensTheMakersPage) {
    Show();
    auto& c = Build<HelpNotingController>();
    SetFocus(Window());
    hl::KeyPress(VK_F1);
    hl::Pump();
    EXPECT_EQ(c.helps, 1);

    for (const BrowserCase& k : kBrowserCases) {
        SCOPED_TRACE(k.name);
        hl::ClearModal();
        StandInPrograms programs({"xdg-open"}, StandInPrograms::Path::Only);
        if (!k.opener)
            programs.Remove("xdg-open");
        c.HelpOnWeb();
        AwaitHandOffsShown();
        EXPECT_EQ(programs.Calls(),
                  (k.opener ? std::vector<Args>{{"xdg-open", "https://www.kestrovale.com/"}} : std::vector<Args>{}));
        ExpectTold(k.said);
    }
}

TEST_F(ServicesTest, TheHelpDocumentHoldsTextATableAndSpeech) {
    const std::string help = Folder(ThisProgram()) + "/help.pmt";
    ASSERT_TRUE(std::filesystem::exists(help)) << help;
    main = std::make_unique<TestShell>(help);
    ASSERT_TRUE(main->Started());
    hl::Pump();
    EXPECT_EQ(Doc().file.state, Loaded);
    // The help document is opened, not played, and names the window.
    EXPECT_EQ(Doc().controller.TransportState(), IViewModelHost::kIdle);
    char title[64] = {};
    GetWindowTextA(Window(), title, sizeof title);
    EXPECT_STREQ(title, "Pelmaret Help");
    int words = 0, sounds = 0, tables = 0;
    for (BlQK* e = Doc().file.first; e; e = e->next) {
        words += e->GetTypeCode() == BlQKType::kWord;
        sounds += e->GetTypeCode() == BlQKType::kLp48;
        tables += e->GetTypeCode() == BlQKType::kTable;
    }
    EXPECT_GT(words, 200);
    EXPECT_GT(sounds, 30);  // about a second of speech
    EXPECT_EQ(tables, 1);
    EXPECT_TRUE(hl::ModalLog().empty()) << Shown();
    if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
        EXPECT_TRUE(hl::WriteWindowPng(Window(), (std::string(folder) + "/help_document.png").c_str()));
    }
}

// The command line's send mode, in the program itself: no window (there is
// no display to open one on), the stand-in called with the file's full path.
TEST(SendMode, MailsTheFileWithoutAWindowAndEndsWithItsCode) {
    struct Case {
        const char* name;
        bool mail;
        const char* file;  // in the folder; null: missing
        DWORD code;
        bool called;
    };
    const Case cases[] = {
        {"sent", true, "voice.pmt", 0, true},
        {"a name like an option", true, "-v.pmt", 0, true},
        {"no mail program", false, "voice.pmt", 2, false},
        {"no such file", true, nullptr, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.File(c.file ? c.file : "missing.pmt");
        if (c.file)
            std::ofstream(file) << "voice";
        StandInPrograms programs({"xdg-email"}, StandInPrograms::Path::Only);
        if (!c.mail)
            programs.Remove("xdg-email");
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv headless("PELMARET_DISPLAY", nullptr);
        const std::string cwd = std::filesystem::current_path().string();
        std::filesystem::current_path(dir.Path());
        PROCESS_INFORMATION started{};
        const BOOL ok = CreateProcessA((Folder(ThisProgram()) + "/pelmaret").c_str(),
                                       {"-s", c.file ? c.file : "missing.pmt"}, &started);
        std::filesystem::current_path(cwd);
        ASSERT_TRUE(ok);
        ASSERT_EQ(WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
        DWORD code = 99;
        GetExitCodeProcess(started.hProcess, &code);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        EXPECT_EQ(code, c.code);
        const std::vector<Args> expected =
            c.called ? std::vector<Args>{{"xdg-email", "--subject", "Pelmaret Voice Mail", "--body", kNote,
                                          "--attach", file}}
                     : std::vector<Args>{};
        EXPECT_EQ(programs.Calls(), expected);
    }
}

// Send mode waits for the mail program however long it tries, and ends
// with its result; only one still running after the limit has taken the
// mail. Each run has a mail program of its own, held until let go.
TEST(SendMode, EndsWithTheMailProgramsResultHoweverLateItComes) {
    struct Case {
        const char* name;
        int status;   // the mail program's, once let go
        bool kept;    // let go only after send mode has ended, the limit shortened
        DWORD code;
    };
    const Case cases[] = {
        {"fails late", 3, false, 2},
        {"succeeds late", 0, false, 0},
        {"still running after the limit", 4, true, 0},
    };
    TempDir dir;
    const std::string file = dir.File("voice.pmt");
    std::ofstream(file) << "voice";
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv headless("PELMARET_DISPLAY", nullptr);
    // Made in order and gone in the reverse order: PATH comes back whole.
    std::vector<std::unique_ptr<StandInPrograms>> mail;
    std::vector<PROCESS_INFORMATION> runs;
    for (const Case& c : cases) {
        mail.push_back(std::make_unique<StandInPrograms>(std::vector<std::string>{"xdg-email"},
                                                         StandInPrograms::Path::Only));
        mail.back()->Hold("xdg-email");
        ScopedEnv limit("PELMARET_HANDOFF_LIMIT_MS", c.kept ? "100" : nullptr);
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessA((Folder(ThisProgram()) + "/pelmaret").c_str(), {"-s", file}, &started));
        runs.push_back(started);
    }
    // The first seconds from the moment every mail program has started.
    for (const auto& m : mail)
        ASSERT_TRUE(m->AwaitCalls(1));
    const auto late = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLateMs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.kept) {
            EXPECT_EQ(WaitForSingleObject(runs[i].hProcess, 60000), WAIT_OBJECT_0);
        } else {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(late - std::chrono::steady_clock::now());
            EXPECT_EQ(WaitForSingleObject(runs[i].hProcess, DWORD(std::max<long long>(0, left.count()))), WAIT_TIMEOUT)
                << "ended before its mail program";
        }
        ASSERT_TRUE(mail[i]->Release("xdg-email", c.status));
        ASSERT_EQ(WaitForSingleObject(runs[i].hProcess, 60000), WAIT_OBJECT_0);
        DWORD code = 99;
        GetExitCodeProcess(runs[i].hProcess, &code);
        CloseHandle(runs[i].hThread);
        CloseHandle(runs[i].hProcess);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(mail[i]->Calls().size(), 1u);
    }
    while (!mail.empty())
        mail.pop_back();
}

// A file to send that is not there is named in its own letters, in any
// script, in the message and on the standard error stream.
TEST(SendMode, AMissingFileIsNamedInItsOwnLetters) {
    for (const char* path : {"/tmp/Grüße.pmt", "/tmp/Привет.pmt", "/tmp/Ελληνικά 日本語.pmt", "/tmp/𝄞.pmt"}) {
        SCOPED_TRACE(path);
        const MessageText message = MailFailureMessage(MAPI_E_ATTACHMENT_NOT_FOUND, path);
        EXPECT_EQ(message.Utf8(), std::string("The document was not sent: the file ") + path + " does not exist.");
    }
}

}  // namespace
