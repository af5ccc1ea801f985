/*
 * Loads the menu resource for its owner, keeps one MENUITEMINFOA set up for item states, and shows
 * the first pop-up near a click. SetEditMenuStates sets each item's state from EditMenuFacts and
 * the clipboard, to be called before Track.
 */
#include "editing/DocContextMenu.h"

#include "editing/FormatEtc.h"
#include "widgets/WinMsg.h"
#include "win/ole.h"

DocContextMenu* docContextMenu = nullptr;

DocContextMenu::DocContextMenu(HWND owner) : owner(owner) {
    menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kResourceId));
    popup = menu ? GetSubMenu(menu, 0) : nullptr;
    // Set once; each SetItemState writes only fState.
    itemState.cbSize = sizeof itemState;
    itemState.fMask = MIIM_STATE;
    docContextMenu = this;
}

DocContextMenu::~DocContextMenu() {
    if (menu)
        DestroyMenu(menu);
    // Cleared only while it still points here, so a later menu's pointer stays.
    if (docContextMenu == this)
        docContextMenu = nullptr;
}

bool DocContextMenu::SetItemState(UINT id, UINT state) {
    if (!popup)
        return false;
    itemState.fState = state;
    // FALSE: id is a command identifier, not a position.
    return SetMenuItemInfoA(popup, id, FALSE, &itemState) != FALSE;
}

void DocContextMenu::Track(const WinMsg& msg) {
    if (!popup)
        return;
    // TrackPopupMenuEx takes screen coordinates, so the client point is converted.
    POINT p{msg.X(), msg.Y()};
    ClientToScreen(owner, &p);
    TrackPopupMenuEx(popup, TPM_RIGHTBUTTON, p.x, p.y + kBelowClick, owner, nullptr);
}

bool ClipboardOffersPaste(IDataObject* clipboard) {
    if (!clipboard)
        return false;
    FormatEtc format;
    // First the format FormatEtc starts with, then text after SetText.
    if (clipboard->QueryGetData(&format) == S_OK)
        return true;
    format.SetText();
    return clipboard->QueryGetData(&format) == S_OK;
}

void SetEditMenuStates(DocContextMenu& menu, const EditMenuFacts& facts) {
    auto state = [](bool enabled) { return enabled ? MFS_ENABLED : MFS_GRAYED; };
    // Playing (2) or recording (3).
    const bool busy = facts.transportState == 2 || facts.transportState == 3;
    menu.SetItemState(DocMenuId::kCut, state(facts.selectionActive));
    menu.SetItemState(DocMenuId::kCopy, state(facts.selectionActive));
    menu.SetItemState(DocMenuId::kDelete, state(facts.selectionActive));
    menu.SetItemState(DocMenuId::kUndo, state(facts.undoEnabled));
    menu.SetItemState(DocMenuId::kRedo, state(facts.redoEnabled));
    menu.SetItemState(DocMenuId::kRecord, state(!busy));
    menu.SetItemState(DocMenuId::kToStart, MFS_ENABLED);
    menu.SetItemState(DocMenuId::kStop, state(busy));
    menu.SetItemState(DocMenuId::kPlay, state(!busy));
    menu.SetItemState(DocMenuId::kToEnd, MFS_ENABLED);
    IDataObject* clipboard = nullptr;
    if (OleGetClipboard(&clipboard) == S_OK && clipboard) {
        menu.SetItemState(DocMenuId::kPaste, state(ClipboardOffersPaste(clipboard)));
        // The clipboard object from OleGetClipboard is released after the query.
        clipboard->Release();
    }
}
