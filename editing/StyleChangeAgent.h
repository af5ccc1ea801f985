// One character attribute (font family, height, bold, italic, underline,
// text colour, text background, a wave zoom) changed to a new value over a
// run of the element chain, with every element it changed recorded so that
// the change can be reverted exactly.
//
// Elements carry no look of their own: the style in effect at a place is
// set by the nearest style post or paragraph tag before it. So a change
// inserts a post with the changed style before the run's first element the
// attribute shows on, gives every post and paragraph tag inside the run the
// changed style (removing a post that would only repeat the style already
// in effect, joining the two words it separated), and closes the run with
// a post that restores the style the document had there. Words, spaces and
// sound blocks are never restyled, only split and joined by the commands.
//
// The agent knows nothing of selections, tables or lines: a command finds
// the run, applies or reverts, renumbers and lays out. Positions are not
// renumbered while an agent works: each record holds the position its
// element had in the chain as it stood before the apply.
#pragma once

#include "foundation/ListAT.h"
#include "win/types.h"

class BlQK;
class BlQKTagStylePostA;
class CharStyle;
class DataQK;

// One change an apply made.
struct PosDQKUSHID3pl {
    // A style post was given another style.
    static constexpr u32 kReindexed = 1;
    // A paragraph tag was given another character style.
    static constexpr u32 kParagraphRestyled = 2;
    // A style post was removed.
    static constexpr u32 kRemoved = 3;
    // A style post was inserted.
    static constexpr u32 kInserted = 4;

    // The element's position before the apply.
    u32 position;
    // The character style index it carried; 0 for an inserted post.
    u16 oldIndex;
    u32 kind;
};

class StyleChangeAgent {
public:
    virtual ~StyleChangeAgent() = default;

    // Whether the attribute shows on the element (by its type code).
    virtual bool AppliesTo(const BlQK* e) const = 0;
    // No change is recorded (after construction and after every revert).
    virtual bool IsEmpty() const = 0;
    // Changes the run [first, end); `style` is the style in effect at
    // first. Every insertion and removal goes through the document.
    virtual void ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) = 0;
    // Puts back what the apply changed: first is the element at the run's
    // begin and end the element at its end as the chain stands after the
    // apply; the walk renumbers the elements it passes.
    virtual void RevertOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) = 0;
};

class StyleChangeAgentWithPosts : public StyleChangeAgent {
public:
    bool IsEmpty() const override { return records.IsEmpty(); }
    void ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
    void RevertOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;

    // The index of the style at `index` with the attribute set to the
    // agent's value (entered in the style tables).
    virtual u16 MakeStyle(u16 index) const = 0;
    // A new post of that style, or null when the style at `index` already
    // has the value.
    virtual BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const = 0;

    // The records, oldest first.
    const ListATOwn<PosDQKUSHID3pl>& Records() const { return records; }

protected:
    // The Requirement codes of a revert whose element is not of the kind
    // the record names: any other kind, kind 1, 2 and 4.
    struct RevertCodes {
        const char* badKind;
        const char* notPost;
        const char* notParagraph;
        const char* notInsertedPost;
    };
    // The algorithms; `notify` tells every element the walk reaches that a
    // style was applied around it.
    void Apply(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document, bool notify);
    void Revert(BlQK* first, BlQK* end, DataQK& document, bool notify, const RevertCodes& codes);

    ListATOwn<PosDQKUSHID3pl> records;

private:
    void Record(u32 position, u16 oldIndex, u32 kind);
};
