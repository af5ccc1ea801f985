// The picture element: its record, fitting, painting and caret steps.
#include "ChainTestSupport.h"
#include "PictureTestSupport.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_Image.h"
#include "document/ElementReaders.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"
#include "win/ole.h"

#include <memory>

namespace {

// Each test paints into a 100 x 60 bitmap selected into a memory DC, through a GrCont at 96 units
// per inch, and reads the pixels back with GetPixel.
class PictureElementTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 100, 60);
        oldBitmap = SelectObject(dc, bitmap);
        canvas = std::make_unique<GrCont>(nullptr, dc);
        canvas->SetUnitsPerInch(96);
    }
    void TearDown() override {
        // The registered reader may hold canvas.get(), so it is cleared first. The old bitmap is
        // selected back before the bitmap is deleted, since GDI does not delete a bitmap still
        // selected into a DC.
        RegisterImageElementReader(nullptr);
        canvas.reset();
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ChainTest::TearDown();
    }
    std::unique_ptr<BlQK_Image> Picture(const std::string& bytes, const char* name) {
        FileBinRdMem in(bytes.data(), u32(bytes.size()));
        // The element reads the picture bytes from memory and takes the byte count, the source
        // name and the canvas.
        return std::make_unique<BlQK_Image>(in, u32(bytes.size()), name, *canvas);
    }
    void Clear(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, 100, 60};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // GetPixel returns a COLORREF with red in the low byte.
    COLORREF Pixel(i32 x, i32 y) const { return GetPixel(dc, x, y); }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::unique_ptr<GrCont> canvas;
};

TEST_F(PictureElementTest, RecordStoresTheBytesAndNameAndReadsBackIdentical) {
    const std::string bmp = SolidBmp(3, 2, 0x123456);
    const u32 n = u32(bmp.size());
    RegisterImageElementReader(canvas.get());
    const std::string longName(300, 'x');
    // A record is the type byte, a 4-byte length, the n picture bytes and the name. The name adds
    // 1 + 4 bytes for ".jpg", 1 for the empty name and 5 + 300 for the 300-character one.
    struct Case {
        const char* name;
        u32 size;
    } cases[] = {{".jpg", 1 + 4 + n + 5}, {"", 1 + 4 + n + 1}, {longName.c_str(), 1 + 4 + n + 5 + 300}};
    for (const Case& c : cases) {
        auto e = Picture(bmp, c.name);
        ASSERT_TRUE(e->IsLoaded());
        EXPECT_EQ(e->GetStoredSize(), c.size);
        CollectingWriter w;
        ASSERT_TRUE(e->Write(&w));
        ASSERT_EQ(w.bytes.size(), c.size);
        EXPECT_EQ(w.bytes[0], 0x21);
        // The picture bytes follow the type byte and the length field unchanged.
        EXPECT_EQ(std::string(w.bytes.begin() + 5, w.bytes.begin() + 5 + n), bmp);

        // ReadElementPayload takes the type code separately, so the reader starts after the first
        // byte.
        BytesReader in(std::vector<u8>(w.bytes.begin() + 1, w.bytes.end()));
        std::unique_ptr<BlQK> back(ReadElementPayload(0x21, in));
        ASSERT_NE(back, nullptr);
        auto* image = static_cast<BlQK_Image*>(back.get());
        EXPECT_STREQ(image->SourceName().Text(), c.name);
        EXPECT_EQ(image->GetWidth(nullptr, nullptr), 3);
        EXPECT_EQ(image->GetHeight(nullptr, nullptr), 2);
        CollectingWriter again;
        ASSERT_TRUE(back->Write(&again));
        // Both the read-back element and a clone write bytes identical to the first write.
        EXPECT_EQ(again.bytes, w.bytes);

        std::unique_ptr<BlQK> copy(e->Clone());
        CollectingWriter copied;
        ASSERT_TRUE(copy->Write(&copied));
        EXPECT_EQ(copied.bytes, w.bytes);
    }
}

TEST_F(PictureElementTest, DamagedRecordsGiveNoElement) {
    const std::string bmp = SolidBmp(3, 2, 0x123456);
    auto e = Picture(bmp, ".bmp");
    CollectingWriter w;
    ASSERT_TRUE(e->Write(&w));
    const std::vector<u8> payload(w.bytes.begin() + 1, w.bytes.end());
    RegisterImageElementReader(canvas.get());
    RequirementRecorder rec;
    // Cut inside the length, inside the bytes; bytes that are no picture.
    std::vector<u8> garbage = payload;
    // Offsets 4 onwards are the picture bytes, overwritten so they decode as no picture.
    for (size_t i = 4; i < 4 + bmp.size(); ++i)
        garbage[i] = 0x5A;
    for (const std::vector<u8>& bad : {std::vector<u8>(payload.begin(), payload.begin() + 2),
                                       std::vector<u8>(payload.begin(), payload.begin() + 30), garbage}) {
        BytesReader in(bad);
        EXPECT_EQ(ReadElementPayload(0x21, in), nullptr);
        // Each refused payload also leaves the reader's good flag at 0.
        EXPECT_EQ(in.good, 0);
    }
    // A short source name leaves it empty, the picture stands.
    BytesReader cut(std::vector<u8>(payload.begin(), payload.end() - 2));
    // Dropping the last two bytes cuts into the name ".bmp", which is written after the picture.
    std::unique_ptr<BlQK> shortName(ReadElementPayload(0x21, cut));
    ASSERT_NE(shortName, nullptr);
    EXPECT_STREQ(static_cast<BlQK_Image*>(shortName.get())->SourceName().Text(), "");
    // Without a context of its own the reader takes the shared one; with
    // neither nothing is read.
    RegisterImageElementReader(nullptr);
    BytesReader shared(payload);
    std::unique_ptr<BlQK> withShared(ReadElementPayload(0x21, shared));
    EXPECT_NE(withShared, nullptr);
    GrCont* savedShared = sharedGrCont;
    // With no registered context and no shared one, the read gives no element. The shared pointer
    // is restored so that later tests keep it.
    sharedGrCont = nullptr;
    BytesReader whole(payload);
    EXPECT_EQ(ReadElementPayload(0x21, whole), nullptr);
    sharedGrCont = savedShared;
}

TEST_F(PictureElementTest, FitsOnTheLineTopAndStepsOverItsWidth) {
    // The picture is 10 x 8. Each case passes in the line height, the remaining width,
    // first-on-line and a descent of 2, then checks the end offset, remaining width and height
    // after Fit.
    auto e = Picture(SolidBmp(10, 8, 0), ".bmp");
    struct Case {
        bool first;
        i32 remaining, height;
        u32 end;
        i32 remainingAfter, heightAfter;
    } cases[] = {
        {false, 20, 5, 1, 10, 8},  // fits, the line grows to the picture
        {false, 20, 12, 1, 10, 12},  // fits, a taller line stays
        {true, 20, 12, 1, 10, 8},  // first on the line: its height
        {false, 9, 5, 0, 9, 5},  // too wide: next line
        {true, 9, 5, 1, -1, 8},  // too wide but first on an empty line
    };
    for (const Case& c : cases) {
        i32 height = c.height, descent = 2, remaining = c.remaining;
        u32 end = 99;
        e->Fit(c.first, 0, nullptr, nullptr, canvas.get(), &height, &descent, &remaining, &end);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(remaining, c.remainingAfter);
        EXPECT_EQ(height, c.heightAfter);
        EXPECT_EQ(descent, 2);
    }
    RequirementRecorder rec;
    i32 h = 0, d = 0, r = 50;
    u32 end = 0;
    // Fit from offset 1, past the picture's one position, is reported as "BTP". A part 0..1
    // measures the full width of 10, while an empty part 0..0 is reported as "BTPEgW".
    e->Fit(false, 1, nullptr, nullptr, canvas.get(), &h, &d, &r, &end);
    EXPECT_TRUE(rec.Fired("BTP"));
    EXPECT_EQ(e->GetWidthOfPart(0, 1, nullptr, nullptr), 10);
    EXPECT_FALSE(rec.Fired("BTPEgW"));
    e->GetWidthOfPart(0, 0, nullptr, nullptr);
    EXPECT_TRUE(rec.Fired("BTPEgW"));

    u32 offset = 0;
    i32 x = 4;
    // Stepping over moves the offset from 0 to 1 and x by the width, from 4 to 14. A second step
    // at the end leaves x alone, and stepping back returns both.
    e->StepOver(&offset, &x, nullptr, nullptr);
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(x, 14);
    e->StepOver(&offset, &x, nullptr, nullptr);
    EXPECT_EQ(x, 14);
    e->StepBackOver(&offset, &x, nullptr, nullptr);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(x, 4);
}

TEST_F(PictureElementTest, PaintsCentredBetweenPageColouredBandsAndInvertsWhenHighlighted) {
    const COLORREF red = 0x0000FF;  // GDI order: the picture's 0xFF0000 RGB
    auto e = Picture(SolidBmp(6, 20, 0xFF0000), ".bmp");
    // The 6 x 20 picture is painted at origin (10, 4). A 30-pixel line leaves (30 - 20) / 2 = 5
    // rows above and 5 below; a 31-pixel line leaves 5 above and 6 below.
    struct Case {
        i32 lineHeight, top, bottom;
        bool highlighted;
    } cases[] = {{30, 5, 5, false}, {31, 5, 6, false}, {30, 5, 5, true}};
    for (const Case& c : cases) {
        Clear(0x00FF00);
        // highlightEnd 1 highlights the whole picture, which turns the white bands black and
        // inverts the picture to 0xFFFFFF - 0x0000FF.
        e->highlightEnd = c.highlighted ? 1 : 0;
        const POINT origin{10, 4};
        e->Paint(0, 1, &origin, c.lineHeight, 3, nullptr, nullptr, canvas.get());
        const COLORREF band = c.highlighted ? 0x000000 : 0xFFFFFF;
        const COLORREF picture = c.highlighted ? 0xFFFFFF - red : red;
        SCOPED_TRACE(c.lineHeight);
        EXPECT_EQ(Pixel(10, 4), band);
        EXPECT_EQ(Pixel(15, 4 + c.top - 1), band);
        EXPECT_EQ(Pixel(10, 4 + c.top), picture);
        EXPECT_EQ(Pixel(15, 4 + c.top + 19), picture);
        EXPECT_EQ(Pixel(10, 4 + c.top + 20), band);
        EXPECT_EQ(Pixel(10, 4 + c.lineHeight - 1), band);
        EXPECT_EQ(Pixel(10, 4 + c.lineHeight), 0x00FF00u);
        // Columns 9 and 16 lie just outside the picture's columns 10..15, and y 4 + lineHeight
        // lies just below the line; none of them is painted.
        EXPECT_EQ(Pixel(16, 10), 0x00FF00u);
        EXPECT_EQ(Pixel(9, 10), 0x00FF00u);
        // Painting highlighted leaves the shared background's inverse flag at 0.
        EXPECT_EQ(defaultStyles->background.useInverse, 0);
    }
    Clear(0x00FF00);
    const POINT origin{10, 4};
    // An empty range 0..0 paints nothing.
    e->Paint(0, 0, &origin, 30, 3, nullptr, nullptr, canvas.get());
    EXPECT_EQ(Pixel(10, 4), 0x00FF00u);
}

TEST_F(PictureElementTest, PicturesBeyondTheBodysPixelBudgetArePlaceholdersOfTheirStatedSize) {
    // Two records of a few bytes whose run-length bitmaps claim 16645891 x 2
    // and 4 x 16318464 pixels (their header fields), between two pictures of
    // 3 x 2. Under a budget of 10 pixels the first small picture decodes; the
    // rest stand as placeholders of their stated sizes without decoding, the
    // body reports once, opens whole and writes back the same records.
    RegisterImageElementReader(canvas.get());
    // Each input holds a record (an 80-byte file and a counted name) and
    // perhaps bytes after it, which are left out here.
    auto record = [](const std::string& input) {
        // Byte 84, after the 4-byte length and the 80-byte file, is the name's count. The record
        // ends after the count byte and that many characters, so the sizes 85 and 89 mean names of
        // 0 and 4 characters.
        const size_t name = 4 + 80;
        return input.substr(0, name + 1 + u8(input[name]));
    };
    const std::string wide =
        record(ReadWholeFile("fuzz/regressions/picture_record/bitmap_rle_wide_run_beyond_the_budget"));
    const std::string tall = record(ReadWholeFile("fuzz/regressions/picture_record/bitmap_rle_tall_beyond_the_budget"));
    ASSERT_EQ(wide.size(), 85u);
    ASSERT_EQ(tall.size(), 89u);
    CollectingWriter small;
    ASSERT_TRUE(Picture(SolidBmp(3, 2, 0x123456), ".bmp")->Write(&small));
    std::string records = std::string(small.bytes.begin(), small.bytes.end());
    // The paragraph holds the small picture, the two oversized records, each behind its own 0x21
    // type byte, and the small picture again.
    records += '\x21' + wide + '\x21' + tall + records;
    CollectingWriter body;
    // The body is built from the style tables, the wave format table and then the paragraph.
    ASSERT_TRUE(globalStyleTables->Write(body));
    ASSERT_TRUE(EnsureWaveFormatTable()->Write(body));
    CollectingWriter tag, end;
    BlQKTagParagr(defaultStyles->styleRef.index).Write(&tag);
    BlQKTagParagrEnd().Write(&end);
    const std::string paragraph = std::string(tag.bytes.begin(), tag.bytes.end()) + records +
                                  std::string(end.bytes.begin(), end.bytes.end());
    body.bytes.insert(body.bytes.end(), paragraph.begin(), paragraph.end());

    DataQK d;
    Fill(d, "F E");
    // Under the budget of 10 pixels, the first 3 x 2 picture uses 6 pixels and decodes; every
    // later one stands as a placeholder.
    d.picturePixelBudget = 10;
    RequirementRecorder rec;
    BytesReader in(body.bytes);
    ASSERT_TRUE(d.ReadBody(in, nullptr));
    // At(d, 2 + i) below skips the frame tag and the paragraph tag.
    ASSERT_EQ(Describe(d), "F P I I I I | E");
    // The whole body reports one code, not one per placeholder.
    EXPECT_EQ(rec.Codes(), std::vector<std::string>{"DQKrPx"});
    struct Expected {
        SHORT type;
        i32 width, height;
    } expected[] = {{PICTYPE_BITMAP, 3, 2}, {PICTYPE_NONE, 16645891, 2}, {PICTYPE_NONE, 4, 16318464},
                    {PICTYPE_NONE, 3, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* image = static_cast<BlQK_Image*>(At(d, 2 + i));
        SHORT type = -1;
        ASSERT_EQ(image->Picture().Picture()->get_Type(&type), S_OK);
        EXPECT_EQ(type, expected[i].type);
        EXPECT_EQ(image->GetWidth(nullptr, nullptr), expected[i].width);
        EXPECT_EQ(image->GetHeight(nullptr, nullptr), expected[i].height);
    }
    CollectingWriter back;
    // Writing from the paragraph tag to the frame end gives back the original paragraph bytes,
    // placeholders included.
    ASSERT_TRUE(d.WriteRange(back, d.first->next, 0, d.last, 0));
    EXPECT_EQ(std::string(back.bytes.begin(), back.bytes.end()), paragraph);
    // A placeholder paints as a grey box of its size.
    Clear(0x00FF00);
    const POINT origin{10, 4};
    // The last image, a 3 x 2 placeholder, is painted with line height 2. The pixels at x 10..12
    // are grey, and x 13 keeps the green.
    At(d, 5)->Paint(0, 1, &origin, 2, 0, nullptr, nullptr, canvas.get());
    EXPECT_EQ(Pixel(10, 4), 0xC0C0C0u);
    EXPECT_EQ(Pixel(12, 5), 0xC0C0C0u);
    EXPECT_EQ(Pixel(13, 5), 0x00FF00u);
    // The next body has a budget of its own.
    rec.Clear();
    DataQK next;
    Fill(next, "F E");
    // A fresh DataQK with its own budget decodes its first picture again, so the spent budget does
    // not carry over from the earlier body.
    next.picturePixelBudget = 10;
    BytesReader again(body.bytes);
    ASSERT_TRUE(next.ReadBody(again, nullptr));
    SHORT type = -1;
    static_cast<BlQK_Image*>(At(next, 2))->Picture().Picture()->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_BITMAP);
}

// The name's extension is kept when it is a dot with letters or digits, as ".jpg" and ".JPEG5"
// (case kept); ".jpeg12", with six, is not. A name with other characters, a bare dot, a missing
// dot or a null name falls back to the picture's first bytes, and to ".img" when those are not
// known.
TEST(PictureSideFileName, OnlyShortPlainExtensionsAreTakenFromTheDocument) {
    const u8 jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    const u8 png[] = {0x89, 'P', 'N', 'G'};
    const u8 unknown[] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        const u8* head;
        const char* expected;
    } cases[] = {
        {".jpg", unknown, ".jpg"},
        {".JPEG5", unknown, ".JPEG5"},
        {".jpeg12", jpeg, ".jpg"},
        {"/../../x", png, ".png"},
        {".jpg\"><script>", jpeg, ".jpg"},
        {".", jpeg, ".jpg"},
        {"", unknown, ".img"},
        {nullptr, jpeg, ".jpg"},
        {".a/b", unknown, ".img"},
        {"jpg", png, ".png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafePictureExtension(c.name, c.head, 4), c.expected) << (c.name ? c.name : "(null)");
}

}  // namespace
