// Pictures of the transport (record, go to start, stop, play, go to end)
// on 30 x 30 frames, and of the sliders and scale fields beside it.
#pragma once

#include <cmath>

#include "tools/images/Pieces.h"

namespace art {

// Recording: a red dot while off, a red square (stop recording) while on.
inline void RecordMark(Canvas& c, bool on) {
    if (on) {
        FramedBox(c, 9, 9, 21, 21, kRed, kDarkRed);
        return;
    }
    c.Fill(Ellipse(15, 15, 7.5, 7.5), kDarkRed);
    c.Fill(Ellipse(15, 15, 6.5, 6.5), kRed);
    c.Fill(Ellipse(12.6, 12.6, 2.2, 2.0), 0xF08888);
}

inline void StopMark(Canvas& c) { FramedBox(c, 9, 9, 21, 21, 0x4A5A7A, kTransport); }

// Playing: a green triangle, brighter while on.
inline void PlayMark(Canvas& c, bool on) {
    c.Fill(Polygon({{9.5, 6.5}, {9.5, 23.5}, {24, 15}}), kDarkGreen);
    c.Fill(Polygon({{10.7, 8.6}, {10.7, 21.4}, {21.7, 15}}), on ? 0x40D060 : kGreen);
}

// A bar and two triangles pointing at it: at the left (start) or at the
// right (end).
inline void ToEndMark(Canvas& c, bool toEnd) {
    auto x = [&](double v) { return toEnd ? 30 - v : v; };
    Box(c, std::min(x(7), x(10)), 9, std::max(x(7), x(10)), 21, kTransport);
    Triangle(c, x(10), 15, x(17), 9, x(17), 21, kTransport);
    Triangle(c, x(17), 15, x(24), 9, x(24), 21, kTransport);
}

// A slider's track piece, 26 x 9, repeated down the slider: a groove on
// both sides of the level meter's columns (11 to 14) and a scale tick on
// the left (volume) or on the right (recording level).
inline void TrackPiece(Canvas& c, bool tickLeft) {
    c.Ground(0, 0, c.W(), c.H(), kBar);
    c.Ground(10, 0, 11, c.H(), kShadow);
    c.Ground(15, 0, 16, c.H(), kWhite);
    if (tickLeft)
        c.Ground(3, 4, 9, 5, kShadow);
    else
        c.Ground(17, 4, 23, 5, kShadow);
}

// A slider knob, 18 x 7: a coloured bar with rounded corners, a light top
// edge, a dark bottom edge and a grip line.
inline void Knob(Canvas& c, Rgb body) {
    Rgb light = Mix(body, kWhite, 110), dark = Mix(body, kInk, 120);
    c.Ground(0, 0, c.W(), c.H(), body);
    c.Ground(1, 0, c.W() - 1, 1, light);
    c.Ground(0, 1, 1, c.H() - 1, light);
    c.Ground(1, c.H() - 1, c.W() - 1, c.H(), dark);
    c.Ground(c.W() - 1, 1, c.W(), c.H() - 1, dark);
    for (int corner = 0; corner < 4; ++corner)
        c.Ground(corner % 2 ? c.W() - 1 : 0, corner / 2 ? c.H() - 1 : 0, corner % 2 ? c.W() : 1,
                 corner / 2 ? c.H() : 1, kBar);
    c.Ground(3, 3, c.W() - 3, 4, kWhite);
}

// The zoom field's magnifying glass, 9 x 15.
inline void Magnifier(Canvas& c) {
    c.Fill(Ellipse(4.5, 4.5, 3.2, 3.2), kLightBlue);
    c.Fill(Arc(4.5, 4.5, 3.6, 1.5, 0, 360), kDarkShadow);
    c.Fill(Segment(4.5, 8.4, 4.5, 14.6, 2.4, true), kBrown);
}

// The horizontal wave scale's mark, 13 x 16: a wave over a double arrow.
inline void HorizontalScaleMark(Canvas& c) {
    const double pi = 3.14159265358979323846;
    Points wave;
    for (double x = 0.8; x <= 12.2; x += 0.25)
        wave.push_back({x, 4.5 - 3.2 * std::sin(2 * pi * (x - 0.8) / 5.7)});
    c.Fill(Polyline(wave, 1.3), kBlue);
    Box(c, 3, 12, 10, 13, kInk);
    Triangle(c, 0, 12.5, 3.5, 9, 3.5, 16, kInk);
    Triangle(c, 13, 12.5, 9.5, 9, 9.5, 16, kInk);
}

// The vertical wave scale's mark, 5 x 13: a double arrow.
inline void VerticalScaleMark(Canvas& c) {
    Box(c, 2, 3, 3, 10, kInk);
    Triangle(c, 2.5, 0, 0, 3.5, 5, 3.5, kInk);
    Triangle(c, 2.5, 13, 0, 9.5, 5, 9.5, kInk);
}

}  // namespace art
