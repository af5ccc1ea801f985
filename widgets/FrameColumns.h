// Columns assembled from FrameVert and the alignment mixins: the top edge
// is anchored and the bottom edge is spread over the children; across the
// column every child follows its left and right edges. Where a clamp needs
// both the children's answer and the column's own, the smaller in
// magnitude wins.
#pragma once

#include "widgets/FrameLinear.h"
#include "widgets/FrameMixins.h"

// Top-anchored column; the horizontal axis is left to the classes below.
class FrameVertTal : public FrameTal, public FrameVert {
public:
    ~FrameVertTal() override = default;
    FRAME_ANCHORED_LINE_EDGES(Top, Bottom)
};

class FrameVertLTal : public virtual Frame, public FrameLal, public FrameVertTal {
public:
    explicit FrameVertLTal(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameVertLTal() override = default;
    FRAME_AXIS_EDGES(Left, Right)
};

class FrameVertLTalFixFix : public FrameVertLTal {
public:
    explicit FrameVertLTalFixFix(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameVertLTalFixFix() override = default;
    FRAME_FIXED_WIDTH
    FRAME_FIXED_HEIGHT
};

// Extent right and bottom at frameInf.
class FrameVertLTalInfInf : public FrameVertLTal {
public:
    explicit FrameVertLTalInfInf(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {
        extent.right = frameInf;
        extent.bottom = frameInf;
    }
    ~FrameVertLTalInfInf() override = default;
};

class FrameVertLTalInfFix : public FrameVertLTalInfInf {
public:
    explicit FrameVertLTalInfFix(const Rectl& r = Rectl(), Background* painter = nullptr)
        : Frame(r, painter), FrameVertLTalInfInf(r, painter) {}
    ~FrameVertLTalInfFix() override = default;
    FRAME_FIXED_HEIGHT
};

class FrameVertRTal : public virtual Frame, public FrameVertTal, public FrameRal {
public:
    explicit FrameVertRTal(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameVertRTal() override = default;
    FRAME_AXIS_EDGES(Left, Right)
};

// Fixed width; extent bottom at frameInf.
class FrameVertRTalFixInf : public FrameVertRTal {
public:
    explicit FrameVertRTalFixInf(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {
        extent.bottom = frameInf;
    }
    ~FrameVertRTalFixInf() override = default;
    FRAME_FIXED_WIDTH
    void HandleMouse(const WinMsg&) override {}
};
