// The history of executed commands, without a depth limit: a list from the
// oldest node up to a sentinel at the newest end, and a current position.
// The nodes below the current position hold done commands (the nearest one
// is the next to undo); the current node and those above it up to the
// sentinel hold undone ones (the current node is the next to redo).
//
// The stack switches the enabled state of the Undo, Redo and Save devices,
// and it remembers where the document was last saved. That marker is the
// serial number of the node that stood just below the current position (0:
// the empty history), so a saved node discarded with a redo branch matches
// no later node, whatever memory the later node takes.
//
// All operations run on the GUI thread; the caller holds documentLock.
#pragma once

#include "win/types.h"

class Dev_DisEn_andIndsList;
class ICommand;
class ICommandContext;

struct UndoStackNode {
    UndoStackNode* older = nullptr;
    UndoStackNode* newer = nullptr;
    // Owned by the stack; null only in the sentinel.
    ICommand* command = nullptr;
    // Unique over the stack's life; 0 only in the sentinel.
    u64 serial = 0;
};

class UndoStack {
public:
    // An empty history standing at the saved position; the three devices
    // are disabled.
    UndoStack(Dev_DisEn_andIndsList& undo, Dev_DisEn_andIndsList& redo, Dev_DisEn_andIndsList& save);
    // Deletes every command; switches no device.
    virtual ~UndoStack();
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;

    // Runs a new command (owned from here on, whatever the result) and keeps
    // it when its Do succeeds, discarding the redo branch. With the debug
    // dump open a kept command is undone and redone at once as a self-test.
    // Whether it was kept.
    bool Execute(ICommand* command, ICommandContext* context);
    // False when there is nothing to undo / redo; nothing happens then.
    bool Undo(ICommandContext* context);
    bool Redo(ICommandContext* context);
    // The document was saved: the current position becomes the saved one.
    void MarkSaved();
    // The document changed outside the history (content that no command
    // holds was added): no position is the saved one any more, and Save is
    // enabled.
    void MarkUnsaved();
    // Deletes the whole history (a new document replaces the current one).
    void Clear();

    // The document does not differ from the saved file.
    bool AtSavedPosition() const;
    bool CanUndo() const { return current_->older != nullptr; }
    bool CanRedo() const { return current_ != &sentinel_; }
    // Commands that Undo / Redo can reach.
    u32 DoneCount() const;
    u32 UndoneCount() const;
    // The command the next Undo would reverse, or null.
    ICommand* NextToUndo() const { return current_->older ? current_->older->command : nullptr; }

private:
    void Push(ICommand* command);
    void DropRedoBranch();
    // Unlinks a node below the sentinel and deletes it with its command.
    void DeleteNode(UndoStackNode* node);
    u64 SerialBelowCurrent() const { return current_->older ? current_->older->serial : 0; }

    Dev_DisEn_andIndsList& undo_;
    Dev_DisEn_andIndsList& redo_;
    Dev_DisEn_andIndsList& save_;
    UndoStackNode sentinel_;
    UndoStackNode* current_ = &sentinel_;
    u64 savedSerial_ = 0;
    u64 nextSerial_ = 1;
};
