// The popup of a drop-down choice list: a captionless window below the
// list's field that shows the list's entries in a ScrollView0, holds the
// mouse capture while it is open and is closed through its destroyer (the
// field) by a release over the list, a press outside it, Esc, a close
// request or the loss of its activation. The popup is deleted inside its
// own handlers: after calling the destroyer the procedure touches nothing.
#pragma once

#include "foundation/TimerServer.h"
#include "graphics/Backgrounds.h"
#include "graphics/WindowClass.h"
#include "widgets/DropListModel.h"
#include "widgets/Keyboard.h"
#include "widgets/ScrollView0.h"

// Closes the open popup; the field implements it.
class IScrollContrButtonScrollViewWindDestroyer {
public:
    virtual void CloseList() = 0;

protected:
    ~IScrollContrButtonScrollViewWindDestroyer() = default;
};

// The popup class "lcn18572", registered on the first call.
WindowClass& ListPopupWindowClass();
LRESULT ScrollViewWindProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

// The wheel amount below one notch, kept between wheel messages; shared by
// all list popups and reset when a popup paints.
extern i16 listWheelAccumulator;

class ScrollViewWind : public Window {
public:
    // Opens at the point of the parent's client area, showing `lines` lines
    // of the model (more lines scroll), and takes the mouse capture. During
    // playback or recording the caret and both level meters are switched
    // off; the field switches them on again when it has deleted the popup.
    ScrollViewWind(Window& parent, const POINT& origin, i32 lines, DropListModel* model, SolidBrush* popupBrush,
                   Pen* pen1, Pen* pen2, Pen* pen3, Pen* pen4, IScrollContrButtonScrollViewWindDestroyer* destroyer);
    ~ScrollViewWind() override;

    u8 ready = 0;
    Window* parent;
    GrCont gc;
    TimerServer timerServer;
    PixmapFast arrowUp, arrowDown, arrowLeft, arrowRight;
    Background troughPainter;
    BgndLT2lRB2l handlePainter;
    Background topKnobPainter, bottomKnobPainter, leftKnobPainter, rightKnobPainter;
    i32 arrowWidth, arrowHeight;
    ScrollView0* view = nullptr;
    IScrollContrButtonScrollViewWindDestroyer* destroyer;
    DropListModel* model;
    // Whether the constructor switched the caret and the meters off.
    u8 switchedOff = 0;
    // The field that holds the keyboard while the popup is open: the
    // popup, which is the active window, hands it WM_KEYDOWN and WM_CHAR.
    IKBMessTarget* keyTarget = nullptr;
};
