// What the character style commands share: the run within one text flow,
// and the selection put back over the changed text.
#pragma once

#include "editing/CommandFrame.h"
#include "win/types.h"

class BlQK;
class CommandChangeStyleBase;
class DataQK;
class ICommandContext;
class LinesWindow;
class Scroll_Iter;
class StyleChangeAgent;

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

// The element a run ends before when its end lies `offset` into e: e
// itself, or with split, the second part of e split there.
BlQK* EndOfRun(DataQK& document, BlQK* e, u32 offset, bool split);

// Selects [a, b) again after a change, shows the caret and the status.
void Reselect(CommandFrame& f, u32 a, u32 b);

// The frame of a Do or an Undo over the command's ends; Do takes the stamp
// before anything else.
class Frame : public CommandFrame {
public:
    Frame(CommandChangeStyleBase& c, ICommandContext* context, bool undo);

    StyleChangeAgent& agent;
    const Scroll_Iter atBegin;
    const Scroll_Iter atEnd;
};

// Where the command leaves the caret and the selection.
struct Ending {
    // Undo: the caret, placed as `how` says, then the stamp checked.
    u32 caret;
    CommandFrame::Caret how;
    const char* stampCode;
    // Do: [a, b) selected again.
    u32 a;
    u32 b;
};

// After the change, with the chain renumbered: the lines laid out again,
// then the caret or the selection as `ending` says. Answers true.
bool Finish(CommandChangeStyleBase& c, Frame& f, const LinesWindow& window, bool undo, const Ending& ending);

}  // namespace StyleSteps
