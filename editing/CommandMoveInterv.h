// Moving a run that lies in one text flow (body text, or one table cell's
// content) to a place in one text flow, as a drag within the document
// does. The six classes share one algorithm; they differ in the flows they
// touch, in how the caret is placed and where Undo leaves it.
//
// Do splits the words at the three places (the drop point, the run's end
// and its begin), takes the run out behind a style post carrying the
// begin's style (a post with the end's style stays at the cut unless a
// style tag follows there), inserts it at the drop point so that the text
// on both sides keeps its look, and joins the words that meet at the three
// seams. The style posts it put at each seam are remembered as a pair of
// ordinals (empty when none), so that Undo can take them out again, split
// the joined words, put the run back and join again.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CommandFrame;
class SelectionTracker;

class CommandMoveInterv : public ICommand {
public:
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    struct Glue {
        u32 begin = 0;
        u32 end = 0;
    };
    u32 Drop() const { return drop_; }
    const Glue& Leading() const { return leading_; }
    const Glue& Trailing() const { return trailing_; }
    const Glue& Cut() const { return cut_; }

protected:
    CommandMoveInterv(u32 drop, u32 begin, u32 end) : drop_(drop), begin_(begin), end_(end) {}
    explicit CommandMoveInterv(const SelectionTracker& tracker);

    virtual const char* StampCode() const = 0;
    // The tool bar shows the style at the caret afterwards.
    virtual bool ShowsStyle() const { return false; }
    // Undo leaves the caret on the begin instead of the drop point.
    virtual bool UndoCaretAtBegin() const { return false; }

private:
    void PlaceCaret(CommandFrame& f, u32 ordinal) const;

    u32 stamp_ = 0;
    u32 drop_;
    u32 begin_;
    u32 end_;
    Glue leading_;
    Glue trailing_;
    Glue cut_;
};

// Body text to body text; whole tables between the ends go with the run.
class CommandMoveCompoundTopTopOrSimpleInterv : public CommandMoveInterv {
public:
    CommandMoveCompoundTopTopOrSimpleInterv(u32 drop, u32 begin, u32 end) : CommandMoveInterv(drop, begin, end) {}
    explicit CommandMoveCompoundTopTopOrSimpleInterv(const SelectionTracker& tracker);

protected:
    const char* StampCode() const override { return "gSCI_300"; }
    bool ShowsStyle() const override { return true; }

private:
    // The selection was plain text when built.
    u8 plainText_ = 0;
};

class CommandMoveSimpleIntervInTheSameCell : public CommandMoveInterv {
public:
    using CommandMoveInterv::CommandMoveInterv;
    explicit CommandMoveSimpleIntervInTheSameCell(const SelectionTracker& t) : CommandMoveInterv(t) {}

protected:
    const char* StampCode() const override { return "gSCI_35"; }
    bool ShowsStyle() const override { return true; }
};

class CommandMoveSimpleIntervFromCellToCellDiffTable : public CommandMoveInterv {
public:
    using CommandMoveInterv::CommandMoveInterv;
    explicit CommandMoveSimpleIntervFromCellToCellDiffTable(const SelectionTracker& t) : CommandMoveInterv(t) {}

protected:
    const char* StampCode() const override { return "gSCI_31"; }
    bool UndoCaretAtBegin() const override { return true; }
};

class CommandMoveSimpleIntervFromCellToCellSameTable : public CommandMoveInterv {
public:
    using CommandMoveInterv::CommandMoveInterv;
    explicit CommandMoveSimpleIntervFromCellToCellSameTable(const SelectionTracker& t) : CommandMoveInterv(t) {}

protected:
    const char* StampCode() const override { return "gSCI_32"; }
    bool UndoCaretAtBegin() const override { return true; }
};

class CommandMoveSimpleIntervFromCellToTopL : public CommandMoveInterv {
public:
    using CommandMoveInterv::CommandMoveInterv;
    explicit CommandMoveSimpleIntervFromCellToTopL(const SelectionTracker& t) : CommandMoveInterv(t) {}

protected:
    const char* StampCode() const override { return "gSCI_33"; }
};

class CommandMoveSimpleIntervFromTopLToCell : public CommandMoveInterv {
public:
    using CommandMoveInterv::CommandMoveInterv;
    explicit CommandMoveSimpleIntervFromTopLToCell(const SelectionTracker& t) : CommandMoveInterv(t) {}

protected:
    const char* StampCode() const override { return "gSCI_34"; }
};
