/*
 * Runs a menu table's popup. The constructor makes a hidden window and, during playback or
 * recording, switches the caret and the meters off. FitToItems sizes the column and the window,
 * ShowReady opens the table to the procedure, and the destructor undoes the switch-off. The window
 * procedure finds the table through the window's user data and forwards mouse, paint and closing
 * messages to it.
 */
#include "widgets/MenuTable.h"

#include "foundation/CursorSet.h"
#include "widgets/IActivated.h"
#include "widgets/ICrutialActivity.h"
#include "widgets/WinMsg.h"

WindowClass& MenuTableWindowClass() {
    static WindowClass cls("mtw_00", MenuTableWindowProc, 1);
    return cls;
}

MenuTableA::MenuTableA(const POINT& at, Window& parent, IButtonTopMenuTableDestroyer* destroyer)
    : window(parent, MenuTableWindowClass(), WS_POPUP | WS_BORDER, Rectl(at.x, at.y, at.x + 20, at.y + 20), this),
      gc(window),
      column(cursorSet, &window, Rectl(0, 0, 0, 0)),
      destroyer(destroyer) {
    // switchedOff makes the destructor switch on only what was switched off here, even if playback
    // has stopped in the meantime.
    if (CrucialActivityRuns()) {
        DeactivateForPopup();
        switchedOff = 1;
    }
}

MenuTableA::~MenuTableA() {
    ready = 0;
    // Messages that come while the window member is destroyed find no table and go to the default
    // procedure.
    window.SetUserData(nullptr);
    if (switchedOff)
        ActivateAfterPopup();
}

void MenuTableA::FitToItems() {
    // Starting from column.left gives an empty column zero width. With items ending at 80 and 120,
    // the first item is shifted by 40.
    i32 widest = column.left;
    for (auto* n = column.first; n; n = n->next)
        if (n->item->right > widest)
            widest = n->item->right;
    for (auto* n = column.first; n; n = n->next)
        if (i32 d = widest - n->item->right)
            n->item->ShiftRightEdge(d);
    i32 bottom = column.last ? column.last->item->bottom : column.top;
    column.SetRight(widest);
    column.SetExtentRight(widest);
    column.SetBottom(bottom);
    column.SetExtentBottom(bottom);
    window.SetClientSize(column.right - column.left, column.bottom - column.top);
}

void MenuTableA::ShowReady() {
    ready = 1;
    window.Show();
    // A paint that came while the table was being built found it empty.
    InvalidateRect(window.Handle(), nullptr, FALSE);
}

LRESULT MenuTableWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* table = reinterpret_cast<MenuTableA*>(GetWindowLongA(h, GWL_USERDATA));
    // Until it is ready, the default procedure also validates a paint.
    if (!table || !table->ready)
        return DefWindowProcA(h, message, wParam, lParam);
    if (WinMsg::IsFrameMouse(message)) {
        // An item's release may delete the table inside the dispatch.
        table->column.Dispatch(WinMsg{wParam, message, lParam});
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        table->gc.BeginPaintChecked(h);
        table->column.Paint();
        table->gc.EndPaint();
        return DefWindowProcA(h, message, wParam, lParam);
    case WM_CLOSE:
    case WM_KEYDOWN:
        // Deletes the table: nothing of it is touched afterwards.
        table->destroyer->CloseTable();
        return 0;
    default:
        return DefWindowProcA(h, message, wParam, lParam);
    }
}
