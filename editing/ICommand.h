// An undoable change of the document. The undo stack owns every command it
// keeps and deletes it through the virtual destructor, which frees whatever
// the command holds at that moment (removed elements, fragments, agents).
//
// A command keeps document ordinals, never pointers into the chain or the
// screen lines: other commands delete and re-create those. Do runs for the
// first execution and for every redo, from the stored ordinals and values
// and from the content as Undo left it.
#pragma once

class ICommandContext;

class ICommand {
public:
    // Reverses the effect of the last Do of this object.
    virtual void Undo(ICommandContext* context) = 0;
    // Applies the change; false (with the document untouched) refuses it,
    // and the stack then deletes the command. Its result is ignored on redo.
    virtual bool Do(ICommandContext* context) = 0;
    virtual ~ICommand() = default;
};
