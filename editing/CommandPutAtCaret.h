// What the commands that put elements at the caret share: the first Do takes
// the caret's ordinal (unless one was given), later ones put at the same
// place, which must lie in a cell when in a table and inside a paragraph;
// a word there is split and what the command puts goes in (PutBefore), the
// caret after it. Undo finds what Do put at the ordinal (Holds), takes it
// out (TakeOut), and joins the words on both sides again.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class BlQK;
class CommandFrame;
class DataQK;
class Scroll_Iter;

class CommandPutAtCaret : public ICommand {
public:
    bool Do(ICommandContext* context) final;
    void Undo(ICommandContext* context) final;

    u32 Ordinal() const { return ordinal_; }

protected:
    CommandPutAtCaret() = default;
    explicit CommandPutAtCaret(u32 ordinal) : ordinal_(ordinal), placed_(true) {}

    // Do's requirement codes: the place stands in a table outside a cell;
    // the place is not inside a paragraph.
    struct PlaceCodes {
        const char* inCell;
        const char* insideParagraph;
    };
    virtual PlaceCodes DoCodes() const = 0;
    // Do's checks, each reporting its own requirement: before the place's,
    // that the command holds what it puts; after them, with the place
    // allowed, what goes in made ready. False refuses.
    virtual bool Ready() const { return true; }
    virtual bool Prepare(const Scroll_Iter&) { return true; }
    // Puts what Do puts before e.
    virtual void PutBefore(DataQK& document, BlQK* e) = 0;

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
