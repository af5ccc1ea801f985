/*
 * Exercises a spin control (a number field with an upper and a lower button) and the number field
 * on its own. Each case drives them with routed mouse messages, key messages and a test clock,
 * then reads the window's pixels, the caret and a count of change notifications. The spin fixture
 * builds the button strips, painters and mouse dispatcher that every control here draws and
 * captures through. The field fixture adds a font with fixed glyph metrics, so centring, caret and
 * selection positions can be worked out by hand. Looping cases rebuild the fixture through
 * TearDown and SetUp, so each case starts with fresh controls.
 */
#include "widgets/SpinControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Backgrounds.h"
#include "widgets/IChangeAckn.h"
#include "widgets/tests/ScrollTestSupport.h"

namespace {

// kBlack is the glyph colour that BlackColumns counts; kWhite is the field's fill.
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;
// Each strip holds a released cell and then a pressed cell in these colours, so a single pixel
// read tells which state a button shows.
constexpr COLORREF kUpReleased = 0x00C000, kUpPressed = 0x0000C0, kDownReleased = 0xC0C000, kDownPressed = 0xC000C0;

// SetUp never touches this counter, so looping cases zero it themselves after each rebuild.
struct CountingAckn : IChangeAckn {
    void Acknowledge() override { ++count; }
    int count = 0;
};

// The layer's deterministic face: H = 12 and base width 6 give every
// character c an advance of 6 + (c mod 8) - 4 ('0' 2, '1' 3, '4' 6, '5' 7,
// '7' 9), a cell 12 high with the baseline 9 below its top, and
// glyphs that are boxes over [x, x + advance - 1) from the cell's top to the
// baseline.
class TestFaceFont : public CFont {
public:
    // The height 12 and width 6 passed here are the H and base width in the metrics above.
    TestFaceFont() {
        font_ = CreateFontA(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, VARIABLE_PITCH, "Pelmaret Test Face");
    }
    // Deletes the one font handle the constructor created.
    ~TestFaceFont() override { DeleteObject(font_); }
};

class SpinControlTest : public TimedWidgetTest {
protected:
    // Each strip is 12 wide and as high as its button: 9 for the upper, 8 for the lower. The field
    // painter fills with white and draws a grey perimeter. Looping tests call SetUp again, which
    // replaces every object made here.
    void SetUp() override {
        TimedWidgetTest::SetUp();
        upStrip = Strip(12, 9, {kUpReleased, kUpPressed});
        downStrip = Strip(12, 8, {kDownReleased, kDownPressed});
        upPainter = std::make_unique<Background>(gc.get(), true, nullptr, upStrip.get());
        downPainter = std::make_unique<Background>(gc.get(), true, nullptr, downStrip.get());
        fieldPainter = std::make_unique<BackgroundWithIntRectBPer1l>(gc.get(), true, &white, nullptr, &white,
                                                                     Rectl(0, 0, 0, 0), &grey, &grey);
        mouseA = std::make_unique<MouseA>(nullptr, window.get());
    }
    void TearDown() override {
        // The spin is released first, while the painters, mouse dispatcher and timers it was built
        // on still exist.
        spin.reset();
        DeleteObject(white.brush);
        TimedWidgetTest::TearDown();
    }

    // The spin control at (20, 30), 40 wide: the field 20..60 x 30..47, the
    // upper button 60..72 x 30..39 and the lower one 60..72 x 39..47.
    void BuildSpin() {
        spin = std::make_unique<ControlSpin>(POINT{20, 30}, 40, gc.get(), fieldPainter.get(), upPainter.get(),
                                             downPainter.get(), window.get(), mouseA.get(), timers.get(), &ackn);
        // Painting right after construction puts each button's released cell on screen; the layout
        // test reads it.
        spin->Paint();
    }
    // As a properties dialog routes the mouse: to the receptor while one is
    // set, else to the control under the point.
    void Route(UINT message, i32 x, i32 y, WPARAM keys = 0) {
        // While a button holds the capture it gets every message, even one off the control. That
        // is how a release away from a pressed button still reaches it.
        WinMsg msg = WinMsg::AtPoint(message, x, y, keys);
        if (mouseA->receptor)
            mouseA->receptor->HandleMouse(msg);
        else if (spin->HitTest(msg))
            spin->HandleMouse(msg);
    }

    SolidBrush white{kWhite};
    Pen grey{0x808080, 0};
    std::unique_ptr<PixmapFast> upStrip, downStrip;
    std::unique_ptr<Background> upPainter, downPainter;
    std::unique_ptr<BackgroundWithIntRectBPer1l> fieldPainter;
    std::unique_ptr<MouseA> mouseA;
    CountingAckn ackn;
    std::unique_ptr<ControlSpin> spin;
};

TEST_F(SpinControlTest, TheFieldSitsLeftOfTheTwoButtonsAndIsAsHighAsBoth) {
    BuildSpin();
    // Edges lists left, top, right, bottom. The control spans the field plus the 12-wide buttons
    // (20..72) and 17 rows, which is 9 for the upper button plus 8 for the lower.
    EXPECT_EQ(Edges(*spin), (std::vector<i32>{20, 30, 72, 47}));
    EXPECT_EQ(Edges(spin->field), (std::vector<i32>{20, 30, 60, 47}));
    EXPECT_EQ(Edges(spin->buttons), (std::vector<i32>{60, 30, 72, 47}));
    EXPECT_EQ(Edges(spin->buttons.upper), (std::vector<i32>{60, 30, 72, 39}));
    EXPECT_EQ(Edges(spin->buttons.lower), (std::vector<i32>{60, 39, 72, 47}));
    // The field is the first child and the button pair the last.
    EXPECT_EQ(spin->FirstChild(), static_cast<Frame*>(&spin->field));
    EXPECT_EQ(spin->LastChild(), static_cast<Frame*>(&spin->buttons));
    // The spin's field takes at most two typed digits.
    EXPECT_EQ(spin->field.maxDigits, 2u);
    // Before any press both buttons show their released cells.
    EXPECT_EQ(Pixel(65, 33), kUpReleased);
    EXPECT_EQ(Pixel(65, 44), kDownReleased);
    // A fixed size: layout never resizes it.
    EXPECT_EQ(spin->ClampRightShift(10), 0);
    EXPECT_EQ(spin->ClampBottomShift(10), 0);
}

// A press steps once at once; a held button steps again at 500 ms and then every 100 ms. For
// "upper held 650 ms" that means steps at 0, 500 and 600, taking 1 to 4 with three notifications.
// A 120 ms click steps only once.
TEST_F(SpinControlTest, HeldButtonsStepAt500AndThenEvery100Milliseconds) {
    enum What { Press, DoubleClick, MoveAway, Release };
    struct Event {
        u64 at;
        What what;
    };
    struct Case {
        const char* what;
        bool upper;
        u32 initial;
        std::vector<Event> events;
        u32 value;
        int notified;
    };
    // The lower button held from 5 falls to 2 in the same three steps, and held at 0 it changes
    // and notifies nothing. The double-click steps a second time at 160 ms. A button left at 100
    // ms and released at 550 still stepped at 500, so moving away does not stop the repeat.
    const Case cases[] = {
        {"upper held 650 ms", true, 1, {{0, Press}, {650, Release}}, 4, 3},
        {"upper clicked", true, 1, {{0, Press}, {120, Release}}, 2, 1},
        {"upper double-clicked", true, 1, {{0, Press}, {80, Release}, {160, DoubleClick}, {240, Release}}, 3, 2},
        {"lower held 650 ms", false, 5, {{0, Press}, {650, Release}}, 2, 3},
        {"lower held at 0", false, 0, {{0, Press}, {650, Release}}, 0, 0},
        {"upper released away from it", true, 1, {{0, Press}, {100, MoveAway}, {550, Release}}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the fixture before it runs.
        TearDown();
        SetUp();
        ackn.count = 0;
        BuildSpin();
        spin->field.SetValue(c.initial);
        SpinButton& button = c.upper ? static_cast<SpinButton&>(spin->buttons.upper) : spin->buttons.lower;
        // (66, 34) lies inside the upper button and (66, 43) inside the lower.
        i32 x = 66, y = c.upper ? 34 : 43;
        COLORREF pressedLook = c.upper ? kUpPressed : kDownPressed, releasedLook = c.upper ? kUpReleased : kDownReleased;
        for (const Event& e : c.events) {
            RunUntil(e.at);
            switch (e.what) {
            case Press:
                // The press must show the pressed cell at once and make this button the mouse
                // receptor.
                Route(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
                EXPECT_EQ(Pixel(x, y), pressedLook);
                EXPECT_EQ(mouseA->receptor, static_cast<IMouseReceptor*>(&button));
                break;
            case DoubleClick:
                Route(WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
                break;
            case MoveAway:
                Route(WM_MOUSEMOVE, 150, 90, MK_LBUTTON);
                break;
            case Release:
                // Only the released-away case releases at 550 ms, and it releases at a point off
                // the control; the capture still delivers it to the button.
                Route(WM_LBUTTONUP, e.at == 550 ? 150 : x, e.at == 550 ? 90 : y);
                EXPECT_EQ(Pixel(x, y), releasedLook);
                break;
            }
        }
        // A button whose steps never changed the value still gives up its repeat on release.
        if (c.initial == 0) {
            EXPECT_EQ(button.Cell(), -1);
        }
        // Running the clock well past the last release shows that no step arrives after it.
        RunUntil(1500);
        EXPECT_EQ(spin->field.Value(), c.value);
        EXPECT_EQ(ackn.count, c.notified);
        // The field counts as changed exactly when some step notified.
        EXPECT_EQ(spin->field.IsChanged(), c.notified > 0);
        EXPECT_EQ(button.Cell(), -1);
        EXPECT_EQ(mouseA->receptor, nullptr);
        EXPECT_FALSE(button.IsPressed());
    }
}

// At 0 the lower button keeps repeating although each tick leaves the value alone; only the
// release ends the repeat.
TEST_F(SpinControlTest, ALowerButtonHeldAtZeroKeepsRepeatingWithoutAChange) {
    BuildSpin();
    spin->field.SetValue(0);
    Route(WM_LBUTTONDOWN, 66, 43, MK_LBUTTON);
    RunUntil(620);
    EXPECT_GE(spin->buttons.lower.Cell(), 0) << "still repeating";
    EXPECT_TRUE(spin->field.Equals("0"));
    EXPECT_EQ(ackn.count, 0);
    Route(WM_LBUTTONUP, 66, 43);
    EXPECT_EQ(spin->buttons.lower.Cell(), -1);
}

// Cancel drops the pressed look and the capture at once but leaves the repeat to its next tick at
// 500 ms. That tick ends it without stepping, so the value stays at the 2 that the press gave.
TEST_F(SpinControlTest, CancelReleasesAHeldButtonAndTheRepeatEndsAtItsNextTick) {
    BuildSpin();
    Route(WM_LBUTTONDOWN, 66, 34, MK_LBUTTON);
    RunUntil(200);
    spin->buttons.upper.Cancel();
    EXPECT_FALSE(spin->buttons.upper.IsPressed());
    EXPECT_EQ(Pixel(66, 34), kUpReleased);
    EXPECT_EQ(mouseA->receptor, nullptr) << "the mouse is given back";
    EXPECT_GE(spin->buttons.upper.Cell(), 0);
    RunUntil(500);
    EXPECT_EQ(spin->buttons.upper.Cell(), -1);
    RunUntil(1000);
    EXPECT_EQ(spin->field.Value(), 2u);
    // A release that comes later reaches nothing held.
    Route(WM_LBUTTONUP, 66, 34);
    // With no receptor set, this release is routed by hit test to the control itself and steps
    // nothing.
    EXPECT_EQ(spin->field.Value(), 2u);
}

// Adds a standalone two-digit field that uses the spin fixture's field painter and the test face.
class EditNumberTest : public SpinControlTest {
protected:
    // The field 20..60 x 10..32 with no strip in its painter.
    void SetUp() override {
        SpinControlTest::SetUp();
        field = std::make_unique<ControlEditNumber>(&ackn, Rectl(20, 10, 60, 32), window.get(), gc.get(),
                                                    fieldPainter.get(), &font, 2);
        // A caret 1 wide and 12 high exists for the field to place, and Caret() reads where it
        // went.
        CreateCaret(hwnd, nullptr, 1, 12);
    }
    void TearDown() override {
        // The caret and the field go before the base releases the painter the field draws with.
        DestroyCaret();
        field.reset();
        SpinControlTest::TearDown();
    }
    // The columns of the window's row y that are black, between x0 and x1.
    std::vector<i32> BlackColumns(i32 y, i32 x0 = 20, i32 x1 = 60) {
        // Scans the half-open span [x0, x1) of row y.
        std::vector<i32> out;
        for (i32 x = x0; x < x1; ++x)
            if (Pixel(x, y) == kBlack)
                out.push_back(x);
        return out;
    }
    // Also half-open: Range(35, 43) is 35..42, the same form BlackColumns returns for a box.
    static std::vector<i32> Range(i32 from, i32 to) {
        std::vector<i32> v;
        for (i32 x = from; x < to; ++x)
            v.push_back(x);
        return v;
    }
    POINT Caret() {
        POINT p{-1, -1};
        GetCaretPos(&p);
        return p;
    }
    // Hands a key message straight to the field, with no routing in between.
    void Key(UINT message, WPARAM w) { field->HandleKey(WinMsg{w, message, 0}); }

    TestFaceFont font;
    std::unique_ptr<ControlEditNumber> field;
};

TEST_F(EditNumberTest, SetValueShowsTheNumberCentredWithoutNotifying) {
    // A new field shows 1 before any value is set.
    EXPECT_TRUE(field->Equals("1"));
    EXPECT_EQ(field->Value(), 1u);
    // SetValue draws, but it neither notifies nor marks the field changed.
    field->SetValue(7);
    EXPECT_TRUE(field->Equals("7"));
    EXPECT_EQ(ackn.count, 0);
    EXPECT_FALSE(field->IsChanged());
    // '7' is 9 wide and the cell 12 high: x = 20 + (40 - 9) / 2 = 35, y = 10
    // + (22 - 12) / 2 = 15; the box covers columns 35..42, rows 15..23.
    EXPECT_EQ(BlackColumns(15), Range(35, 43));
    EXPECT_EQ(BlackColumns(23), Range(35, 43));
    EXPECT_TRUE(BlackColumns(14).empty());
    EXPECT_TRUE(BlackColumns(24).empty());
    // The perimeter on the frame's rectangle.
    EXPECT_EQ(Pixel(20, 10), 0x808080u);
    EXPECT_EQ(Pixel(58, 31), 0x808080u);
    EXPECT_EQ(Pixel(59, 30), 0x808080u);
}

TEST_F(EditNumberTest, StepsNotifyAndDecrementStopsAtZero) {
    field->SetValue(99);
    // A step may pass the two-digit typing limit: 99 goes to 100 and notifies.
    field->Increment();
    EXPECT_TRUE(field->Equals("100"));
    EXPECT_EQ(field->Value(), 100u);
    EXPECT_EQ(ackn.count, 1);
    EXPECT_TRUE(field->IsChanged());
    // "100": 3 + 2 + 2 = 7 wide, at 20 + (40 - 7) / 2 = 36; the boxes are
    // 2, 1 and 1 columns wide.
    EXPECT_EQ(BlackColumns(20), (std::vector<i32>{36, 37, 39, 41}));
    field->Decrement();
    EXPECT_TRUE(field->Equals("99"));
    EXPECT_EQ(ackn.count, 2);

    field->SetValue(0);
    Fill(Rectl(30, 12, 50, 30), 0x123456);  // anything drawn would cover this
    // At 0, Decrement neither changes the value, notifies nor repaints, so the fill survives.
    field->Decrement();
    EXPECT_TRUE(field->Equals("0"));
    EXPECT_EQ(field->Value(), 0u);
    EXPECT_EQ(ackn.count, 2);
    EXPECT_EQ(Pixel(40, 20), 0x123456u);
}

TEST_F(EditNumberTest, TypingKeepsTwoDigitsAndTheCaretAfterTheText) {
    field->SetValue(42);
    // Backspace on "42" removes the last digit and notifies.
    Key(WM_KEYDOWN, VK_BACK);
    EXPECT_TRUE(field->Equals("4"));
    EXPECT_EQ(field->Value(), 4u);
    // "4" is 6 wide: the caret at 20 + (40 - 6) / 2 + 6 = 43, top + 4.
    EXPECT_EQ(Caret().x, 43);
    EXPECT_EQ(Caret().y, 14);
    Key(WM_CHAR, '5');
    EXPECT_TRUE(field->Equals("45"));
    EXPECT_EQ(field->Value(), 45u);
    // "45" is 13 wide: 20 + 13 + 13.
    EXPECT_EQ(Caret().x, 46);
    // Each change typed is told to the owner and marks the field changed,
    // as a step of the buttons does.
    EXPECT_EQ(ackn.count, 2);
    EXPECT_TRUE(field->IsChanged());
    // A third digit, a letter, Enter and Left are all ignored, and the caret stays after the two
    // digits.
    Key(WM_CHAR, '7');  // a third digit
    Key(WM_CHAR, 'a');
    Key(WM_CHAR, '\r');
    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_TRUE(field->Equals("45"));
    EXPECT_EQ(field->Value(), 45u);
    EXPECT_EQ(Caret().x, 46);
    EXPECT_EQ(ackn.count, 2) << "keys that change nothing are told nothing";
    // Backspace down to nothing leaves the number 0.
    Key(WM_KEYDOWN, VK_BACK);
    Key(WM_KEYDOWN, VK_BACK);
    EXPECT_EQ(field->Value(), 0u);
    // The emptied field shows 0 rather than nothing, and a digit typed next replaces that 0: "8",
    // not "08".
    EXPECT_TRUE(field->Equals("0"));
    Key(WM_CHAR, '8');
    EXPECT_EQ(field->Value(), 8u);
    EXPECT_TRUE(field->Equals("8"));
    // Five notifications: Backspace and '5' earlier, then the two Backspaces and the '8'.
    EXPECT_EQ(ackn.count, 5);
}

TEST_F(EditNumberTest, AClippedRepaintGivesTheFullPaintsPixelsInsideTheClipAndNothingOutside) {
    // "47" (6 + 9 wide) centred in 20..60 x 10..32 with its grey perimeter;
    // each clip cuts the field somewhere else: through a digit, along an
    // edge, one column, one row, a corner, past the field, and nothing.
    field->SetValue(47);
    // A sentinel colour laid around and under the field before each clipped paint.
    constexpr COLORREF kStale = 0x123456;
    // Holds the field's 40 x 22 pixels as painted by SetValue, row by row; it is the reference for
    // every clip.
    std::vector<COLORREF> full;
    for (i32 y = 10; y < 32; ++y)
        for (i32 x = 20; x < 60; ++x)
            full.push_back(Pixel(x, y));
    const Rectl clips[] = {
        Rectl(20, 10, 38, 32),  // the left part, through the '4'
        Rectl(38, 10, 60, 32),  // the rest
        Rectl(36, 18, 37, 19),  // one pixel of the text
        Rectl(20, 31, 60, 32),  // the bottom row of the perimeter
        Rectl(41, 10, 42, 32),  // one column through the '7'
        Rectl(50, 20, 90, 50),  // the lower right corner and beyond
        Rectl(0, 0, 200, 100),  // the whole window
        Rectl(30, 20, 30, 25),  // empty
    };
    for (const Rectl& clip : clips) {
        SCOPED_TRACE(::testing::Message() << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom);
        // Refilling before each clip shows exactly which pixels that one paint touched.
        Fill(Rectl(0, 0, 100, 60), kStale);
        field->PaintRect(clip);
        int differing = 0, touchedOutside = 0;
        for (i32 y = 0; y < 60; ++y)
            for (i32 x = 0; x < 100; ++x) {
                // A pixel must match the full paint only where it lies in both the field and the
                // clip. Everywhere else it must keep the sentinel, including clip parts beyond the
                // field such as columns 60..89 of the corner clip.
                const bool inField = x >= 20 && x < 60 && y >= 10 && y < 32;
                const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (inField && inClip)
                    differing += Pixel(x, y) != full[size_t((y - 10) * 40 + (x - 20))];
                else
                    touchedOutside += Pixel(x, y) != kStale;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(touchedOutside, 0);
    }
}

// Without a limit, 65535 plus two steps reaches 65537, so steps are not held to 16 bits. With a
// largest value, a step that would pass it is dropped silently; from 65534, three steps give one
// change and one notification.
TEST_F(EditNumberTest, AFieldWithALargestValueStopsThereWithoutNotifying) {
    struct Case {
        const char* what;
        bool limited;
        u32 largest, start;
        int ups;
        u32 value;
        int notified;
    } const cases[] = {
        {"no limit: past 16 bits", false, 0, 65535, 2, 65537, 2},
        {"at the limit", true, 65535, 65535, 3, 65535, 0},
        {"one below it", true, 65535, 65534, 3, 65535, 1},
        {"a count's limit", true, 32767, 32766, 2, 32767, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ackn.count = 0;
        if (c.limited)
            field->SetLargest(c.largest);
        // A case that never calls SetLargest must report no largest value.
        EXPECT_EQ(field->HasLargest(), c.limited);
        field->SetValue(c.start);
        for (int i = 0; i < c.ups; ++i)
            field->Increment();
        EXPECT_EQ(field->Value(), c.value);
        EXPECT_EQ(ackn.count, c.notified);
        EXPECT_EQ(field->IsChanged(), c.notified > 0);
    }
    // Down from the limit still steps.
    field->SetLargest(7);
    field->SetValue(7);
    field->Decrement();
    EXPECT_EQ(field->Value(), 6u);
}

TEST_F(EditNumberTest, TheSelectedValueShowsInvertedAndTheNextKeyReplacesOrKeepsIt) {
    // "47" is 6 + 9 wide and 12 high: its cell is 32..47 x 15..27 (centred
    // in 20..60 x 10..32).
    const Rectl cell(32, 15, 47, 27);
    auto pixels = [&] {
        std::vector<COLORREF> out;
        for (i32 y = 10; y < 32; ++y)
            for (i32 x = 20; x < 60; ++x)
                out.push_back(Pixel(x, y) & 0xFFFFFF);
        return out;
    };
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        const char* text;
        bool stillSelected;
        int notified;
    } const cases[] = {
        {"a digit replaces the value", WM_CHAR, '5', "5", false, 1},
        {"Backspace sets it to 0", WM_KEYDOWN, VK_BACK, "0", false, 1},
        {"Delete sets it to 0", WM_KEYDOWN, VK_DELETE, "0", false, 1},
        {"Left ends the selection", WM_KEYDOWN, VK_LEFT, "47", false, 0},
        {"End ends the selection", WM_KEYDOWN, VK_END, "47", false, 0},
        {"a letter changes nothing", WM_CHAR, 'a', "47", true, 0},
        {"Ctrl+A again keeps it", WM_CHAR, 1, "47", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ackn.count = 0;
        field->SetValue(47);
        // Typing is on before Ctrl+A; the end of the test shows that switching it off clears the
        // selection.
        field->SetTyping(true);
        const std::vector<COLORREF> plain = pixels();
        // Character code 1 is what Ctrl+A types.
        Key(WM_CHAR, 1);  // Ctrl+A
        ASSERT_TRUE(field->AllSelected());
        // Inverted over the text's cell, the same elsewhere.
        const std::vector<COLORREF> selected = pixels();
        int wrong = 0;
        for (i32 y = 10; y < 32; ++y)
            for (i32 x = 20; x < 60; ++x) {
                const size_t i = size_t((y - 10) * 40 + (x - 20));
                const bool inCell = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
                // ~plain also flips the unused top byte, so the mask keeps the comparison to
                // colour bits.
                wrong += selected[i] != (inCell ? ~plain[i] & 0xFFFFFF : plain[i]);
            }
        EXPECT_EQ(wrong, 0);
        // A step of the buttons keeps the selection.
        field->Increment();
        field->Decrement();
        ackn.count = 0;
        EXPECT_TRUE(field->AllSelected());
        Key(c.message, c.key);
        // A digit replaces the whole value ("5", not "475"), and Backspace or Delete set it to 0.
        EXPECT_TRUE(field->Equals(c.text));
        EXPECT_EQ(field->AllSelected(), c.stillSelected);
        EXPECT_EQ(ackn.count, c.notified);
        // A key that ends the selection without a change must also bring back the uninverted
        // pixels.
        if (!c.stillSelected && c.notified == 0) {
            EXPECT_EQ(pixels(), plain);
        }
    }
    // A field that loses the keys loses its selection and its inverted look.
    field->SetTyping(false);
    EXPECT_FALSE(field->AllSelected());
    field->SetValue(47);
    field->SetTyping(true);
    const std::vector<COLORREF> plain = pixels();
    // Selecting and then losing typing returns the field to its plain look.
    field->SelectAll();
    field->SetTyping(false);
    EXPECT_EQ(pixels(), plain);
}

TEST_F(SpinControlTest, AnUpButtonHeldAtTheFieldsLargestValueChangesNothing) {
    BuildSpin();
    spin->field.SetLargest(65535);
    spin->field.SetValue(65534);
    // The press steps 65534 to 65535 and notifies once. The repeats at 500, 600 and 700 ms meet
    // the limit and add nothing.
    Route(WM_LBUTTONDOWN, 66, 34, MK_LBUTTON);
    RunUntil(800);
    Route(WM_LBUTTONUP, 66, 34);
    EXPECT_EQ(spin->field.Value(), 65535u);
    EXPECT_TRUE(spin->field.Equals("65535"));
    EXPECT_EQ(ackn.count, 1);
}

}  // namespace
