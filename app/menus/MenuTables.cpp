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
    if ((item.disabled == 0) != enabled)
        item.SetDisabled(!enabled);
}

void SetOn(ButtonMenuItemA6St_DisEnAttdAtteOnAtton& item, bool on) {
    if ((item.on == 1) != on)
        item.SetOn(on);
}

// Whether the clipboard holds something Paste takes: the editor's own
// block or plain text. False when the clipboard cannot be read.
bool ClipboardCanBePasted() {
    IDataObject* clipboard = nullptr;
    if (OleGetClipboard(&clipboard) != S_OK || !clipboard)
        return false;
    const bool can = ClipboardOffersPaste(clipboard);
    clipboard->Release();
    return can;
}

void AddRows(FrameVertLTalWithMouse& column, std::initializer_list<Frame*> rows) {
    for (Frame* row : rows)
        column.AddChild(row);
}

// Whether the caret stands on a line of a table, in a cell or not.
bool CaretOnTable() { return globalCaret && globalCaret->InTable(); }

}  // namespace

// ---- File

MenuTableAFile::MenuTableAFile(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                               IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer),
      fileNew(&gc, colours, 101, "New", "Ctrl-N", device, 8, destroyer),
      fileOpen(&gc, colours, 102, "Open", "Ctrl-O", device, 9, destroyer),
      fileOpenPlus(&gc, colours, 103, "+Open", nullptr, device, 10, destroyer),
      fileSave(&gc, colours, 104, "Save", "Ctrl-S", device, 11, destroyer),
      fileSaveAs(&gc, colours, 105, "SaveAs", nullptr, device, 12, destroyer),
      fileExportHtml(&gc, colours, 106, "Export as HTML", nullptr, device, 13, destroyer),
      filePrint(&gc, colours, 107, "Print", "Ctrl-P", device, 14, destroyer),
      fileSendEmail(&gc, colours, 108, "SendEmail", "Ctrl-E", device, 15, destroyer),
      fileExit(&gc, colours, 109, "Exit", "Alt+F4", device, 16, destroyer) {
    AddRows(column, {&fileNew, &fileOpen, &fileOpenPlus, &fileSave, &fileSaveAs, &fileExportHtml, &filePrint,
                     &fileSendEmail, &fileExit});
    FitToItems();
    if (ControllerA* c = ControllerOf(device))
        SetEnabled(fileSave, c->SaveDevice()->state != 0);
    ShowReady();
}

// ---- Edit

MenuTableAEdit::MenuTableAEdit(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                               IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer),
      undo(&gc, colours, 121, "Undo", "Ctrl-Z", device, 17, destroyer),
      redo(&gc, colours, 122, "Redo", "Ctrl-Y", device, 18, destroyer),
      cut(&gc, colours, 123, "Cut", "Ctrl-X", device, 19, destroyer),
      copy(&gc, colours, 124, "Copy", "Ctrl-C", device, 21, destroyer),
      paste(&gc, colours, 125, "Past", "Ctrl-V", device, 22, destroyer),
      erase(&gc, colours, 126, "Delete", "Del", device, 23, destroyer),
      findReplace(&gc, colours, 0, "Find/Replace", "Ctrl-F", device, 24, destroyer) {
    AddRows(column, {&undo, &redo, &cut, &copy, &paste, &erase, &findReplace});
    FitToItems();
    if (ControllerA* c = ControllerOf(device)) {
        SetEnabled(undo, c->UndoDevice()->state != 0);
        SetEnabled(redo, c->RedoDevice()->state != 0);
        SetEnabled(cut, c->CutDevice()->state != 0);
        SetEnabled(copy, c->CopyDevice()->state != 0);
    }
    SetEnabled(paste, ClipboardCanBePasted());
    ShowReady();
}

// ---- Sound

MenuTableASound::MenuTableASound(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer),
      record(&gc, colours, 721, "Record", "F10, Ctrl-R", device, 1, destroyer),
      goToStart(&gc, colours, 724, "Go to Start", "F9, Ctrl-Home", device, 2, destroyer),
      stop(&gc, colours, 722, "Stop", "F11, Ctrl-Space", device, 3, destroyer),
      play(&gc, colours, 723, "Play", "F11, Ctrl-P", device, 4, destroyer),
      goToEnd(&gc, colours, 725, "Go to End", "F12, Ctrl-End", device, 5, destroyer) {
    AddRows(column, {&record, &goToStart, &stop, &play, &goToEnd});
    FitToItems();
    if (ControllerA* c = ControllerOf(device)) {
        SetOn(play, c->PlayingDevice()->IsOn());
        SetOn(record, c->RecordingDevice()->IsOn());
    }
    ShowReady();
}

// ---- Document

MenuTableADocument::MenuTableADocument(const POINT& at, Window& owner, ColourPair* colours,
                                       IDeviceCIn2Stages* device, IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer), paragraph(&gc, colours, 751, "Paragraph", nullptr, device, 6, destroyer) {
    column.AddChild(&paragraph);
    FitToItems();
    ShowReady();
}

// ---- Table

MenuTableATable::MenuTableATable(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer),
      tableInsert(&gc, colours, 761, "Insert Table", nullptr, device, 109, destroyer),
      insertRowAbove(&gc, colours, 764, "Insert a Row Above", nullptr, device, 112, destroyer),
      insertLeftCol(&gc, colours, 762, "Insert a Column to the Left", nullptr, device, 110, destroyer),
      insertRightCol(&gc, colours, 763, "Insert a Column to the Right", nullptr, device, 111, destroyer),
      insertColumns(&insertLeftCol, &insertRightCol),
      insertRowBelow(&gc, colours, 765, "Insert a Row Below", nullptr, device, 113, destroyer),
      deleteCol(&gc, colours, 767, "Delete Colunm", nullptr, device, 116, destroyer),
      deleteRow(&gc, colours, 768, "Delete Row", nullptr, device, 117, destroyer),
      combine(&gc, colours, 741, "Combine the Cells", nullptr, device, 118, destroyer),
      split(&gc, colours, 742, "Split the Cell", nullptr, device, 119, destroyer),
      tableProperties(&gc, colours, 769, "Table Properties", nullptr, device, 120, destroyer) {
    Frame* first = CaretOnTable() ? static_cast<Frame*>(&tableProperties) : static_cast<Frame*>(&tableInsert);
    AddRows(column,
            {first, &insertRowAbove, &insertColumns, &insertRowBelow, &deleteCol, &deleteRow, &combine, &split});
    FitToItems();
    // The first-row alternative that is not shown takes the same width.
    Button& hidden = first == &tableInsert ? static_cast<Button&>(tableProperties) : static_cast<Button&>(tableInsert);
    hidden.SetWidth(column.right - column.left);
    ControllerA* c = ControllerOf(device);
    const bool inCell = c && c->CaretInTableCell();
    for (ButtonMenuItemA4St_DisEnAttdAtte* item : std::initializer_list<ButtonMenuItemA4St_DisEnAttdAtte*>{
             &insertRowAbove, &insertRowBelow, &insertLeftCol, &insertRightCol, &deleteCol, &deleteRow})
        SetEnabled(*item, inCell);
    SetEnabled(split, c && c->CaretCellIsCombined());
    SetEnabled(combine, c && c->SelectionIsCellBlock());
    ShowReady();
}

// ---- Image

MenuTableAImage::MenuTableAImage(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer),
      insertImage(&gc, colours, 752, "Insert Image", "Ctrl-i", device, 121, destroyer) {
    column.AddChild(&insertImage);
    FitToItems();
    ShowReady();
}

// ---- Help

MenuTableAHelp::MenuTableAHelp(const POINT& at, Window& owner, ColourPair* colours, IDeviceCIn2Stages* device,
                               IButtonTopMenuTableDestroyer* destroyer)
    : MenuTableA(at, owner, destroyer),
      contents(&gc, colours, 753, "Contents", nullptr, device, 122, destroyer),
      onTheWeb(&gc, colours, 0, "Pelmaret on the Web", nullptr, device, 123, destroyer),
      about(&gc, colours, 0, "About Pelmaret", nullptr, device, 124, destroyer) {
    AddRows(column, {&contents, &onTheWeb, &about});
    FitToItems();
    ShowReady();
}
