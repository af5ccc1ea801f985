#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/DeviceWithPotentControl.h"
#include "widgets/Potentiometer.h"
#include "widgets/tests/ToolWindowFixture.h"

namespace {

namespace hl = pel::headless;

constexpr COLORREF kTrack = 0xC08040, kKnobIdle = 0x404040, kKnobDrag = 0x0080FF, kKnobOver = 0x808080;
constexpr COLORREF kGreen = 0x00FF00, kBlack = 0x000000;

// A device thread's volume link that records what it was told, and the
// slider's value at that moment.
class VolumeSpy : public DeviceWithPotentControl {
public:
    explicit VolumeSpy(PotentiometerLink* p) : DeviceWithPotentControl(p) {}
    void SetVolume(u32 level) override {
        volumes.push_back(level);
        valuesBefore.push_back(potentiometer->value);
    }
    std::vector<u32> volumes;
    std::vector<i32> valuesBefore;
};

// The play slider of the tool bar: R = (0, 0, 29, 60), track insets 5, 5,
// 0, 5, knob 7 high with insets 9 and 0, range 0 to 100, value 50.
class PotentiometerTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        track = Strip(24, 10, {kTrack});
        knob = Strip(20, 7, {kKnobIdle, kKnobDrag, kKnobOver});
    }
    void TearDown() override {
        root->children.clear();
        pot.reset();
        ToolWindowTest::TearDown();
    }
    PotentiometerLTal& Make(i32 minimum = 0, i32 maximum = 100, i32 value = 50, Rectl r = Rectl(0, 0, 29, 60)) {
        pot = std::make_unique<PotentiometerLTal>(tips.get(), window.get(), gc.get(), root.get(), minimum, maximum,
                                                  value, r, track.get(), 5, 5, 0, 5, 7, knob.get(), 9, 0, &green);
        pot->PlaceKnob();
        root->children.push_back(pot.get());
        return *pot;
    }
    WinMsg Move(i32 y, WPARAM keys = MK_LBUTTON) { return WinMsg::AtPoint(WM_MOUSEMOVE, 20, y, keys); }

    COLORREF green = kGreen;
    std::unique_ptr<PixmapFast> track, knob;
    std::unique_ptr<PotentiometerLTal> pot;
};

TEST_F(PotentiometerTest, TheKnobSitsAtTheValueOnItsTravel) {
    PotentiometerLTal& p = Make();
    EXPECT_EQ(p.Travel(), 43);  // 60 - 5 - 5 - 7
    EXPECT_EQ(Edges(p.Knob()), (std::vector<i32>{0, 27, 29, 34}));  // bottom 55 - 50 * 43 / 100
    EXPECT_EQ(Edges(p.Knob().Extent()), (std::vector<i32>{0, 27, 29, 34}));
    struct Case {
        i32 minimum, maximum, value;
        i32 knobTop;
        i32 keptMin, keptMax, keptValue;
    } cases[] = {
        {0, 100, 0, 48, 0, 100, 0},             // the minimum rests on the bottom margin
        {0, 100, 100, 5, 0, 100, 100},          // the maximum touches the top margin
        {5, 5, 5, 48, 0, 65535, 5},             // an empty range becomes 0 to 65535
        {0, 65535, 65535, 5, 0, 65535, 65535},  // the widest range does not overflow
        {0, 100, 250, 5, 0, 100, 100},          // a value beyond the range is brought into it
    };
    for (const Case& k : cases) {
        PotentiometerLTal& q = Make(k.minimum, k.maximum, k.value);
        EXPECT_EQ(q.Knob().top, k.knobTop) << k.value;
        EXPECT_EQ(q.Minimum(), k.keptMin);
        EXPECT_EQ(q.Maximum(), k.keptMax);
        EXPECT_EQ(q.value, k.keptValue);
        root->children.clear();
    }
    // A slider moved by its container takes its knob along.
    PotentiometerLTal& moved = Make();
    moved.MoveX(100);
    moved.MoveY(10);
    EXPECT_EQ(Edges(moved), (std::vector<i32>{100, 10, 129, 70}));
    EXPECT_EQ(Edges(moved.Knob()), (std::vector<i32>{100, 37, 129, 44}));
}

TEST_F(PotentiometerTest, ATrackShorterThanTheKnobMapsNothing) {
    // 16 - 5 - 5 - 7 = -1: the knob rests on the bottom margin and the value
    // is kept, also through a drag.
    PotentiometerLTal& p = Make(0, 100, 50, Rectl(0, 0, 29, 16));
    EXPECT_EQ(p.Travel(), -1);
    EXPECT_EQ(p.Knob().bottom, 11);
    VolumeSpy device(&p);
    p.HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 20, 8));
    p.HandleMouse(Move(-40));
    p.HandleMouse(Move(40));
    EXPECT_EQ(p.value, 50);
    EXPECT_EQ(p.Knob().bottom, 11);
    EXPECT_TRUE(device.volumes.empty());
}

TEST_F(PotentiometerTest, ADragMovesTheKnobRelativelyAndTellsTheDeviceBeforeStoringTheValue) {
    PotentiometerLTal& p = Make();
    auto device = std::make_unique<VolumeSpy>(&p);
    EXPECT_EQ(p.device, device.get());
    hl::MouseMove(hwnd, 20, 30);
    hl::MouseDown(hwnd, 20, 30);  // on the knob, 4 rows above its bottom
    Pump();
    EXPECT_EQ(p.CurrentMode(), Potentiometer::Dragging);
    EXPECT_EQ(p.Knob().top, 27);  // a press does not move the knob
    EXPECT_EQ(root->receptor, static_cast<IMouseReceptor*>(static_cast<Frame*>(&p)));
    struct Step {
        i32 y;
        i32 knobTop;
        i32 value;
    } steps[] = {
        {20, 17, 72},    // 10 up: bottom 24, offset 31, 31 * 100 / 43
        {-50, 5, 100},   // far up: the top margin
        {200, 48, 0},    // far down: the bottom margin (outside the window, the drag holds)
        {200, 48, 0},    // no change: no call
        {30, 27, 48},    // back to the start: offset 21, 21 * 100 / 43
    };
    std::vector<u32> expectedCalls;
    std::vector<i32> expectedBefore;
    i32 before = 50;
    for (const Step& s : steps) {
        hl::MouseMove(hwnd, 20, s.y);
        Pump();
        EXPECT_EQ(p.Knob().top, s.knobTop) << s.y;
        EXPECT_EQ(p.value, s.value) << s.y;
        if (s.value != before) {
            expectedCalls.push_back(static_cast<u32>(s.value));
            expectedBefore.push_back(before);
        }
        before = s.value;
    }
    EXPECT_EQ(device->volumes, expectedCalls);
    EXPECT_EQ(device->valuesBefore, expectedBefore);  // the device hears first
    hl::MouseUp(hwnd, 20, 30);
    Pump();
    EXPECT_EQ(p.CurrentMode(), Potentiometer::Idle);  // even with the pointer still over it
    EXPECT_EQ(root->receptor, nullptr);

    // Without a device the value changes silently.
    device.reset();
    EXPECT_EQ(p.device, nullptr);
    p.HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 20, 30));
    p.HandleMouse(Move(20));
    EXPECT_EQ(p.value, 72);
}

TEST_F(PotentiometerTest, AMoveWithoutTheLeftButtonEndsTheDragAndAStrayReleaseIsIgnored) {
    PotentiometerLTal& p = Make();
    p.HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 20, 30));
    p.HandleMouse(Move(20, 0));  // released outside the window
    EXPECT_EQ(p.CurrentMode(), Potentiometer::Idle);
    EXPECT_EQ(root->receptor, nullptr);
    EXPECT_EQ(p.value, 50);
    p.HandleMouse(Move(10));  // no drag any more
    EXPECT_EQ(p.Knob().top, 27);
    p.HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, 20, 30));
    EXPECT_EQ(p.CurrentMode(), Potentiometer::Idle);
}

TEST_F(PotentiometerTest, TheKnobShowsIdleOverAndDragging) {
    PotentiometerLTal& p = Make();
    p.Paint();
    EXPECT_EQ(Pixel(10, 30), kKnobIdle);
    EXPECT_EQ(Pixel(10, 20), kTrack);
    hl::MouseMove(hwnd, 20, 40);
    Pump();
    EXPECT_EQ(p.CurrentMode(), Potentiometer::Over);
    EXPECT_EQ(Pixel(10, 30), kKnobOver);
    hl::MouseDown(hwnd, 20, 40);
    Pump();
    EXPECT_EQ(Pixel(10, 30), kKnobDrag);
    hl::MouseUp(hwnd, 20, 40);
    Pump();
    EXPECT_EQ(Pixel(10, 30), kKnobIdle);
    hl::MouseMove(hwnd, 200, 40);
    hl::MouseMove(hwnd, 20, 40);
    Pump();
    EXPECT_EQ(Pixel(10, 30), kKnobOver);
    hl::MouseMove(hwnd, 200, 40);
    Pump();
    EXPECT_EQ(Pixel(10, 30), kKnobIdle);
}

class MeterTest : public PotentiometerTest {
protected:
    // The meter's column is x 16 to 21 (knob left + 9 + 7 to knob left + 29 -
    // 7, exclusive); the lit rows reach from the level row to 55, the dark
    // ones from 4; the knob covers rows 27 to 33.
    void ExpectMeter(i32 levelRow, const char* when) {
        for (i32 y = 0; y < 60; ++y) {
            for (i32 x : {15, 16, 21, 22}) {
                COLORREF c = Pixel(x, y);
                bool column = x >= 16 && x < 22;
                bool knobRow = y >= 27 && y < 34;
                bool meterRow = y >= 4 && y < 56;
                if (!column || !meterRow || knobRow) {
                    EXPECT_NE(c, kGreen) << when << " x " << x << " y " << y;
                    if (!column || !meterRow) {
                        EXPECT_NE(c, kBlack) << when << " x " << x << " y " << y;
                    }
                    continue;
                }
                EXPECT_EQ(c, y < levelRow ? kBlack : kGreen) << when << " x " << x << " y " << y;
            }
        }
    }
};

TEST_F(MeterTest, LevelsRiseAtOnceFallSlowlyAndAreDrawnAroundTheKnob) {
    PotentiometerLTal& p = Make();
    EXPECT_EQ(p.RowOfLevel(0), 56);
    EXPECT_EQ(p.RowOfLevel(127), 4);
    EXPECT_EQ(p.LevelRow(), 56);  // dark at start
    p.Paint();
    ExpectMeter(56, "start");
    struct Step {
        const char* what;
        std::function<void()> report;
        i8 level;
        i32 row;  // 55 - 52 * level / 127 + 1
    } steps[] = {
        {"SetLevel 127", [&] { p.SetLevel(127); }, 127, 4},
        {"ShowLevel 0", [&] { p.ShowLevel(0); }, 119, 8},  // (15 * 127) >> 4
        {"ShowLevel 0 again", [&] { p.ShowLevel(0); }, 111, 11},
        {"ShowLevel 120", [&] { p.ShowLevel(120); }, 120, 7},  // rises at once
        {"ShowLevel -5", [&] { p.ShowLevel(-5); }, 112, 11},   // negative counts as 0
        {"Deactivate", [&] { p.Deactivate(); }, 0, 56},        // dark at once
        {"Activate", [&] { p.Activate(); }, 0, 56},
        {"ShowLevel 64", [&] { p.ShowLevel(64); }, 64, 30},    // the next report lights it
        {"SetLevel 10", [&] { p.SetLevel(10); }, 10, 52},
    };
    for (const Step& s : steps) {
        s.report();
        EXPECT_EQ(p.SmoothedLevel(), s.level) << s.what;
        EXPECT_EQ(p.LevelRow(), s.row) << s.what;
        ExpectMeter(s.row, s.what);
    }
    // A full paint draws the same meter.
    Fill(Rectl(0, 0, 40, 70), 0xFFFFFF);
    p.Paint();
    ExpectMeter(52, "paint");
}

TEST_F(MeterTest, PictureOfTheSliderWithItsMeter) {
    PotentiometerLTal& p = Make();
    p.Paint();
    p.SetLevel(100);
    p.ShowLevel(20);
    DumpPng("slider_meter");
    EXPECT_EQ(p.SmoothedLevel(), (15 * 100 + 20) >> 4);
}

}  // namespace
