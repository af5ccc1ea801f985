/*
 * Keeps the stack of interned style indices that a chain walk pushes and pops at style posts, and
 * answers the style for the top index from the global tables.
 */
#include "document/CharStyleStack.h"

#include "document/StylePost.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"

CharStyleStack::CharStyleStack(const CharStyle& style) { Push(globalStyleTables->charStyles.FindOrAdd(style)); }

void CharStyleStack::PopAll() {
    // Repeats Drop until it answers false, which leaves the stack empty.
    while (Drop()) {
    }
}

void CharStyleStack::Assign(const CharStyleStack& other) { StackT<u16>::operator=(other); }

void CharStyleStack::Reset(const CharStyle& style) {
    PopAll();
    Push(globalStyleTables->charStyles.FindOrAdd(style));
}

bool CharStyleStack::PushIfStylePost(const StylePost* e) {
    if (!e->IsStylePost()) return false;
    Push(e->GetStyleIndex());
    return true;
}

void CharStyleStack::PopIfStylePost(const StylePost* e) {
    if (!e->IsStylePost()) return;
    Requirement(!IsEmpty(), "SAI0");
    // The check only reports; the guard still keeps Pop off an empty stack.
    if (!IsEmpty()) Pop();
}

bool CharStyleStack::TakeIfStylePost(u16& out, const StylePost* e) {
    if (!e->IsStylePost()) return false;
    out = e->GetStyleIndex();
    return true;
}

CharStyle& CharStyleStack::GetTop() const { return globalStyleTables->charStyles.Get(TopIndex()); }
