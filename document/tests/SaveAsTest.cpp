// The file dialogs' requests and rules, and Save As with generated names.
#include <fstream>
#include <string>

#include "StyleTestSupport.h"
#include "document/FileDialogs.h"
#include "document/FileQK.h"
#include "document/WaveFormatTable.h"
#include "foundation/StringA.h"
#include "foundation/UniqueDateName.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"
#include "platform/core/RegistryStore.h"

namespace {

namespace hl = pel::headless;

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
    void Touch(const std::string& name) { std::ofstream(dir.File(name)) << "x"; }
};

TEST_F(SaveAsTest, DialogsApplyTheRequestRules) {
    Touch("exists.pmt");
    StringA folder(dir.Path().c_str()), none("");
    struct Case {
        const char* name;
        bool save;
        std::vector<const char*> answers;  // "" cancels
        bool chosen;
        std::string path;
        size_t messages;
    } cases[] = {
        {"extension added", true, {"letter"}, true, dir.File("letter.pmt"), 0},
        {"own extension kept", true, {"notes.txt"}, true, dir.File("notes.txt"), 0},
        {"overwrite refused, then another", true, {"exists", "other"}, true, dir.File("other.pmt"), 1},
        {"missing folder", true, {"nowhere/x"}, false, "", 1},
        {"cancel", true, {""}, false, "", 0},
        {"open needs an existing file", false, {"missing.pmt", "exists.pmt"}, true, dir.File("exists.pmt"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen) {
            EXPECT_EQ(std::string(text.Text()), c.path);
        }
        EXPECT_EQ(hl::ModalLog().size(), c.messages);
        ASSERT_FALSE(hl::FileDialogLog().empty());
        const hl::FileDialogRecord& r = hl::FileDialogLog()[0];
        EXPECT_EQ(r.initialFolder, dir.Path());
        EXPECT_EQ(r.save, c.save);
        if (c.save) {
            EXPECT_EQ(r.initialName, "default.pmt");
            EXPECT_EQ(r.defaultExtension, "pmt");
            EXPECT_EQ(r.flags, 0x802u);
            ASSERT_EQ(r.filters.size(), 3u);
            EXPECT_EQ(r.filters[0], (std::pair<std::string, std::string>("Sound", "*.pmt")));
        } else {
            EXPECT_EQ(r.flags, 0x1800u);
            EXPECT_EQ(r.filterIndex, 0u);
            ASSERT_EQ(r.filters.size(), 3u);
            EXPECT_EQ(r.filters[0].first, "Supported");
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
        FileQK next(nullptr, nullptr, dir.Path().c_str());
        hl::PushFileDialogCancel();
        EXPECT_FALSE(next.SaveAs());
        EXPECT_NE(hl::FileDialogLog().back().initialName, n2);
    }
    EXPECT_EQ(n0.size(), 13u);
    EXPECT_EQ(n0[0], 'y');
}

TEST_F(SaveAsTest, GeneratedNamesStopAfterEveryNumberOfTheDayIsTaken) {
    // Every one of the 1024 names the day can show exists: the search ends.
    StringA n("", 32);
    MakeUniqueDateName(n);
    for (u32 i = 0; i < 1024; ++i) {
        FormatUniqueDateName(n, (UniqueNameCounter() & 0xFFFF0000u) | i);
        Touch(std::string(n.Text()) + ".pmt");
    }
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    hl::PushFileDialogCancel();
    EXPECT_FALSE(doc.SaveAs());
    EXPECT_EQ(hl::FileDialogLog().size(), 1u);
}

}  // namespace
