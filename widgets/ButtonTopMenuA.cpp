#include "widgets/ButtonTopMenuA.h"

#include "document/ElementPainting.h"
#include "graphics/LookSet.h"

ButtonTopMenuA::ButtonTopMenuA(i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset, IDeviceCIn2Stages* device,
                               Window* mainWindow, GrCont* gc, ColourPair* colours, const char* title,
                               u8 underlineIndex)
    : Frame(Rectl()),
      PixmapFastForTopMenuA(gc, &lookSet->darkShadowPen, &lookSet->blackPen, colours, &lookSet->sunkenFaceBrush,
                            lookSet->lightFaceBrush, StringA(title), underlineIndex, minHeight - yOffset,
                            maxHeight - yOffset),
      Button(this, xOffset, yOffset),
      mainWindow(mainWindow),
      colours(colours),
      device(device) {
    right = left + xOffset + PixmapFast::Width();
    bottom = top + yOffset + FrameHeight();
    extent.right = right;
    extent.bottom = bottom;
}

ButtonTopMenuA::~ButtonTopMenuA() { delete table; }

void ButtonTopMenuA::HandleMouse(const WinMsg& msg) {
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
        ToggleTable();
    else if (msg.message == WM_MOUSEMOVE && state == 0 && !table)
        // Back on the title after a choice put it at rest, the pointer
        // never seen leaving it: the hover starts again.
        OnMouseEnter();
}

void ButtonTopMenuA::OnMouseEnter() {
    SetState(1);
    Paint();
    CreateTable();
}

void ButtonTopMenuA::OnMouseLeave() {
    SetState(0);
    if (table)
        CloseTable();
    Paint();
}

void ButtonTopMenuA::ToggleTable() {
    if (table) {
        CloseTable();
    } else {
        // The pointer is on the title, also when a choice in the table put
        // the caption at rest while the pointer never left the title.
        SetState(1);
        CreateTable();
    }
    Paint();
}

void ButtonTopMenuA::CloseTable() {
    DocumentLockScope lock;
    delete table;
    table = nullptr;
    PostMessageA(mainWindow->Handle(), WM_RUN_PENDING_MENU_COMMAND, 0, 0);
}

void ButtonTopMenuA::CloseTableAfterChoice() {
    CloseTable();
    SetState(0);
    Paint();
}
