// An exported page as a browser shows it: headless Chromium renders the page
// of a document with styled text, pictures and a table, and its screenshot
// must show the pictures' pixels and the table's ruled grid.
#include "HtmlExportSupport.h"
#include "PictureTestSupport.h"
#include "document/BlQK_Image.h"
#include "document/HtmlExport.h"
#include "platform/headless/Headless.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program with the arguments (no shell), its output discarded;
// the exit status, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Whether an executable of that name is in a folder of PATH.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t at = 0; at <= folders.size();) {
        size_t colon = folders.find(':', at);
        if (colon == std::string::npos) colon = folders.size();
        const std::string folder = folders.substr(at, colon - at);
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        at = colon + 1;
    }
    return false;
}

bool Shows(const pel::Surface& s, u32 rgb, int atLeast) {
    int n = 0;
    for (u32 p : s.pixels)
        n += (p & 0xFFFFFF) == rgb;
    return n >= atLeast;
}

// The longest run of one colour other than white and the given ones, along
// rows (or columns): the lines of a ruled grid, which text never draws.
int LongestLine(const pel::Surface& s, bool alongRows, std::initializer_list<u32> except) {
    int best = 0;
    int outer = alongRows ? s.height : s.width, inner = alongRows ? s.width : s.height;
    for (int i = 0; i < outer; ++i) {
        int run = 0;
        u32 last = 0xFFFFFF;
        for (int j = 0; j < inner; ++j) {
            u32 p = (alongRows ? s.Row(i)[j] : s.Row(j)[i]) & 0xFFFFFF;
            bool counts = p != 0xFFFFFF && std::find(except.begin(), except.end(), p) == except.end();
            run = counts && p == last ? run + 1 : (counts ? 1 : 0);
            last = p;
            best = std::max(best, run);
        }
    }
    return best;
}

class HtmlBrowserTest : public HtmlExportFixture {};

TEST_F(HtmlBrowserTest, ChromiumRendersTheExportedPicturesAndText) {
    DataQK d;
    FillAround(d, "F P abc _ s1 def | P", {MakePicture(SolidBmp(40, 30, 0xFF0000), ".bmp"), MakePicture(SolidBmp(30, 20, 0x0000FF), ".bmp")}, "|");
    // Three columns of 90 px in two rows.
    BlQKTagTable* table = AppendGrid(d, 3, 2);
    for (i32& w : table->widths)
        w = 90;
    table->BuildColumnPositions();
    Fill(d, "E");
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("page.pmt").c_str()));
    ASSERT_NE(ReadWholeFile(dir.File("page.html")).find("<table"), std::string::npos);

    if (!OnPath("chromium"))
        GTEST_SKIP() << "no chromium is installed";
    const std::string shot = dir.File("shot.png");
    const int status = RunProgram({"timeout", "120", "chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                   "--disable-quic", "--no-first-run", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + dir.File("profile"), "--screenshot=" + shot,
                                   "--window-size=400,300", "file://" + dir.File("page.html")});
    // Skipped only where no Chromium is installed; one that is there and
    // fails is a failure.
    ASSERT_EQ(status, 0) << "chromium failed to render the page";
    ASSERT_TRUE(PathExists(shot)) << "chromium wrote no screenshot";
    pel::Surface s;
    ASSERT_TRUE(pel::headless::ReadPng(shot.c_str(), s));
    EXPECT_TRUE(Shows(s, 0xFF0000, 40 * 30)) << "the red picture is missing";
    EXPECT_TRUE(Shows(s, 0x0000FF, 30 * 20)) << "the blue picture is missing";
    EXPECT_TRUE(Shows(s, 0x000000, 10)) << "no text is drawn";
    EXPECT_GE(LongestLine(s, true, {0xFF0000, 0x0000FF}), 3 * 90) << "no table rule across the columns";
    EXPECT_GE(LongestLine(s, false, {0xFF0000, 0x0000FF}), 2 * 12) << "no table rule down the rows";
}

}  // namespace
