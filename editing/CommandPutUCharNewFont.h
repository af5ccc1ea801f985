// A character typed with a style chosen on the tool bar beforehand: a
// style post of the new style, the character as an element of its own
// (never joined to a word), and a post restoring the style in force there
// unless a style post follows anyway. The caret stands after the character,
// before the restoring post, so that typing goes on in the new style.
//
// The new style is built from the tool bar at the first Do only; Undo keeps
// the post, so a redo gives the same style whatever the tool bar shows then.
#pragma once

#include "editing/TypedCharCommand.h"

class BlQKTagStylePostA;

class CommandPutUCharNewFont : public TypedCharCommand {
public:
    using TypedCharCommand::TypedCharCommand;
    ~CommandPutUCharNewFont() override;
    CommandPutUCharNewFont(const CommandPutUCharNewFont&) = delete;
    CommandPutUCharNewFont& operator=(const CommandPutUCharNewFont&) = delete;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // The new-style post while it is not in the chain (owned); null after
    // construction and while the post is in the chain.
    BlQKTagStylePostA* post = nullptr;
};
