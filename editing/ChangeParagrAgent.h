// A paragraph-style change agent: one field of the paragraph style changed
// to a new value. A command visits the paragraphs of a selection one after
// the other and hands the agent a copy of each paragraph's style: Apply
// queues the field's old value and sets the new one, Revert, walking the
// same paragraphs in the same order, takes the values back from the front
// of the queue. Agents are kept in an owning list
// (ListATOwn<ChangeParagrAgent>) that deletes them through this destructor.
#pragma once

class StyleParagr;

class ChangeParagrAgent {
public:
    virtual ~ChangeParagrAgent() = default;
    virtual void Apply(StyleParagr& style) = 0;
    virtual void Revert(StyleParagr& style) = 0;
};
