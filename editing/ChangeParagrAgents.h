// The six paragraph-style changes (first-line indent, left margin, space
// above, right margin, line spacing in points; the alignment) and the
// collection that applies several at once, as the paragraph dialog builds
// it. Each agent queues the values it replaced, one per paragraph, first in
// first out.
#pragma once

#include "editing/ChangeParagrAgent.h"
#include "foundation/ListAT.h"
#include "foundation/ListU16.h"
#include "win/types.h"

// One field of a StyleParagr: reading it, and setting it (points set through
// the field's setter, which also computes its pixels).
class ChangeParagrAgentQueued : public ChangeParagrAgent {
public:
    void Apply(StyleParagr& style) override;
    void Revert(StyleParagr& style) override;
    // Values still queued (one per paragraph while the command stands done).
    bool IsQueueEmpty() const { return saved.IsEmpty(); }

    ListU16 saved;

protected:
    virtual u16 Get(const StyleParagr& style) const = 0;
    virtual void Set(StyleParagr& style, u16 v) const = 0;
    virtual u16 NewValue() const = 0;
    // The report when Revert finds the queue empty.
    virtual const char* EmptyQueueCode() const { return "cPAArSP"; }
};

#define PELMARET_PARAGRAPH_AGENT(Name, ValueType)                      \
    class Name : public ChangeParagrAgentQueued {                      \
    public:                                                            \
        explicit Name(ValueType v) : value(v) {}                       \
        ValueType value;                                               \
                                                                       \
    protected:                                                         \
        u16 Get(const StyleParagr& style) const override;              \
        void Set(StyleParagr& style, u16 v) const override;            \
        u16 NewValue() const override { return value; }                \
        const char* EmptyQueueCode() const override;                   \
    }

// Points.
PELMARET_PARAGRAPH_AGENT(ChangeParagrAgent_FLineIndent, u16);
PELMARET_PARAGRAPH_AGENT(ChangeParagrAgent_LeftMarg, u16);
PELMARET_PARAGRAPH_AGENT(ChangeParagrAgent_TopMarg, u16);
PELMARET_PARAGRAPH_AGENT(ChangeParagrAgent_RightMarg, u16);
PELMARET_PARAGRAPH_AGENT(ChangeParagrAgent_LineSpacing, u16);
// 0 left, 1 centre, 2 right, 3 justify.
PELMARET_PARAGRAPH_AGENT(ChangeParagrAgent_Align4, u8);

#undef PELMARET_PARAGRAPH_AGENT

// Several agents (as the paragraph dialog builds it, at most one per field)
// applied in their order on the same style and reverted in the opposite
// order.
class ChangeParagrAgentColl : public ChangeParagrAgent {
public:
    // Takes ownership.
    void Add(ChangeParagrAgent* agent) { agents.AppendItem(agent); }
    bool IsEmpty() const { return agents.IsEmpty(); }
    void Apply(StyleParagr& style) override;
    void Revert(StyleParagr& style) override;

    ListATOwn<ChangeParagrAgent> agents;
};
