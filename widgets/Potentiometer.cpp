/*
 * The volume slider. The constructor sets up the track and knob painters and keeps the value
 * inside a non-empty range. PlaceKnob must then run once to compute the travel and put the knob at
 * the value. A button press sets the Dragging mode, which is also the knob strip frame, and makes
 * the slider the distributor's receptor. Each move then maps the knob's position to a value and
 * sends it to the linked device. Level reports go through UpdateLevel, ShowLevel and SetLevel,
 * which set the smoothed level and its row and redraw the meter under the document lock.
 */
#include "widgets/Potentiometer.h"

#include <algorithm>

#include "audio/DeviceWithPotentControl.h"
#include "document/ElementPainting.h"
#include "graphics/Selections.h"
#include "widgets/IMouse.h"
#include "win/user.h"

namespace {
// The meter's lines leave this many pixels of the knob strip free on each
// side.
constexpr i32 kMeterInset = 7;
constexpr i32 kWideRange = 65535;
}  // namespace

Potentiometer::Potentiometer(TipServerA* server, Window* owner, GrCont* gc, IMouse* mouse, i32 minimum, i32 maximum,
                             i32 value, const Rectl& r, PixmapFast* trackStrip, i32 trackLeft, i32 trackTop,
                             i32 trackRight, i32 trackBottom, i32 knobHeight, PixmapFast* knobStrip, i32 knobLeft,
                             i32 knobTop, const COLORREF* levelColour)
    : FrameWithTip(server, owner),
      context(gc),
      mouse(mouse),
      minimum(minimum),
      maximum(maximum),
      trackPainter(gc, true, nullptr, trackStrip),
      knobPainter(gc, true, nullptr, knobStrip),
      knob(Rectl(r.left, r.top, r.right, r.top + knobHeight), &knobPainter),
      topMargin(trackTop),
      bottomMargin(trackBottom),
      levelColour(levelColour) {
    trackPainter.insetLeft = trackLeft;
    trackPainter.insetTop = trackTop;
    trackPainter.insetRight = trackRight;
    trackPainter.insetBottom = trackBottom;
    knobPainter.insetLeft = knobLeft;
    knobPainter.insetTop = knobTop;
    // An empty range would divide by zero in PlaceKnob and Drag, so it becomes 0..65535.
    if (this->maximum == this->minimum) {
        this->minimum = 0;
        this->maximum = kWideRange;
    }
    // A saved value from another card's range would put the knob off the
    // track.
    this->value = std::clamp(value, std::min(this->minimum, this->maximum), std::max(this->minimum, this->maximum));
    // The meter starts unlit at the row of level 0. This uses the frame's rectangle, which the
    // most derived class has already built.
    levelRow = RowOfLevel(0);
}

void Potentiometer::PlaceKnob() {
    SetPainter(&trackPainter);
    const Rectl& p = extent;
    const Rectl& k = knob.extent;
    // Example: a track 100 high with margins of 5 and 5 and a knob 20 high gives a travel of 70.
    travel = (p.bottom - p.top) - bottomMargin - topMargin - (k.bottom - k.top);
    // A track no longer than the knob maps nothing: the knob rests on the
    // bottom margin.
    knobOffset = travel > 0 ? static_cast<i32>(static_cast<i64>(value - minimum) * travel / (maximum - minimum)) : 0;
    // d brings the knob's bottom to knobOffset above the bottom margin.
    i32 d = (p.bottom - bottomMargin - k.bottom) - knobOffset;
    knob.MoveY(d);
    knob.MoveX(p.left - k.left);
}

i32 Potentiometer::RowOfLevel(i32 s) const {
    i32 h = (bottom - top) - bottomMargin - topMargin;
    // Example: bottom 100, margins of 5 and 5, so h = 90. Level 127 gives 95 - 92 + 1 = 4, and
    // level 0 gives 96.
    return (bottom - bottomMargin) - (h + 2) * s / kFullLevel + 1;
}

void Potentiometer::SetMode(i32 m) {
    mode = m;
    // The mode number also selects the knob strip's frame, so the knob is repainted at once.
    knob.SetBackgroundState(m);
    PaintKnob();
}

void Potentiometer::PaintKnob() { knob.PaintRect(*this); }

void Potentiometer::OnMouseEnter() {
    SetMode(Over);
    FrameWithTip::OnMouseEnter();
}

void Potentiometer::OnMouseLeave() {
    SetMode(Idle);
    FrameWithTip::OnMouseLeave();
}

void Potentiometer::MoveKnobY(i32 d) { knob.MoveY(d); }

void Potentiometer::EndDrag() {
    // Clearing the receptor lets the distributor route messages by position again.
    SetMode(Idle);
    if (mouse)
        mouse->ClearReceptor();
}

void Potentiometer::Drag(const WinMsg& msg) {
    // A move without the left button held ends the drag, as when the button was released
    // elsewhere.
    if (!(msg.wParam & MK_LBUTTON)) {
        EndDrag();
        return;
    }
    if (travel <= 0)
        return;
    const Rectl& p = extent;
    const Rectl& k = knob.extent;
    // b is the knob's new bottom. grabOffset keeps the point that was grabbed under the pointer.
    i32 b = msg.Y() + grabOffset;
    i32 h = k.bottom - k.top;
    i32 topLimit = p.top + topMargin;
    i32 bottomLimit = p.bottom - bottomMargin;
    // The knob is kept between the margins. Example: topLimit 5, knob height 20, pointer giving b
    // = 15 means b becomes 25.
    if (b - h <= topLimit)
        b = topLimit + h;
    else if (b >= bottomLimit)
        b = bottomLimit;
    if (b == k.bottom)
        return;
    MoveKnobY(b - k.bottom);
    Paint();
    knobOffset = bottomLimit - b;
    // The reverse of PlaceKnob. Example: an offset of 35 with a travel of 70 in 0..65535 gives
    // 32767.
    i32 newValue = minimum + static_cast<i32>(static_cast<i64>(knobOffset) * (maximum - minimum) / travel);
    if (newValue != value) {
        // The device is told only of values that actually change.
        if (device)
            device->SetVolume(static_cast<u32>(newValue));
        value = newValue;
    }
}

void Potentiometer::HandleMouse(const WinMsg& msg) {
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetMode(Dragging);
        if (mouse)
            mouse->SetReceptor(static_cast<IMouseReceptor*>(static_cast<Frame*>(this)));
        // This is the distance from the pointer to the knob's bottom at the press. Example: a knob
        // bottom at 60 and a pointer at 52 give 8.
        grabOffset = knob.extent.bottom - msg.Y();
        break;
    case WM_MOUSEMOVE:
        if (mode == Dragging)
            Drag(msg);
        break;
    case WM_LBUTTONUP:
        if (mode != Dragging)
            return;  // a release that ends no drag is not even a click for the tip
        EndDrag();
        break;
    default:
        break;
    }
    // Every message handled above also reaches the tip frame.
    FrameWithTip::HandleMouse(msg);
}

void Potentiometer::PaintContents() {
    knob.PaintRect(*this);
    DrawLevel();
}

void Potentiometer::PaintContentsIn(const Rectl& clip) {
    knob.PaintRect(clip);
    DrawLevel();
}

void Potentiometer::MoveX(i32 dx) {
    if (dx == 0)
        return;
    // The knob is moved along with the frame, so it keeps its place on the track.
    knob.MoveX(dx);
    Frame::MoveX(dx);
}

void Potentiometer::MoveY(i32 dy) {
    if (dy == 0)
        return;
    knob.MoveY(dy);
    Frame::MoveY(dy);
}

void Potentiometer::UpdateLevel(i8 level) {
    // The callers hold the lock already; taking it again keeps the level and
    // its row consistent for a paint of the GUI thread.
    DocumentLockScope lock;
    // Negative reports count as silence.
    i32 l = std::max<i32>(level, 0);
    i32 s = smoothedLevel;
    // A louder report is taken at once, and a quieter one decays by a sixteenth of the gap.
    // Example: s = 100 and l = 0 give 1500 >> 4 = 93.
    s = s > l ? (15 * s + l) >> 4 : l;
    smoothedLevel = static_cast<i8>(s);
    levelRow = RowOfLevel(s);
    DrawLevel();
}

void Potentiometer::ShowLevel(i8 level) { UpdateLevel(std::max<i8>(level, 0)); }

void Potentiometer::SetLevel(i8 level) {
    DocumentLockScope lock;
    // This sets the level at once, without smoothing.
    smoothedLevel = std::max<i8>(level, 0);
    levelRow = RowOfLevel(smoothedLevel);
    DrawLevel();
}

void Potentiometer::Deactivate() { SetLevel(0); }

void Potentiometer::DrawLevel() {
    DocumentLockScope lock;
    i32 r0 = RowOfLevel(kFullLevel);
    i32 r1 = RowOfLevel(0);
    i32 x1 = knob.left + knobPainter.insetLeft + kMeterInset;
    i32 x2 = knob.left + knobPainter.PixmapStripWidth() - kMeterInset;
    // Rows the knob covers are skipped, so the meter never paints over it.
    auto outsideKnob = [this](i32 y) { return y < knob.top || y >= knob.bottom; };
    {
        // Rows from the full-level row down to levelRow are drawn dark, and rows from levelRow to
        // the zero row in the level colour.
        SolidPenSelection dark(*context, 0x000000, 0);
        for (i32 y = r0; y < levelRow; ++y)
            if (outsideKnob(y))
                context->DrawLine(x1, y, x2, y);
    }
    {
        SolidPenSelection lit(*context, *levelColour, 0);
        for (i32 y = levelRow; y < r1; ++y)
            if (outsideKnob(y))
                context->DrawLine(x1, y, x2, y);
    }
    context->ReleaseDC();
}
