// The metafile player: records replayed through GDI, one unit per pixel
// (placeable box 0,0 - 20,10 at 96 units per inch), checked at known points.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/testsupport/FuzzHarness.h"
#include "graphics/tests/PictureTestSupport.h"
#include "platform/tests/GdiTestSupport.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kBlack = RGB(0, 0, 0), kGreen = RGB(0, 255, 0);

// Writes the low `bytes` bytes of v, least significant first.
std::string Le(u32 v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Builds one record: its size in 16-bit words as four bytes, the function, then the parameters.
// Each int is cut to 16 bits, so -8 becomes 0xFFF8, and odd extra bytes are padded to a whole
// word. The 3 counts the size and function words, so Select(0), with one parameter, is 4 words or
// 8 bytes.
std::string Record(u16 function, std::initializer_list<int> words, const std::string& extra = "") {
    std::string params;
    for (int w : words)
        params += Le(static_cast<u32>(w) & 0xFFFF, 2);
    params += extra;
    if (params.size() & 1)
        params += '\0';
    return Le(static_cast<u32>(3 + params.size() / 2), 4) + Le(function, 2) + params;
}

std::string Colour(COLORREF c) { return Le(c, 4); }
// Created objects take object slots, which Select then names by number.
std::string Brush(COLORREF c) { return Record(0x02FC, {0}, Colour(c) + Le(0, 2)); }
std::string Pen(int style, COLORREF c) { return Record(0x02FA, {style, 0, 0}, Colour(c)); }
std::string Select(int slot) { return Record(0x012D, {slot}); }

// Appends the end record, then prefixes a standard header (type 1, 9 words long, its size field
// counting header and body in words) and a 22-byte placeable header whose box is 0,0 - 20,10.
// Because the placeable header is 22 bytes, the standard header's type sits at offset 22 and its
// length at 24; the box's right sits at 10.
std::string Placeable(const std::string& records, u16 slots = 8) {
    std::string body = records + Record(0x0000, {});
    std::string header = Le(1, 2) + Le(9, 2) + Le(0x0300, 2) + Le(static_cast<u32>((18 + body.size()) / 2), 4) +
                         Le(slots, 2) + Le(64, 4) + Le(0, 2);
    std::string place = Le(0x9AC6CDD7u, 4) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(20, 2) + Le(10, 2) + Le(96, 2) +
                        Le(0, 4) + Le(0, 2);
    return place + header + body;
}

struct Expect {
    int x, y;
    COLORREF colour;
};

// Renders the whole picture into a 20 x 10 canvas from source y = h with height -h, which draws it
// upright, then compares each expected pixel.
void CheckPlayed(const std::string& records, std::initializer_list<Expect> expected, u16 slots = 8) {
    IPicture* p = nullptr;
    ASSERT_EQ(LoadPictureBytes(Placeable(records, slots), &p), S_OK);
    LONG w = 0, h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    MemoryCanvas canvas(20, 10, kGrey);
    EXPECT_EQ(p->Render(canvas.dc, 0, 0, 20, 10, 0, h, w, -h, nullptr), S_OK);
    for (const Expect& e : expected)
        EXPECT_EQ(GetPixel(canvas.dc, e.x, e.y), e.colour) << "at " << e.x << "," << e.y;
    p->Release();
}

TEST(MetafilePlayer, RecordsDrawThroughGdi) {
    struct Case {
        const char* name;
        std::string records;
        std::initializer_list<Expect> expected;
    };
    // A 2 x 1, 24-bit bitmap: the 40-byte info header, then two pixels in blue, green, red byte
    // order, so FF 00 00 is blue, padded by two bytes to a four-byte row.
    std::string dib = Le(40, 4) + Le(2, 4) + Le(1, 4) + Le(1, 2) + Le(24, 2) + std::string(24, '\0') +
                      Le(0x0000FF, 3) + Le(0x00FF00, 3) + Le(0, 2);  // blue, green
    // Parameter words run in reverse of argument order. The rectangle {7, 12, 5, 10} is left 10,
    // top 5, right 12, bottom 7, and the origin {5, 10} puts (10,5) at the corner, so the
    // rectangle lands on (0,0)-(2,2). An extent of 10 x 5 against the 20 x 10 box makes each unit
    // two pixels. The pattern fill covers x 1-3, y 1-2, and the line to (3,0) leaves its end pixel
    // grey.
    const Case cases[] = {
        {"polyline with the default black pen", Record(0x0325, {3, 0, 0, 5, 0, 5, 3}),
         {{0, 0, kBlack}, {4, 0, kBlack}, {5, 2, kBlack}, {5, 3, kGrey}, {6, 0, kGrey}}},
        {"filled polygon without outline",
         Brush(kRed) + Select(0) + Pen(5, 0) + Select(1) + Record(0x0324, {4, 2, 2, 8, 2, 8, 6, 2, 6}),
         {{2, 2, kRed}, {7, 5, kRed}, {8, 5, kGrey}, {7, 6, kGrey}, {1, 2, kGrey}}},
        {"pixel", Record(0x041F, {}, Colour(kBlue) + Le(3, 2) + Le(4, 2)), {{4, 3, kBlue}, {3, 4, kGrey}}},
        {"pattern fill with the brush", Brush(kGreen) + Select(0) + Record(0x061D, {0x0021, 0x00F0, 2, 3, 1, 1}),
         {{1, 1, kGreen}, {3, 2, kGreen}, {4, 2, kGrey}, {3, 3, kGrey}}},
        {"window origin moves what follows",
         Record(0x020B, {5, 10}) + Brush(kRed) + Select(0) + Pen(5, 0) + Select(1) + Record(0x041B, {7, 12, 5, 10}),
         {{0, 0, kRed}, {1, 1, kRed}, {2, 2, kGrey}, {10, 5, kGrey}}},
        {"window extent scales what follows",
         Record(0x020C, {5, 10}) + Brush(kRed) + Select(0) + Pen(5, 0) + Select(1) + Record(0x041B, {1, 1, 0, 0}),
         {{0, 0, kRed}, {1, 1, kRed}, {2, 2, kGrey}}},
        {"restoring the state undoes the extent",
         Record(0x001E, {}) + Record(0x020C, {5, 10}) + Record(0x0127, {static_cast<int>(0xFFFF)}) + Brush(kRed) +
             Select(0) + Pen(5, 0) + Select(1) + Record(0x041B, {1, 1, 0, 0}),
         {{0, 0, kRed}, {1, 1, kGrey}}},
        {"bitmap block transfer", Record(0x0940, {0x0020, 0x00CC, 0, 0, 1, 2, 4, 6}, dib),
         {{6, 4, kBlue}, {7, 4, kGreen}, {8, 4, kGrey}, {6, 5, kGrey}}},
        {"a transfer that is not a copy is skipped", Record(0x0940, {0x0086, 0x00EE, 0, 0, 1, 2, 4, 6}, dib),
         {{6, 4, kGrey}}},
        {"escapes and unknown records change nothing",
         Record(0x0626, {0x0F, 6}, "abcdef") + Record(0x0817, {1, 2, 3, 4, 5, 6, 7, 8}) + Record(0x0214, {0, 0}) +
             Record(0x0213, {0, 3}),
         {{0, 0, kBlack}, {2, 0, kBlack}, {3, 0, kGrey}}},
        {"objects beyond the slots and unknown slots are ignored",
         Brush(kRed) + Select(0) + Brush(kGreen) + Select(1) + Select(7) + Pen(5, 0) + Select(1) +
             Record(0x041B, {4, 4, 0, 0}),
         {{0, 0, kBlack}, {3, 3, kBlack}, {1, 1, kRed}, {2, 2, kRed}}},
        {"a deleted slot is taken by the next object",
         Brush(kRed) + Record(0x01F0, {0}) + Brush(kBlue) + Select(0) + Pen(5, 0) + Select(1) + Record(0x041B, {2, 2, 0, 0}),
         {{0, 0, kBlue}, {1, 1, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case whose name contains "beyond" runs with one slot. The red brush takes it,
        // and the green brush and the pen find none. Selects of slots 1 and 7 change nothing, so
        // the default black pen outlines a red fill.
        CheckPlayed(c.records, c.expected, std::string(c.name).find("beyond") != std::string::npos ? 1 : 8);
    }
}

TEST(MetafilePlayer, TextUsesTheMetafileFontAndColours) {
    // The headless test face draws filled boxes.
    std::string face = "Pelmaret Test Face";
    std::string font = Record(0x02FB, {-8, 0, 0, 0, 400}, std::string(8, '\0') + face + std::string(32 - face.size(), '\0'));
    // Blue text colour and a transparent background, then two characters at (1,1). So every
    // non-grey pixel must be blue, and none may lie left of or above the start point.
    std::string records = font + Select(0) + Record(0x0209, {}, Colour(kBlue)) + Record(0x0102, {TRANSPARENT}) +
                          Record(0x0521, {2}, "AB" + Le(1, 2) + Le(1, 2));
    IPicture* p = nullptr;
    ASSERT_EQ(LoadPictureBytes(Placeable(records), &p), S_OK);
    LONG w = 0, h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    MemoryCanvas canvas(20, 10, kGrey);
    p->Render(canvas.dc, 0, 0, 20, 10, 0, h, w, -h, nullptr);
    int blue = 0, other = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            COLORREF c = GetPixel(canvas.dc, x, y);
            blue += c == kBlue;
            other += c != kBlue && c != kGrey;
            if (c == kBlue) {
                EXPECT_GE(x, 1);
                EXPECT_GE(y, 1);
            }
        }
    EXPECT_GT(blue, 0);
    EXPECT_EQ(other, 0);
    // The DC's own state is as it was: the font, colours and mode were the replay's alone.
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    p->Release();
}

// A header may claim up to 65535 object slots: a replay pays only for the
// slots its objects take.
TEST(MetafilePlayer, SlotsClaimedButNeverTakenCostNothing) {
    IPicture* p = nullptr;
    // The header claims 65535 slots, but the replay creates two objects, and its largest
    // allocation must stay below 64 KiB.
    ASSERT_EQ(LoadPictureBytes(Placeable(Brush(kRed) + Select(0) + Pen(5, 0) + Select(1) + Record(0x041B, {2, 2, 0, 0}),
                                         65535),
                               &p),
              S_OK);
    LONG w = 0, h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    MemoryCanvas canvas(20, 10, kGrey);
    {
        fuzz::AllocationBudget allocations(SIZE_MAX);
        EXPECT_EQ(p->Render(canvas.dc, 0, 0, 20, 10, 0, h, w, -h, nullptr), S_OK);
        if (fuzz::AllocationsMeasured()) {
            EXPECT_LT(allocations.Largest(), 64 * 1024u);
        }
    }
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), kGrey);
    p->Release();
}

TEST(MetafilePlayer, MetafilesWithoutAProperHeaderOrEndAreRefused) {
    std::string good = Placeable(Record(0x0213, {1, 1}));
    // Drops the last six bytes: the end record that Placeable appends.
    std::string noEnd = good.substr(0, good.size() - 6);
    std::string badType = good;
    // Offset 22 is the standard header's type, just past the 22-byte placeable header; offset 24
    // is its length in words, normally 9.
    badType[22] = 7;
    std::string badHeaderSize = good;
    badHeaderSize[24] = 8;
    std::string emptyBox = good;
    emptyBox[10] = 0;  // right = left
    emptyBox[11] = 0;
    // A metafile without the placeable header is refused too.
    std::string plain = good.substr(22);  // no placeable header
    for (const std::string& bytes : {noEnd, badType, badHeaderSize, emptyBox, plain}) {
        IPicture* p = nullptr;
        EXPECT_EQ(LoadPictureBytes(bytes, &p), CTL_E_INVALIDPICTURE);
        if (p)
            p->Release();
    }
    IPicture* p = nullptr;
    EXPECT_EQ(LoadPictureBytes(good, &p), S_OK);
    if (p)
        p->Release();
}

}  // namespace
