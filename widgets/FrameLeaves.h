// The leaf frames assembled from the alignment mixins. The suffixes give
// width and height in this order: Fix never resized by layout, Inf free to
// grow until its free edge reaches frameInf. None of them reacts to the
// mouse (HandleMouse does nothing); widgets built on them do.
#pragma once

#include "widgets/FrameMixins.h"

class FrameLTalFixFix : public FrameLTal, public FrameTerminal {
public:
    explicit FrameLTalFixFix(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameLTalFixFix() override = default;
    FRAME_FIXED_WIDTH
    FRAME_FIXED_HEIGHT
    void HandleMouse(const WinMsg&) override {}
};

// Extent right at frameInf.
class FrameLTalInfFix : public FrameLTal, public FrameTerminal {
public:
    explicit FrameLTalInfFix(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {
        extent.right = frameInf;
    }
    ~FrameLTalInfFix() override = default;
    FRAME_FIXED_HEIGHT
    void HandleMouse(const WinMsg&) override {}
};

// Extent right and bottom at frameInf.
class FrameLTalInfInf : public FrameLTal, public FrameTerminal {
public:
    explicit FrameLTalInfInf(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {
        extent.right = frameInf;
        extent.bottom = frameInf;
    }
    ~FrameLTalInfInf() override = default;
    void HandleMouse(const WinMsg&) override {}
};

class FrameRTalFixFix : public FrameRTal, public FrameTerminal {
public:
    explicit FrameRTalFixFix(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameRTalFixFix() override = default;
    FRAME_FIXED_WIDTH
    FRAME_FIXED_HEIGHT
    void HandleMouse(const WinMsg&) override {}
};

// Right and bottom anchored; the extent stays as constructed.
class FrameRBalTerm : public FrameRBal, public FrameTerminal {
public:
    explicit FrameRBalTerm(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameRBalTerm() override = default;
    void HandleMouse(const WinMsg&) override {}
};

// Right and bottom anchored, of a fixed size: layout moves it and never
// resizes it.
class FrameRBalFixFix : public FrameRBal, public FrameTerminal {
public:
    explicit FrameRBalFixFix(const Rectl& r, Background* painter = nullptr) : Frame(r, painter) {}
    ~FrameRBalFixFix() override = default;
    FRAME_FIXED_WIDTH
    FRAME_FIXED_HEIGHT
    void HandleMouse(const WinMsg&) override {}
};
