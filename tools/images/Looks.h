// The looks of a picture's frames and the frame orders of the strips.
//
// Tool-bar buttons stand flat on the bar until the pointer is over them:
//   flat      the bar's ground, no edge
//   raised    a lighter face, white top and left edges, grey bottom and right
//   pressed   a darker face, grey top and left edges, white bottom and right,
//             the picture one pixel lower and to the right
//   on        a pale blue face with the pressed edges and shift
//   on, over  a paler blue face with the pressed edges and shift
//   disabled  flat, the picture in light neutral greys
// Dialog buttons stand on their own: the same states with two-pixel edges
// on the face colour. Menu icons lie flat on the menu's ground; a menu's on
// icon lies in a pale blue, sunken box.
#pragma once

#include <functional>
#include <vector>

#include "tools/images/Pieces.h"

namespace art {

enum class Look {
    Flat,
    Raised,
    Pressed,
    On,
    OnOver,
    OnPressed,
    ButtonUp,
    ButtonOver,
    ButtonDown,
    ButtonOn,
    ButtonOnOver,
    MenuLit,
};

struct FrameLook {
    Look look;
    bool on = false;
    Tone tone = Tone::Plain;
};

using Frames = std::vector<FrameLook>;

// The frame orders of the button classes and menu item families.
inline const Frames kPush3 = {{Look::Flat}, {Look::Raised}, {Look::Pressed}};
inline const Frames kPush4 = {{Look::Flat, false, Tone::Disabled}, {Look::Flat}, {Look::Raised}, {Look::Pressed}};
inline const Frames kToggle5 = {{Look::Flat}, {Look::Raised}, {Look::Pressed}, {Look::On, true}, {Look::OnOver, true}};
inline const Frames kToggle7 = {{Look::Flat, false, Tone::Disabled},
                                {Look::Flat},
                                {Look::Raised},
                                {Look::Pressed},
                                {Look::On, true},
                                {Look::OnOver, true},
                                {Look::OnPressed, true}};
inline const Frames kDialogPush3 = {{Look::ButtonUp}, {Look::ButtonOver}, {Look::ButtonDown}};
inline const Frames kDialogToggle5 = {
    {Look::ButtonUp}, {Look::ButtonOver}, {Look::ButtonDown}, {Look::ButtonOn, true}, {Look::ButtonOnOver, true}};
inline const Frames kSingle = {{Look::Flat}};
inline const Frames kMenuEnabledDisabled = {{Look::Flat}, {Look::Flat, false, Tone::Disabled}};
inline const Frames kMenuOffOn = {{Look::Flat}, {Look::MenuLit, true}};
// Slider knobs: idle, dragged, pointer over.
inline const Frames kKnob3 = {{Look::Flat}, {Look::Flat}, {Look::Flat}};

// Draws a picture into a frame: the frame's index in its strip and whether
// it shows the on state.
using Picture = std::function<void(Canvas&, int frame, bool on)>;

inline void Edges(Canvas& c, Rgb topLeft, Rgb bottomRight, int inset = 0) {
    int w = c.W(), h = c.H(), i = inset;
    c.Ground(i, i, w - i, i + 1, topLeft);
    c.Ground(i, i, i + 1, h - i, topLeft);
    c.Ground(i, h - i - 1, w - i, h - i, bottomRight);
    c.Ground(w - i - 1, i, w - i, h - i, bottomRight);
}

inline void DrawFrame(Canvas c, int index, const FrameLook& f, const Picture& picture) {
    const int w = c.W(), h = c.H();
    bool shifted = true;
    switch (f.look) {
    case Look::Flat:
        c.Ground(0, 0, w, h, kBar);
        shifted = false;
        break;
    case Look::Raised:
        c.Ground(0, 0, w, h, kFace);
        Edges(c, kWhite, kShadow);
        shifted = false;
        break;
    case Look::Pressed:
    case Look::OnPressed:
        c.Ground(0, 0, w, h, kPressedFace);
        Edges(c, kShadow, kWhite);
        break;
    case Look::On:
        c.Ground(0, 0, w, h, kOnFace);
        Edges(c, kShadow, kWhite);
        break;
    case Look::OnOver:
        c.Ground(0, 0, w, h, kOnOverFace);
        Edges(c, kShadow, kWhite);
        break;
    case Look::ButtonUp:
    case Look::ButtonOver:
        c.Ground(0, 0, w, h, f.look == Look::ButtonUp ? kFace : kLightFace);
        Edges(c, kWhite, kDarkShadow);
        c.Ground(1, h - 2, w - 1, h - 1, kShadow);
        c.Ground(w - 2, 1, w - 1, h - 1, kShadow);
        shifted = false;
        break;
    case Look::ButtonDown:
    case Look::ButtonOn:
    case Look::ButtonOnOver:
        c.Ground(0, 0, w, h,
                 f.look == Look::ButtonDown ? kPressedFace : f.look == Look::ButtonOn ? kOnFace : kOnOverFace);
        Edges(c, kDarkShadow, kWhite);
        c.Ground(1, 1, w - 1, 2, kShadow);
        c.Ground(1, 1, 2, h - 1, kShadow);
        break;
    case Look::MenuLit:
        c.Ground(0, 0, w, h, kOnFace);
        Edges(c, kShadow, kWhite);
        shifted = false;
        break;
    }
    if (shifted)
        c.dx = c.dy = 1;
    c.tone = f.tone;
    picture(c, index, f.on);
}

}  // namespace art
