// The document's right-click menu: menu resource 130, whose first pop-up is
// shown 15 pixels below the click; the item chosen comes back to the owner
// window as WM_COMMAND. One exists per main window, reachable through
// docContextMenu.
#pragma once

#include "win/user.h"

struct WinMsg;
class IDataObject;

// The command identifiers of the menu's items.
namespace DocMenuId {
constexpr UINT kCut = 131;
constexpr UINT kCopy = 132;
constexpr UINT kPaste = 133;
constexpr UINT kDelete = 134;
constexpr UINT kUndo = 135;
constexpr UINT kRedo = 136;
constexpr UINT kStop = 137;
constexpr UINT kPlay = 138;
constexpr UINT kRecord = 139;
constexpr UINT kToStart = 140;
constexpr UINT kToEnd = 141;
}  // namespace DocMenuId

class DocContextMenu {
public:
    static constexpr int kResourceId = 130;
    // The menu shows this far below the click.
    static constexpr int kBelowClick = 15;

    // Loads resource 130 for the owner window and publishes docContextMenu.
    explicit DocContextMenu(HWND owner);
    // Destroys the menu; docContextMenu no longer points here.
    ~DocContextMenu();
    DocContextMenu(const DocContextMenu&) = delete;
    DocContextMenu& operator=(const DocContextMenu&) = delete;

    bool Loaded() const { return popup != nullptr; }
    // MFS_GRAYED or MFS_ENABLED for the item of a command identifier.
    bool SetItemState(UINT id, UINT state);
    // Shows the pop-up under the click of a mouse message (client point of
    // the owner window in lParam) and returns when it closes.
    void Track(const WinMsg& msg);

    HWND owner;
    HMENU menu = nullptr;
    HMENU popup = nullptr;
    MENUITEMINFOA itemState{};
};

extern DocContextMenu* docContextMenu;

// What the menu's item states follow. The controller fills it: the
// selection's active flag, its transport state (0 idle, 2 playing, 3
// recording) and the enabled states of its Undo and Redo devices.
struct EditMenuFacts {
    bool selectionActive = false;
    i32 transportState = 0;
    bool undoEnabled = false;
    bool redoEnabled = false;
};

// Whether a clipboard's data object can be pasted: it offers the own format
// or CF_TEXT.
bool ClipboardOffersPaste(IDataObject* clipboard);
// Sets every item's state before the menu shows: Cut, Copy and Delete by the
// selection, Undo and Redo by their devices, Record and Play greyed and
// Stop enabled only while playing or recording, To Start and To End always
// enabled, and Paste by the clipboard (OleGetClipboard; when that fails
// Paste keeps its state).
void SetEditMenuStates(DocContextMenu& menu, const EditMenuFacts& facts);
