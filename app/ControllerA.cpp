// The controller's construction, its command context and the edit and
// window operations it hands over to the view model.
#include "app/ControllerA.h"

#include "app/PlaybackEndWindow.h"
#include "app/ReadStatusMessages.h"
#include "document/FileQK.h"
#include "document/IStatusBarServices.h"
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

void ControllerA::Unwired(const char* operation) {
    if (DebugDump::IsOpen())
        TraceLine("controller: %s is not built yet\n", operation);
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

bool ControllerA::InsertRecording(DataQK* fragment, u32 ordinal) {
    (void)fragment;
    (void)ordinal;
    Unwired("InsertRecording");
    return false;
}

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

void ControllerA::ShowReadError(i32 readStatus) {
    const char* message = ReadStatusMessage(readStatus);
    if (!message) {
        Requirement(false, "CA_00");
        return;
    }
    MessageBoxA(nullptr, message, programTitle, MB_OK);
}

void ControllerA::DisplaySizeChanged() {
    if (model)
        model->OnDisplaySizeChanged();
}

// ---- file, window and dialog operations

void ControllerA::FilePrint() { Unwired("FilePrint"); }
void ControllerA::FileSendEmail() { Unwired("FileSendEmail"); }

void ControllerA::FileExit() {
    if (owner)
        owner->PostClose();
}

void ControllerA::FindReplace() { Unwired("FindReplace"); }
void ControllerA::TableInsert() { Unwired("TableInsert"); }
void ControllerA::TableProperties() { Unwired("TableProperties"); }
void ControllerA::ParagraphProperties() { Unwired("ParagraphProperties"); }
void ControllerA::HelpContents() { Unwired("HelpContents"); }
void ControllerA::HelpOnWeb() { Unwired("HelpOnWeb"); }
void ControllerA::About() { Unwired("About"); }

// ---- edit operations

void ControllerA::SelectAll() { Unwired("SelectAll"); }
void ControllerA::Cut() { Unwired("Cut"); }
void ControllerA::Copy() { Unwired("Copy"); }
void ControllerA::Paste() { Unwired("Paste"); }
void ControllerA::Delete() { Unwired("Delete"); }
void ControllerA::Backspace() { Unwired("Backspace"); }

// ---- formatting

void ControllerA::ColorTxt() { Unwired("ColorTxt"); }
void ControllerA::ColorTxtBgnd() { Unwired("ColorTxtBgnd"); }
void ControllerA::TextColourChosen() { ColorTxt(); }
void ControllerA::TextBgndColourChosen() { ColorTxtBgnd(); }
void ControllerA::BoldOn() { Unwired("BoldOn"); }
void ControllerA::BoldOff() { Unwired("BoldOff"); }
void ControllerA::ItalicOn() { Unwired("ItalicOn"); }
void ControllerA::ItalicOff() { Unwired("ItalicOff"); }
void ControllerA::UnderlineOn() { Unwired("UnderlineOn"); }
void ControllerA::UnderlineOff() { Unwired("UnderlineOff"); }
void ControllerA::AlignmentChanged() { Unwired("AlignmentChanged"); }
void ControllerA::FontFamilyChosen() { Unwired("FontFamilyChosen"); }
void ControllerA::FontHeightChosen() { Unwired("FontHeightChosen"); }
void ControllerA::SoundZoomHorizChosen() { Unwired("SoundZoomHorizChosen"); }
void ControllerA::SoundZoomVertChosen() { Unwired("SoundZoomVertChosen"); }

// ---- tables

void ControllerA::TableInsertLeftCol() { Unwired("TableInsertLeftCol"); }
void ControllerA::TableInsertRightCol() { Unwired("TableInsertRightCol"); }
void ControllerA::TableInsertRowAbove() { Unwired("TableInsertRowAbove"); }
void ControllerA::TableInsertRowBelow() { Unwired("TableInsertRowBelow"); }
void ControllerA::TableDeleteCol() { Unwired("TableDeleteCol"); }
void ControllerA::TableDeleteRow() { Unwired("TableDeleteRow"); }
void ControllerA::TableCombineSubtable() { Unwired("TableCombineSubtable"); }
void ControllerA::TableSplitCell() { Unwired("TableSplitCell"); }
