// The bitmap parser over every layout it reads: bit depths with colour
// tables, run-length coding, bit fields with and without alpha, top-down
// rows and the old core header; and random damage to every picture format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/tests/PictureTestSupport.h"
#include "platform/tests/GdiTestSupport.h"

namespace {

// The canvas fill, read back as '.' wherever the picture leaves pixels uncovered or transparent.
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Little-endian bytes of v, low byte first: Le(0x0102, 2) gives 0x02 then 0x01.
std::string Le(u32 v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A BMP file: file header, an info header of headerSize bytes (12 for the
// core header), optional masks after a 40-byte header, palette, bits.
std::string Bmp(u32 headerSize, i32 w, i32 h, u32 bpp, u32 compression, const std::vector<u32>& palette,
                const std::vector<u32>& masks, const std::string& bits) {
    std::string header;
    // The core header holds a 16-bit width and height and has no compression, size or colour-count
    // fields.
    if (headerSize == 12) {
        header = Le(12, 4) + Le(static_cast<u32>(w), 2) + Le(static_cast<u32>(h), 2) + Le(1, 2) + Le(bpp, 2);
    } else {
        // The image size field is the length of bits, and the colour count is the palette length.
        header = Le(headerSize, 4) + Le(static_cast<u32>(w), 4) + Le(static_cast<u32>(h), 4) + Le(1, 2) + Le(bpp, 2) +
                 Le(compression, 4) + Le(static_cast<u32>(bits.size()), 4) + Le(0, 4) + Le(0, 4) +
                 Le(static_cast<u32>(palette.size()), 4) + Le(0, 4);
        std::string extra;
        for (u32 m : masks)
            extra += Le(m, 4);
        // A 40-byte header is followed by the masks as separate words. A larger header holds them
        // inside itself, zero-padded to headerSize - 40 bytes.
        if (headerSize == 40)
            header += extra;
        else
            header += (extra + std::string(headerSize, '\0')).substr(0, headerSize - 40);
    }
    std::string table;
    for (u32 c : palette)  // 0x00RRGGBB as B, G, R (, 0)
        table += headerSize == 12 ? Le(c, 3) : Le(c, 4);
    std::string body = header + table + bits;
    // The file size and the bits offset count the 14-byte file header, then the info header and
    // the palette.
    return "BM" + Le(static_cast<u32>(14 + body.size()), 4) + Le(0, 4) + Le(static_cast<u32>(14 + header.size() + table.size()), 4) +
           body;
}

std::vector<std::string> Drawn(const std::string& file, int w, int h) {
    IPicture* p = nullptr;
    // A one-row result that no expected picture equals, so a load failure shows up in the
    // comparison.
    if (LoadPictureBytes(file, &p) != S_OK)
        return {"not loaded"};
    MemoryCanvas canvas(w, h, kGrey);
    LONG hw = 0, hh = 0;
    p->get_Width(&hw);
    p->get_Height(&hh);
    // The source starts at hh with height -hh, the usual way to draw an IPicture upright,
    // stretched over the whole w x h canvas.
    p->Render(canvas.dc, 0, 0, w, h, 0, hh, hw, -hh, nullptr);
    p->Release();
    return canvas.Grid({{RGB(255, 0, 0), 'R'}, {RGB(0, 255, 0), 'G'}, {RGB(0, 0, 255), 'B'},
                        {RGB(255, 255, 255), 'W'}, {RGB(0, 0, 0), 'K'}, {kGrey, '.'},
                        {RGB(64, 64, 192), 'h'}});
}

TEST(BitmapVariants, EveryLayoutGivesTheSamePicture) {
    // The expected picture of every case but the alpha one: red green / blue white.
    const std::vector<std::string> rgbw = {"RG", "BW"};
    // Palette indices 0 to 3 are red, green, blue and white.
    const std::vector<u32> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> expected;
    } cases[] = {
        // Rows bottom-up, each padded to 4 bytes.
        {"1 bit", Bmp(40, 2, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, std::string("\x40\0\0\0\x00\0\0\0", 8)),
         {"KK", "KW"}},
        {"4 bits", Bmp(40, 2, 2, 4, 0, palette, {}, std::string("\x23\0\0\0\x01\0\0\0", 8)), rgbw},
        {"8 bits", Bmp(40, 2, 2, 8, 0, palette, {}, std::string("\x02\x03\0\0\x00\x01\0\0", 8)), rgbw},
        {"8 bits, run-length coded",
         Bmp(40, 2, 2, 8, 1, palette, {}, std::string("\x01\x02\x01\x03\x00\x00\x01\x00\x01\x01\x00\x01", 12)), rgbw},
        {"8 bits, run-length coded with an absolute run",
         Bmp(40, 2, 2, 8, 1, palette, {}, std::string("\x00\x03\x02\x03\x03\x00\x00\x00\x01\x00\x01\x01\x00\x01", 14)),
         rgbw},
        {"4 bits, run-length coded", Bmp(40, 2, 2, 4, 2, palette, {}, std::string("\x02\x23\x00\x00\x02\x01\x00\x01", 8)),
         rgbw},
        {"16 bits 5-5-5", Bmp(40, 2, 2, 16, 0, {}, {}, Le(0x001F, 2) + Le(0x7FFF, 2) + Le(0x7C00, 2) + Le(0x03E0, 2)),
         rgbw},
        {"16 bits 5-6-5 bit fields",
         Bmp(40, 2, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Le(0x001F, 2) + Le(0xFFFF, 2) + Le(0xF800, 2) + Le(0x07E0, 2)),
         rgbw},
        {"24 bits top-down", Bmp(40, 2, -2, 24, 0, {}, {}, Le(0xFF0000, 3) + Le(0x00FF00, 3) + Le(0, 2) + Le(0x0000FF, 3) + Le(0xFFFFFF, 3) + Le(0, 2)),
         rgbw},
        {"32 bits without alpha", Bmp(40, 2, 2, 32, 0, {}, {}, Le(0x0000FF, 4) + Le(0xFFFFFF, 4) + Le(0xFF0000, 4) + Le(0x00FF00, 4)),
         rgbw},
        {"core header, 8 bits", Bmp(12, 2, 2, 8, 0, palette, {}, std::string("\x02\x03\0\0\x00\x01\0\0", 8)), rgbw},
        // 32 bits with an alpha mask: opaque red, transparent; half-covered blue over grey is (64, 64, 192).
        {"32 bits with alpha (version 5 header)",
         Bmp(124, 2, 1, 32, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
             Le(0xFFFF0000u, 4) + Le(0x00000000, 4)),
         {"R."}},
        {"32 bits with alpha half-covering", Bmp(124, 1, 1, 32, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, Le(0x800000FFu, 4)),
         {"h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas takes the size of the expected grid, so each picture pixel lands on one cell.
        int w = static_cast<int>(c.expected[0].size()), h = static_cast<int>(c.expected.size());
        EXPECT_EQ(Drawn(c.file, w, h), c.expected);
    }
}

TEST(BitmapVariants, ImpossibleLayoutsAreRefused) {
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"2 bits per pixel", Bmp(40, 2, 2, 2, 0, {}, {}, std::string(8, '\0'))},
        {"run-length coding at 24 bits", Bmp(40, 2, 2, 24, 1, {}, {}, std::string(16, '\0'))},
        {"run-length coding top-down", Bmp(40, 2, -2, 8, 1, {0}, {}, std::string("\0\1", 2))},
        {"run-length coding without its end", Bmp(40, 2, 2, 8, 1, {0}, {}, std::string("\x02\x00\x00\x00", 4))},
        {"an absolute run past the end", Bmp(40, 2, 2, 8, 1, {0}, {}, std::string("\x00\x40\x01", 3))},
        {"bit fields at 8 bits", Bmp(40, 2, 2, 8, 3, {}, {}, std::string(8, '\0'))},
        {"embedded JPEG", Bmp(40, 2, 2, 24, 4, {}, {}, std::string(16, '\0'))},
        {"zero width", Bmp(40, 0, 2, 24, 0, {}, {}, std::string(16, '\0'))},
        {"a header size of 20", Bmp(20, 2, 2, 24, 0, {}, {}, std::string(40, '\0'))},
        {"more colours than 8 bits hold", Bmp(40, 1, 1, 8, 0, std::vector<u32>(257, 0), {}, std::string(4, '\0'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPicture* p = nullptr;
        // Each layout must be refused with CTL_E_INVALIDPICTURE specifically, not with any other
        // failure.
        EXPECT_EQ(LoadPictureBytes(c.file, &p), CTL_E_INVALIDPICTURE);
        // A picture object handed back despite the failure is still released.
        if (p)
            p->Release();
    }
}

// Icons may hold PNG images; their alpha is kept.
TEST(BitmapVariants, IconImagesMayBePng) {
    std::string png = PictureFixture("alpha.png");
    // An icon directory with one 4 x 4, 32-bit entry whose image is the PNG at offset 22: a 6-byte
    // directory header plus one 16-byte entry.
    std::string ico = Le(0, 2) + Le(1, 2) + Le(1, 2) + std::string("\x04\x04\0\0", 4) + Le(1, 2) + Le(32, 2) +
                      Le(static_cast<u32>(png.size()), 4) + Le(22, 4) + png;
    // The transparent pixel shows the grey canvas and the partly covered one blends, which shows
    // that the PNG's alpha was used.
    EXPECT_EQ(Drawn(ico, 4, 1), (std::vector<std::string>{"R.hG"}));
}

// Random damage to every fixture: whatever loads or fails, nothing crashes,
// reads out of bounds or leaks (the sanitizers watch), and what loads draws.
TEST(PictureDamage, RandomlyDamagedFilesLoadOrFailCleanly) {
    const char* files[] = {"two_by_two.bmp", "halves.jpg", "transparent.gif", "alpha.png", "two_images.ico", "halves.wmf"};
    // A fixed seed makes the damage the same on every run, so a failure repeats.
    u32 seed = 2024;
    auto next = [&seed] {
        // Linear congruential step; the low 8 bits, the least random ones, are dropped.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    MemoryCanvas canvas(40, 40, kGrey);
    for (const char* name : files) {
        std::string whole = PictureFixture(name);
        for (int round = 0; round < 150; ++round) {
            std::string damaged = whole;
            // Each round changes 1 to 4 bytes of a fresh copy of the fixture.
            int flips = 1 + static_cast<int>(next() % 4);
            for (int i = 0; i < flips; ++i) {
                size_t at = next() % damaged.size();
                // Every third round writes 0xFF, pushing any length or count byte it hits to its
                // largest value; the other rounds write random bytes.
                damaged[at] = static_cast<char>(round % 3 == 0 ? 0xFF : next() & 0xFF);
            }
            IPicture* p = nullptr;
            HRESULT hr = LoadPictureBytes(damaged, &p);
            // Only success or the invalid-picture result is allowed.
            ASSERT_TRUE(hr == S_OK || hr == CTL_E_INVALIDPICTURE) << name << " round " << round;
            if (p) {
                LONG w = 0, h = 0;
                p->get_Width(&w);
                p->get_Height(&h);
                // Drawing starts 5 pixels outside every edge of the 40 x 40 canvas, so clipping is
                // exercised too.
                EXPECT_EQ(p->Render(canvas.dc, -5, -5, 50, 50, 0, h, w, -h, nullptr), S_OK);
                p->Release();
            }
        }
    }
}

}  // namespace
