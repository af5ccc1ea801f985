// What the commands that put elements at the caret share: the first Do takes
// the caret's ordinal (unless one was given), later ones put at the same
// place. Undo finds what Do put at the ordinal (Holds), takes it out
// (TakeOut), and joins the words on both sides again.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class BlQK;
class CommandFrame;
class RelayoutWindow;
class Scroll_Iter;

class CommandPutAtCaret : public ICommand {
public:
    void Undo(ICommandContext* context) final;

    u32 Ordinal() const { return ordinal_; }

protected:
    CommandPutAtCaret() = default;
    explicit CommandPutAtCaret(u32 ordinal) : ordinal_(ordinal), placed_(true) {}

    // Where Do puts: the ordinal given or taken, else the caret's.
    u32 PlaceFor(const CommandFrame& f) const;
    // Do's step before the change: the lines noted, a word at the place
    // split; the element to put before.
    static BlQK* OpenAt(RelayoutWindow& w, Scroll_Iter& at);
    // Do's last steps, with the elements put after `before`: positions
    // renumbered, lines laid out again, the caret after what was put.
    bool Put(CommandFrame& f, RelayoutWindow& w, BlQK* before) const;

    // Whether e (at the ordinal) starts what Do put.
    virtual bool Holds(const BlQK* e) const = 0;
    // Takes what Do put, starting with e, out of the chain.
    virtual void TakeOut(CommandFrame& f, BlQK* e) = 0;
    virtual const char* InCellCode() const = 0;
    virtual const char* UndoCode() const = 0;
    virtual const char* StampCode() const = 0;

    u32 stamp_ = 0;
    u32 ordinal_ = 0;
    bool placed_ = false;
};
