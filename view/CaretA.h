// The caret: a position drawn as a green bar 3 pixels wide. The view model
// keeps its position and its enabled and hidden flags; drawing it, hiding it
// and moving it during playback belong to the caret itself.
#pragma once

#include "view/Scroll_Iter.h"

class CaretA {
public:
    explicit CaretA(Scroll* owner) : position(owner) {}

    Scroll_Iter position;
    u8 enabled = 0;
    u8 hidden = 1;
};

// The caret of the one view model; null before it exists.
extern CaretA* globalCaret;
