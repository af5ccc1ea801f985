/*
 * Checks the embedded bitmap resources and the PNG decoder that reads them. The first test finds
 * each arrow strip in the embedded table, loads it through LoadBitmapA by integer id, and samples
 * pixels through a memory DC. The second shows that a wrong type, an unknown id, a string name,
 * truncated data and a damaged header all give nothing, and that a failed decode leaves its
 * surface untouched. The third writes a surface to a PNG file with the headless writer and decodes
 * it back pixel for pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/EmbeddedResources.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/core/PngCodec.h"
#include "platform/headless/Headless.h"
#include "platform/tests/GdiTestSupport.h"
#include "win/gdi.h"

namespace {

// LoadBitmapA takes the integer id in place of a name, packed into the pointer value; a real
// string is treated as a name.
HBITMAP LoadById(int id) {
    return LoadBitmapA(nullptr, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)));
}

TEST(GdiResources, ArrowStripsLoadAsSixteenByThirtyTwoBitmaps) {
    for (int id : {551, 552, 553, 554}) {
        SCOPED_TRACE(id);
        // Looking the id up first separates a missing table entry from a failing load.
        ASSERT_NE(pel::FindEmbeddedResource(static_cast<u32>(id), pel::kResourceTypeBitmap), nullptr);
        HBITMAP b = LoadById(id);
        ASSERT_NE(b, nullptr);
        BITMAP info{};
        ASSERT_NE(GetObjectA(b, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 16);
        EXPECT_EQ(info.bmHeight, 32);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, b);
        // Rows 0..15 hold the raised frame and rows 16..31 the pressed one, since the 32-row strip
        // is two 16-row images.
        EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFu);    // raised: white top-left edge
        EXPECT_EQ(GetPixel(dc, 15, 15), 0x404040u);  // dark bottom-right edge
        EXPECT_EQ(GetPixel(dc, 0, 16), 0x808080u);   // pressed: flat grey edge
        EXPECT_EQ(GetPixel(dc, 7, 7), 0u);           // the arrow crosses the middle
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(b));
    }
}

TEST(GdiResources, MissingAndDamagedResourcesGiveNoBitmap) {
    EXPECT_EQ(pel::FindEmbeddedResource(551, pel::kResourceTypeDialog), nullptr);
    EXPECT_EQ(LoadById(9999), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, "arrow"), nullptr);  // names are not ids

    const pel::EmbeddedResource* r = pel::FindEmbeddedResource(551, pel::kResourceTypeBitmap);
    ASSERT_NE(r, nullptr);
    pel::Surface s;
    s.Resize(1, 1, 0x123456);
    // Each cut is shorter than the real data. The closing end chunk is 12 bytes, so cutting 13
    // drops the last byte of the chunk before it.
    for (size_t cut : {size_t{0}, size_t{8}, size_t{30}, r->size / 2, r->size - 13})  // 13: into the last data chunk
        EXPECT_FALSE(pel::DecodePng(r->data, cut, &s)) << cut;
    std::vector<unsigned char> damaged(r->data, r->data + r->size);
    // The 8-byte signature and the 8 bytes of length and type come first, so byte 20 falls in the
    // header data at bytes 16..28.
    damaged[20] ^= 0xFF;  // inside the header chunk: its CRC fails
    EXPECT_FALSE(pel::DecodePng(damaged.data(), damaged.size(), &s));
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.pixels[0], 0x123456u);  // a failed decode leaves the surface alone
}

TEST(GdiResources, PngRoundTripKeepsEveryPixel) {
    pel::Surface s;
    s.Resize(5, 3);
    // 14 × 0x0A1B2C is 0x8D7C68, below 2^24, so the mask changes nothing and all 15 pixels differ;
    // for example, pixel 1 is 0x0A1B2C and pixel 2 is 0x143658.
    for (size_t i = 0; i < s.pixels.size(); ++i)
        s.pixels[i] = static_cast<u32>(i * 0x0A1B2C) & 0xFFFFFF;
    TempDir dir;
    ASSERT_TRUE(pel::headless::WritePng(s, dir.File("s.png").c_str()));
    std::string bytes = ReadWholeFile(dir.File("s.png"));
    pel::Surface back;
    ASSERT_TRUE(pel::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, s.pixels);
}

}  // namespace
