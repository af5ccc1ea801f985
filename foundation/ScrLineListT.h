// A list whose items are the lines themselves: each line carries its own
// prev and next links (see ListLinks) and is deleted through its virtual
// destructor. The list owns its lines.
//
// An observer, when set, hears of every line that joins the list and of
// every run of lines about to leave it, while the run is still linked: what
// keeps sums over the lines follows them through every path that changes
// the list.
#pragma once

#include "foundation/ListLinks.h"

template <typename L>
class ScrLineListObserver {
public:
    virtual void Linked(L* line) = 0;
    // The run from..to (to reached from from through the next links).
    virtual void Unlinking(L* from, L* to) = 0;

protected:
    ~ScrLineListObserver() = default;
};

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
    void InsertAfter(L* after, L* line) {
        LinkIntoChainAfter(first, last, after, line);
        if (observer)
            observer->Linked(line);
    }
    // Inserts line in front of before; a null before appends at the end.
    void InsertBefore(L* line, L* before) { InsertAfter(before ? ListLinks<L>::Prev(before) : last, line); }
    // Unlinks line and deletes it.
    void Delete(L* line) {
        if (observer)
            observer->Unlinking(line, line);
        UnlinkFromChain(first, last, line);
        delete line;
    }
    // Takes the run from..to out of the list without deleting it; the run
    // keeps its inner links, its outer ones become null.
    void UnlinkRun(L* from, L* to) {
        if (observer)
            observer->Unlinking(from, to);
        UnlinkRunFromChain(first, last, from, to);
    }
    // Links the detached run from..to behind after (null: at the front).
    void LinkRunAfter(L* after, L* from, L* to) {
        L* next = after ? ListLinks<L>::Next(after) : first;
        ListLinks<L>::Prev(from) = after;
        ListLinks<L>::Next(to) = next;
        if (after)
            ListLinks<L>::Next(after) = from;
        else
            first = from;
        if (next)
            ListLinks<L>::Prev(next) = to;
        else
            last = to;
        if (observer)
            for (L* l = from; l; l = ListLinks<L>::Next(l)) {
                observer->Linked(l);
                if (l == to)
                    break;
            }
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
    bool DeleteLast() {
        if (observer && last)
            observer->Unlinking(last, last);
        return DeleteEndOfChain(first, last, last);
    }

    L* first = nullptr;
    L* last = nullptr;
    ScrLineListObserver<L>* observer = nullptr;

private:
    // Closes the gap around from..to first, then deletes the lines one by
    // one, reading each next link before the line goes.
    void DeleteLinked(L* from, L* to) {
        UnlinkRun(from, to);
        for (L* n = from; n;) {
            L* next = ListLinks<L>::Next(n);
            delete n;
            n = next;
        }
    }
};
