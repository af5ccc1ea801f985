/*
 * Appends through the shared chain helpers and, on destruction, removes front nodes until none
 * remain.
 */
#include "foundation/ListU16.h"

#include "foundation/ListLinks.h"

// RemoveFirst returns false once the last node is gone, so the empty loop frees every node, and an
// empty list stops at once.
ListU16::~ListU16() {
    while (RemoveFirst()) {
    }
}

void ListU16::Append(u16 value) {
    LinkIntoChainAfter(first, last, last, new Node{value, nullptr, nullptr});
}

bool ListU16::RemoveFirst() { return DeleteEndOfChain(first, last, first); }
