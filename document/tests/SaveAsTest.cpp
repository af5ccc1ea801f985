// The file dialogs' requests and rules, and Save As with generated names.
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "StyleTestSupport.h"
#include "document/FileDialogs.h"
#include "document/FileQK.h"
#include "document/WaveFormatTable.h"
#include "foundation/StringA.h"
#include "foundation/UniqueDateName.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"
#include "platform/core/RegistryStore.h"

namespace {

namespace hl = pel::headless;

// Each test gets its own temporary folder. SetUp restores the default styles and the wave-format
// table, sends registry access to memory, and empties the scripted dialog answers and the message
// log.
class SaveAsTest : public FreshStyleTables {
protected:
    TempDir dir;
    void SetUp() override {
        FreshStyleTables::SetUp();
        MakeDefaults();
        EnsureWaveFormatTable()->Reset();
        pel::UseMemoryRegistry();
        hl::ClearFileDialogs();
        hl::ClearModal();
    }
    // Creates a one-byte file in the test folder, which is enough for the dialogs to treat the
    // name as taken.
    void Touch(const std::string& name) { std::ofstream(dir.File(name)) << "x"; }
    static bool IsEmptyFolder(const std::string& path) { return std::filesystem::is_empty(path); }
};

// Save As writes only documents: whatever is typed, the name written ends
// in ".pmt" (any letter case), and the question before overwriting names
// the file written.
TEST_F(SaveAsTest, DialogsApplyTheRequestRules) {
    Touch("exists.pmt");
    Touch("Minutes 16.12.pmt");
    Touch("Minutes 16.12");
    StringA folder(dir.Path().c_str()), none("");
    // Each case is one dialog session. Its answers are fed in order, each either a typed name or a
    // cancel, and messages is the number of message boxes logged.
    struct Case {
        const char* name;
        bool save;
        std::vector<const char*> answers;  // "" cancels
        bool chosen;
        std::string path;
        size_t messages;
        const char* question = nullptr;  // the first message's text, when it is checked
    } cases[] = {
        {"extension added", true, {"letter"}, true, dir.File("letter.pmt"), 0},
        {"a dot inside the name", true, {"Version 1.2"}, true, dir.File("Version 1.2.pmt"), 0},
        {"the extension's letters without its dot", true, {"Rent 3.5 pmt"}, true, dir.File("Rent 3.5 pmt.pmt"), 0},
        {"another extension", true, {"letter.txt"}, true, dir.File("letter.txt.pmt"), 0},
        {"the extension in capitals", true, {"Notes.PMT"}, true, dir.File("Notes.PMT"), 0},
        {"the extension in mixed case", true, {"Memo.pMt"}, true, dir.File("Memo.pMt"), 0},
        {"a trailing dot", true, {"Dr."}, true, dir.File("Dr..pmt"), 0},
        {"overwrite refused, then another", true, {"exists", "other"}, true, dir.File("other.pmt"), 1},
        {"overwrite asked for the name written",
         true,
         {"Minutes 16.12", "other"},
         true,
         dir.File("other.pmt"),
         1,
         "Minutes 16.12.pmt already exists.\nDo you want to replace it?"},
        {"missing folder", true, {"nowhere/x"}, false, "", 1},
        {"cancel", true, {""}, false, "", 0},
        {"open needs an existing file", false, {"missing.pmt", "exists.pmt"}, true, dir.File("exists.pmt"), 1},
        {"open takes a name as it is", false, {"Minutes 16.12"}, true, dir.File("Minutes 16.12"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queues are emptied for each case, so answers that one case leaves unused cannot
        // reach the next.
        hl::ClearFileDialogs();
        hl::ClearModal();
        for (const char* a : c.answers) {
            if (*a) hl::PushFileDialogAnswer(a);
            else hl::PushFileDialogCancel();
        }
        // Refuse every overwrite question.
        hl::PushAnswer(IDNO);
        StringA text("");
        bool chosen;
        if (c.save) {
            // The Save As dialog runs inside its constructor, while the Open dialog needs Run. A
            // cancelled save keeps the offered default as its text.
            WinS::FileSaveAsName d(nullptr, StringA("default.pmt"), folder);
            chosen = d.chosen;
            text.Assign(d.Text());
            if (!chosen) {
                EXPECT_STREQ(d.Text(), "default.pmt");
            }
        } else {
            WinS::FileOpenName d(nullptr, folder);
            d.Run();
            chosen = d.chosen;
            text.Assign(d.Text());
        }
        // Example: "exists" becomes exists.pmt, which is already there. The overwrite question is
        // asked and refused, so the second answer "other" gives other.pmt, with one message
        // logged.
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen) {
            EXPECT_EQ(std::string(text.Text()), c.path);
        }
        EXPECT_EQ(hl::ModalLog().size(), c.messages);
        // Typed "Minutes 16.12" is written as "Minutes 16.12.pmt", so the question names that file
        // even though a file named exactly as typed also exists.
        if (c.question && !hl::ModalLog().empty()) {
            EXPECT_EQ(hl::ModalLog()[0].text, c.question);
        }
        ASSERT_FALSE(hl::FileDialogLog().empty());
        const hl::FileDialogRecord& r = hl::FileDialogLog()[0];
        EXPECT_EQ(r.initialFolder, dir.Path());
        EXPECT_EQ(r.save, c.save);
        if (c.save) {
            EXPECT_EQ(r.initialName, "default.pmt");
            EXPECT_EQ(r.defaultExtension, "pmt");
            EXPECT_EQ(r.flags, 0x802u);
            // Only the document format: a save writes nothing else.
            EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{{"Sound", "*.pmt"}}));
        } else {
            EXPECT_EQ(r.flags, 0x1800u);
            EXPECT_EQ(r.filterIndex, 0u);
            ASSERT_EQ(r.filters.size(), 3u);
            EXPECT_EQ(r.filters[0].first, "Supported");
            // Every kind of file that Open takes: documents, sound and text
            // files, and each picture format that can be inserted.
            const std::string patterns = ";" + r.filters[0].second + ";";
            for (const char* kind : {"pmt", "pmw", "mp3", "wav", "txt", "bmp", "jpg", "jpeg", "gif", "png", "ico", "wmf"})
                EXPECT_NE(patterns.find(std::string(";*.") + kind + ";"), std::string::npos) << kind;
            EXPECT_EQ(r.filters[1], (std::pair<std::string, std::string>("Sound", "*.pmt;*.pmw")));
        }
    }
}

TEST_F(SaveAsTest, UntitledOffersTheNextUnusedGeneratedName) {
    // Today's first two generated names are taken.
    StringA probe("", 32);
    MakeUniqueDateName(probe);
    std::string n0 = probe.Text();
    Touch(n0 + ".pmt");
    SaveUniqueNameCounter();
    MakeUniqueDateName(probe);
    std::string n1 = probe.Text();
    Touch(n1 + ".pmt");
    SaveUniqueNameCounter();
    MakeUniqueDateName(probe);
    std::string n2 = probe.Text();

    {
        // Cancelled: nothing saved, the offered number not stored.
        FileQK doc(nullptr, nullptr, dir.Path().c_str());
        hl::PushFileDialogCancel();
        // The untitled document's save command opens the Save As dialog, which offers n2.
        EXPECT_FALSE(doc.SaveCommand());
        ASSERT_EQ(hl::FileDialogLog().size(), 1u);
        EXPECT_EQ(hl::FileDialogLog()[0].initialName, n2);
        EXPECT_TRUE(doc.name.IsEmpty());
    }
    {
        // Saved under another name: the number is still not stored.
        FileQK doc(nullptr, nullptr, dir.Path().c_str());
        hl::PushFileDialogAnswer("mine");
        EXPECT_TRUE(doc.SaveAs());
        EXPECT_EQ(std::string(doc.name.Text()), dir.File("mine.pmt"));
        EXPECT_EQ(hl::FileDialogLog().back().initialName, n2);
    }
    {
        // Saved under the offered name: the next offer moves on.
        FileQK doc(nullptr, nullptr, dir.Path().c_str());
        hl::PushFileDialogAnswer(n2);
        EXPECT_TRUE(doc.SaveAs());
        EXPECT_EQ(std::string(doc.name.Text()), dir.File(n2 + ".pmt"));
        // A second untitled document shows whether n2 was stored as used: its offer has to differ
        // from n2.
        FileQK next(nullptr, nullptr, dir.Path().c_str());
        hl::PushFileDialogCancel();
        EXPECT_FALSE(next.SaveAs());
        EXPECT_NE(hl::FileDialogLog().back().initialName, n2);
    }
    // A generated name is 13 characters long and starts with 'y'; the full format is checked in
    // ExistingGeneratedNamesAreSkippedAndTheirNumbersStayUsed.
    EXPECT_EQ(n0.size(), 13u);
    EXPECT_EQ(n0[0], 'y');
}

TEST_F(SaveAsTest, GeneratedNamesStopAfterEveryNumberOfTheDayIsTaken) {
    // Every one of the 1024 names the day can show exists: the search ends.
    StringA n("", 32);
    MakeUniqueDateName(n);
    // The day comes from the high 16 bits of the counter and the number from the low bits, so
    // today | i for i from 0 to 1023 formats each name of the day.
    const u32 today = UniqueNameCounter() & 0xFFFF0000u;
    for (u32 i = 0; i < 1024; ++i) {
        FormatUniqueDateName(n, today | i);
        Touch(std::string(n.Text()) + ".pmt");
    }
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    hl::PushFileDialogCancel();
    EXPECT_FALSE(doc.SaveAs());
    ASSERT_EQ(hl::FileDialogLog().size(), 1u);
    // The offer is the last number tried, today's 1023; numbers 0 to 1022
    // are stored as used, the offered one is not.
    FormatUniqueDateName(n, today | 1023);
    EXPECT_EQ(hl::FileDialogLog()[0].initialName, n.Text());
    EXPECT_EQ(UniqueNameCounter(), today | 1023);
    StringA next("", 32);
    MakeUniqueDateName(next);
    // Once every number of the day is used, a further call leaves the counter where it was.
    EXPECT_EQ(UniqueNameCounter(), today | 1023);
}

TEST_F(SaveAsTest, ExistingGeneratedNamesAreSkippedAndTheirNumbersStayUsed) {
    // Today's next two names exist as files; nothing has been stored yet.
    StringA probe("", 32);
    MakeUniqueDateName(probe);
    const std::string n0 = probe.Text();
    // The counter read right after MakeUniqueDateName holds n0's number. So first + 1 and first +
    // 2 format the next two names without storing anything.
    const u32 first = UniqueNameCounter();
    FormatUniqueDateName(probe, first + 1);
    const std::string n1 = probe.Text();
    FormatUniqueDateName(probe, first + 2);
    const std::string n2 = probe.Text();
    Touch(n0 + ".pmt");
    Touch(n1 + ".pmt");

    // yYYmMMdDD_NNN of today's date.
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char today[32];
    // tm_year counts years since 1900 and tm_mon counts from zero, hence the % 100 and the + 1 to
    // get the name's two-digit year and month.
    snprintf(today, sizeof today, "y%02dm%02dd%02d_", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
    EXPECT_EQ(n2.substr(0, 10), today);
    ASSERT_EQ(n2.size(), 13u);
    EXPECT_TRUE(isdigit(n2[10]) && isdigit(n2[11]) && isdigit(n2[12])) << n2;

    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    hl::PushFileDialogCancel();
    EXPECT_FALSE(doc.SaveAs());
    ASSERT_EQ(hl::FileDialogLog().size(), 1u);
    EXPECT_EQ(hl::FileDialogLog()[0].initialName, n2);
    EXPECT_EQ(hl::FileDialogLog()[0].defaultExtension, "pmt");
    // The skipped numbers stay used; the offered one is not.
    MakeUniqueDateName(probe);
    EXPECT_EQ(std::string(probe.Text()), n2);
}

TEST_F(SaveAsTest, OfferedNameInAFolderThatCannotBeWrittenKeepsNameAndNumber) {
    StringA probe("", 32);
    MakeUniqueDateName(probe);
    const std::string offered = probe.Text();
    const std::string home = dir.File("home");
    // The home folder gets mode 0555, readable but not writable, so creating the document inside
    // it must fail.
    ASSERT_EQ(mkdir(home.c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    FileQK doc(nullptr, nullptr, home.c_str());
    std::string report, why;
    // Root may write anywhere: the save runs in a child without privileges.
    bool ran = RunUnprivileged(
        [&] {
            hl::PushFileDialogAnswer(offered);
            std::string r = doc.SaveAs() ? "saved" : "refused";
            for (const auto& m : hl::ModalLog())
                r += "\n" + m.caption + ": " + m.text;
            MakeUniqueDateName(probe);
            return r + "\nname '" + doc.name.Text() + "'\nnext " + probe.Text();
        },
        &report, &why);
    // Write permission is given back before the assertions run, so the folder stays removable even
    // when an assertion fails.
    chmod(home.c_str(), 0755);
    ASSERT_TRUE(ran) << why;
    // The expected report: the save is refused, one error message reports the access failure, no
    // document name is kept, and the next generated name is still the offered one because its
    // number was never stored.
    EXPECT_EQ(report, "refused\nPelmaret message: Error creating the file\nAccess is denied.\nname ''\nnext " + offered);
    EXPECT_TRUE(IsEmptyFolder(home));
}

}  // namespace
