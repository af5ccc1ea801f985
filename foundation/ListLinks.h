// How the intrusive lists reach the neighbour links of what they chain.
// By default a node or item has public fields prev and next; a type whose
// links are named otherwise specialises ListLinks.
#pragma once

template <typename N>
struct ListLinks {
    static N*& Prev(N* n) { return n->prev; }
    static N*& Next(N* n) { return n->next; }
};

// Unlinks the run from..to (to reached from from through the next links)
// from the chain between first and last, repairing the neighbours and both
// ends; the run keeps its inner links, its outer ones become null.
template <typename N>
void UnlinkRunFromChain(N*& first, N*& last, N* from, N* to) {
    N* prev = ListLinks<N>::Prev(from);
    N* next = ListLinks<N>::Next(to);
    if (prev)
        ListLinks<N>::Next(prev) = next;
    else
        first = next;
    if (next)
        ListLinks<N>::Prev(next) = prev;
    else
        last = prev;
    ListLinks<N>::Prev(from) = nullptr;
    ListLinks<N>::Next(to) = nullptr;
}

template <typename N>
void UnlinkFromChain(N*& first, N*& last, N* n) {
    UnlinkRunFromChain(first, last, n, n);
}

// Unlinks and deletes the node at one end (end is first or last); true when
// nodes remain, false also when the chain was empty.
template <typename N>
bool DeleteEndOfChain(N*& first, N*& last, N* end) {
    if (!end)
        return false;
    UnlinkFromChain(first, last, end);
    delete end;
    return first != nullptr;
}

// Links n into the chain behind after (null: at the front).
template <typename N>
void LinkIntoChainAfter(N*& first, N*& last, N* after, N* n) {
    N* next = after ? ListLinks<N>::Next(after) : first;
    ListLinks<N>::Prev(n) = after;
    ListLinks<N>::Next(n) = next;
    if (after)
        ListLinks<N>::Next(after) = n;
    else
        first = n;
    if (next)
        ListLinks<N>::Prev(next) = n;
    else
        last = n;
}
