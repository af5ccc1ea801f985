// A top-menu title of the tool bar. It opens its menu table as soon as the
// pointer enters it and closes it when the pointer moves elsewhere in the
// main window or the title is clicked again; a click on a closed title
// opens it. A choice in the table puts the title at rest at once; a move on
// it afterwards starts the hover again. Closing deletes the table under the
// document lock and posts WM_RUN_PENDING_MENU_COMMAND to the main window,
// where the controller runs the command an item staged, after the popup is
// gone.
//
// Each menu derives its own title class whose CreateTable builds its own
// table (a MenuTableA subclass) at TablePoint.
#pragma once

#include "widgets/Buttons.h"
#include "widgets/IDeviceCIn2Stages.h"
#include "widgets/MenuTable.h"
#include "widgets/PixmapFastForTopMenuA.h"
#include "widgets/WithAKey.h"

class ButtonTopMenuA : public WithAKey,
                       public FrameLTal,
                       public PixmapFastForTopMenuA,
                       public Button,
                       public IButtonTopMenuTableDestroyer {
public:
    // The caption strip is drawn for frame heights of minHeight - yOffset
    // to maxHeight - yOffset; the title is the strip frame moved by the
    // offsets.
    ButtonTopMenuA(i32 minHeight, i32 maxHeight, i32 xOffset, i32 yOffset, IDeviceCIn2Stages* device,
                   Window* mainWindow, GrCont* gc, ColourPair* colours, const char* title, u8 underlineIndex);
    // Deletes an open table without the lock and without posting.
    ~ButtonTopMenuA() override;

    // With no table open, builds the menu's table at TablePoint and stores
    // it in `table`.
    virtual void CreateTable() = 0;
    void HandleMouse(const WinMsg& msg) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    virtual void ToggleTable();
    void Paint() override { Button::Paint(); }
    void PaintRect(const Rectl& clip) override { Button::PaintRect(clip); }
    // Deletes an open table under the document lock and posts the message,
    // also when no table was open.
    void CloseTable() override;
    // CloseTable, and the caption back to its resting look at once rather
    // than at the pointer's next move in the main window.
    void CloseTableAfterChoice() override;

    MenuTableA* table = nullptr;
    Window* mainWindow;
    ColourPair* colours;
    IDeviceCIn2Stages* device;

protected:
    // The table's top-left corner: the title's bottom-left, in the main
    // window's client coordinates.
    POINT TablePoint() const { return POINT{left, bottom}; }
};
