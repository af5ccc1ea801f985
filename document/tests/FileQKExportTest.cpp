// The document file's Export command and page writer: the export dialog's
// request and answers, names and numbers, and an export of many pictures
// under a tight limit of open files.
#include <sys/resource.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "HtmlExportSupport.h"
#include "PictureTestSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQK_Image.h"
#include "document/FileQK.h"
#include "foundation/UniqueDateName.h"
#include "platform/headless/FileDialogScript.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

// A space whose HTML always fails.
class FailingSpace : public BlQKTagSpace {
public:
    // Makes the export of the chain fail after the elements before it have written their HTML and
    // pictures.
    bool WriteHtml(IWrStream*, HtmlWalk_Iter*) override { return false; }
};

class FileQKExportTest : public HtmlExportFixture {
protected:
    // File dialog answers queued by one test are cleared so they cannot answer another test's
    // dialog.
    void SetUp() override {
        HtmlExportFixture::SetUp();
        hl::ClearFileDialogs();
    }
    void TearDown() override {
        hl::ClearFileDialogs();
        HtmlExportFixture::TearDown();
    }
    // Puts the element at the end of the document's one paragraph.
    static void AddToParagraph(FileQK& doc, BlQK* e) {
        doc.InsertBefore(e, doc.last->prev);
        // Positions are recomputed from the first element because the insert shifts everything
        // after it.
        doc.first->UpdateChainPositions();
    }
    // Shows which generated name the dialog will offer next, without consuming it.
    static std::string NextGeneratedName() {
        StringA n("", 32);
        MakeUniqueDateName(n);
        return n.Text();
    }
};

TEST_F(FileQKExportTest, ExportAsksThroughTheExportDialogAndKeepsNameAndState) {
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    AddToParagraph(doc, MakePicture(SolidBmp(2, 2, 0xFF0000), ".bmp"));
    doc.name.Assign(dir.File("letter.pmt").c_str());
    doc.state = Loaded;
    ASSERT_TRUE(WriteWholeFile(dir.File("old.html"), "earlier"));
    struct Case {
        const char* name;
        const char* answer;  // null cancels
        INT_PTR overwrite;   // the answer to the replace question, if asked
        bool exported;
        const char* page;
    } cases[] = {
        {"cancelled", nullptr, 0, false, nullptr},
        {".htm becomes .html", "x.htm", 0, true, "x.html"},
        {"default extension", "page", 0, true, "page.html"},
        {"replace refused, then another", "old", IDNO, false, nullptr},
        {"replace accepted", "old", IDYES, true, "old.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearFileDialogs();
        hl::ClearModal();
        if (c.answer)
            hl::PushFileDialogAnswer(c.answer);
        else
            hl::PushFileDialogCancel();
        if (c.overwrite)
            hl::PushAnswer(c.overwrite);
        // The dialog answers were queued above. A case with an overwrite value also queues the
        // reply to the replace question.
        EXPECT_EQ(doc.ExportHtmlCommand(), c.exported);
        // A refused replacement asks for another name (here: none).
        ASSERT_EQ(hl::FileDialogLog().size(), c.overwrite == IDNO ? 2u : 1u);
        const hl::FileDialogRecord& r = hl::FileDialogLog()[0];
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.initialName, dir.File("letter"));
        EXPECT_EQ(r.initialFolder, dir.Path());
        EXPECT_EQ(r.defaultExtension, "html");
        EXPECT_EQ(r.flags, 0x802u);
        EXPECT_EQ(r.filterIndex, 1u);
        EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{{"html", "*.html"}, {"All", "*.*"}}));
        EXPECT_EQ(hl::ModalLog().size(), c.overwrite ? 1u : 0u);
        if (c.page) {
            const std::string page = ReadWholeFile(dir.File(c.page));
            EXPECT_EQ(page.rfind("<html>\n", 0), 0u);
            // The picture file is named after the page without ".html" (5 characters) plus
            // "_im_0.bmp", so "x.html" gives "x_im_0.bmp".
            const std::string side = std::string(c.page).substr(0, strlen(c.page) - 5) + "_im_0.bmp";
            EXPECT_NE(page.find("src=\"" + side + "\""), std::string::npos) << page;
            EXPECT_EQ(ReadWholeFile(dir.File(side)), SolidBmp(2, 2, 0xFF0000));
        }
        // Exporting changes neither the document's own name nor its state.
        EXPECT_EQ(std::string(doc.name.Text()), dir.File("letter.pmt"));
        EXPECT_EQ(doc.state, Loaded);
    }
    EXPECT_FALSE(PathExists(dir.File("x.htm")));
    EXPECT_FALSE(PathExists(dir.File("letter.html")));
}

TEST_F(FileQKExportTest, UntitledExportUsesUpTheDaysNumberOnlyUnderTheOfferedName) {
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    const std::string offered = NextGeneratedName();
    hl::PushFileDialogAnswer("other");
    EXPECT_TRUE(doc.ExportHtmlCommand());
    EXPECT_EQ(hl::FileDialogLog().back().initialName, offered);
    EXPECT_TRUE(PathExists(dir.File("other.html")));
    // Since another name was chosen, the generated name was not used up and is offered again.
    EXPECT_EQ(NextGeneratedName(), offered);

    // The offered name typed with another case is still the offered one.
    std::string upper = offered;
    upper[0] = 'Y';
    hl::PushFileDialogAnswer(dir.File(upper));
    EXPECT_TRUE(doc.ExportHtmlCommand());
    EXPECT_EQ(hl::FileDialogLog().back().initialName, offered);
    // Choosing the offered name uses it up, so the next generated name differs.
    EXPECT_NE(NextGeneratedName(), offered);
    EXPECT_TRUE(doc.name.IsEmpty());
    EXPECT_EQ(doc.state, Untitled);
}

TEST_F(FileQKExportTest, ReportWriteErrorShowsTheMessage) {
    // ReportWriteError returns false after showing its one modal message.
    EXPECT_FALSE(FileQK::ReportWriteError());
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].caption, "Pelmaret message");
    EXPECT_EQ(hl::ModalLog()[0].text, "Error writing to the file");
}

// Lowers the soft limit of open files to a few above those open now, and
// restores it when it goes.
class TightFileLimit {
public:
    // The new soft limit is the number of descriptors open now plus spare. ok_ records whether the
    // kernel accepted it.
    explicit TightFileLimit(rlim_t spare) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit tight = saved_;
        auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
        tight.rlim_cur = rlim_t(open) + spare;
        ok_ = setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    // The saved limits are restored whether or not the lowering succeeded.
    ~TightFileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    bool Ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

// 150 pictures against a limit of only 16 spare descriptors mean the export must close each
// picture file before the open files reach that limit. The folder then holds the 150 pictures and
// the page.
TEST_F(FileQKExportTest, ManyPicturesExportUnderATightLimitOfOpenFiles) {
    constexpr int kPictures = 150;
    FileQK doc(nullptr, nullptr, dir.Path().c_str());
    for (int i = 0; i < kPictures; ++i)
        AddToParagraph(doc, MakePicture(SolidBmp(2, 1, u32(i)), ".bmp"));
    {
        TightFileLimit limit(16);
        ASSERT_TRUE(limit.Ok());
        EXPECT_TRUE(doc.WriteHtml(StringA(dir.File("many.pmt").c_str())));
    }
    EXPECT_TRUE(hl::ModalLog().empty());
    ASSERT_EQ(ListFolder(dir.Path()).size(), size_t(kPictures) + 1);
    // Steps of 37 check pictures 0, 37, 74, 111 and 148.
    for (int i = 0; i < kPictures; i += 37)
        EXPECT_EQ(ReadWholeFile(dir.File("many_im_" + std::to_string(i) + ".bmp")), SolidBmp(2, 1, u32(i))) << i;
    // A snapshot of every file's name and contents, for comparison after the failing export.
    std::vector<std::string> before;
    for (const std::string& name : ListFolder(dir.Path()))
        before.push_back(name + "\n" + ReadWholeFile(dir.File(name)));

    // Other pictures and an element that fails: the earlier export stays
    // byte for byte, and no temporary file is left behind.
    for (BlQK* e = doc.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kImage) {
            BlQK* fresh = MakePicture(SolidBmp(3, 3, 0x00FF00), ".bmp");
            doc.InsertBefore(fresh, e);
            doc.UnlinkAndDelete(e);
            // e moves to the fresh picture because the old element has been deleted, and the loop
            // continues from the fresh one's next.
            e = fresh;
        }
    // The failing space comes after every picture, so the export fails only after the new pictures
    // have been written.
    AddToParagraph(doc, new FailingSpace);
    {
        TightFileLimit limit(16);
        EXPECT_FALSE(doc.WriteHtml(StringA(dir.File("many.pmt").c_str())));
    }
    ASSERT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(hl::ModalLog()[0].text, "Error writing to the file");
    std::vector<std::string> after;
    for (const std::string& name : ListFolder(dir.Path()))
        after.push_back(name + "\n" + ReadWholeFile(dir.File(name)));
    // Identical names and contents show that neither the page nor any picture was replaced and
    // that no extra file remains.
    EXPECT_TRUE(after == before);
}

}  // namespace
