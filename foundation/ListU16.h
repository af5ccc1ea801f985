// A queue of 16-bit values: added at the end, taken from the front.
#pragma once

#include "win/types.h"

class ListU16 {
public:
    struct Node {
        u16 value;
        Node* prev;
        Node* next;
    };

    ListU16() = default;
    ~ListU16();
    ListU16(const ListU16&) = delete;
    ListU16& operator=(const ListU16&) = delete;

    bool IsEmpty() const { return first == nullptr; }
    void Append(u16 value);
    // The first value; only on a non-empty list.
    u16 FirstValue() const { return first->value; }
    // Frees the first node; true when nodes remain.
    bool RemoveFirst();

    Node* first = nullptr;
    Node* last = nullptr;
};
