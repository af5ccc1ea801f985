/*
 * Builds the tool bar's drop-down menus. Each concrete constructor first builds its items from the
 * shared item context, each with a command code, label, shortcut text and icon number. It then
 * calls Present as its last step. Present fills and fits the column, then calls the virtual
 * SetFlags with the controller found behind the command device, then shows the popup. The SetFlags
 * overrides read the controller's device states, the clipboard and the caret once. They touch an
 * item only when its state must change.
 */
#include "app/menus/MenuTables.h"

#include <initializer_list>

#include "app/ControllerA.h"
#include "editing/DocContextMenu.h"
#include "view/CaretA.h"
#include "win/ole.h"

namespace {

// The controller behind a menu's command device; null for another device,
// whose menus then keep the items' first states.
ControllerA* ControllerOf(IDeviceCIn2Stages* device) { return dynamic_cast<ControllerA*>(device); }

// An item's indicators are written, and the item redrawn, only when the
// value changes.
template <class Item>
void SetEnabled(Item& item, bool enabled) {
    // A disabled value of 0 means enabled. For example, an item with disabled 0 that is asked to
    // be enabled compares true with true, so nothing is written and nothing is redrawn.
    if ((item.disabled == 0) != enabled)
        item.SetDisabled(!enabled);
}

void SetOn(ButtonMenuItemA6St_DisEnAttdAtteOnAtton& item, bool on) {
    // Only the value 1 counts as on, so asking to turn on an item whose on is 0 calls SetOn(true).
    if ((item.on == 1) != on)
        item.SetOn(on);
}

// Whether the clipboard holds something Paste takes: the editor's own
// block or plain text. False when the clipboard cannot be read.
bool ClipboardCanBePasted() {
    IDataObject* clipboard = nullptr;
    // A failed call, or a success that hands back no object, both mean nothing can be pasted.
    if (OleGetClipboard(&clipboard) != S_OK || !clipboard)
        return false;
    const bool can = ClipboardOffersPaste(clipboard);
    // The reference from OleGetClipboard is given back once the format check is done.
    clipboard->Release();
    return can;
}

// Whether the caret stands on a line of a table, in a cell or not.
bool CaretOnTable() { return globalCaret && globalCaret->InTable(); }

}  // namespace

// ---- What the menus share

ToolBarMenuTable::ToolBarMenuTable(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                   IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer), itemContext{&gc, colours, device, destroyer} {}

// This must run from the most-derived constructor. Called from ToolBarMenuTable's own constructor,
// the SetFlags call would reach only the empty base version.
void ToolBarMenuTable::Present(std::initializer_list<Frame*> rows) {
    for (Frame* row : rows)
        column.AddChild(row);
    FitToItems();
    // The dynamic_cast gives null for any device that is not a ControllerA, and each override
    // checks for that.
    SetFlags(ControllerOf(itemContext.device));
    ShowReady();
}

// The Document, Image and Help menus do not override this, so their items always keep the states
// they were built with.
void ToolBarMenuTable::SetFlags(ControllerA*) {}

// ---- File

MenuTableAFile::MenuTableAFile(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                               IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer),
      fileNew(itemContext, 101, "New", "Ctrl-N", 8),
      fileOpen(itemContext, 102, "Open", "Ctrl-O", 9),
      fileOpenPlus(itemContext, 103, "+Open", nullptr, 10),
      fileSave(itemContext, 104, "Save", "Ctrl-S", 11),
      fileSaveAs(itemContext, 105, "SaveAs", nullptr, 12),
      fileExportHtml(itemContext, 106, "Export as HTML", nullptr, 13),
      filePrint(itemContext, 107, "Print", "Ctrl-P", 14),
      fileSendEmail(itemContext, 108, "SendEmail", "Ctrl-E", 15),
      fileExit(itemContext, 109, "Exit", "Alt+F4", 16) {
    Present({&fileNew, &fileOpen, &fileOpenPlus, &fileSave, &fileSaveAs, &fileExportHtml, &filePrint, &fileSendEmail,
             &fileExit});
}

void MenuTableAFile::SetFlags(ControllerA* c) {
    // Only Save depends on the controller; every other File item keeps its first state.
    if (c)
        SetEnabled(fileSave, c->SaveDevice()->state != 0);
}

// ---- Edit

MenuTableAEdit::MenuTableAEdit(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                               IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer),
      undo(itemContext, 121, "Undo", "Ctrl-Z", 17),
      redo(itemContext, 122, "Redo", "Ctrl-Y", 18),
      cut(itemContext, 123, "Cut", "Ctrl-X", 19),
      copy(itemContext, 124, "Copy", "Ctrl-C", 21),
      paste(itemContext, 125, "Past", "Ctrl-V", 22),
      erase(itemContext, 126, "Delete", "Del", 23),
      findReplace(itemContext, 0, "Find/Replace", "Ctrl-F", 24) {
    Present({&undo, &redo, &cut, &copy, &paste, &erase, &findReplace});
}

void MenuTableAEdit::SetFlags(ControllerA* c) {
    if (c) {
        SetEnabled(undo, c->UndoDevice()->state != 0);
        SetEnabled(redo, c->RedoDevice()->state != 0);
        SetEnabled(cut, c->CutDevice()->state != 0);
        SetEnabled(copy, c->CopyDevice()->state != 0);
    }
    // Paste depends only on the clipboard, so it is set even without a controller. The clipboard
    // is read anew each time the menu opens.
    SetEnabled(paste, ClipboardCanBePasted());
}

// ---- Sound

MenuTableASound::MenuTableASound(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer),
      record(itemContext, 721, "Record", "F10, Ctrl-R", 1),
      goToStart(itemContext, 724, "Go to Start", "F9, Ctrl-Home", 2),
      stop(itemContext, 722, "Stop", "F11, Ctrl-Space", 3),
      play(itemContext, 723, "Play", "F11, Ctrl-P", 4),
      goToEnd(itemContext, 725, "Go to End", "F12, Ctrl-End", 5) {
    Present({&record, &goToStart, &stop, &play, &goToEnd});
}

void MenuTableASound::SetFlags(ControllerA* c) {
    if (c) {
        // Only Play and Record show an on state. Stop and the two Go to items are never changed
        // here.
        SetOn(play, c->PlayingDevice()->IsOn());
        SetOn(record, c->RecordingDevice()->IsOn());
    }
}

// ---- Document

MenuTableADocument::MenuTableADocument(const POINT& at, Window& owner, ColourPair* colours,
                                       IDeviceCIn2Stages* device, IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer), paragraph(itemContext, 751, "Paragraph", nullptr, 6) {
    Present({&paragraph});
}

// ---- Table

MenuTableATable::MenuTableATable(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer),
      tableInsert(itemContext, 761, "Insert Table", nullptr, 109),
      insertRowAbove(itemContext, 764, "Insert a Row Above", nullptr, 112),
      insertLeftCol(itemContext, 762, "Insert a Column to the Left", nullptr, 110),
      insertRightCol(itemContext, 763, "Insert a Column to the Right", nullptr, 111),
      insertColumns(&insertLeftCol, &insertRightCol),
      insertRowBelow(itemContext, 765, "Insert a Row Below", nullptr, 113),
      deleteCol(itemContext, 767, "Delete Colunm", nullptr, 116),
      deleteRow(itemContext, 768, "Delete Row", nullptr, 117),
      combine(itemContext, 741, "Combine the Cells", nullptr, 118),
      split(itemContext, 742, "Split the Cell", nullptr, 119),
      tableProperties(itemContext, 769, "Table Properties", nullptr, 120) {
    // globalCaret is read at construction, and a null caret gives Insert Table. The alternative
    // that is not chosen is never added to the column.
    Frame* first = CaretOnTable() ? static_cast<Frame*>(&tableProperties) : static_cast<Frame*>(&tableInsert);
    // insertColumns holds the addresses of the left and right column items as one row. They are
    // declared before it, so they are already built when it is built.
    Present({first, &insertRowAbove, &insertColumns, &insertRowBelow, &deleteCol, &deleteRow, &combine, &split});
}

void MenuTableATable::SetFlags(ControllerA* c) {
    // The first-row alternative that is not shown takes the same width.
    Button& hidden = column.first->item == &tableInsert ? static_cast<Button&>(tableProperties)
                                                        : static_cast<Button&>(tableInsert);
    // The column's left-to-right span is used. For example, a column from 4 to 180 gives a width
    // of 176.
    hidden.SetWidth(column.right - column.left);
    // Unlike the other menus, a missing controller here disables the table items instead of
    // leaving their first states. The caret may stand on a table line outside any cell, so Table
    // Properties can be shown while these six items are disabled.
    const bool inCell = c && c->CaretInTableCell();
    for (ButtonMenuItemA4St_DisEnAttdAtte* item : std::initializer_list<ButtonMenuItemA4St_DisEnAttdAtte*>{
             &insertRowAbove, &insertRowBelow, &insertLeftCol, &insertRightCol, &deleteCol, &deleteRow})
        SetEnabled(*item, inCell);
    // Split needs a caret in a combined cell, and Combine needs a selection that forms a block of
    // cells.
    SetEnabled(split, c && c->CaretCellIsCombined());
    SetEnabled(combine, c && c->SelectionIsCellBlock());
}

// ---- Image

MenuTableAImage::MenuTableAImage(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer),
      insertImage(itemContext, 752, "Insert Image", "Ctrl-i", 121) {
    Present({&insertImage});
}

// ---- Help

MenuTableAHelp::MenuTableAHelp(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                               IButtonTopMenuTableDestroyer* destroyer)
    : ToolBarMenuTable(at, owner, colours, device, destroyer),
      contents(itemContext, 753, "Contents", nullptr, 122),
      onTheWeb(itemContext, 0, "Pelmaret on the Web", nullptr, 123),
      about(itemContext, 0, "About Pelmaret", nullptr, 124) {
    Present({&contents, &onTheWeb, &about});
}
