// What commands and the editing entry points ask of the controller: the one
// object that is both the view model's host (Scroll::SetHost) and the
// context handed to every Do and Undo. The controller implements it and
// publishes itself through globalController; tests implement it over a real
// view model.
//
// The operations that follow from the others are implemented here, so that
// every context behaves alike: running, undoing and redoing a command
// through the undo stack under documentLock, the document size stamp, the
// caret brought into view, and the tool bar's answers to the view.
#pragma once

#include "view/IViewModelHost.h"
#include "win/types.h"

class DataQK;
class Dev_DisEn_andIndsList;
class ICommand;
class Scroll;
class UndoStack;

class ICommandContext : public IViewModelHost {
public:
    // The document the commands change, its view model and the history.
    virtual DataQK* GetDocument() = 0;
    virtual Scroll* GetViewModel() = 0;
    virtual UndoStack* GetUndoStack() = 0;
    // The enable devices of Undo, Redo and Save, which the history switches.
    virtual Dev_DisEn_andIndsList* UndoDevice() = 0;
    virtual Dev_DisEn_andIndsList* RedoDevice() = 0;
    virtual Dev_DisEn_andIndsList* SaveDevice() = 0;
    // Shows the document's size and play time; commands call it at the end
    // of every Do and Undo.
    virtual void UpdateStatusBar() = 0;

    // The document's fingerprint: its content fingerprint plus the layout
    // signature of its view model (DocumentSize.h). Every command stamps it
    // in Do and compares it at the end of Undo.
    virtual u32 GetDocumentSize();
    // Brings the caret into the first view.
    virtual void ShowCaretInViews();
    // Runs a new command under documentLock through the undo stack, which
    // owns it from here on, then brings the caret into view; whether the
    // command was kept. It does not stop the transport.
    virtual bool ExecuteCommand(ICommand* command);
    // Stop the transport, then undo / redo under documentLock; nothing
    // happens when there is nothing to undo / redo.
    virtual void Undo();
    virtual void Redo();
    // Replaces the ordinals [begin, end) by the text as one command
    // (CommandReplaceStringTo), run through ExecuteCommand; whether it was
    // kept. Defined with the command.
    bool ReplaceRange(u32 begin, u32 end, const StringW& text) override;

    // A finished recording's fragment inserted before the ordinal as one
    // CommandInsertExtern; whether it was kept. A kept command owns the
    // fragment; a refused one leaves it the caller's.
    bool InsertRecording(DataQK* fragment, u32 ordinal) override;

    // The dragged vertical table border let go dx pixels from where it was
    // pressed: the transport stops and the column left of the border
    // changes width as one command (the press point is the view model's
    // hit position). A drag that changes nothing leaves no step.
    void MoveTableVertBorder(i32 dx) override;
    // The tool bar's paragraph alignment group (the controller's): false
    // unless its changed flag is set; else its choice (0 left, 1 centre,
    // 2 right, 3 justify) in *alignment. Without a group, false.
    virtual bool ChosenParagraphAlignment(u8* alignment) {
        (void)alignment;
        return false;
    }
    // Drag and drop and the context menu of the view model (defined with
    // the clipboard): the selection dragged away, data dropped at a
    // document point, and the menu's item states set from the selection,
    // the transport, the Undo and Redo devices and the clipboard before
    // docContextMenu shows it (nothing while there is none).
    void StartDragSelection() override;
    bool DropData(i32 x, i32 y, IDataObject* data) override;
    void ShowEditMenu(const WinMsg& msg) override;

    // The view's questions that the tool bar answers: 32 and nothing while
    // there is no tool bar.
    i32 GetZoomIndex() override;
    void ShowStyle(BlQK* element, const CharStyle* style, const StyleParagr* paragraphStyle) override;

protected:
    ~ICommandContext() = default;
};

// The controller while it exists; null before it is built and after it goes.
extern ICommandContext* globalController;
