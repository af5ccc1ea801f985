// A list whose items are the lines themselves: each line carries its own
// prev and next links (see ListLinks) and is deleted through its virtual
// destructor. The list owns its lines.
#pragma once

#include "foundation/ListLinks.h"

template <typename L>
class ScrLineListT {
public:
    ScrLineListT() = default;
    ~ScrLineListT() {
        while (DeleteLast()) {
        }
    }
    ScrLineListT(const ScrLineListT&) = delete;
    ScrLineListT& operator=(const ScrLineListT&) = delete;

    bool IsEmpty() const { return first == nullptr; }

    // Inserts line behind after; a null after inserts at the front.
    void InsertAfter(L* after, L* line) { LinkIntoChainAfter(first, last, after, line); }
    // Inserts line in front of before; a null before appends at the end.
    void InsertBefore(L* line, L* before) {
        LinkIntoChainAfter(first, last, before ? ListLinks<L>::Prev(before) : last, line);
    }
    // Unlinks line and deletes it.
    void Delete(L* line) {
        UnlinkFromChain(first, last, line);
        delete line;
    }
    // Deletes from `from` (null: the first) up to but not including `to`
    // (null: to the end).
    void DeleteRange(L* from, L* to) {
        if (!from)
            from = first;
        if (!from || from == to)
            return;
        L* end = to ? ListLinks<L>::Prev(to) : last;
        DeleteLinked(from, end);
    }
    // Deletes from `from` (null: the first) through `to` inclusive (null: the
    // last).
    void DeleteSpan(L* from, L* to) {
        if (!from)
            from = first;
        if (!to)
            to = last;
        if (!from || !to)
            return;
        DeleteLinked(from, to);
    }
    // Deletes the last line; true when lines remain.
    bool DeleteLast() { return DeleteEndOfChain(first, last, last); }

    L* first = nullptr;
    L* last = nullptr;

private:
    // Closes the gap around from..to first, then deletes the lines one by
    // one, reading each next link before the line goes.
    void DeleteLinked(L* from, L* to) {
        UnlinkRunFromChain(first, last, from, to);
        for (L* n = from; n;) {
            L* next = ListLinks<L>::Next(n);
            delete n;
            n = next;
        }
    }
};
