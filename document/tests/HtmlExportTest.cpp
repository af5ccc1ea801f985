// The HTML export: the page's exact frame, the style sheet's rules, picture
// side files and their names, escaping, failures and the Export command.
#include "ChainTestSupport.h"
#include "HtmlExportSupport.h"
#include "PictureTestSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQK_Image.h"
#include "document/CharStyleIndex.h"
#include "document/FontDescr.h"
#include "document/HtmlExport.h"
#include "document/HtmlExportWalk.h"
#include "foundation/FileStreams.h"
#include "foundation/UniqueDateName.h"
#include "foundation/testsupport/LongPaths.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/PngCodec.h"
#include "platform/core/RegistryStore.h"
#include "platform/headless/Headless.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// A space whose HTML always fails.
class FailingSpace : public BlQKTagSpace {
public:
    bool WriteHtml(IWrStream*, HtmlWalk_Iter*) override { return false; }
};

class HtmlExportTest : public HtmlExportFixture {
protected:
    std::string Head() const {
        CollectingWriter css;
        EXPECT_TRUE(WriteCssClasses(*globalStyleTables, css));
        return "<html>\n<head>\n<meta http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\n"
               "<meta name=Generator content=\"Kestrovale Pelmaret 2\">\n<title></title>\n<style>\n<!--\n" +
               css.Text() +
               "table {table-layout:fixed;border:none;border-collapse:collapse;}\ntd { border:solid;}\n"
               "-->\n</style>\n</head>\n<body>\n";
    }
    static size_t Errors() {
        size_t n = 0;
        for (const auto& m : pel::headless::ModalLog())
            n += m.caption == "Pelmaret message" && m.text == "Error writing to the file";
        return n;
    }
};

TEST_F(HtmlExportTest, ExampleDocumentGivesTheExactPageUnderAnHtmlName) {
    DataQK d;
    Fill(d, "F P abc | E");
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"x.htm", "x.html"}, {"letter", "letter.html"}, {"a.b/page.html", "a.b/page.html"}};
    mkdir(dir.File("a.b").c_str(), 0700);
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteHtmlPage(d, dir.File(c.chosen).c_str())) << c.chosen;
        EXPECT_EQ(ReadWholeFile(dir.File(c.written)), Head() + "\n<p class=p0>abc</p>\n</body>\n</html>");
    }
    EXPECT_TRUE(pel::headless::ModalLog().empty());
}

TEST_F(HtmlExportTest, RulesFollowStyleReferencesThenCharacterStyles) {
    // The fixture's tables hold one style reference and three character
    // styles; a second reference is added.
    StyleRef second = globalStyleTables->styleRefs.Get(0);
    second.charStyle = StyleIndex(2);
    ASSERT_EQ(globalStyleTables->styleRefs.FindOrAdd(second), 1);
    ASSERT_EQ(globalStyleTables->charStyles.Count(), 3);
    CollectingWriter css;
    ASSERT_TRUE(WriteCssClasses(*globalStyleTables, css));
    const std::string text = css.Text();
    size_t at = 0;
    for (const char* rule : {"p.p0 {", "p.p1 {", "span.s0 {", "span.s1 {", "span.s2 {"}) {
        size_t found = text.find(rule, at);
        ASSERT_NE(found, std::string::npos) << rule;
        at = found + 1;
    }
    EXPECT_EQ(text.find("p.p2"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // A failed write stops at once.
    for (size_t limit : {size_t(0), size_t(10), text.size() - 1}) {
        CollectingWriter tight;
        tight.limit = limit;
        EXPECT_FALSE(WriteCssClasses(*globalStyleTables, tight)) << limit;
    }
}

TEST_F(HtmlExportTest, PicturesGetNumberedSideFilesAndEachExportRestartsAtZero) {
    const std::string red = SolidBmp(4, 3, 0xFF0000), blue = SolidBmp(5, 2, 0x0000FF);
    DataQK d;
    FillAround(d, "F P abc", {MakePicture(red, ".jpg"), MakePicture(blue, ".jpg")}, "| E");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(WriteHtmlPage(d, dir.File("letter.pmt").c_str()));
        EXPECT_EQ(ReadWholeFile(dir.File("letter_im_0.jpg")), red);
        EXPECT_EQ(ReadWholeFile(dir.File("letter_im_1.jpg")), blue);
        EXPECT_FALSE(PathExists(dir.File("letter_im_2.jpg")));
        EXPECT_EQ(ReadWholeFile(dir.File("letter.html")),
                  Head() + "\n<p class=p0>abc<img width=4 height=3 src=\"letter_im_0.jpg\">"
                           "<img width=5 height=2 src=\"letter_im_1.jpg\"></p>\n</body>\n</html>");
    }
}

// A metafile picture, which no browser shows, reaches the page (and so the
// printout) drawn as a PNG file; other pictures keep their own bytes.
TEST_F(HtmlExportTest, AMetafilePictureIsWrittenForThePageAsPng) {
    const std::string wmf = HalfFilledWmf(40, 20, 0xFF0000), bmp = SolidBmp(3, 2, 0x00FF00);
    DataQK d;
    FillAround(d, "F P abc", {MakePicture(wmf, ".wmf"), MakePicture(bmp, ".bmp")}, "| E");
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("drawing.html").c_str()));
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"drawing.html", "drawing_im_0.png", "drawing_im_1.bmp"}));
    EXPECT_EQ(ReadWholeFile(dir.File("drawing_im_1.bmp")), bmp);
    const std::string page = ReadWholeFile(dir.File("drawing.html"));
    EXPECT_NE(page.find("<img width=40 height=20 src=\"drawing_im_0.png\">"), std::string::npos) << page;
    const std::string png = ReadWholeFile(dir.File("drawing_im_0.png"));
    ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0);
    pel::Surface drawn;
    ASSERT_TRUE(pel::DecodePng(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &drawn));
    ASSERT_EQ(drawn.width, 40);
    ASSERT_EQ(drawn.height, 20);
    // The filled half in its colour, the rest of the picture white.
    const struct {
        int x, y;
        u32 rgb;
    } points[] = {{0, 0, 0xFF0000}, {19, 19, 0xFF0000}, {20, 0, 0xFFFFFF}, {39, 19, 0xFFFFFF}};
    for (const auto& p : points)
        EXPECT_EQ(drawn.Row(p.y)[p.x], p.rgb) << p.x << "," << p.y;
    EXPECT_TRUE(pel::headless::ModalLog().empty());
}

TEST_F(HtmlExportTest, FileDerivedNamesStayInsideTheFolderAndAreEscaped) {
    const std::string png = SolidBmp(1, 1, 0x808080);
    DataQK d;
    FillAround(d, "F P q\"<i>\x01'", {MakePicture(png, "/../../x"), MakePicture(png, ".jpg\"><script>")}, "| E");
    mkdir(dir.File("in").c_str(), 0700);
    // The page's own name is the user's choice and may hold markup and the
    // characters a URL gives a meaning to ('#', '%', '?').
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("in/a\"<b>#%?.pmt").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.File("in/a\"<b>#%?_im_0.bmp")), png);
    EXPECT_EQ(ReadWholeFile(dir.File("in/a\"<b>#%?_im_1.bmp")), png);
    EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"in"});
    const std::string page = ReadWholeFile(dir.File("in/a\"<b>#%?.html"));
    EXPECT_NE(page.find("src=\"a&#34;&lt;b&gt;%23%25%3F_im_0.bmp\">"), std::string::npos);
    EXPECT_NE(page.find("src=\"a&#34;&lt;b&gt;%23%25%3F_im_1.bmp\">"), std::string::npos);
    EXPECT_NE(page.find("q&#34;&lt;i&gt;&#1;&#39;"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // Blanks and the other characters a URL may not hold become escapes.
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("in/my letter [1]{x}^.pmt").c_str()));
    const std::string spaced = ReadWholeFile(dir.File("in/my letter [1]{x}^.html"));
    EXPECT_NE(spaced.find("src=\"my%20letter%20%5B1%5D%7Bx%7D%5E_im_0.bmp\">"), std::string::npos) << spaced;
    EXPECT_EQ(ReadWholeFile(dir.File("in/my letter [1]{x}^_im_0.bmp")), png);
    // A name beyond ASCII is the file system's UTF-8 bytes: each goes as its
    // percent escape, which a browser takes byte for byte whatever the
    // page's code page, so the picture is found.
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("in/Gr\xC3\xBC\xC3\x9F \xD0\x96.pmt").c_str()));
    const std::string named = ReadWholeFile(dir.File("in/Gr\xC3\xBC\xC3\x9F \xD0\x96.html"));
    EXPECT_NE(named.find("src=\"Gr%C3%BC%C3%9F%20%D0%96_im_0.bmp\">"), std::string::npos) << named;
    EXPECT_EQ(ReadWholeFile(dir.File("in/Gr\xC3\xBC\xC3\x9F \xD0\x96_im_0.bmp")), png);
}

// A file name as a page's address names it: ASCII letters, digits, '_' and
// '.' as they are, every other byte as its percent escape.
std::string AddressOf(const std::string& name) {
    std::string out;
    for (unsigned char ch : name) {
        if ((ch < 0x80 && std::isalnum(ch)) || ch == '_' || ch == '.') {
            out += static_cast<char>(ch);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", ch);
            out += escape;
        }
    }
    return out;
}

// A page and its pictures in folders far beyond 260 bytes (Cyrillic, two
// bytes a letter), and under names near the longest a name may be (255
// bytes): the pictures' names then give up the end of the page's name, at a
// whole letter, to keep their endings. Every file is written and the page
// names each picture as it is on the disk.
TEST_F(HtmlExportTest, LongFoldersAndNamesHoldThePageAndItsPictures) {
    const std::string red = SolidBmp(4, 3, 0xFF0000), blue = SolidBmp(5, 2, 0x0000FF);
    DataQK d;
    FillAround(d, "F P abc", {MakePicture(red, ".jpg"), MakePicture(blue, ".bmp")}, "| E");
    const struct Case {
        size_t folder;  // bytes of the folder's path
        size_t stem;    // bytes of the page's name without ".html"
    } cases[] = {{300, 7}, {1000, 7}, {300, 240}, {1000, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.folder) + " / " + std::to_string(c.stem));
        TempDir here;
        const std::string folder = MakeLongCyrillicFolder(here.Path(), c.folder);
        ASSERT_EQ(folder.size(), c.folder);
        const std::string stem = LongCyrillicName(c.stem);
        ASSERT_TRUE(WriteHtmlPage(d, (folder + "/" + stem + ".pmt").c_str()));
        // The names hold Cyrillic letters of two bytes (the first 0xD0 or
        // 0xD1), blanks and ASCII letters: a cut that leaves a letter's first
        // byte gives that byte up too.
        auto fitted = [&](const std::string& ending) {
            std::string start = stem.substr(0, std::min(stem.size(), 255 - ending.size()));
            if (!start.empty() && static_cast<unsigned char>(start.back()) >= 0xC0)
                start.pop_back();
            return start + ending;
        };
        const std::string first = fitted("_im_0.jpg"), second = fitted("_im_1.bmp");
        std::vector<std::string> expected{stem + ".html", first, second};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ListFolder(folder), expected);
        EXPECT_EQ(ReadWholeFile(folder + "/" + first), red);
        EXPECT_EQ(ReadWholeFile(folder + "/" + second), blue);
        EXPECT_EQ(ReadWholeFile(folder + "/" + stem + ".html"),
                  Head() + "\n<p class=p0>abc<img width=4 height=3 src=\"" + AddressOf(first) +
                      "\"><img width=5 height=2 src=\"" + AddressOf(second) + "\"></p>\n</body>\n</html>");
    }
    EXPECT_TRUE(pel::headless::ModalLog().empty());
}

// A page the system refuses to create (its path beyond 4095 bytes, or its
// name beyond 255) and a picture's file it refuses (one of that name that
// may not be written): the message says what could not be created and the
// system's reason, and no other file is written or changed.
TEST_F(HtmlExportTest, AFileTheSystemRefusesGetsItsReasonAndNothingIsWritten) {
    const std::string bmp = SolidBmp(2, 2, 0xFF0000);
    DataQK d;
    FillAround(d, "F P abc", {MakePicture(bmp, ".bmp")}, "| E");
    const std::string folder = MakeLongCyrillicFolder(dir.Path(), 1000);
    ASSERT_EQ(folder.size(), 1000u);
    std::string beyondTheLongestPath = folder;
    while (beyondTheLongestPath.size() <= 4095)
        beyondTheLongestPath += "/" + LongCyrillicName(200);
    const std::string readOnlyPicture = folder + "/p_im_0.bmp";
    const struct Case {
        const char* what;
        std::string chosen;
        const char* reason;
    } cases[] = {
        {"a path beyond 4095 bytes", beyondTheLongestPath + "/p.pmt", "The file name or path is too long."},
        {"a name beyond 255 bytes", folder + "/" + LongCyrillicName(251) + ".pmt",
         "The file name or path is too long."},
        {"a picture's file that may not be written", folder + "/p.pmt", "Access is denied."},
    };
    ASSERT_TRUE(WriteWholeFile(readOnlyPicture, "kept"));
    ASSERT_EQ(chmod(readOnlyPicture.c_str(), 0444), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pel::headless::ClearModal();
        EXPECT_FALSE(WriteHtmlPage(d, c.chosen.c_str()));
        ASSERT_EQ(pel::headless::ModalLog().size(), 1u);
        EXPECT_EQ(pel::headless::ModalLog()[0].text, std::string("Error creating the file\n") + c.reason);
        EXPECT_EQ(ListFolder(folder), std::vector<std::string>{"p_im_0.bmp"});
        EXPECT_EQ(ReadWholeFile(readOnlyPicture), "kept");
    }
}

TEST_F(HtmlExportTest, FontFamilyNamesFromTheFileAreEscapedInTheStyleSheet) {
    u16 family = globalStyleTables->names.FindOrAdd(StringA("X\"}</style><script>"));
    CharStyle s = Style(0);
    s.font.value = globalStyleTables->fonts.FindOrAdd(FontDescr(family, 12, 0, 0, 0));
    CharStyleIndex styled(s);
    DataQK d;
    Fill(d, "F P abc | E");
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("f.html").c_str()));
    const std::string page = ReadWholeFile(dir.File("f.html"));
    EXPECT_EQ(page.find("</style><script>"), std::string::npos);
    EXPECT_EQ(page.find("</style>"), page.rfind("</style>"));
}

TEST_F(HtmlExportTest, FailedElementsGiveOneMessageFalseAndKeepTheEarlierExport) {
    const std::string bmp = SolidBmp(2, 2, 0xFF0000);
    DataQK good;
    FillAround(good, "F P abc", {MakePicture(bmp, ".bmp")}, "| E");
    ASSERT_TRUE(WriteHtmlPage(good, dir.File("p.html").c_str()));
    const std::string before = ReadWholeFile(dir.File("p.html"));

    DataQK bad;
    FillAround(bad, "F P xyz", {new FailingSpace, MakePicture(SolidBmp(3, 3, 0x00FF00), ".bmp"), new FailingSpace}, "| E");
    EXPECT_FALSE(WriteHtmlPage(bad, dir.File("p.html").c_str()));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(ReadWholeFile(dir.File("p.html")), before);
    EXPECT_EQ(ReadWholeFile(dir.File("p_im_0.bmp")), bmp);
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"p.html", "p_im_0.bmp"}));

    // A folder that does not exist: the page cannot be created.
    pel::headless::ClearModal();
    EXPECT_FALSE(WriteHtmlPage(good, dir.File("missing/p.html").c_str()));
    ASSERT_EQ(pel::headless::ModalLog().size(), 1u);
    EXPECT_EQ(pel::headless::ModalLog()[0].text, "Error creating the file\nThe path does not exist.");
}

TEST_F(HtmlExportTest, SpanLeftOpenByAnEarlierExportIsForgotten) {
    DataQK d;
    Fill(d, "F P abc | E");
    htmlSpanOpen = true;
    ASSERT_TRUE(WriteHtmlPage(d, dir.File("s.html").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.File("s.html")).find("</span>"), std::string::npos);
    // A styled run is closed inside its paragraph.
    DataQK styled;
    Fill(styled, "F P s1 abc | E");
    ASSERT_TRUE(WriteHtmlPage(styled, dir.File("s.html").c_str()));
    const std::string page = ReadWholeFile(dir.File("s.html"));
    EXPECT_NE(page.find("<span class=s1>abc</span></p>"), std::string::npos) << page;
}

TEST_F(HtmlExportTest, PictureHtmlNeedsAFileWriter) {
    auto e = std::unique_ptr<BlQK_Image>(MakePicture(SolidBmp(2, 2, 0), ".bmp"));
    HtmlExportWalk walk(nullptr, Style(0));
    CollectingWriter memory;
    EXPECT_FALSE(e->WriteHtml(&memory, &walk));
    EXPECT_TRUE(memory.bytes.empty());
    EXPECT_EQ(walk.pictureCounter, -1);
    // A page writer without the export's walk.
    FileBinWr page(dir.File("w.html").c_str(), FileBinWr::SafeReplace);
    HtmlWalk_Iter plain(nullptr, Style(0));
    EXPECT_FALSE(e->WriteHtml(&page, &plain));
    EXPECT_FALSE(e->WriteHtml(&page, nullptr));
    for (const std::string& name : ListFolder(dir.Path()))
        EXPECT_EQ(name.find("_im_"), std::string::npos) << name;
}

TEST_F(HtmlExportTest, ExportCommandProposesANameAndUsesUpTheDaysNumberOnlyWhenTaken) {
    DataQK d;
    Fill(d, "F P abc | E");
    static std::string proposedSeen, folderSeen, answer;
    static bool accept;
    HtmlExportDialog dialog = [](const StringA& proposed, const StringA& folder, StringA& chosen) {
        proposedSeen = proposed.Text();
        folderSeen = folder.Text();
        chosen.Assign(answer.c_str());
        return accept;
    };
    const StringA home(dir.Path().c_str());

    accept = false;
    EXPECT_FALSE(ExportHtmlCommand(d, StringA("/docs/letter.pmt"), home, dialog));
    EXPECT_EQ(proposedSeen, "/docs/letter");
    EXPECT_EQ(folderSeen, dir.Path());

    accept = true;
    answer = dir.File("mine.htm");
    EXPECT_TRUE(ExportHtmlCommand(d, StringA("/docs/letter.pmt"), home, dialog));
    EXPECT_TRUE(PathExists(dir.File("mine.html")));

    // Untitled: the generated name is used up only when exported under it.
    ExportHtmlCommand(d, StringA(""), home, dialog);
    const std::string first = proposedSeen;
    ExportHtmlCommand(d, StringA(""), home, dialog);
    EXPECT_EQ(proposedSeen, first);
    answer = dir.File(first + ".html");
    EXPECT_TRUE(ExportHtmlCommand(d, StringA(""), home, dialog));
    EXPECT_TRUE(PathExists(answer));
    ExportHtmlCommand(d, StringA(""), home, dialog);
    EXPECT_NE(proposedSeen, first);
}

}  // namespace
