// What the character style commands share: the run within one text flow,
// and the selection put back over the changed text.
#pragma once

#include "win/types.h"

class CommandChangeStyleBase;
class CommandFrame;
class ICommandContext;
class Scroll_Iter;

namespace StyleSteps {

// A run within one text flow.
struct FlowRules {
    // Whether the begin and end lie where the class expects them (reports
    // what does not hold).
    bool (*placesHold)(const Scroll_Iter& begin, const Scroll_Iter& end);
    // Split every element an end lies inside, whatever the agent.
    bool splitAny;
    // Undo puts the caret at the end (else at the begin).
    bool undoCaretAtEnd;
    // Reported when Undo finds nothing between its ends.
    const char* undoRunCode;
    // The closing check of Undo.
    const char* stampCode;
};

// Do (undo false) or Undo of a run from the begin to the end ordinal.
bool RunInFlow(CommandChangeStyleBase& command, ICommandContext* context, bool undo, const FlowRules& rules);

// Selects [a, b) again after a change, shows the caret and the status.
void Reselect(CommandFrame& f, u32 a, u32 b);

}  // namespace StyleSteps
