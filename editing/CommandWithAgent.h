// A formatting command over the ordinals of a selection, with the agent
// (a character style change or a paragraph change) that it owns. Do and
// Undo are one walk over the same ends, told which of the two it is.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class ChangeParagrAgent;
class SelectionTracker;
class StyleChangeAgent;

template <class A>
class CommandWithAgent : public ICommand {
public:
    // Reads the selection's ordinals; takes the agent.
    CommandWithAgent(const SelectionTracker& selection, A* agent);
    CommandWithAgent(u32 begin, u32 end, A* agent) : begin(begin), end(end), agent(agent) {}
    ~CommandWithAgent() override;
    CommandWithAgent(const CommandWithAgent&) = delete;
    CommandWithAgent& operator=(const CommandWithAgent&) = delete;

    bool Do(ICommandContext* context) final { return Run(context, false); }
    void Undo(ICommandContext* context) final { Run(context, true); }

    A* Agent() const { return agent; }

    u32 stamp = 0;
    u32 begin = 0;
    // Rewritten by Do and by Undo where the change moves positions.
    u32 end = 0;

protected:
    // Do (undo false) or Undo; false when Do refuses before any change.
    virtual bool Run(ICommandContext* context, bool undo) = 0;

    A* agent;
};

// Reports `code` unless the selection is a block of cells.
void RequireCellBlock(const SelectionTracker& selection, const char* code);

extern template class CommandWithAgent<StyleChangeAgent>;
extern template class CommandWithAgent<ChangeParagrAgent>;
