// The tool bar's volume slider, whose track is also a level meter. The knob
// is dragged up (louder) or down; every change of the value goes at once to
// the linked player or recorder thread (PotentiometerLink). While sound
// plays or records, levels of 0 to 127 are reported and drawn as a bar in
// the knob's column that rises at once and falls slowly.
#pragma once

#include "audio/PotentiometerLink.h"
#include "graphics/Backgrounds.h"
#include "widgets/FrameLeaves.h"
#include "widgets/IActivated.h"
#include "widgets/ToolTips.h"

class IMouse;

// The meter's own face: a smoothed level report, and a level shown at once.
class ISignalIndicatorIntern {
public:
    virtual void UpdateLevel(i8 level) = 0;
    virtual void SetLevel(i8 level) = 0;

protected:
    ~ISignalIndicatorIntern() = default;
};

class Potentiometer : public FrameWithTip,
                      public ISignalIndicator,
                      public ISignalIndicatorIntern,
                      public PotentiometerLink {
public:
    static constexpr i32 kFullLevel = 127;
    // Mode, also the knob strip frame shown.
    enum Mode { Idle = 0, Dragging = 1, Over = 2 };

    // The frame (a virtual base) is built by the most derived class from r.
    // The knob is r's top knobHeight rows until PlaceKnob. A range of zero
    // width becomes 0 to 65535; the value is kept inside the range.
    Potentiometer(TipServerA* server, Window* owner, GrCont* gc, IMouse* mouse, i32 minimum, i32 maximum, i32 value,
                  const Rectl& r, PixmapFast* trackStrip, i32 trackLeft, i32 trackTop, i32 trackRight,
                  i32 trackBottom, i32 knobHeight, PixmapFast* knobStrip, i32 knobLeft, i32 knobTop,
                  const COLORREF* levelColour);
    ~Potentiometer() override = default;

    // Attaches the track painter, computes the travel and puts the knob at
    // the value; once, after construction.
    void PlaceKnob();

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    // The drag; see Potentiometer.cpp.
    void HandleMouse(const WinMsg& msg) override;
    void UpdateLevel(i8 level) override;
    void PaintContents() override;
    void PaintContentsIn(const Rectl& clip) override;
    void MoveX(i32 dx) override;
    void MoveY(i32 dy) override;
    void ShowLevel(i8 level) override;
    void SetLevel(i8 level) override;
    void Deactivate() override;
    void Activate() override {}

    // The window row where the lit part of the meter starts for level s.
    i32 RowOfLevel(i32 s) const;
    // The meter, whole, under the document lock.
    void DrawLevel();

    i32 Minimum() const { return minimum; }
    i32 Maximum() const { return maximum; }
    i32 Travel() const { return travel; }
    i32 LevelRow() const { return levelRow; }
    i8 SmoothedLevel() const { return smoothedLevel; }
    i32 CurrentMode() const { return mode; }
    const FrameLTalFixFix& Knob() const { return knob; }

protected:
    GrCont* context;
    IMouse* mouse;
    i32 minimum;
    i32 maximum;
    Background trackPainter;
    Background knobPainter;
    FrameLTalFixFix knob;
    i32 knobOffset = 0;
    i32 travel = 0;
    i32 grabOffset = 0;
    i32 topMargin;
    i32 bottomMargin;
    i32 mode = Idle;
    i32 levelRow = 0;
    const COLORREF* levelColour;
    i8 smoothedLevel = 0;

private:
    void SetMode(i32 m);
    void PaintKnob();
    void MoveKnobY(i32 d);
    void Drag(const WinMsg& msg);
    void EndDrag();
};

// The placed slider of the tool bar: left and top anchored, a leaf.
class PotentiometerLTal : public FrameLTal, public FrameTerminal, public Potentiometer {
public:
    PotentiometerLTal(TipServerA* server, Window* owner, GrCont* gc, IMouse* mouse, i32 minimum, i32 maximum,
                      i32 value, const Rectl& r, PixmapFast* trackStrip, i32 trackLeft, i32 trackTop,
                      i32 trackRight, i32 trackBottom, i32 knobHeight, PixmapFast* knobStrip, i32 knobLeft,
                      i32 knobTop, const COLORREF* levelColour)
        : Frame(r),
          Potentiometer(server, owner, gc, mouse, minimum, maximum, value, r, trackStrip, trackLeft, trackTop,
                        trackRight, trackBottom, knobHeight, knobStrip, knobLeft, knobTop, levelColour) {}
    ~PotentiometerLTal() override = default;
};
