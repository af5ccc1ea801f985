/*
 * Builds the drop-down list's popup window and routes its window messages. The constructor ties
 * the model to the popup's graphics context and builds a ScrollView0 from the model's widest line
 * and the requested line count. It then sizes the window to the view, takes the mouse capture and
 * only then marks the popup ready. The window procedure finds the popup through the window's user
 * data. It hands mouse messages to the view, keys to the key target and timer ticks to the timer
 * server, and sends every closing event to the destroyer.
 */
#include "widgets/ScrollViewWind.h"

#include "foundation/CursorSet.h"
#include "widgets/IActivated.h"
#include "widgets/ICrutialActivity.h"

i16 listWheelAccumulator = 0;

WindowClass& ListPopupWindowClass() {
    static WindowClass cls("lcn18572", ScrollViewWindProc, 1);
    return cls;
}

ScrollViewWind::ScrollViewWind(Window& parent, const POINT& origin, i32 lines, DropListModel* model,
                               SolidBrush* popupBrush, Pen* pen1, Pen* pen2, Pen* pen3, Pen* pen4,
                               IScrollContrButtonScrollViewWindDestroyer* destroyer)
    : Window(parent, ListPopupWindowClass(), WS_POPUP | WS_BORDER, origin, this),
      parent(&parent),
      gc(*this),
      timerServer(Handle()),
      arrowUp(gc, 551, 2),
      arrowDown(gc, 552, 2),
      arrowLeft(gc, 553, 2),
      arrowRight(gc, 554, 2),
      troughPainter(&gc, true, popupBrush, nullptr),
      handlePainter(&gc, true, popupBrush, nullptr, pen1, pen2, pen3, pen4),
      topKnobPainter(&gc, true, nullptr, &arrowUp),
      bottomKnobPainter(&gc, true, nullptr, &arrowDown),
      leftKnobPainter(&gc, true, nullptr, &arrowLeft),
      rightKnobPainter(&gc, true, nullptr, &arrowRight),
      arrowWidth(arrowUp.Width()),
      arrowHeight(arrowUp.FrameHeight()),
      destroyer(destroyer),
      model(model) {
    if (CrucialActivityRuns()) {
        DeactivateForPopup();
        switchedOff = 1;
    }
    // The model paints through this popup's context; the destructor clears model->gc again because
    // the context ends with the popup.
    model->AttachContext(&gc);
    // Example: widest 100, 5 lines of 16 pixels give a 104 by 83 rectangle.
    view = new ScrollView0(&gc, this, Rectl(0, 0, model->widest + 4, lines * model->lineHeight + 3), cursorSet,
                           &timerServer, model,
                           ScrollBarLooks{&troughPainter, &handlePainter, &topKnobPainter, &bottomKnobPainter,
                                          &leftKnobPainter, &rightKnobPainter},
                           arrowWidth, arrowHeight);
    // The view's extent is read back instead of the rectangle above, because the view grows at
    // construction to make room for its bars.
    SetClientSize(view->right - view->left, view->bottom - view->top);
    // With the capture, presses outside the popup still arrive here, so the client test in the
    // button-down case can close the list.
    if (GetCapture() != Handle())
        SetCapture(Handle());
    // Set only once the view exists, since the procedure touches the view only after checking
    // ready.
    ready = 1;
    Show();
    // A paint that came while the popup was being built found it empty.
    InvalidateRect(Handle(), nullptr, FALSE);
}

ScrollViewWind::~ScrollViewWind() {
    // Cleared first, so that messages sent during teardown, such as the capture change from
    // ReleaseCapture, reach the default procedure instead of the half-destroyed popup.
    ready = 0;
    SetUserData(nullptr);
    // The model is not deleted; it only drops this popup's context and its highlight.
    model->gc = nullptr;
    model->highlighted = -1;
    if (GetCapture() == Handle())
        ReleaseCapture();
    delete view;
}

namespace {

void Scroll(ScrollView0* view, WPARAM wParam) {
    UINT perNotch = 3;
    // perNotch starts at 3, and the system's lines-per-notch setting is queried into it.
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    const i32 n = static_cast<i32>(perNotch);
    const bool page = (wParam & MK_CONTROL) != 0;
    // Example: a remainder of 0 and a delta of -240 give two steps down; +60 gives none and keeps
    // 60, and a further +60 makes 120, which is one step up and leaves 0.
    i32 acc = listWheelAccumulator + GET_WHEEL_DELTA_WPARAM(wParam);
    while (acc <= -120) {
        if (page)
            view->PageDown();
        else
            view->ScrollSteps(n);
        acc += 120;
    }
    while (acc > 119) {
        if (page)
            view->PageUp();
        else
            view->ScrollSteps(-n);
        acc -= 120;
    }
    // After both loops acc lies between -119 and 119, so it fits the i16.
    listWheelAccumulator = static_cast<i16>(acc);
}

}  // namespace

LRESULT ScrollViewWindProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null before the user data is set and after the destructor clears it.
    auto* popup = reinterpret_cast<ScrollViewWind*>(GetWindowLongA(h, GWL_USERDATA));
    // Until it is ready, the default procedure also validates a paint.
    if (!popup || !popup->ready)
        return DefWindowProcA(h, message, wParam, lParam);
    // Every call on the destroyer, the view or the key target below may
    // delete the popup: nothing of it is touched afterwards.
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
        popup->view->Dispatch(WinMsg{wParam, message, lParam});
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT client;
        GetClientRect(h, &client);
        const i32 x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // Half-open test: with a client 104 wide, x = 104 is already outside and closes the list.
        if (client.left <= x && x < client.right && client.top <= y && y < client.bottom)
            popup->view->Dispatch(WinMsg{wParam, message, lParam});
        else
            popup->destroyer->CloseList();
        return 0;
    }
    case WM_NCACTIVATE:
        // Only the loss of the activation closes the list: activation
        // changes may still reach a popup that has just been shown.
        if (wParam == FALSE) {
            popup->destroyer->CloseList();
            return TRUE;
        }
        return DefWindowProcA(h, message, wParam, lParam);
    case WM_CLOSE:
        popup->destroyer->CloseList();
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        // Without a key target, keys take the default path.
        if (popup->keyTarget) {
            popup->keyTarget->HandleKey(WinMsg{wParam, message, lParam});
            return 0;
        }
        return DefWindowProcA(h, message, wParam, lParam);
    case WM_KEYUP:
        // Esc closes on its release; any other key release repaints the whole client with erasing.
        if (wParam == VK_ESCAPE)
            popup->destroyer->CloseList();
        else
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        // A paint drops any wheel remainder below one notch.
        listWheelAccumulator = 0;
        popup->gc.BeginPaintChecked(h);
        popup->view->Paint();
        popup->gc.EndPaint();
        return 0;
    case WM_TIMER:
        // Ticks such as the bars' repeat timers are passed on by timer id.
        popup->timerServer.OnTimer(wParam);
        return 0;
    case WM_MOUSEWHEEL:
        Scroll(popup->view, wParam);
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}
