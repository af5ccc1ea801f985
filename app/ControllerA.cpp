// The controller's construction, its command context and the edit and
// window operations it hands over to the view model.
#include "app/ControllerA.h"

#include <string>

#include "app/PlaybackEndWindow.h"
#include "app/ReadStatusMessages.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
#include "editing/CommandTableInsertColRow.h"
#include "editing/FindReplaceDialog.h"
#include "foundation/DebugDump.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "graphics/WindowClass.h"
#include "view/Scroll.h"
#include "view/Table_Iter.h"
#include "win/user.h"

ControllerA* globalControllerA = nullptr;

ControllerA::ControllerA(const ControllerParts& parts)
    : owner(parts.owner),
      document(parts.document),
      model(parts.model),
      views(parts.views),
      statusBar(parts.statusBar),
      root(parts.root),
      undoStack(*UndoDevice(), *RedoDevice(), *SaveDevice()) {
    RecordDevice()->Enable();
    transportState = kIdle;
    notices = std::make_unique<PlaybackEndWindow>(this);
    if (model)
        model->SetHost(this);
    globalControllerA = this;
    globalController = this;
    globalCrutialActivity = this;
}

ControllerA::~ControllerA() {
    // The Find/Replace dialog works on the view model: it goes first.
    if (findReplaceDialog)
        DestroyWindow(findReplaceDialog);
    // The close path has stopped the transport; a controller dropped
    // without it stops here, the recording still going in.
    StopTransport();
    if (globalCrutialActivity == this)
        globalCrutialActivity = nullptr;
    if (globalController == this)
        globalController = nullptr;
    if (globalControllerA == this)
        globalControllerA = nullptr;
    if (model && model->host == this)
        model->SetHost(nullptr);
}

void ControllerA::NotAvailable(const char* command) {
    if (DebugDump::IsOpen())
        TraceLine("controller: %s is not available\n", command);
    std::string text = "\"";
    text += command;
    text += "\" is not available in this version of the editor.";
    MessageBoxA(owner ? owner->Handle() : nullptr, text.c_str(), programTitle, MB_OK | MB_ICONINFORMATION);
}

// ---- the command context

FileQK* ControllerA::GetFile() const { return dynamic_cast<FileQK*>(document); }

void ControllerA::UpdateStatusBar() {
    if (!statusBar || !document)
        return;
    const FileQK* file = GetFile();
    const u32 size = file ? file->DisplayedSize() : u32(document->Size());
    statusBar->SetSizeAndTime(size, u32(document->PlaySeconds()));
}

void ControllerA::Undo() { ICommandContext::Undo(); }

void ControllerA::Redo() { ICommandContext::Redo(); }

// ---- queries

bool ControllerA::CaretInTableCell() { return model && model->caret.IsSeated() && model->caret.InCell(); }

bool ControllerA::CaretCellIsCombined() {
    if (!CaretInTableCell())
        return false;
    const Table_Iter* t = model->caret.TableIter();
    return t && (t->CellLastColumn() > t->Column() || t->CellLastRow() > t->Row());
}

bool ControllerA::SelectionIsCellBlock() { return model && model->SelectionIsCellBlock(); }

bool ControllerA::IsCrucialActivity() { return transportState == kPlaying || transportState == kRecording; }

void ControllerA::ResetDeviceStates() {
    UndoDevice()->Disable();
    RedoDevice()->Disable();
    PlayDevice()->Enable();
}

void ControllerA::ShowReadError(i32 readStatus, u32 systemError) {
    const StringA message = ReadFailureText(readStatus, systemError);
    if (message.IsEmpty()) {
        Requirement(false, "CA_00");
        return;
    }
    MessageBoxA(OwnerHandle(), message.Text(), programTitle, MB_OK);
}

void ControllerA::DisplaySizeChanged() {
    if (model)
        model->OnDisplaySizeChanged();
}

// ---- file, window and dialog operations

void ControllerA::FileExit() {
    if (owner)
        owner->PostClose();
}

void ControllerA::FindReplace() {
    // Nothing while the dialog is open. The dialog's loop may see the main
    // window close and the controller go: nothing of it is touched after.
    if (owner && model)
        RunFindReplaceDialog(owner->Handle(), model);
}

// ---- edit operations

// The clipboard operations of the view model: Select All, Cut and Paste
// stop what plays or records themselves; Copy leaves it running.
void ControllerA::SelectAll() {
    if (model)
        model->SelectAll();
}

void ControllerA::Cut() {
    if (model)
        model->CutSelection();
}

void ControllerA::Copy() {
    if (model)
        model->CopySelectionToClipboard();
}

void ControllerA::Paste() {
    if (model)
        model->PasteFromClipboard();
}

// Each editing entry point stops what plays or records before it reads
// the caret.
void ControllerA::Delete() {
    StopTransport();
    if (model)
        model->DeleteForward();
}

void ControllerA::Backspace() {
    StopTransport();
    if (model)
        model->DeleteBackward();
}

// ---- formatting

// The view model reads the values from the tool bar; what plays or
// records stops first, as for every other edit.
void ControllerA::Format(void (Scroll::*operation)()) {
    StopTransport();
    if (model)
        (model->*operation)();
}

bool ControllerA::ChosenParagraphAlignment(u8* alignment) {
    if (!changed)
        return false;
    *alignment = u8(GetSelected());
    return true;
}


void ControllerA::ColorTxt() { Format(&Scroll::SetTextColour); }
void ControllerA::ColorTxtBgnd() { Format(&Scroll::SetTextBackgroundColour); }
void ControllerA::TextColourChosen() { ColorTxt(); }
void ControllerA::TextBgndColourChosen() { ColorTxtBgnd(); }
namespace {

// A switch reached by its operation rather than by a kick (a menu item):
// its state and indicators show the new value first, so that the pending
// style the operation leaves without a selection carries it.
void ShowSwitch(Dev_OffOn_andIndsList& device, bool on) {
    if (on && device.IsOff())
        device.SetOn();
    else if (!on && device.IsOn())
        device.SetOff();
}

}  // namespace

void ControllerA::BoldOn() {
    ShowSwitch(*static_cast<ContrBold*>(this), true);
    Format(&Scroll::SetBoldOn);
}
void ControllerA::BoldOff() {
    ShowSwitch(*static_cast<ContrBold*>(this), false);
    Format(&Scroll::SetBoldOff);
}
void ControllerA::ItalicOn() {
    ShowSwitch(*static_cast<ContrItalic*>(this), true);
    Format(&Scroll::SetItalicOn);
}
void ControllerA::ItalicOff() {
    ShowSwitch(*static_cast<ContrItalic*>(this), false);
    Format(&Scroll::SetItalicOff);
}
void ControllerA::UnderlineOn() {
    ShowSwitch(*static_cast<ContrUnderline*>(this), true);
    Format(&Scroll::SetUnderlineOn);
}
void ControllerA::UnderlineOff() {
    ShowSwitch(*static_cast<ContrUnderline*>(this), false);
    Format(&Scroll::SetUnderlineOff);
}
void ControllerA::AlignmentChanged() { Format(&Scroll::SetParagraphAlignment); }
void ControllerA::FontFamilyChosen() { Format(&Scroll::SetFontFamily); }
void ControllerA::FontHeightChosen() { Format(&Scroll::SetFontHeight); }
void ControllerA::SoundZoomHorizChosen() { Format(&Scroll::SetSoundZoomHoriz); }
void ControllerA::SoundZoomVertChosen() { Format(&Scroll::SetSoundZoomVert); }

// ---- tables

void ControllerA::InsertColumnsAndRows(u16 left, u16 right, u16 above, u16 below) {
    // The document's structure changes: what plays or records stops first.
    StopTransport();
    const u32 caret = model && model->caret.IsSeated() ? model->caret.Ordinal() : 0;
    ExecuteCommand(new CommandTableInsertColRow(caret, left, right, above, below));
}

void ControllerA::TableInsertLeftCol() { InsertColumnsAndRows(1, 0, 0, 0); }
void ControllerA::TableInsertRightCol() { InsertColumnsAndRows(0, 1, 0, 0); }
void ControllerA::TableInsertRowAbove() { InsertColumnsAndRows(0, 0, 1, 0); }
void ControllerA::TableInsertRowBelow() { InsertColumnsAndRows(0, 0, 0, 1); }

void ControllerA::TableDeleteCol() {
    StopTransport();
    if (model)
        model->DeleteTableColumns();
}

void ControllerA::TableDeleteRow() {
    StopTransport();
    if (model)
        model->DeleteTableRows();
}

void ControllerA::TableCombineSubtable() {
    StopTransport();
    if (model)
        model->CombineCells();
}

void ControllerA::TableSplitCell() {
    StopTransport();
    if (model)
        model->SplitCell();
}
