#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "graphics/Backgrounds.h"
#include "graphics/Fonts.h"
#include "widgets/StatusBar.h"
#include "widgets/tests/ToolWindowFixture.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kBarColour = 0xE0E6EC;

// The headless layer's deterministic face at 12 pixels: advance(c) =
// max(1, 6 + c mod 8 - 4); a glyph is a box over its advance less one
// column and the 9 rows above the baseline; the cell is 12 rows high.
class TestFace : public CFont {
public:
    TestFace() {
        LOGFONTA lf{};
        lf.lfHeight = 12;
        std::strcpy(lf.lfFaceName, "Pelmaret Test Face");
        font_ = CreateFontIndirectA(&lf);
    }
    ~TestFace() override { DeleteObject(font_); }
};

i32 TestFaceWidth(const std::string& s) {
    i32 w = 0;
    for (unsigned char c : s)
        w += std::max(1, 6 + static_cast<int>(c % 8) - 4);
    return w;
}

class StatusBarTest : public ToolWindowTest {
protected:
    static constexpr i32 kLeft = 10, kTop = 80;
    void SetUp() override {
        ToolWindowTest::SetUp();
        painter = std::make_unique<Background>(gc.get(), true, &brush, nullptr);
        bar = std::make_unique<StatusBarA>(gc.get(), Rectl(kLeft, kTop, 310, kTop + 16), painter.get(), &face, kBlack,
                                           &barColour);
    }
    void TearDown() override {
        bar.reset();
        painter.reset();
        DeleteObject(brush.brush);
        ToolWindowTest::TearDown();
    }
    void Blank() { Fill(Rectl(0, 0, kWidth, kHeight), kWhite); }
    // The line "text" drawn at (left + 2, top + 2): the first glyph's box in
    // black, the opaque cell around the glyphs in the bar's colour, and
    // around the line the bar's colour (the setters and a full paint fill
    // the bar first) or what was there before (a paint of another part).
    void ExpectLineDrawn(const std::string& text, const char* when, COLORREF outside = kBarColour) {
        i32 x = kLeft + 2, y = kTop + 2;
        i32 first = std::max(1, 6 + text[0] % 8 - 4);
        i32 w = TestFaceWidth(text);
        EXPECT_EQ(Pixel(x, y), kBlack) << when;
        EXPECT_EQ(Pixel(x + first - 2, y + 8), kBlack) << when;
        EXPECT_EQ(Pixel(x + first - 1, y), kBarColour) << when;  // the glyph's gap column
        EXPECT_EQ(Pixel(x, y + 9), kBarColour) << when;          // below the baseline, inside the cell
        EXPECT_EQ(Pixel(x + w - 1, y + 11), kBarColour) << when;
        EXPECT_EQ(Pixel(x - 1, y), outside) << when;
        EXPECT_EQ(Pixel(x, y - 1), outside) << when;
        EXPECT_EQ(Pixel(x + w, y), outside) << when;
        EXPECT_EQ(Pixel(x, y + 12), outside) << when;
    }
    // The bar's pixels, row by row.
    std::vector<COLORREF> BarPixels() {
        std::vector<COLORREF> pixels;
        for (i32 y = kTop; y < kTop + 16; ++y)
            for (i32 x = kLeft; x < 310; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }
    bool NothingDrawn() {
        for (i32 y = kTop; y < kTop + 16; ++y)
            for (i32 x = kLeft; x < 310; x += 3)
                if (Pixel(x, y) != kWhite)
                    return false;
        return true;
    }

    TestFace face;
    SolidBrush brush{kBarColour};
    COLORREF barColour = kBarColour;
    std::unique_ptr<Background> painter;
    std::unique_ptr<StatusBarA> bar;
};

TEST_F(StatusBarTest, SizesAreShownInWholeKilobytesRoundedUp) {
    EXPECT_EQ(bar->SizeInKB(), -1);
    struct Case {
        u32 bytes, seconds;
        const char* line;
    } cases[] = {
        {0, 0, "Size: 0 KB  Play time: 0 sec."},
        {1, 3, "Size: 1 KB  Play time: 3 sec."},
        {1024, 59, "Size: 1 KB  Play time: 59 sec."},
        {1025, 60, "Size: 2 KB  Play time: 60 sec."},
        {0xFFFFFFFFu, 7, "Size: 4194304 KB  Play time: 7 sec."},  // does not wrap to 0
    };
    for (const Case& k : cases) {
        Blank();
        bar->SetSizeAndTime(k.bytes, k.seconds);
        EXPECT_STREQ(bar->Text(), k.line);
        ExpectLineDrawn(k.line, k.line);
    }
    EXPECT_EQ(bar->SizeInKB(), 4194304);
}

TEST_F(StatusBarTest, TheThrottledSetterDrawsOnlyWhenTheSizeEntersAnotherStepOfEight) {
    bar->SetSizeAndTime(16, 1);
    struct Step {
        u32 bytes, seconds;
        bool draws;
        const char* line;  // shown after the step
    } steps[] = {
        {23, 2, false, "Size: 1 KB  Play time: 1 sec."},
        {24, 3, true, "Size: 1 KB  Play time: 3 sec."},
        {24, 9, false, "Size: 1 KB  Play time: 3 sec."},  // a new play time alone
        {16, 9, true, "Size: 1 KB  Play time: 9 sec."},
    };
    for (const Step& s : steps) {
        Blank();
        bar->SetSizeAndTimeThrottled(s.bytes, s.seconds);
        EXPECT_EQ(bar->Size(), s.bytes);
        EXPECT_EQ(bar->PlayTime(), s.seconds);
        EXPECT_STREQ(bar->Text(), s.line);
        if (s.draws)
            ExpectLineDrawn(s.line, s.line);
        else
            EXPECT_TRUE(NothingDrawn()) << s.bytes;
    }
    // A stored play time shows at the next draw.
    bar->SetSizeAndTimeThrottled(17, 12);
    Blank();
    bar->Paint();
    EXPECT_STREQ(bar->Text(), "Size: 1 KB  Play time: 12 sec.");
    EXPECT_EQ(Pixel(kLeft, kTop), kBarColour);  // the whole bar's background
    EXPECT_EQ(Pixel(309, kTop + 15), kBarColour);
    ExpectLineDrawn("Size: 1 KB  Play time: 12 sec.", "paint", kBarColour);
}

// A shorter line after a longer one (a large text deleted): the bar shows
// what a bar that never showed the longer line shows, nothing of the longer
// line's end after the new one.
TEST_F(StatusBarTest, AShorterLineLeavesNothingOfTheLongerOneBefore) {
    struct Case {
        const char* name;
        void (*set)(StatusBarA&, u32 bytes, u32 seconds);
    } cases[] = {
        {"shown at once", [](StatusBarA& b, u32 bytes, u32 s) { b.SetSizeAndTime(bytes, s); }},
        {"shown as the size steps on", [](StatusBarA& b, u32 bytes, u32 s) { b.SetSizeAndTimeThrottled(bytes, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The oracle: a bar that never showed another line, painted whole
        // with the short line's figures.
        StatusBarA fresh(gc.get(), Rectl(kLeft, kTop, 310, kTop + 16), painter.get(), &face, kBlack, &barColour);
        fresh.SetSizeAndTime(600, 0);
        Blank();
        fresh.Paint();
        const std::vector<COLORREF> expected = BarPixels();
        ASSERT_STREQ(fresh.Text(), "Size: 1 KB  Play time: 0 sec.");

        Blank();
        bar->SetSizeAndTime(17 * 1024 + 300, 125);
        ASSERT_STREQ(bar->Text(), "Size: 18 KB  Play time: 125 sec.");
        c.set(*bar, 600, 0);
        EXPECT_STREQ(bar->Text(), "Size: 1 KB  Play time: 0 sec.");
        const std::vector<COLORREF> shown = BarPixels();
        int differing = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != expected[i];
        EXPECT_EQ(differing, 0) << "the longer line's end is still drawn";
    }
}

TEST_F(StatusBarTest, ClearingAndTheFileNameDrawNothing) {
    bar->SetSizeAndTime(5000, 4);
    Blank();
    bar->ClearFigures();
    bar->SetFileName(StringA("letter.pmt"));
    EXPECT_TRUE(NothingDrawn());
    EXPECT_EQ(bar->Size(), 0u);
    EXPECT_EQ(bar->PlayTime(), 0u);
    EXPECT_STREQ(bar->FileName().Text(), "letter.pmt");
    IStatusBarServices& services = *bar;
    services.Paint();
    EXPECT_STREQ(bar->Text(), "Size: 0 KB  Play time: 0 sec.");
    ExpectLineDrawn(bar->Text(), "after clearing", kBarColour);
}

TEST_F(StatusBarTest, ARepaintOfPartOfTheBarKeepsItsLineAndANeverShownBarStaysBlank) {
    // Before any line is shown a repaint draws the background alone.
    Blank();
    bar->PaintRect(Rectl(0, 0, kWidth, kHeight));
    EXPECT_EQ(Pixel(kLeft + 2, kTop + 2), kBarColour);
    EXPECT_EQ(bar->Text()[0], '\0');

    // The whole bar repainted once the line is shown: the oracle for every
    // part of it.
    const char* const line = "Size: 3 KB  Play time: 7 sec.";
    bar->SetSizeAndTime(3000, 7);
    Blank();
    bar->PaintRect(Rectl(0, 0, kWidth, kHeight));
    ExpectLineDrawn(line, "the whole window");
    const std::vector<COLORREF> whole = BarPixels();

    const i32 lineRight = kLeft + 2 + TestFaceWidth(line);
    struct Case {
        const char* name;
        Rectl clip;
    } cases[] = {
        {"the bar's left part, through the line", Rectl(kLeft, kTop, kLeft + 40, kTop + 16)},
        {"a strip in the middle of the line", Rectl(kLeft + 30, kTop + 3, kLeft + 70, kTop + 9)},
        {"the line's end and the bar after it", Rectl(lineRight - 10, 0, kWidth, kHeight)},
        {"the bar's lower half", Rectl(0, kTop + 8, kWidth, kHeight)},
        {"a rectangle beside the bar", Rectl(0, 0, kWidth, kTop)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blank();
        bar->PaintRect(c.clip);
        // Inside the clip the pixels of the whole repaint, outside it the
        // white the window had.
        int wrongInside = 0, wrongOutside = 0;
        size_t i = 0;
        for (i32 y = kTop; y < kTop + 16; ++y)
            for (i32 x = kLeft; x < 310; ++x, ++i) {
                const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                if (inside)
                    wrongInside += Pixel(x, y) != whole[i];
                else
                    wrongOutside += Pixel(x, y) != kWhite;
            }
        EXPECT_EQ(wrongInside, 0) << "the repainted part differs from the whole bar's repaint";
        EXPECT_EQ(wrongOutside, 0) << "drawn outside the repainted part";
    }
}

TEST_F(StatusBarTest, TheSettersDrawUnderTheDocumentLock) {
    std::atomic<bool> done{false};
    lock.Enter();
    std::thread setter([&] {
        bar->SetSizeAndTime(2048, 5);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    EXPECT_TRUE(NothingDrawn());
    lock.Leave();
    setter.join();
    ExpectLineDrawn("Size: 2 KB  Play time: 5 sec.", "after the lock");
}

TEST_F(StatusBarTest, PictureOfTheStatusBar) {
    FontNormal normal;
    StatusBarA real(gc.get(), Rectl(0, kHeight - 16, kWidth, kHeight), painter.get(), &normal, kBlack, &barColour);
    real.SetSizeAndTime(123456, 42);
    real.Paint();
    DumpPng("status_bar");
    EXPECT_STREQ(real.Text(), "Size: 121 KB  Play time: 42 sec.");
    EXPECT_EQ(Pixel(1, kHeight - 1), kBarColour);
}

}  // namespace
