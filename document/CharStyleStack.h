// The character-style indices passed by a walk over the element chain: style
// tags push going forward and pop going back; the top is the style in force.
// Constructed with one entry, so it is never empty while in use.
#pragma once

#include "document/CharStyle.h"
#include "document/StylePool.h"
#include "foundation/StackT.h"

class StylePost;

class CharStyleStack : public StackT<u16> {
public:
    explicit CharStyleStack(const CharStyle& style);
    // One entry: style index 0.
    CharStyleStack() { Push(0); }
    CharStyleStack(const CharStyleStack&) = default;
    CharStyleStack& operator=(const CharStyleStack&) = delete;

    // Becomes a copy of other, entries in the same order.
    void Assign(const CharStyleStack& other);
    // One entry again: the interned index of style.
    void Reset(const CharStyle& style);
    // One entry again: an index already interned.
    void ResetIndex(u16 index) {
        PopAll();
        Push(index);
    }

    bool PushIfStylePost(const StylePost* element);
    // Pops for a style tag; an empty stack reports "SAI0" and stays empty.
    void PopIfStylePost(const StylePost* element);
    static bool TakeIfStylePost(u16& out, const StylePost* element);

    // The index in force; kNoStyle on an empty stack.
    u16 TopIndex() const { return IsEmpty() ? kNoStyle : Top(); }
    // The style at the top index ("DBFF_0" when it is out of range).
    CharStyle& GetTop() const;

private:
    void PopAll();
};
