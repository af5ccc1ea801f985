// The tables a highlighting walk passed, most recent first: the caller owns
// the list; highlighting pushes every table tag it passes and unhighlighting
// removes the most recently pushed entry for every table tag it passes.
#pragma once

#include "win/types.h"

class BlQKTagTable;

class TableList {
public:
    struct Node {
        BlQKTagTable* table;
        Node* next;
    };

    TableList() = default;
    ~TableList() { Clear(); }
    TableList(const TableList&) = delete;
    TableList& operator=(const TableList&) = delete;

    void Push(BlQKTagTable* t) { top_ = new Node{t, top_}; }
    // The most recent entry, removed; null when the list is empty.
    BlQKTagTable* Pop() {
        if (!top_)
            return nullptr;
        Node* n = top_;
        BlQKTagTable* t = n->table;
        top_ = n->next;
        delete n;
        return t;
    }
    BlQKTagTable* Top() const { return top_ ? top_->table : nullptr; }
    bool IsEmpty() const { return top_ == nullptr; }
    i32 Count() const {
        i32 n = 0;
        for (Node* p = top_; p; p = p->next)
            ++n;
        return n;
    }
    void Clear() {
        while (Pop()) {
        }
    }
    const Node* First() const { return top_; }

private:
    Node* top_ = nullptr;
};
