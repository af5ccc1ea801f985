// The drop-down menu table: a popup window without a caption that opens
// below its title button and holds one column of menu items. The column is
// also the popup's mouse distributor. A concrete menu derives from
// MenuTableA, builds its items as members, appends them to the column,
// fits the column and the window to them (FitToItems), sets the items'
// flags and then shows the table (ShowReady). Until then the window
// procedure treats the window as empty.
//
// A table is deleted by its title button (CloseTable), possibly from inside
// one of its own handlers: the window procedure and the column touch
// nothing of the table after calling the destroyer.
#pragma once

#include "graphics/GrCont.h"
#include "graphics/WindowClass.h"
#include "widgets/FramesWithMouse.h"

// Closes the open table; the title button implements it, the table and
// its items hold it.
class IButtonTopMenuTableDestroyer {
public:
    virtual void CloseTable() = 0;
    // An item of the table was chosen: the table closes and its title is
    // no longer pointed at (the pointer was in the table).
    virtual void CloseTableAfterChoice() = 0;

protected:
    ~IButtonTopMenuTableDestroyer() = default;
};

// The private message the title button posts to the main window after a
// table has been deleted; the controller then runs the staged command.
constexpr UINT WM_RUN_PENDING_MENU_COMMAND = WM_APP + 0x4B0;

// The popup class "mtw_00", registered on the first call (start-up calls it
// once before any menu opens).
WindowClass& MenuTableWindowClass();
LRESULT MenuTableWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

class MenuTableA {
public:
    // A hidden 20 x 20 popup at (x, y) of the parent's client area. During
    // playback or recording the caret and both level meters are switched
    // off.
    MenuTableA(const POINT& at, Window& parent, IButtonTopMenuTableDestroyer* destroyer);
    // The window procedure no longer reaches the table; what the
    // constructor switched off is switched on again; the popup is destroyed.
    virtual ~MenuTableA();
    MenuTableA(const MenuTableA&) = delete;
    MenuTableA& operator=(const MenuTableA&) = delete;

    // Makes every item of the column as wide as the widest one (through its
    // right-edge shift, which a double item splits over its halves), sizes
    // the column to the items and gives the window that client area (which
    // shows it).
    void FitToItems();
    // ready := 1 and the window shown: from now on the procedure serves it.
    void ShowReady();

    u8 ready = 0;
    Window window;
    GrCont gc;
    FrameVertLTalWithMouse column;
    IButtonTopMenuTableDestroyer* destroyer;
    // Whether the constructor switched the caret and the meters off.
    u8 switchedOff = 0;
};
