// Pictures held as their file's bytes: loading from inserted and stored
// forms, sizes, drawing, writing back byte for byte, sharing between copies,
// resources, and stored forms that are damaged or lie about their length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/testsupport/FuzzHarness.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/ImageByOle.h"
#include "graphics/tests/GraphicsFixture.h"
#include "graphics/tests/PictureTestSupport.h"
#include "platform/core/PngCodec.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0), kGrey = RGB(128, 128, 128);

// Maps each fixture colour to the character Grid writes for it, so a drawn canvas compares as rows
// of text; grey, the background, shows as '.'.
const std::vector<std::pair<COLORREF, char>> kLegend = {
    {kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kWhite, 'W'}, {kYellow, 'Y'}, {kGrey, '.'}};

// Builds a stored form: the claimed length n as four little-endian bytes, then the bytes. n need
// not equal bytes.size(), which lets the damaged cases claim lengths that lie; for n = 60 the
// prefix is 0x3C, 0, 0, 0.
std::string StoredForm(const std::string& bytes, u32 n) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return s + bytes;
}

// A memory reader that remembers the largest single read it was asked for.
class MeasuringReader : public IRdStream {
public:
    explicit MeasuringReader(const std::string& bytes) : inner_(bytes.data(), static_cast<u32>(bytes.size())) {}
    // Records n before delegating, so a read the inner reader refuses still counts toward largest,
    // which shows how much a lying length asked for.
    bool Read(void* buf, u32 n) override {
        largest = std::max(largest, n);
        return inner_.Read(buf, n);
    }
    bool Skip(u32 n) override { return inner_.Skip(n); }
    u32 largest = 0;
    u32 Remaining() const { return inner_.remaining; }

private:
    FileBinRdMem inner_;
};

// Collects what is written.
class StringWriter : public IWrStream {
public:
    bool Write(const void* buf, u32 n) override {
        bytes.append(static_cast<const char*>(buf), n);
        return true;
    }
    std::string bytes;
};

class ImageByOleTest : public GraphicsTest {};

TEST_F(ImageByOleTest, BitmapLoadsDrawsItsPixelsAndWritesBackWhatWasRead) {
    std::string bmp = PictureFixture("two_by_two.bmp");
    FileBinRdMem in(bmp.data(), static_cast<u32>(bmp.size()));
    // Given a byte count, the constructor reads that many raw file bytes with no length prefix,
    // and ByteCount reports the same count.
    ImageByOle image(in, static_cast<u32>(bmp.size()), *target);
    ASSERT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.ByteCount(), bmp.size());

    auto canvas = Canvas(4, 4, kGrey);
    image.DrawAt(POINT{1, 1}, *canvas);
    EXPECT_EQ(Grid(*canvas, kLegend), (std::vector<std::string>{"....", ".RG.", ".BW.", "...."}));

    StringWriter out;
    ASSERT_TRUE(image.Write(out));
    // Write produces the stored form: a four-byte length, then the file bytes unchanged.
    EXPECT_EQ(out.bytes, StoredForm(bmp, static_cast<u32>(bmp.size())));

    // Read back from the stored form, and skipped over it.
    std::string twice = out.bytes + out.bytes + "tail";
    // Two stored copies and a four-byte tail: the first is loaded, the second is skipped, and the
    // tail remains.
    FileBinRdMem back(twice.data(), static_cast<u32>(twice.size()));
    // Without a byte count, the constructor reads the length prefix and then that many bytes,
    // which leaves the reader at the second copy.
    ImageByOle again(back, *target);
    ASSERT_TRUE(again.IsLoaded());
    EXPECT_EQ(again.width, 2);
    EXPECT_EQ(again.height, 2);
    // SkipStored consumes one length and its bytes without decoding them, leaving exactly the four
    // tail bytes.
    EXPECT_TRUE(ImageByOle::SkipStored(back));
    EXPECT_EQ(back.remaining, 4u);
    // The tail is taken as a length with no bytes after it, so the skip fails.
    EXPECT_FALSE(ImageByOle::SkipStored(back));
}

TEST_F(ImageByOleTest, PlaceableMetafileTakesItsSizeFromItsHeader) {
    struct Case {
        const char* what;
        u16 right, bottom, inch;  // 0: as in the file
        LONG hmWidth, hmHeight;
        i32 width, height;
    } cases[] = {
        {"1440 x 720 units at 1440 per inch", 0, 0, 0, 2540, 1270, 96, 48},
        {"far below a pixel still takes one", 100, 50, 65535, 4, 2, 1, 1},
    };
    // Sizes follow from the box and the units per inch. 1440 x 720 units at 1440 per inch is 1 x
    // 0.5 inch, so 2540 x 1270 hundredths of a millimetre and 96 x 48 pixels. 100 x 50 at 65535
    // per inch is about 3.9 x 1.9 hundredths, rounded to 4 x 2, and well under a pixel, raised to
    // 1 x 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string wmf = PictureFixture("halves.wmf");
        auto put16 = [&](size_t at, u16 v) {
            wmf[at] = static_cast<char>(v & 0xFF);
            wmf[at + 1] = static_cast<char>(v >> 8);
        };
        // Patches right, bottom and units per inch at offsets 10, 12 and 14. The word at 20 is
        // then rewritten as the XOR of the ten words before it, so the check value matches the
        // patched header.
        if (c.inch) {
            put16(10, c.right);
            put16(12, c.bottom);
            put16(14, c.inch);
            u16 check = 0;
            for (size_t at = 0; at < 20; at += 2)
                check ^= static_cast<u16>(static_cast<u8>(wmf[at]) | (static_cast<u8>(wmf[at + 1]) << 8));
            put16(20, check);
        }
        FileBinRdMem in(wmf.data(), static_cast<u32>(wmf.size()));
        ImageByOle image(in, static_cast<u32>(wmf.size()), *target);
        ASSERT_TRUE(image.IsLoaded());
        LONG hmWidth = 0, hmHeight = 0;
        image.Picture()->get_Width(&hmWidth);
        image.Picture()->get_Height(&hmHeight);
        EXPECT_EQ(hmWidth, c.hmWidth);
        EXPECT_EQ(hmHeight, c.hmHeight);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }

    std::string wmf = PictureFixture("halves.wmf");
    FileBinRdMem in(wmf.data(), static_cast<u32>(wmf.size()));
    ImageByOle image(in, static_cast<u32>(wmf.size()), *target);
    ASSERT_TRUE(image.IsLoaded());

    // The 98 x 50 canvas leaves a one-pixel border round the 96 x 48 picture drawn at (1,1).
    // Columns 1 and 96 are its first and last, row 48 is its last, and 97, 49 and 0 lie just
    // outside.
    auto canvas = Canvas(98, 50, kGrey);
    image.DrawAt(POINT{1, 1}, *canvas);
    HDC dc = canvas->DC();
    EXPECT_EQ(GetPixel(dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(dc, 96, 1), kBlue);
    EXPECT_EQ(GetPixel(dc, 96, 48), kYellow);
    EXPECT_EQ(GetPixel(dc, 97, 48), kGrey);
    EXPECT_EQ(GetPixel(dc, 96, 49), kGrey);
    EXPECT_EQ(GetPixel(dc, 0, 0), kGrey);
}

// What a browser cannot show is written as PNG: the metafile drawn at its
// pixel size over white.
TEST_F(ImageByOleTest, AMetafileIsWrittenAsPngAtItsPixelSize) {
    const std::string wmf = PictureFixture("halves.wmf"), bmp = PictureFixture("two_by_two.bmp");
    FileBinRdMem wmfIn(wmf.data(), static_cast<u32>(wmf.size()));
    ImageByOle drawing(wmfIn, static_cast<u32>(wmf.size()), *target);
    FileBinRdMem bmpIn(bmp.data(), static_cast<u32>(bmp.size()));
    ImageByOle photo(bmpIn, static_cast<u32>(bmp.size()), *target);
    ASSERT_TRUE(drawing.IsLoaded());
    ASSERT_TRUE(photo.IsLoaded());
    EXPECT_TRUE(drawing.IsMetafile());
    EXPECT_FALSE(photo.IsMetafile());

    StringWriter out;
    ASSERT_TRUE(drawing.WriteAsPng(out));
    pel::Surface png;
    // The written bytes must be a PNG that decodes to the metafile's pixel size, 96 x 48.
    ASSERT_TRUE(pel::DecodePng(reinterpret_cast<const unsigned char*>(out.bytes.data()), out.bytes.size(), &png));
    ASSERT_EQ(png.width, 96);
    ASSERT_EQ(png.height, 48);
    // As the metafile draws on a canvas (above): red, blue and yellow
    // corners.
    EXPECT_EQ(png.Row(0)[0], 0xFF0000u);
    // Decoded pixels hold red in the high byte, unlike a COLORREF, so blue is 0x0000FF; column 95
    // and row 47 are the last.
    EXPECT_EQ(png.Row(0)[95], 0x0000FFu);
    EXPECT_EQ(png.Row(47)[95], 0xFFFF00u);
    // A writer that fails fails the whole.
    class Refusing : public IWrStream {
    public:
        bool Write(const void*, u32) override { return false; }
    } refusing;
    EXPECT_FALSE(drawing.WriteAsPng(refusing));
}

TEST_F(ImageByOleTest, DamagedOrLyingStoredFormsLeaveThePictureUnloaded) {
    std::string bmp = PictureFixture("two_by_two.bmp");
    struct Case {
        const char* name;
        std::string stored;
        // True only where the four-byte length itself cannot be read; only these cases expect
        // IBOctr_3 to fire.
        bool lengthReport;
    } cases[] = {
        {"n = 0", StoredForm("", 0), false},
        {"n = 0xFFFFFFF0 and 10 bytes", StoredForm("0123456789", 0xFFFFFFF0u), false},
        {"n = 1 GiB (within a global block's limit) and 10 bytes", StoredForm("0123456789", 0x40000000u), false},
        {"n one byte more than there is", StoredForm(bmp, static_cast<u32>(bmp.size()) + 1), false},
        {"bytes that are no picture", StoredForm("0123456789", 10), false},
        {"a bitmap cut short", StoredForm(bmp.substr(0, 60), 60), false},
        {"the length itself cut short", std::string("\x46\x00", 2), true},
        {"nothing at all", std::string(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequirementRecorder requirements;
        MeasuringReader in(c.stored);
        fuzz::AllocationBudget allocations(SIZE_MAX);
        ImageByOle image(in, *target);
        // Nor is any block larger than the first piece and the picture of
        // the fixture.
        if (fuzz::AllocationsMeasured()) {
            EXPECT_LE(allocations.Largest(), 64u * 1024u + 1024u);
        }
        EXPECT_FALSE(image.IsLoaded());
        EXPECT_EQ(image.Stream(), nullptr);
        EXPECT_EQ(image.Picture(), nullptr);
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(requirements.Fired("IBOctr_3"), c.lengthReport);
        // Whatever the length claims, no read (and so no buffer) is larger
        // than the first piece.
        EXPECT_LE(in.largest, 64u * 1024u);
        if (c.lengthReport) {
            // A two-byte or empty input fails the four-byte length read without consuming
            // anything, so the whole input is still there.
            EXPECT_EQ(in.Remaining(), c.stored.size()) << "nothing read after a short length";
        }
    }
}

TEST_F(ImageByOleTest, CopiesShareTheDecodedPictureWhichIsNotDecodedAgainToPaint) {
    std::string png = PictureFixture("alpha.png");
    FileBinRdMem in(png.data(), static_cast<u32>(png.size()));
    auto original = std::make_unique<ImageByOle>(in, static_cast<u32>(png.size()), *target);
    ASSERT_TRUE(original->IsLoaded());
    // Copying shares rather than duplicates: the copy holds the same stream and picture pointers
    // as the original.
    ImageByOle copy(*original);
    EXPECT_EQ(copy.Stream(), original->Stream());
    EXPECT_EQ(copy.Picture(), original->Picture());
    EXPECT_EQ(copy.width, 4);
    EXPECT_EQ(copy.ByteCount(), png.size());
    original.reset();
    ASSERT_TRUE(copy.IsLoaded());

    // Scribbling over the held file bytes changes nothing drawn: painting
    // uses the picture decoded at load time.
    HGLOBAL block = nullptr;
    // Gets the memory block behind the held stream and zeroes every byte of it, so any decode from
    // those bytes now would differ.
    ASSERT_EQ(GetHGlobalFromStream(copy.Stream(), &block), S_OK);
    std::memset(GlobalLock(block), 0, GlobalSize(block));
    GlobalUnlock(block);
    auto canvas = Canvas(4, 1, kGrey);
    // Painted twice, so the second paint must also use the picture decoded at load time.
    for (int paint = 0; paint < 2; ++paint) {
        copy.DrawAt(POINT{0, 0}, *canvas);
        EXPECT_EQ(GetPixel(canvas->DC(), 0, 0), kRed);
        EXPECT_EQ(GetPixel(canvas->DC(), 1, 0), kGrey);
        EXPECT_EQ(GetPixel(canvas->DC(), 3, 0), kGreen);
    }
    // The bytes written are the held bytes (now scribbled): 4 + n of them.
    StringWriter out;
    EXPECT_TRUE(copy.Write(out));
    // Write still succeeds and emits the four-byte length plus the held bytes, even though those
    // bytes are now zeros.
    EXPECT_EQ(out.bytes.size(), 4 + png.size());
}

// Leaves every message to default handling; the test window's class needs some procedure.
LRESULT PlainWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// Draw scales the rectangle by the context's scale, which comes from the
// height of its window's client area: a popup window 8 pixels high.
TEST_F(ImageByOleTest, DrawStretchesTheWholePictureIntoTheScaledRectangle) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = "PictureScaleTestClass";
    RegisterClassExA(&wc);
    // An 8 x 8 popup: its 8-pixel client height, divided by the lines given to SetScaleForLines,
    // is the context's scale.
    HWND window = CreateWindowExA(0, "PictureScaleTestClass", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    std::string bmp = PictureFixture("two_by_two.bmp");
    struct Case {
        u32 lines;  // scale = 8 / lines
        Rectl r;
        std::vector<std::string> grid;
    } cases[] = {
        {8, Rectl(1, 1, 5, 5), {"......", ".RRGG.", ".RRGG.", ".BBWW.", ".BBWW.", "......"}},
        {4, Rectl(0, 0, 2, 2), {"RRGG..", "RRGG..", "BBWW..", "BBWW..", "......", "......"}},
        {4, Rectl(1, 1, 2, 2), {"......", "......", "..RG..", "..BW..", "......", "......"}},
    };
    // Rectangles are left, top, right, bottom before scaling. At 8 lines the scale is 1, and
    // (1,1,5,5) fills 4 x 4 pixels from (1,1). At 4 lines the scale is 2, so (0,0,2,2) fills 4 x 4
    // from the corner, and (1,1,2,2) becomes (2,2)-(4,4).
    for (const Case& c : cases) {
        auto canvas = Canvas(6, 6, kGrey);
        GrCont gc(window, canvas->DC());
        gc.SetUnitsPerInch(96);
        gc.SetScaleForLines(c.lines);
        FileBinRdMem in(bmp.data(), static_cast<u32>(bmp.size()));
        ImageByOle image(in, static_cast<u32>(bmp.size()), gc);
        ASSERT_TRUE(image.IsLoaded());
        image.Draw(c.r);
        EXPECT_EQ(Grid(*canvas, kLegend), c.grid) << "scale " << gc.Scale();
    }
    DestroyWindow(window);
}

TEST_F(ImageByOleTest, ResourcePicturesLoadByIdAndMissingOnesAreReported) {
    RequirementRecorder requirements;
    ImageByOle found(900, *target);
    ASSERT_TRUE(found.IsLoaded());
    EXPECT_EQ(found.width, 2);
    EXPECT_EQ(found.height, 2);
    StringWriter out;
    // WriteBytes emits only the held file bytes, without the four-byte length that Write adds.
    EXPECT_TRUE(found.WriteBytes(out));
    EXPECT_EQ(out.bytes, PictureFixture("two_by_two.bmp"));
    EXPECT_TRUE(requirements.None());

    ImageByOle missing(901, *target);
    // An id with no resource leaves the picture unloaded and reports the failure through the
    // recorder.
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(requirements.Fired("Failed to find the resource"));
}

}  // namespace
