// Lists of item pointers with one built-in cursor; the items are never
// owned. ListpTIndex also counts the items and the cursor's position.
#pragma once

#include "win/types.h"

template <typename T>
class ListpT {
public:
    struct Node {
        Node* older;
        Node* newer;
        T* item;
    };

    ListpT() = default;
    virtual ~ListpT() { Clear(); }
    ListpT(const ListpT&) = delete;
    ListpT& operator=(const ListpT&) = delete;

    // Appends item as the newest; the first item also becomes the cursor.
    void Append(T* item) {
        Node* n = new Node{last, nullptr, item};
        if (last)
            last->newer = n;
        else
            first = cursor = n;
        last = n;
    }
    // cursor := first; false when empty.
    bool First() {
        cursor = first;
        return first != nullptr;
    }
    // False at the last node (or when empty); else steps to the newer node.
    bool Next() {
        if (!cursor || cursor == last)
            return false;
        cursor = cursor->newer;
        return true;
    }
    // The item at the cursor, null when empty.
    T* Current() const { return cursor ? cursor->item : nullptr; }
    // Frees every node from the newest to the oldest; items are untouched.
    void Clear() {
        Node* n = last;
        first = last = cursor = nullptr;
        while (n) {
            Node* older = n->older;
            delete n;
            n = older;
        }
    }

    Node* first = nullptr;
    Node* last = nullptr;
    Node* cursor = nullptr;
};

template <typename T>
class ListpTIndex : public ListpT<T> {
public:
    void Append(T* item) {
        bool wasEmpty = this->first == nullptr;
        ListpT<T>::Append(item);
        ++count;
        if (wasEmpty)
            index = 0;
    }
    bool First() {
        bool any = ListpT<T>::First();
        index = any ? 0 : -1;
        return any;
    }
    bool Next() {
        if (!ListpT<T>::Next())
            return false;
        ++index;
        return true;
    }
    // Moves the cursor to position; the item there, or null as soon as a
    // step is impossible (the cursor then stays where it got to).
    T* Seek(i32 position) {
        if (!this->cursor)
            return nullptr;
        while (index < position) {
            if (!Next())
                return nullptr;
        }
        while (position < index) {
            if (!this->cursor->older)
                return nullptr;
            this->cursor = this->cursor->older;
            --index;
        }
        return this->cursor->item;
    }
    void Clear() {
        ListpT<T>::Clear();
        count = 0;
        index = -1;
    }

    u32 count = 0;
    i32 index = -1;
};
