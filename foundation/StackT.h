// A singly linked stack of small values.
#pragma once

#include <utility>

#include "foundation/Requirement.h"

template <typename T>
class StackT {
public:
    struct Node {
        T value;
        Node* next;
    };

    StackT() = default;
    // The same values in the same order.
    StackT(const StackT& other) {
        Node** tail = &top;
        for (const Node* n = other.top; n; n = n->next) {
            *tail = new Node{n->value, nullptr};
            tail = &(*tail)->next;
        }
    }
    StackT& operator=(const StackT& other) {
        StackT copy(other);
        std::swap(top, copy.top);
        return *this;
    }
    ~StackT() {
        while (Drop()) {
        }
    }

    bool IsEmpty() const { return top == nullptr; }
    void Push(T value) { top = new Node{value, top}; }
    // The top value, removed; on an empty stack "SAI0" is reported and the
    // result is 0.
    T Pop() {
        Requirement(top != nullptr, "SAI0");
        if (!top)
            return T();
        T value = top->value;
        Drop();
        return value;
    }
    // Removes the top value without reading it; false when empty.
    bool Drop() {
        if (!top)
            return false;
        Node* n = top;
        top = n->next;
        delete n;
        return true;
    }
    // The top value; only on a non-empty stack.
    T Top() const { return top->value; }

    Node* top = nullptr;
};
