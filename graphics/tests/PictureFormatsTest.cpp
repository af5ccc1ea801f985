// Every picture format through OleLoadPicture and IPicture::Render: sizes,
// pixels at known points, transparency, alpha, stretching and mirroring,
// and damaged or hostile files that must fail cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/testsupport/FuzzHarness.h"
#include "graphics/tests/PictureTestSupport.h"
#include "platform/headless/Headless.h"
#include "platform/tests/GdiTestSupport.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);

struct PixelAt {
    int x, y;
    COLORREF colour;
};

struct FormatCase {
    const char* file;
    SHORT type;
    int width, height;  // pixels at 96 per inch
    LONG hmWidth, hmHeight;
    int tolerance;  // per channel (lossy formats)
    std::vector<PixelAt> pixels;
};

bool Near(COLORREF a, COLORREF b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

const std::vector<FormatCase>& FormatCases() {
    static const std::vector<FormatCase> cases = {
        {"two_by_two.bmp", PICTYPE_BITMAP, 2, 2, 53, 53, 0,
         {{0, 0, RGB(255, 0, 0)}, {1, 0, RGB(0, 255, 0)}, {0, 1, RGB(0, 0, 255)}, {1, 1, RGB(255, 255, 255)}}},
        {"halves.jpg", PICTYPE_BITMAP, 16, 16, 423, 423, 12,
         {{3, 3, RGB(255, 0, 0)}, {3, 12, RGB(255, 0, 0)}, {12, 3, RGB(0, 0, 255)}, {12, 12, RGB(0, 0, 255)}}},
        {"transparent.gif", PICTYPE_BITMAP, 4, 4, 106, 106, 0,
         {{0, 0, RGB(255, 0, 0)}, {1, 1, RGB(0, 255, 0)}, {3, 0, kGrey}, {2, 1, kGrey}, {0, 2, RGB(0, 0, 255)},
          {3, 2, RGB(0, 0, 255)}, {0, 3, kGrey}}},
        // Half-transparent blue over grey: (0 * 128 + 128 * 127) / 255 and (255 * 128 + 128 * 127) / 255.
        {"alpha.png", PICTYPE_BITMAP, 4, 4, 106, 106, 0,
         {{0, 0, RGB(255, 0, 0)}, {1, 2, kGrey}, {2, 3, RGB(64, 64, 192)}, {3, 1, RGB(0, 255, 0)}}},
        // The larger of the two images; its AND mask clears the right half.
        {"two_images.ico", PICTYPE_ICON, 4, 4, 106, 106, 0,
         {{0, 0, RGB(255, 255, 0)}, {1, 3, RGB(255, 255, 0)}, {2, 0, kGrey}, {3, 3, kGrey}}},
        // 1440 x 720 units at 1440 per inch.
        {"halves.wmf", PICTYPE_METAFILE, 96, 48, 2540, 1270, 0,
         {{10, 10, RGB(255, 0, 0)}, {47, 47, RGB(255, 0, 0)}, {48, 10, RGB(0, 0, 255)}, {60, 40, RGB(0, 0, 255)},
          {10, 24, RGB(0, 255, 0)}, {95, 24, RGB(0, 255, 0)}, {80, 40, RGB(255, 255, 0)}, {95, 47, RGB(255, 255, 0)},
          {79, 40, RGB(0, 0, 255)}}},
    };
    return cases;
}

TEST(PictureFormats, EachFixtureLoadsWithItsSizeAndDrawsItsPixels) {
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.file);
        IPicture* p = nullptr;
        ASSERT_EQ(LoadPictureBytes(PictureFixture(c.file), &p), S_OK);
        SHORT type = 0;
        LONG w = 0, h = 0;
        EXPECT_EQ(p->get_Type(&type), S_OK);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(p->get_Width(&w), S_OK);
        EXPECT_EQ(p->get_Height(&h), S_OK);
        EXPECT_EQ(w, c.hmWidth);
        EXPECT_EQ(h, c.hmHeight);
        EXPECT_EQ(MulDiv(w, 96, 2540), c.width);
        EXPECT_EQ(MulDiv(h, 96, 2540), c.height);

        MemoryCanvas canvas(c.width + 2, c.height + 2, kGrey);
        EXPECT_EQ(p->Render(canvas.dc, 1, 1, c.width, c.height, 0, h, w, -h, nullptr), S_OK);
        for (const PixelAt& at : c.pixels) {
            COLORREF got = GetPixel(canvas.dc, at.x + 1, at.y + 1);
            EXPECT_TRUE(Near(got, at.colour, c.tolerance))
                << "at " << at.x << "," << at.y << ": " << std::hex << got << " instead of " << at.colour;
        }
        // Nothing outside the destination is touched.
        for (int x = 0; x < c.width + 2; ++x) {
            EXPECT_EQ(GetPixel(canvas.dc, x, 0), kGrey);
            EXPECT_EQ(GetPixel(canvas.dc, x, c.height + 1), kGrey);
        }
        for (int y = 0; y < c.height + 2; ++y) {
            EXPECT_EQ(GetPixel(canvas.dc, 0, y), kGrey);
            EXPECT_EQ(GetPixel(canvas.dc, c.width + 1, y), kGrey);
        }
        EXPECT_EQ(p->Release(), 0u);
    }
}

// The 2 x 2 bitmap (red green / blue white) drawn into 4 x 4 with every
// combination of source extents' signs.
TEST(PictureFormats, RenderStretchesAndMirrorsBySourceExtents) {
    IPicture* p = nullptr;
    ASSERT_EQ(LoadPictureBytes(PictureFixture("two_by_two.bmp"), &p), S_OK);
    LONG w = 0, h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    struct Case {
        LONG xSrc, ySrc, cxSrc, cySrc;
        std::vector<std::string> grid;
    } cases[] = {
        {0, h, w, -h, {"RRGG", "RRGG", "BBWW", "BBWW"}},   // upright
        {0, 0, w, h, {"BBWW", "BBWW", "RRGG", "RRGG"}},    // upside down
        {w, h, -w, -h, {"GGRR", "GGRR", "WWBB", "WWBB"}},  // mirrored left to right
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(4, 4, kGrey);
        EXPECT_EQ(p->Render(canvas.dc, 0, 0, 4, 4, c.xSrc, c.ySrc, c.cxSrc, c.cySrc, nullptr), S_OK);
        EXPECT_EQ(canvas.Grid({{RGB(255, 0, 0), 'R'}, {RGB(0, 255, 0), 'G'}, {RGB(0, 0, 255), 'B'},
                               {RGB(255, 255, 255), 'W'}, {kGrey, '.'}}),
                  c.grid);
    }
    // A clip region limits the drawing.
    MemoryCanvas canvas(4, 4, kGrey);
    HRGN clip = CreateRectRgn(0, 0, 2, 4);
    SelectClipRgn(canvas.dc, clip);
    DeleteObject(clip);
    p->Render(canvas.dc, 0, 0, 4, 4, 0, h, w, -h, nullptr);
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(canvas.Grid({{RGB(255, 0, 0), 'R'}, {RGB(0, 255, 0), 'G'}, {RGB(0, 0, 255), 'B'},
                           {RGB(255, 255, 255), 'W'}, {kGrey, '.'}}),
              (std::vector<std::string>{"RR..", "RR..", "BB..", "BB.."}));
    EXPECT_EQ(p->Render(nullptr, 0, 0, 4, 4, 0, h, w, -h, nullptr), E_INVALIDARG);
    p->Release();
}

void PutLe16(std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutLe32(std::string& s, size_t at, u32 v) {
    PutLe16(s, at, v & 0xFFFF);
    PutLe16(s, at + 2, v >> 16);
}
void PutBe32(std::string& s, size_t at, u32 v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// The CRC of a PNG chunk (type and data).
u32 PngCrc(const std::string& s, size_t from, size_t n) {
    u32 c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + n; ++i) {
        c ^= static_cast<u8>(s[i]);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Offset of a JPEG's start-of-frame marker.
size_t FindSof(const std::string& jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (static_cast<u8>(jpeg[i]) == 0xFF && (static_cast<u8>(jpeg[i + 1]) & 0xF0) == 0xC0 &&
            static_cast<u8>(jpeg[i + 1]) != 0xC4 && static_cast<u8>(jpeg[i + 1]) != 0xC8 &&
            static_cast<u8>(jpeg[i + 1]) != 0xCC)
            return i;
    return std::string::npos;
}

TEST(PictureFormats, TruncatedFilesOfEveryFormatDoNotLoad) {
    for (const FormatCase& c : FormatCases()) {
        std::string whole = PictureFixture(c.file);
        for (size_t keep : {size_t{0}, size_t{1}, size_t{4}, whole.size() / 4, whole.size() / 2,
                            whole.size() * 3 / 4, whole.size() - 3}) {
            SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(keep));
            IPicture* p = nullptr;
            EXPECT_NE(LoadPictureBytes(whole.substr(0, keep), &p), S_OK);
            EXPECT_EQ(p, nullptr);
            if (p)
                p->Release();
        }
    }
}

TEST(PictureFormats, HostileHeadersAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        std::string png = PictureFixture("alpha.png");  // IHDR width and height at 16 and 20
        PutBe32(png, 16, 100000);
        PutBe32(png, 20, 100000);
        PutBe32(png, 29, PngCrc(png, 12, 17));  // a sound header in every other respect
        cases.push_back({"PNG of 100000 x 100000", png});
    }
    {
        std::string bmp = PictureFixture("two_by_two.bmp");
        PutLe32(bmp, 18, 100000);
        PutLe32(bmp, 22, 100000);
        cases.push_back({"BMP of 100000 x 100000", bmp});
        std::string wide = PictureFixture("two_by_two.bmp");
        PutLe32(wide, 18, 0x7FFFFFFF);
        PutLe32(wide, 22, 0x80000000u);  // the most negative height: top-down, overflowing
        cases.push_back({"BMP of extreme sizes", wide});
        std::string rows = PictureFixture("two_by_two.bmp");
        PutLe32(rows, 22, 3);
        cases.push_back({"BMP with more rows than bytes", rows});
        std::string palette = PictureFixture("two_by_two.bmp");
        PutLe16(palette, 28, 8);
        PutLe32(palette, 46, 100000);
        cases.push_back({"BMP with an oversized colour table", palette});
        std::string offset = PictureFixture("two_by_two.bmp");
        PutLe32(offset, 10, 0xFFFFFF00u);
        cases.push_back({"BMP whose bits lie past the end", offset});
    }
    {
        std::string gif = PictureFixture("transparent.gif");
        PutLe16(gif, 6, 65535);
        PutLe16(gif, 8, 65535);
        cases.push_back({"GIF screen of 65535 x 65535", gif});
    }
    {
        std::string jpeg = PictureFixture("halves.jpg");
        size_t sof = FindSof(jpeg);
        ASSERT_NE(sof, std::string::npos);
        jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xFD);  // within libjpeg's own limit of 65500
        jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0xE8);
        cases.push_back({"JPEG of 65000 x 65000", jpeg});
    }
    {
        std::string ico = PictureFixture("two_images.ico");
        PutLe32(ico, 6 + 16 + 12, 0xFFFFFFF0u);
        cases.push_back({"ICO image past the end", ico});
        std::string below = PictureFixture("two_images.ico");
        PutLe32(below, 6 + 16 + 8, 0x3FFFFFF0u);  // an image size below any allocation limit
        cases.push_back({"ICO image of 1 GiB past the end", below});
        std::string count = PictureFixture("two_images.ico");
        PutLe16(count, 4, 60000);
        cases.push_back({"ICO claiming 60000 images", count});
    }
    {
        std::string wmf = PictureFixture("halves.wmf");
        PutLe32(wmf, 40, 0x7FFFFFFF);  // the first record's size
        cases.push_back({"WMF record past the end", wmf});
        std::string below = PictureFixture("halves.wmf");
        PutLe32(below, 40, 0x1FFFFFFF);  // 1 GiB of words, below any allocation limit
        cases.push_back({"WMF record of 1 GiB past the end", below});
        std::string zero = PictureFixture("halves.wmf");
        PutLe32(zero, 40, 0);
        cases.push_back({"WMF record of size 0", zero});
        std::string bounds = PictureFixture("halves.wmf");
        PutLe16(bounds, 14, 0);  // units per inch
        cases.push_back({"WMF of 0 units per inch", bounds});
    }
    cases.push_back({"unknown signature", std::string("not a picture at all")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPicture* p = nullptr;
        fuzz::AllocationBudget allocations(SIZE_MAX);
        EXPECT_EQ(LoadPictureBytes(c.bytes, &p), CTL_E_INVALIDPICTURE);
        // Beyond the copy of the file's bytes and the libraries' own working
        // state (tens of kilobytes), nothing of what the header claims is
        // allocated.
        if (fuzz::AllocationsMeasured()) {
            EXPECT_LE(allocations.Largest(), c.bytes.size() + 64 * 1024) << c.name;
        }
        EXPECT_EQ(p, nullptr);
        if (p)
            p->Release();
    }
}

// A run-length bitmap of w x h pixels whose bits end at once: a few bytes
// for any size, as a fuzzer finds them.
std::string RunLengthBitmap(u32 w, u32 h) {
    std::string b(60, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, 60);
    PutLe32(b, 10, 58);  // file header, info header and one colour
    PutLe32(b, 14, 40);
    PutLe32(b, 18, w);
    PutLe32(b, 22, h);
    PutLe16(b, 26, 1);
    PutLe16(b, 28, 8);
    PutLe32(b, 30, 1);  // 8-bit run lengths
    PutLe32(b, 46, 1);
    b[59] = 1;  // 0 1: end of the bitmap
    return b;
}

// A two-colour bitmap of w x h pixels with all its rows.
std::string MonochromeBitmap(u32 w, u32 h) {
    const size_t stride = (w + 31) / 32 * 4;
    std::string b(62 + stride * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutLe32(b, 2, static_cast<u32>(b.size()));
    PutLe32(b, 10, 62);
    PutLe32(b, 14, 40);
    PutLe32(b, 18, w);
    PutLe32(b, 22, h);
    PutLe16(b, 26, 1);
    PutLe16(b, 28, 1);
    PutLe32(b, 46, 2);
    b[58] = b[59] = b[60] = static_cast<char>(0xFF);  // colour 1 white
    return b;
}

std::string PngOfSize(const std::string& png, u32 w, u32 h) {
    std::string b = png;  // IHDR width and height at 16 and 20
    PutBe32(b, 16, w);
    PutBe32(b, 20, h);
    PutBe32(b, 29, PngCrc(b, 12, 17));
    return b;
}

// The harnesses' lower pixel limit of one picture, set through a pixel
// budget: a picture within the program's limit but beyond the lower one
// decodes in the program and is refused under the budget exactly as a
// picture beyond the program's limit is, before anything of its size is
// allocated.
TEST(PictureFormats, ABudgetsPixelLimitRefusesAsTheProgramsLimitDoes) {
    const u64 limit = fuzz::kPicturePixelLimit;
    std::string png;
    {
        TempDir dir;
        pel::Surface s;
        s.Resize(1100, 1000, 0xFF336699u);
        ASSERT_TRUE(pel::headless::WritePng(s, dir.File("large.png").c_str()));
        png = ReadWholeFile(dir.File("large.png"));
    }
    std::string gif = PictureFixture("transparent.gif");
    PutLe16(gif, 6, 1100);
    PutLe16(gif, 8, 1000);
    std::string gifBeyond = gif;
    PutLe16(gifBeyond, 6, 65535);
    PutLe16(gifBeyond, 8, 65535);
    std::string monochromeBeyond = MonochromeBitmap(1100, 1000);
    PutLe32(monochromeBeyond, 18, 9000);
    PutLe32(monochromeBeyond, 22, 9000);
    struct Case {
        const char* name;
        std::string within, beyond;  // the program's limit
        u32 w, h;
    } cases[] = {
        {"run-length BMP", RunLengthBitmap(1, static_cast<u32>(limit) + 1), RunLengthBitmap(4, (1u << 24) + 1), 1,
         static_cast<u32>(limit) + 1},
        {"BMP", MonochromeBitmap(1100, 1000), monochromeBeyond, 1100, 1000},
        {"GIF screen", gif, gifBeyond, 1100, 1000},
        {"PNG", png, PngOfSize(png, 9000, 9000), 1100, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(u64{c.w} * c.h, limit);
        IPicture* p = nullptr;
        ASSERT_EQ(LoadPictureBytes(c.within, &p), S_OK);
        LONG w = 0, h = 0;
        SHORT type = -1;
        p->get_Width(&w);
        p->get_Height(&h);
        p->get_Type(&type);
        EXPECT_EQ(type, PICTYPE_BITMAP);
        EXPECT_EQ(w, MulDiv(static_cast<int>(c.w), 2540, 96));
        EXPECT_EQ(h, MulDiv(static_cast<int>(c.h), 2540, 96));
        p->Release();
        const HRESULT beyond = LoadPictureBytes(c.beyond, &p);
        EXPECT_EQ(beyond, CTL_E_INVALIDPICTURE);
        EXPECT_EQ(p, nullptr);

        ASSERT_TRUE(OleBeginPicturePixelBudget(~ULONGLONG{0}, limit));
        {
            fuzz::AllocationBudget allocations(SIZE_MAX);
            EXPECT_EQ(LoadPictureBytes(c.within, &p), beyond);
            if (fuzz::AllocationsMeasured()) {
                EXPECT_LE(allocations.Largest(), c.within.size() + 64 * 1024);
            }
        }
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(LoadPictureBytes(c.beyond, &p), beyond);
        // Neither stands as a placeholder, nor counts as one.
        EXPECT_EQ(OleEndPicturePixelBudget(), 0u);
        if (p)
            p->Release();
    }

    // At the lower limit a picture still decodes; the limit comes before
    // the budget (a picture beyond it is refused, not a placeholder); and a
    // limit above the program's leaves the program's.
    IPicture* p = nullptr;
    ASSERT_TRUE(OleBeginPicturePixelBudget(~ULONGLONG{0}, limit));
    EXPECT_EQ(LoadPictureBytes(RunLengthBitmap(4, static_cast<u32>(limit / 4)), &p), S_OK);
    EXPECT_EQ(OleEndPicturePixelBudget(), 0u);
    if (p)
        p->Release();
    ASSERT_TRUE(OleBeginPicturePixelBudget(10, limit));
    EXPECT_EQ(LoadPictureBytes(RunLengthBitmap(1, static_cast<u32>(limit) + 1), &p), CTL_E_INVALIDPICTURE);
    EXPECT_EQ(OleEndPicturePixelBudget(), 0u);
    ASSERT_TRUE(OleBeginPicturePixelBudget(10, limit));
    ASSERT_EQ(LoadPictureBytes(RunLengthBitmap(4, static_cast<u32>(limit / 4)), &p), S_OK);
    SHORT type = -1;
    p->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_NONE);
    p->Release();
    EXPECT_EQ(OleEndPicturePixelBudget(), 1u);
    ASSERT_TRUE(OleBeginPicturePixelBudget(~ULONGLONG{0}, u64{1} << 40));
    EXPECT_EQ(LoadPictureBytes(RunLengthBitmap(4, (1u << 24) + 1), &p), CTL_E_INVALIDPICTURE);
    OleEndPicturePixelBudget();
}

TEST(PictureFormats, OleLoadPictureChecksItsArguments) {
    std::string bmp = PictureFixture("two_by_two.bmp");
    IStream* s = StreamOver(bmp);
    ASSERT_NE(s, nullptr);
    IPicture* p = nullptr;
    const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(OleLoadPicture(s, static_cast<LONG>(bmp.size()), TRUE, other, reinterpret_cast<void**>(&p)),
              E_NOINTERFACE);
    EXPECT_EQ(OleLoadPicture(s, static_cast<LONG>(bmp.size()) + 1, TRUE, IID_IPicture, reinterpret_cast<void**>(&p)),
              CTL_E_INVALIDPICTURE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(OleLoadPicture(nullptr, 1, TRUE, IID_IPicture, reinterpret_cast<void**>(&p)), E_POINTER);
    // A size of 0 takes the rest of the stream.
    ASSERT_EQ(s->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(OleLoadPicture(s, 0, TRUE, IID_IPicture, reinterpret_cast<void**>(&p)), S_OK);
    LONG w = 0;
    p->get_Width(&w);
    EXPECT_EQ(w, 53);
    // References: the picture lives until its last Release.
    EXPECT_EQ(p->AddRef(), 2u);
    EXPECT_EQ(p->Release(), 1u);
    EXPECT_EQ(p->Release(), 0u);
    s->Release();
}

}  // namespace
