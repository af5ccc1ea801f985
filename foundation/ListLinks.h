// How the intrusive lists reach the neighbour links of what they chain.
// By default a node or item has public fields prev and next; a type whose
// links are named otherwise specialises ListLinks.
#pragma once

template <typename N>
struct ListLinks {
    static N*& Prev(N* n) { return n->prev; }
    static N*& Next(N* n) { return n->next; }
};

// Unlinks n from the chain between first and last, repairing both
// neighbours and both ends; n's own links become null.
template <typename N>
void UnlinkFromChain(N*& first, N*& last, N* n) {
    N* prev = ListLinks<N>::Prev(n);
    N* next = ListLinks<N>::Next(n);
    if (prev)
        ListLinks<N>::Next(prev) = next;
    else
        first = next;
    if (next)
        ListLinks<N>::Prev(next) = prev;
    else
        last = prev;
    ListLinks<N>::Prev(n) = nullptr;
    ListLinks<N>::Next(n) = nullptr;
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
