// The root frames of the self-drawn windows: each is its window's mouse
// distributor and the root of the distributor's tree. The main window's
// root is a FrameVertLTalInfInfWithMouse, a drop-down menu's column a
// FrameVertLTalWithMouse, and the drop-down list view is built on a
// FrameHorizRTalInfInfWithMouse. The root is cleared first on destruction,
// so that no message reaches a half-destroyed tree.
#pragma once

#include "widgets/FrameColumns.h"
#include "widgets/FrameRows.h"
#include "widgets/Mouse.h"

class FrameVertLTalWithMouse : public Mouse, public FrameVertLTal {
public:
    FrameVertLTalWithMouse(CursorSet* cursors, Window* window, const Rectl& r, Background* painter = nullptr)
        : Frame(r, painter), Mouse(cursors, window), FrameVertLTal(r, painter) {
        SetRoot(static_cast<IMouseReceptor*>(this));
    }
    ~FrameVertLTalWithMouse() override { ClearRoot(); }
};

class FrameVertLTalInfInfWithMouse : public Mouse, public FrameVertLTalInfInf {
public:
    FrameVertLTalInfInfWithMouse(CursorSet* cursors, Window* window, const Rectl& r, Background* painter = nullptr)
        : Frame(r, painter), Mouse(cursors, window), FrameVertLTalInfInf(r, painter) {
        SetRoot(static_cast<IMouseReceptor*>(this));
    }
    ~FrameVertLTalInfInfWithMouse() override { ClearRoot(); }
};

class FrameHorizRTalInfInfWithMouse : public Mouse, public FrameHorizRTalInfInf {
public:
    FrameHorizRTalInfInfWithMouse(CursorSet* cursors, Window* window, const Rectl& r, Background* painter = nullptr)
        : Frame(r, painter), Mouse(cursors, window), FrameHorizRTalInfInf(r, painter) {
        SetRoot(static_cast<IMouseReceptor*>(this));
    }
    ~FrameHorizRTalInfInfWithMouse() override { ClearRoot(); }
};
