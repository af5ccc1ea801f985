/*
 * Tests ButtonColor's swatch painting and ButtonColorAskDialog's colour question against scripted
 * headless colour dialogs. SetUp clears the script and the shared custom colours and builds a 60 x
 * 24 strip of three frames (face, over, pressed). Each question is checked through the dialog log:
 * its owner, its starting colour, its flags and the custom colours it was given. TearDown empties
 * the root's children and the script again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/headless/ColorDialogScript.h"
#include "widgets/ButtonColor.h"
#include "widgets/tests/ToolWindowFixture.h"
#include "win/commdlg.h"

namespace {

namespace hl = pel::headless;

// The three strip frames, the swatch colour, and the white of the surface that no strip covers.
constexpr COLORREF kRed = 0x0000FF, kFace = 0xE0E6EC, kOver = 0xF0F0F0, kPressed = 0xC0C0C0, kWhite = 0xFFFFFF;

class ButtonColorTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        hl::ClearColorDialogs();
        // Zeroed so that the first question of a test is given all-zero custom colours.
        std::fill(std::begin(customColours), std::end(customColours), 0);
        strip = Strip(60, 24, {kFace, kOver, kPressed});
    }
    void TearDown() override {
        // The test's buttons are already destroyed here, so the root's list of them is emptied
        // before the fixture tears down.
        root->children.clear();
        hl::ClearColorDialogs();
        ToolWindowTest::TearDown();
    }
    std::unique_ptr<PixmapFast> strip;
};

TEST_F(ButtonColorTest, TheSwatchFillsTheButtonLessItsMarginsAndNothingElse) {
    ButtonColor b(POINT{0, 0}, 24, tips.get(), window.get(), strip.get(), gc.get());
    EXPECT_EQ(b.colour, 0u);  // black until its owner sets one
    b.colour = kRed;
    b.Paint();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x) {
            // The swatch covers x 14..45 and y 7..16: margins of 14 on the left and right (60 -
            // 46) and 7 on the top and bottom (24 - 17).
            bool swatch = x >= 14 && x <= 45 && y >= 7 && y <= 16;
            // The rest of the 60 x 24 button shows the face frame; beyond it the surface stays
            // white.
            COLORREF expected = swatch ? kRed : (x < 60 && y < 24 ? kFace : kWhite);
            ASSERT_EQ(Pixel(x, y), expected) << x << ", " << y;
        }
    // A button too small for a swatch: the rectangle turns inside out and
    // nothing is filled.
    auto small = Strip(20, 10, {kFace, kOver, kPressed});
    // A 20 x 10 button is smaller than two margins each way, so the swatch rectangle has negative
    // size.
    ButtonColor tiny(POINT{100, 0}, 10, tips.get(), window.get(), small.get(), gc.get());
    tiny.colour = kRed;
    tiny.Paint();
    for (int y = 0; y < 10; ++y)
        for (int x = 100; x < 120; ++x)
            ASSERT_EQ(Pixel(x, y), kFace) << x << ", " << y;
}

TEST_F(ButtonColorTest, AClickAsksForAColourFromTheButtonsOwnAndShowsTheAnswer) {
    ButtonColorAskDialog b(POINT{10, 10}, 24, tips.get(), window.get(), strip.get(), gc.get());
    b.SetTarget(&b);
    root->children.push_back(&b);
    b.colour = 0x123456;
    // An answer, a cancel that keeps the earlier colour, and another answer.
    struct Case {
        bool cancel;
        COLORREF answer;
        COLORREF after;
    } cases[] = {{false, kRed, kRed}, {true, 0, kRed}, {false, 0x00FF00, 0x00FF00}};
    size_t asked = 0;
    COLORREF before = b.colour;
    for (const Case& k : cases) {
        if (k.cancel)
            hl::PushColorDialogCancel();
        else
            hl::PushColorDialogAnswer(k.answer);
        // The pointer comes onto the button before the click.
        hl::MouseMove(hwnd, 30, 20);
        hl::Click(hwnd, 30, 20);
        Pump();
        ASSERT_EQ(hl::ColorDialogLog().size(), ++asked);
        const hl::ColorDialogRecord& r = hl::ColorDialogLog().back();
        EXPECT_EQ(r.owner, hwnd);
        // Each question starts from the colour shown before that click.
        EXPECT_EQ(r.initial, before);
        EXPECT_TRUE(r.fullOpen);
        EXPECT_EQ(r.flags, CC_RGBINIT | CC_FULLOPEN);
        EXPECT_TRUE(r.hasCustomColors);
        EXPECT_EQ(b.colour, k.after);
        // The button's origin (10, 10) plus (30, 12) lies inside the swatch.
        EXPECT_EQ(Pixel(10 + 30, 10 + 12), k.after);  // the release repainted the swatch
        before = b.colour;
        // The pointer leaves and a second passes, so the next click is a fresh one and not a
        // double click.
        hl::MouseMove(hwnd, 200, 80);
        Elapse(1000);
    }
}

TEST_F(ButtonColorTest, AskColorReturnsTheChoiceAndEveryQuestionSharesTheCustomColours) {
    ButtonColor toolbar(POINT{0, 0}, 24, tips.get(), window.get(), strip.get(), gc.get());
    ButtonColorAskDialog dialog(POINT{0, 40}, 24, tips.get(), window.get(), strip.get(), gc.get());
    hl::CustomColors mine{};
    mine[0] = 0x010203;
    mine[15] = 0xABCDEF;
    // The dialog leaves these custom colours set along with its answer.
    hl::PushColorDialogAnswer(0x0000FF, mine);
    EXPECT_EQ(ButtonColorAskDialog::AskColor(&toolbar), 0x0000FFu);
    EXPECT_EQ(toolbar.colour, 0x0000FFu);
    hl::PushColorDialogCancel();
    // A cancelled question returns the button's colour unchanged.
    EXPECT_EQ(ButtonColorAskDialog::AskColor(&toolbar), 0x0000FFu);  // cancelled: unchanged
    hl::PushColorDialogAnswer(0x00FF00);
    // Kick asks on behalf of a second button.
    dialog.Kick();  // another button's question
    EXPECT_EQ(dialog.colour, 0x00FF00u);
    const auto& log = hl::ColorDialogLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].customColors, hl::CustomColors{});
    EXPECT_EQ(log[1].customColors, mine);  // set in one question, back in the next
    EXPECT_EQ(log[2].customColors, mine);  // and in every other button's
    // The fixture's shared array still holds the colours that the dialog set.
    EXPECT_EQ(customColours[15], 0xABCDEFu);
}

}  // namespace
