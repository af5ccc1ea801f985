// Rows assembled from FrameHoriz and the alignment mixins. Along the row,
// the anchored edge stays and the other one is spread over the children;
// across it, every child follows the row's edges. Where a clamp needs both
// the children's answer and the row's own, the smaller in magnitude wins.
#pragma once

#include "widgets/FrameLinear.h"
#include "widgets/FrameMixins.h"

// Left-anchored row; the vertical axis is left to the classes below.
class FrameHorizLal : public FrameLal, public FrameHoriz {
public:
    ~FrameHorizLal() override = default;
    FRAME_ANCHORED_LINE_EDGES(Left, Right)
};

// Right-anchored row; the children are spread from the right.
class FrameHorizRal : public FrameRal, public FrameHoriz {
public:
    ~FrameHorizRal() override = default;
    FRAME_ANCHORED_LINE_EDGES(Right, Left)
};

class FrameHorizLTal : public FrameHorizLal, public FrameTal {
public:
    explicit FrameHorizLTal(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameHorizLTal() override = default;
    FRAME_AXIS_EDGES(Top, Bottom)
};

class FrameHorizLTalFixFix : public FrameHorizLTal {
public:
    explicit FrameHorizLTalFixFix(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameHorizLTalFixFix() override = default;
    FRAME_FIXED_WIDTH
    FRAME_FIXED_HEIGHT
};

// Extent right and bottom at frameInf; the base of FrameHorizLTalInfFix.
class FrameHorizLTalInf : public FrameHorizLTal {
public:
    explicit FrameHorizLTalInf(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {
        extent.right = frameInf;
        extent.bottom = frameInf;
    }
    ~FrameHorizLTalInf() override = default;
};

class FrameHorizLTalInfFix : public FrameHorizLTalInf {
public:
    explicit FrameHorizLTalInfFix(const Rectl& r = Rectl(), Background* painter = nullptr)
        : Frame(r, painter), FrameHorizLTalInf(r, painter) {}
    ~FrameHorizLTalInfFix() override = default;
    FRAME_FIXED_HEIGHT
};

class FrameHorizRTal : public virtual Frame, public FrameHorizRal, public FrameTal {
public:
    explicit FrameHorizRTal(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameHorizRTal() override = default;
    FRAME_AXIS_EDGES(Top, Bottom)
    void HandleMouse(const WinMsg&) override {}
};

// Extent left at -frameInf, bottom at frameInf.
class FrameHorizRTalInfInf : public FrameHorizRTal {
public:
    explicit FrameHorizRTalInfInf(const Rectl& r = Rectl(), Background* painter = nullptr) : Frame(r, painter) {
        extent.left = -frameInf;
        extent.bottom = frameInf;
    }
    ~FrameHorizRTalInfInf() override = default;
};

class FrameHorizRTalInfFix : public FrameHorizRTalInfInf {
public:
    explicit FrameHorizRTalInfFix(const Rectl& r = Rectl(), Background* painter = nullptr)
        : Frame(r, painter), FrameHorizRTalInfInf(r, painter) {}
    ~FrameHorizRTalInfFix() override = default;
    FRAME_FIXED_HEIGHT
};
