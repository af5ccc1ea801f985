/*
 * Execute runs Do and hands a kept command to Push, which puts it just below the sentinel. Undo
 * runs the command below current_ and moves current_ down onto it; Redo runs current_'s command
 * and moves up. After each move the Save device is switched by comparing savedSerial_ with the
 * serial just below current_.
 */
#include "editing/UndoStack.h"

#include "editing/ICommand.h"
#include "editing/ICommandContext.h"
#include "foundation/DebugDump.h"
#include "widgets/CommandDevices.h"

UndoStack::UndoStack(Dev_DisEn_andIndsList& undo, Dev_DisEn_andIndsList& redo, Dev_DisEn_andIndsList& save)
    : undo_(undo), redo_(redo), save_(save) {
    undo_.Disable();
    redo_.Disable();
    save_.Disable();
}

UndoStack::~UndoStack() {
    while (sentinel_.older)
        DeleteNode(sentinel_.older);
}

void UndoStack::DeleteNode(UndoStackNode* node) {
    if (node->older)
        node->older->newer = node->newer;
    // Every node below the sentinel has a newer neighbour, so only `older` needs a null check; the
    // sentinel itself must never be passed here.
    node->newer->older = node->older;
    delete node->command;
    delete node;
}

bool UndoStack::AtSavedPosition() const { return SerialBelowCurrent() == savedSerial_; }

u32 UndoStack::DoneCount() const {
    u32 n = 0;
    // Counts the nodes below current_: with three pushed and one undone, current_ is the third
    // node and two stand below it.
    for (const UndoStackNode* p = current_->older; p; p = p->older)
        ++n;
    return n;
}

u32 UndoStack::UndoneCount() const {
    u32 n = 0;
    for (const UndoStackNode* p = current_; p != &sentinel_; p = p->newer)
        ++n;
    return n;
}

bool UndoStack::Execute(ICommand* command, ICommandContext* context) {
    // Save stays enabled even when Do then refuses.
    if (AtSavedPosition())
        save_.Enable();
    if (!command->Do(context)) {
        delete command;
        return false;
    }
    Push(command);
    if (DebugDump::IsOpen()) {
        Undo(context);
        Redo(context);
    }
    context->ShowCaretInViews();
    return true;
}

void UndoStack::Push(ICommand* command) {
    // Dropping the redo branch first leaves current_ at the sentinel, so the new node lands
    // directly below current_ and is the next to undo.
    DropRedoBranch();
    auto* node = new UndoStackNode;
    node->command = command;
    node->serial = nextSerial_++;
    node->older = sentinel_.older;
    node->newer = &sentinel_;
    if (node->older)
        node->older->newer = node;
    sentinel_.older = node;
    undo_.Enable();
    redo_.Disable();
}

void UndoStack::DropRedoBranch() {
    while (current_ != &sentinel_) {
        UndoStackNode* node = current_;
        current_ = node->newer;
        DeleteNode(node);
    }
}

bool UndoStack::Undo(ICommandContext* context) {
    UndoStackNode* b = current_->older;
    if (!b)
        return false;
    b->command->Undo(context);
    context->ShowCaretInViews();
    // Saved after node 2: undoing node 2 leaves the saved state, so Save enables; undoing node 3
    // puts node 2 below current_ again, so Save disables.
    if (b->serial == savedSerial_)
        save_.Enable();
    current_ = b;
    if (SerialBelowCurrent() == savedSerial_)
        save_.Disable();
    redo_.Enable();
    if (!b->older)
        undo_.Disable();
    return true;
}

bool UndoStack::Redo(ICommandContext* context) {
    if (current_ == &sentinel_)
        return false;
    current_->command->Do(context);
    context->ShowCaretInViews();
    if (SerialBelowCurrent() == savedSerial_)
        save_.Enable();
    current_ = current_->newer;
    if (SerialBelowCurrent() == savedSerial_)
        save_.Disable();
    undo_.Enable();
    if (current_ == &sentinel_)
        redo_.Disable();
    return true;
}

void UndoStack::MarkSaved() {
    savedSerial_ = SerialBelowCurrent();
    save_.Disable();
}

void UndoStack::MarkUnsaved() {
    // Serials start at 1 and only grow: no node will ever carry this one.
    savedSerial_ = ~u64{0};
    save_.Enable();
}

void UndoStack::Clear() {
    // A new document replaces the current one.
    while (sentinel_.older)
        DeleteNode(sentinel_.older);
    current_ = &sentinel_;
    // Serial 0 is what SerialBelowCurrent gives for an empty history, so the new document counts
    // as saved; nextSerial_ keeps growing, so no later node can reuse an old serial.
    savedSerial_ = 0;
    undo_.Disable();
    redo_.Disable();
    save_.Disable();
}
