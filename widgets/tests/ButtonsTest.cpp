/*
 * Tests the button families on a headless tool window. Frame k of every strip is filled with its
 * own colour, so FrameAt reads which frame a button shows at a pixel. KickSpy counts the runs of a
 * button's command and can read the screen while a command runs. The tests cover the frame tables,
 * placement, strips with the wrong frame count, painting, mouse sequences over plain, disabled and
 * toggle buttons, a shared strip's width, and painting under the document lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/Pens.h"
#include "widgets/Buttons.h"
#include "widgets/tests/ToolWindowFixture.h"

namespace {

namespace hl = pel::headless;

// Strip frame k is filled with kFrameColours[k], so a pixel names the frame.
const std::vector<COLORREF> kFrameColours{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};
// What Pixel returns where no strip has been drawn.
constexpr COLORREF kWhite = 0xFFFFFF;

// The first n colours, so n may be at most 7.
std::vector<COLORREF> Frames(size_t n) { return {kFrameColours.begin(), kFrameColours.begin() + n}; }

// A command that counts its runs and lets the test look at the screen then.
class KickSpy : public IDev_Kick {
public:
    // during runs inside Kick, so the test sees the frame shown while the command runs.
    void Kick() override {
        ++count;
        if (during)
            during();
    }
    int count = 0;
    std::function<void()> during;
};

class ButtonsTest : public ToolWindowTest {
protected:
    // The frame a button shows at (x, y); -1 for no strip colour.
    int FrameAt(int x, int y) {
        // White or any colour that is not a frame colour gives -1.
        COLORREF c = Pixel(x, y);
        for (size_t k = 0; k < kFrameColours.size(); ++k)
            if (kFrameColours[k] == c)
                return static_cast<int>(k);
        return -1;
    }
    template <class B>
    std::unique_ptr<B> Make(POINT at, PixmapFast* strip) {
        // 20 is the button's height; the width comes from the strip.
        auto b = std::make_unique<B>(at, 20, tips.get(), window.get(), strip);
        root->children.push_back(b.get());
        return b;
    }
    TipData* TipFor(Frame* widget, const char* text) {
        // Offsets (0, 9): the tip's top left is at the widget's left and 9 below its bottom.
        return new TipData(tips.get(), window.get(), widget, &tipBrush, &tipPen, text, 0, 9);
    }
    SolidBrush tipBrush{0x80FFFF};
    Pen tipPen{0x80FFFF, 0};
    void TearDown() override {
        // The fixture deletes the brush's GDI handle itself.
        DeleteObject(tipBrush.brush);
        ToolWindowTest::TearDown();
    }
};

// Each family's table gives the frame for all 16 combinations of the four bits.
TEST_F(ButtonsTest, FrameRulesOfTheFourFamilies) {
    // Worked out by hand from the families' frame tables; the index is
    // disabled * 8 + on * 4 + outside * 2 + pressed.
    auto strip3 = Strip(10, 10, Frames(3)), strip4 = Strip(10, 10, Frames(4)), strip5 = Strip(10, 10, Frames(5)),
         strip7 = Strip(10, 10, Frames(7));
    Button3St_EnAttPr_Lal b3(20, tips.get(), window.get(), strip3.get());
    Button4St_DisEnAttPr_Lal b4(20, tips.get(), window.get(), strip4.get());
    ButtonToggle5st_EnAttPrWrAtw_Lal b5(20, tips.get(), window.get(), strip5.get());
    ButtonToggle7St_Lal b7(20, tips.get(), window.get(), strip7.get());
    struct Family {
        const char* name;
        ButtonControl* button;
        Ind_DisEn* disabled;
        Ind_OffOn* on;
        std::vector<i32> frames;
    } families[] = {
        {"3 frames", &b3, nullptr, nullptr, {1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0}},
        {"4 frames", &b4, &b4, nullptr, {2, 3, 1, 1, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"5 frames", &b5, nullptr, &b5, {1, 2, 0, 0, 4, 2, 3, 3, 1, 2, 0, 0, 4, 2, 3, 3}},
        {"7 frames", &b7, &b7, &b7, {2, 3, 1, 1, 5, 6, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (Family& f : families) {
        // Index 2 is outside 1, with pressed, on and disabled all 0.
        EXPECT_EQ(f.button->state, f.frames[2]) << f.name;  // a new button: outside, off, enabled
        for (int i = 0; i < 16; ++i) {
            // For example i = 6 is disabled 0, on 1, outside 1, pressed 0: frame 0, 1, 3 and 4 for
            // the 3, 4, 5 and 7 frame families.
            int disabled = (i >> 3) & 1, on = (i >> 2) & 1, outside = (i >> 1) & 1, pressed = i & 1;
            // A family without this indicator ignores the bit, so its table repeats; the 3-frame
            // table repeats every 4 entries.
            if (f.disabled)
                f.disabled->disabled = disabled;
            if (f.on)
                f.on->on = static_cast<u8>(on);
            f.button->outside = static_cast<u8>(outside);
            f.button->pressed = static_cast<u8>(pressed);
            EXPECT_EQ(f.button->FrameIndex(), f.frames[i])
                << f.name << " disabled " << disabled << " on " << on << " outside " << outside << " pressed "
                << pressed;
        }
    }
}

TEST_F(ButtonsTest, ConstructorFormsPlaceTheButtonAndCentreTheStrip) {
    auto tall = Strip(30, 25, Frames(3));
    auto flat = Strip(30, 10, Frames(3));
    // The last argument shifts the strip right and widens the button by as much: 30 + 10 = 40.
    Button3St_EnAttPr_Lal a(20, tips.get(), window.get(), tall.get(), 10);
    Button3St_EnAttPr_Lal b(20, tips.get(), window.get(), flat.get());
    Button3St_EnAttPr_Lal c(POINT{5, 7}, 21, tips.get(), window.get(), flat.get(), 4);
    Button3St_EnAttPr_Ral d(POINT{5, 7}, 9, tips.get(), window.get(), flat.get());
    struct Case {
        const char* form;
        Button* button;
        std::vector<i32> rect;
        i32 x, y;
    } cases[] = {
        {"A", &a, {0, 0, 40, 20}, 10, -3},  // (20 - 25) >> 1 = -3
        {"B", &b, {0, 0, 30, 20}, 0, 5},
        {"C", &c, {5, 7, 39, 28}, 4, 5},   // (21 - 10) >> 1 = 5
        {"D", &d, {5, 7, 35, 16}, 0, -1},  // (9 - 10) >> 1 = -1
    };
    for (const Case& k : cases) {
        // The frame's own edges and its Extent must agree.
        EXPECT_EQ(Edges(*k.button), k.rect) << k.form;
        EXPECT_EQ(Edges(k.button->Extent()), k.rect) << k.form;
        EXPECT_EQ(k.button->xOffset, k.x) << k.form;
        EXPECT_EQ(k.button->yOffset, k.y) << k.form;
    }
}

TEST_F(ButtonsTest, AStripOfTheWrongFrameCountIsReportedAndTheButtonStillWorks) {
    struct Case {
        const char* code;
        size_t frames;
        std::function<std::unique_ptr<ButtonControl>(PixmapFast*)> make;
    } cases[] = {
        {"NFrames != 3", 4, [&](PixmapFast* s) { return std::make_unique<Button3St_EnAttPr_Lal>(20, tips.get(), window.get(), s); }},
        {"NFrames != 4", 3, [&](PixmapFast* s) { return std::make_unique<Button4St_DisEnAttPr_Lal>(20, tips.get(), window.get(), s); }},
        {"NFrames != 5", 7, [&](PixmapFast* s) { return std::make_unique<ButtonToggle5st_EnAttPrWrAtw_Lal>(20, tips.get(), window.get(), s); }},
        {"NFrames != 7", 5, [&](PixmapFast* s) { return std::make_unique<ButtonToggle7St_Lal>(20, tips.get(), window.get(), s); }},
    };
    for (const Case& k : cases) {
        auto strip = Strip(10, 10, Frames(k.frames));
        RequirementRecorder rec;
        auto b = k.make(strip.get());
        // Each family reports a wrong count once, with its own code, and construction still goes
        // on.
        EXPECT_EQ(rec.Codes(), std::vector<std::string>{k.code});
        b->OnMouseEnter();  // construction went on: the button reacts
        // After an enter the state has moved off frame 0.
        EXPECT_NE(b->state, 0) << k.code;
    }
    auto strip3 = Strip(10, 10, Frames(3));
    Button3St_EnAttPr_Lal b(20, tips.get(), window.get(), strip3.get());
    RequirementRecorder rec;
    // State 5 is outside a 3-frame strip: it is reported but stored, and true means the state
    // changed.
    EXPECT_TRUE(b.SetState(5));
    EXPECT_EQ(b.state, 5);  // stored although reported
    EXPECT_EQ(rec.Codes(), std::vector<std::string>{"Bttn_0"});
    // Setting the same state again is no change.
    EXPECT_FALSE(b.SetState(5));
}

TEST_F(ButtonsTest, PartialPaintIsReportedAndDrawsNothingWhileAFullPaintDrawsTheStripFrame) {
    auto strip = Strip(20, 10, Frames(3));
    auto b = Make<Button3St_EnAttPr_Lal>(POINT{10, 10}, strip.get());  // rows 10..30, strip at y 15..25
    RequirementRecorder rec;
    // A partial paint of a button is reported and leaves the surface white.
    b->PaintRect(Rectl(0, 0, kWidth, kHeight));
    EXPECT_EQ(rec.Codes(), std::vector<std::string>{"B_0"});
    EXPECT_EQ(Pixel(15, 20), kWhite);
    b->Paint();
    EXPECT_EQ(FrameAt(15, 20), 0);
    EXPECT_EQ(FrameAt(10, 15), 0);
    // The strip spans x 10..29 and y 15..24.
    EXPECT_EQ(FrameAt(29, 24), 0);
    EXPECT_EQ(Pixel(15, 14), kWhite);  // the centred strip leaves the rows above and below
    EXPECT_EQ(Pixel(15, 25), kWhite);
    // The button is 20 wide, so x 30 is outside it.
    EXPECT_EQ(Pixel(30, 20), kWhite);
}

TEST_F(ButtonsTest, PressLeaveEnterReleaseFiresNothingAndShowsPressedOutsideOver) {
    auto strip = Strip(20, 10, Frames(3));
    auto b = Make<Button3St_EnAttPr_Lal>(POINT{10, 10}, strip.get());
    KickSpy spy;
    b->SetTarget(&spy);
    // Moving on first shows frame 1 (over); a press then shows 2 and leaving shows 0.
    hl::MouseMove(hwnd, 15, 20);
    Pump();
    EXPECT_EQ(FrameAt(15, 20), 1);
    hl::MouseDown(hwnd, 15, 20);
    Pump();
    EXPECT_EQ(FrameAt(15, 20), 2);
    hl::MouseMove(hwnd, 60, 20);
    Pump();
    EXPECT_EQ(FrameAt(15, 20), 0);
    hl::MouseMove(hwnd, 16, 20);
    Pump();
    EXPECT_EQ(FrameAt(15, 20), 1);  // re-entering does not restore the press
    hl::MouseUp(hwnd, 16, 20);
    Pump();
    EXPECT_EQ(spy.count, 0);
    EXPECT_EQ(FrameAt(15, 20), 1);
}

TEST_F(ButtonsTest, AClickFiresOnceWhileThePressedFrameIsShownAndADoubleClickFiresTwice) {
    auto strip = Strip(20, 10, Frames(3));
    auto b = Make<Button3St_EnAttPr_Lal>(POINT{10, 10}, strip.get());
    KickSpy spy;
    std::vector<int> framesDuring;
    spy.during = [&] { framesDuring.push_back(FrameAt(15, 20)); };
    b->SetTarget(&spy);
    hl::MouseMove(hwnd, 15, 20);
    hl::Click(hwnd, 15, 20);
    Pump();
    EXPECT_EQ(spy.count, 1);
    // Kick runs while the pressed frame is still up; the release repaint comes after.
    EXPECT_EQ(framesDuring, std::vector<int>{2});
    EXPECT_EQ(FrameAt(15, 20), 1);

    Elapse(2000);  // well past the double-click time
    spy.count = 0;
    hl::Click(hwnd, 15, 20);
    hl::Click(hwnd, 15, 20);  // the second press arrives as a double click
    Pump();
    // The double click counts as a press of its own, so it fires a second time.
    EXPECT_EQ(spy.count, 2);
    EXPECT_EQ(FrameAt(15, 20), 1);
}

TEST_F(ButtonsTest, ADisabledButtonFiresNothingAndStaysAtFrameZeroWhileItsTipComesAndGoes) {
    auto strip4 = Strip(20, 10, Frames(4));
    auto strip7 = Strip(20, 10, Frames(7));
    auto b4 = Make<Button4St_DisEnAttPr_Lal>(POINT{10, 10}, strip4.get());
    auto b7 = Make<ButtonToggle7St_Lal>(POINT{60, 10}, strip7.get());
    struct Case {
        const char* name;
        ButtonControl* button;
        DevContr_Kick* link;
        Ind_DisEn* ind;
        int x;
    } cases[] = {{"4 frames", b4.get(), b4.get(), b4.get(), 15}, {"7 frames", b7.get(), b7.get(), b7.get(), 65}};
    for (const Case& k : cases) {
        KickSpy spy;
        k.link->SetTarget(&spy);
        // The button is driven through a command list with itself as the only indicator.
        Dev_DisEn_andIndsList command;
        command.Append(k.ind);
        command.Enable();
        command.Disable();
        k.button->AttachTip(TipFor(k.button, k.name));
        EXPECT_EQ(FrameAt(k.x, 20), 0) << k.name;  // Disable painted the disabled frame
        hl::MouseMove(hwnd, k.x, 20);
        Pump();
        // 1000 ms is the tip delay, so the tip is up after it.
        Elapse(1000);
        EXPECT_TRUE(k.button->tipRecord->Shown()) << k.name;
        hl::Click(hwnd, k.x, 20);
        Pump();
        EXPECT_FALSE(k.button->tipRecord->Shown()) << k.name;  // the press still cancels it
        EXPECT_EQ(spy.count, 0) << k.name;
        // The press leaves a disabled button at state 0.
        EXPECT_EQ(k.button->state, 0) << k.name;
        EXPECT_EQ(FrameAt(k.x, 20), 0) << k.name;
        // A move inside and then off changes nothing on a disabled button.
        hl::MouseMove(hwnd, k.x + 1, 20);
        hl::MouseMove(hwnd, 150, 80);
        Pump();
        EXPECT_EQ(FrameAt(k.x, 20), 0) << k.name;
        // Detaching deletes the record and withdraws it from the server before the next case.
        k.button->AttachTip(nullptr);
    }
}

TEST_F(ButtonsTest, AToggleWhoseCommandSwitchesNothingShowsPressedThenOff) {
    auto strip5 = Strip(20, 10, Frames(5));
    auto strip7 = Strip(20, 10, Frames(7));
    auto b5 = Make<ButtonToggle5st_EnAttPrWrAtw_Lal>(POINT{10, 10}, strip5.get());
    auto b7 = Make<ButtonToggle7St_Lal>(POINT{60, 10}, strip7.get());
    // Pressed over is frame 2 for five frames and 3 for seven (index 1); released over is 1 and 2
    // (index 0).
    struct Case {
        const char* name;
        DevContr_Kick* link;
        int x;
        int pressedFrame, afterFrame;
    } cases[] = {{"5 frames", b5.get(), 15, 2, 1}, {"7 frames", b7.get(), 65, 3, 2}};
    for (const Case& k : cases) {
        KickSpy spy;
        std::vector<int> during;
        spy.during = [&] { during.push_back(FrameAt(k.x, 20)); };
        k.link->SetTarget(&spy);
        hl::MouseMove(hwnd, k.x, 20);
        hl::Click(hwnd, k.x, 20);
        Pump();
        EXPECT_EQ(spy.count, 1) << k.name;
        EXPECT_EQ(during, std::vector<int>{k.pressedFrame}) << k.name;
        EXPECT_EQ(FrameAt(k.x, 20), k.afterFrame) << k.name;
        hl::MouseMove(hwnd, 150, 80);
        // The pointer leaves and 2 s pass, so the next case starts without a pending tip or a
        // double click.
        Elapse(2000);
    }
    // A toggle whose command switches its device shows the on frames.
    Dev_OffOn_andIndsList device;
    // The cast picks the button's Ind_OffOn base.
    device.Append(static_cast<Ind_OffOn*>(b5.get()));
    device.SetOn();
    // On with the pointer outside is index 6, frame 3 in the 5-frame table.
    EXPECT_EQ(FrameAt(15, 20), 3);
}

TEST_F(ButtonsTest, TheTableBorderButtonFlipsItself) {
    auto strip = Strip(20, 10, Frames(5));
    ButtonTableBorderVisible b(POINT{10, 10}, 20, tips.get(), window.get(), strip.get());
    root->children.push_back(&b);
    hl::MouseMove(hwnd, 15, 20);
    hl::Click(hwnd, 15, 20);
    Pump();
    // With no target set, the click runs no command.
    EXPECT_EQ(b.on, 0);  // not wired yet: nothing runs
    b.SetTarget(&b);
    Elapse(2000);
    hl::Click(hwnd, 15, 20);
    Pump();
    EXPECT_EQ(b.on, 1);
    // On with the pointer over is index 4, frame 4.
    EXPECT_EQ(FrameAt(15, 20), 4);  // on, pointer over
    Elapse(2000);
    hl::Click(hwnd, 15, 20);
    Pump();
    EXPECT_EQ(b.on, 0);
    // Off with the pointer over is index 0, frame 1.
    EXPECT_EQ(FrameAt(15, 20), 1);
    b.on = 7;  // any value other than 0 flips to 0
    b.Kick();
    EXPECT_EQ(b.on, 0);
    root->children.clear();
}

TEST_F(ButtonsTest, SetWidthWidensEveryButtonOfTheStrip) {
    auto strip = Strip(40, 10, Frames(3));
    // The strip is drawn 20 wide inside a 40-wide bitmap.
    strip->x = 20;  // drawn 20 wide, room for 40
    auto one = Make<Button3St_EnAttPr_Lal>(POINT{10, 10}, strip.get());
    auto two = Make<Button3St_EnAttPr_Lal>(POINT{10, 40}, strip.get());
    EXPECT_EQ(one->Width(), 20);
    // Both buttons share the strip; each call sets the strip's width and the calling button's own
    // rectangle.
    one->SetWidth(35);
    two->SetWidth(35);
    EXPECT_EQ(strip->Width(), 35);
    EXPECT_EQ(Edges(*one), (std::vector<i32>{10, 10, 45, 30}));
    EXPECT_EQ(Edges(one->Extent()), (std::vector<i32>{10, 10, 45, 30}));
    two->Paint();
    EXPECT_EQ(FrameAt(44, 45), 0);
    EXPECT_EQ(Pixel(45, 45), kWhite);
    one->SetWidth(25);  // one call narrows the strip for both
    EXPECT_EQ(strip->Width(), 25);
    Fill(Rectl(0, 0, kWidth, kHeight), kWhite);
    two->Paint();  // its own rectangle is still 35 wide; the strip draws 25
    EXPECT_EQ(FrameAt(34, 45), 0);
    EXPECT_EQ(Pixel(35, 45), kWhite);
}

TEST_F(ButtonsTest, AChangeThatKeepsTheFramePaintsNothing) {
    auto strip = Strip(20, 10, Frames(3));
    auto b = Make<Button3St_EnAttPr_Lal>(POINT{10, 10}, strip.get());
    b->pressed = 1;  // outside wins: still frame 0
    b->Changed();
    // The frame is still 0, so nothing is drawn and the pixel stays white.
    EXPECT_EQ(Pixel(15, 20), kWhite);
    b->outside = 0;  // pressed over: frame 2, painted at once
    b->Changed();
    EXPECT_EQ(FrameAt(15, 20), 2);
}

TEST_F(ButtonsTest, ButtonStripsAreDrawnUnderTheDocumentLock) {
    auto strip = Strip(20, 10, Frames(3));
    auto b = Make<Button3St_EnAttPr_Lal>(POINT{10, 10}, strip.get());
    // Another thread holds the lock: the paint must wait for it.
    std::atomic<bool> painted{false};
    // The test thread holds the fixture's lock, so the painter thread has to wait for it.
    lock.Enter();
    std::thread painter([&] {
        b->Paint();
        painted = true;
    });
    // After 50 ms the painter is still blocked: no flag and no pixel yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(painted.load());
    EXPECT_EQ(Pixel(15, 20), kWhite);
    lock.Leave();
    painter.join();
    EXPECT_TRUE(painted.load());
    EXPECT_EQ(FrameAt(15, 20), 0);
}

TEST_F(ButtonsTest, PictureOfAButtonRow) {
    // Real-looking strips: a grey face, a raised or sunken rim, a glyph.
    auto make = [&](size_t n) {
        // n frames of 24 x 22 stacked, frame k starting at y = 22 * k.
        auto p = std::make_unique<PixmapFast>(*gc, Dim2(24, 22), static_cast<int>(n));
        for (size_t k = 0; k < n; ++k) {
            i32 t = static_cast<i32>(k) * 22;
            HDC dc = p->DC();
            // 0 disabled, 1 outside, 2 pointer over, 3 pressed.
            bool sunken = k == 3;
            COLORREF face = k == 0 ? 0xD0D0D0 : (k == 2 ? 0xFFF8F0 : 0xE0E6EC);
            HBRUSH fb = CreateSolidBrush(face);
            RECT r{0, t, 24, t + 22};
            FillRect(dc, &r, fb);
            DeleteObject(fb);
            HPEN light = CreatePen(PS_SOLID, 0, sunken ? 0x808080 : 0xFFFFFF);
            HPEN dark = CreatePen(PS_SOLID, 0, sunken ? 0xFFFFFF : 0x808080);
            HGDIOBJ old = SelectObject(dc, light);
            // Light on the top and left and dark on the right and bottom; the two pens are swapped
            // for the sunken frame.
            MoveToEx(dc, 0, t + 21, nullptr);
            LineTo(dc, 0, t);
            LineTo(dc, 23, t);
            SelectObject(dc, dark);
            LineTo(dc, 23, t + 21);
            LineTo(dc, 0, t + 21);
            SelectObject(dc, old);
            DeleteObject(light);
            DeleteObject(dark);
            HBRUSH gb = CreateSolidBrush(k == 0 ? 0x909090 : 0x000000);
            // An 8 x 8 glyph at (8, 7), shifted one pixel right and down when sunken.
            RECT g{8 + (sunken ? 1 : 0), t + 7 + (sunken ? 1 : 0), 16 + (sunken ? 1 : 0), t + 15 + (sunken ? 1 : 0)};
            FillRect(dc, &g, gb);
            DeleteObject(gb);
        }
        return p;
    };
    auto s4 = make(4);
    std::vector<std::unique_ptr<Button4St_DisEnAttPr_Lal>> row;
    for (int k = 0; k < 4; ++k)
        row.push_back(Make<Button4St_DisEnAttPr_Lal>(POINT{10 + 30 * k, 10}, s4.get()));
    // Buttons 0 to 3 are set to disabled, outside, over and pressed over, so each one's state
    // equals its position in the row.
    row[0]->disabled = 1;
    row[0]->Changed();
    row[1]->Paint();
    row[2]->outside = 0;
    row[2]->Changed();
    row[3]->outside = 0;
    row[3]->pressed = 1;
    row[3]->Changed();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(row[static_cast<size_t>(k)]->state, k);
    DumpPng("button_row");
    // Emptied before the row's buttons are destroyed at the end of the scope.
    root->children.clear();
}

}  // namespace
