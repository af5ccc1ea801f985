// Doubly linked node lists. ListATr<N> chains nodes of type N (or items
// that carry their own links) and deletes them; ListAT<T, N> names the item
// type; ListATOwn<T> uses owning nodes, so deleting a node deletes its item.
// Nothing is copied: the lists cannot be copied.
#pragma once

#include "foundation/ListLinks.h"

// A node that refers to its item without owning it.
template <typename T>
struct ListNode {
    explicit ListNode(T* item) : item(item) {}
    T* item;
    ListNode* prev = nullptr;
    ListNode* next = nullptr;
};

// A node that owns its item: deleting the node deletes the item (through
// its virtual destructor where it has one; a plain record is just freed).
template <typename T>
struct ListNodeOwning {
    explicit ListNodeOwning(T* item) : item(item) {}
    ~ListNodeOwning() { delete item; }
    ListNodeOwning(const ListNodeOwning&) = delete;
    ListNodeOwning& operator=(const ListNodeOwning&) = delete;
    T* item;
    ListNodeOwning* prev = nullptr;
    ListNodeOwning* next = nullptr;
};

template <typename N>
class ListATr {
public:
    ListATr() = default;
    virtual ~ListATr() { DeleteAll(); }
    ListATr(const ListATr&) = delete;
    ListATr& operator=(const ListATr&) = delete;

    bool IsEmpty() const { return first == nullptr; }

    // Links a node behind the last one.
    void Append(N* node) { LinkIntoChainAfter(first, last, last, node); }
    // Unlinks a node of this list without deleting it.
    void Unlink(N* node) { UnlinkFromChain(first, last, node); }

    // Deletes the first node; true when nodes remain.
    bool RemoveFirst() { return DeleteEndOfChain(first, last, first); }
    // Deletes the last node; true when nodes remain.
    bool RemoveLast() { return DeleteEndOfChain(first, last, last); }
    // Deletes every node, from the last to the first.
    void DeleteAll() {
        N* n = last;
        first = last = nullptr;
        while (n) {
            N* prev = ListLinks<N>::Prev(n);
            delete n;
            n = prev;
        }
    }

    N* first = nullptr;
    N* last = nullptr;
};

template <typename T, typename N>
class ListAT : public ListATr<N> {
public:
    // Appends a new node holding item.
    void AppendItem(T* item) { this->Append(new N(item)); }
};

template <typename T>
class ListATOwn : public ListAT<T, ListNodeOwning<T>> {};

// Walks a non-empty list from its first node.
template <typename T, typename N>
class ListAT_Iter {
public:
    explicit ListAT_Iter(ListATr<N>& list) : list(&list), current(list.first), start(list.first) {}
    virtual ~ListAT_Iter() = default;

    // False at the last node; else steps to the next one.
    virtual bool Next() {
        if (current == list->last)
            return false;
        current = current->next;
        return true;
    }
    T* Item() const { return current->item; }

    ListATr<N>* list;
    N* current;
    N* start;
};

template <typename T>
class ListATOwn_Iter : public ListAT_Iter<T, ListNodeOwning<T>> {
public:
    explicit ListATOwn_Iter(ListATOwn<T>& list) : ListAT_Iter<T, ListNodeOwning<T>>(list) {}
};
