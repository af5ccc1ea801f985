#include "view/MouseCaptForVertTBord.h"

#include "foundation/CursorSet.h"
#include "view/Scroll.h"
#include "widgets/IMouse.h"
#include "win/user.h"

void MouseCaptForVertTBord::Begin(IMouse* m, i32 pressX) {
    mouse = m;
    // The distance counts from the press: the pointer may have travelled
    // before the first message of the drag arrives.
    startX = i16(pressX);
    started = 1;
    if (m)
        m->SetReceptor(this);
}

void MouseCaptForVertTBord::HandleMouse(const WinMsg& msg) {
    const i16 x = i16(u16(msg.lParam & 0xFFFF));
    if (msg.message != WM_LBUTTONUP) {
        if (cursorSet)
            SetCursor((*cursorSet)[CursorSet::SizeWE]);
        return;
    }
    const i32 dx = i32(x) - i32(startX);
    started = 0;
    IMouse* m = mouse;
    mouse = nullptr;
    if (scroll)
        scroll->MoveTableVertBorder(dx);
    if (m)
        m->ClearReceptor();
}
