// The painters of a view's scroll bars: the troughs, the handles and the
// four knobs. A vertical bar takes the up and down knobs, a horizontal one
// the left and right knobs.
#pragma once

class Background;

struct ScrollBarLooks {
    Background* trough = nullptr;
    Background* handle = nullptr;
    Background* upKnob = nullptr;
    Background* downKnob = nullptr;
    Background* leftKnob = nullptr;
    Background* rightKnob = nullptr;
};
