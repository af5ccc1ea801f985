// Tool tips: a line of text in a small pop-up below a widget, shown when the
// pointer has rested on the widget for a second and hidden after five, when
// the pointer leaves, or at a click.
//
// A widget that can carry a tip derives from FrameWithTip, which owns the
// widget's TipData (if any) and reports enter, leave and mouse messages to
// the window's TipServerA. The server times every tip of its window with one
// cell of the window's TimerServer; at most one tip is pending or shown per
// server.
#pragma once

#include "foundation/StringA.h"
#include "foundation/TimerServer.h"
#include "widgets/Frame.h"

class GrCont;
class Pen;
class TipServerA;
class Window;
class WindowClass;
struct SolidBrush;

// One widget's tip: its text, where it goes, how it looks, and while it is
// shown its window and graphics context.
class TipData {
public:
    // The tip window's top left is (widget left + xOffset, widget bottom +
    // yOffset) in the owner window's client coordinates.
    TipData(TipServerA* server, Window* owner, Frame* widget, SolidBrush* fill, Pen* pen, const char* text, i32 xOffset,
            i32 yOffset);
    // Hides the tip first.
    ~TipData();
    TipData(const TipData&) = delete;
    TipData& operator=(const TipData&) = delete;

    // Creates the tip window, sized to the text, and shows it.
    void Show();
    // Deletes the graphics context and the window, if any.
    void Hide();
    // WM_PAINT of the tip window; nothing while hidden.
    void Paint();
    // The system destroys the tip window together with its owner: the objects
    // go, the window is not destroyed again.
    void ForgetWindow();
    bool Shown() const { return window != nullptr; }

    TipServerA* server;
    Window* owner;
    Frame* widget;
    Window* window = nullptr;
    GrCont* context = nullptr;
    i32 xOffset;
    i32 yOffset;
    i32 marginX = 3;
    i32 marginY = 0;
    SolidBrush* fill;
    Pen* pen;
    StringA text;
};

// The tip mixin of a widget. It owns the widget's tip record: attaching one
// deletes the one it replaces, and the widget's end deletes it.
class FrameWithTip : public virtual Frame {
public:
    FrameWithTip(TipServerA* server, Window* owner) : tipServer(server), ownerWindow(owner) {}
    // Withdraws a pending or shown tip from the server, then deletes the
    // record.
    ~FrameWithTip() override;
    FrameWithTip(const FrameWithTip&) = delete;
    FrameWithTip& operator=(const FrameWithTip&) = delete;

    // Takes ownership of the record (null detaches).
    void AttachTip(TipData* record);

    // With a record: the server starts the delay for this widget.
    void OnMouseEnter() override;
    // With a record: the server drops this widget's tip.
    void OnMouseLeave() override;
    // With a record: a move restarts the delay; a left or right press or
    // release drops the tip; everything else (the double click among them)
    // does nothing.
    void HandleMouse(const WinMsg& msg) override;

    TipServerA* tipServer;
    Window* ownerWindow;
    TipData* tipRecord = nullptr;
};

// The timing of one window's tips.
class TipServerA : public TimerClient {
public:
    static constexpr u32 kDelayMs = 1000;
    static constexpr u32 kShownMs = 5000;

    explicit TipServerA(TimerServer* timers) : TimerClient(timers) {}
    // Gives up its timer cell.
    ~TipServerA();
    TipServerA(const TipServerA&) = delete;
    TipServerA& operator=(const TipServerA&) = delete;

    // The pointer came onto f.
    void Request(FrameWithTip* f);
    // The pointer left f, or a button went down or up on it; only the
    // current widget is affected.
    void Cancel(FrameWithTip* f);
    // The pointer moved over f: while f's tip is pending, the delay starts
    // again.
    void MouseMoved(FrameWithTip* f);
    // A close request reached the shown tip of the record: it is hidden as
    // at the end of its display time.
    void CloseTip(TipData* record);
    void OnTimer() override;

    FrameWithTip* Current() const { return current; }

    FrameWithTip* current = nullptr;

private:
    void Arm(u32 ms);
};

// The pop-up class "WCTA_00" of the tip windows, registered on the first
// call (start-up makes that call).
WindowClass& TipWindowClass();
LRESULT TipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
