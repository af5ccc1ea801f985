// A position iterator that remembers what it passed: the character styles
// entered and the table, row, cell and table end tags stepped over going
// forward. Stepping back undoes exactly one step.
#pragma once

#include "document/CharStyleStack.h"
#include "foundation/StackT.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableCell;
class BlQKTagTableEnd;
class BlQKTagTableRow;

class ElemPos_Iter {
public:
    BlQK* element;
    u32 offset = 0;
    CharStyleStack styles;
    StackT<BlQKTagTable*> tables;
    StackT<BlQKTagTableCell*> cells;
    StackT<BlQKTagTableRow*> rows;
    StackT<BlQKTagTableEnd*> tableEnds;

    // At the start of `start`, styles holding 0, the other stacks empty.
    explicit ElemPos_Iter(BlQK* start);
    ElemPos_Iter(const ElemPos_Iter&) = default;
    ElemPos_Iter& operator=(const ElemPos_Iter&) = delete;

    bool StepForward();
    bool StepBack();
    void SetToOrdinal(u32 ordinal);

    BlQKTagTable* TopTable() const { return tables.IsEmpty() ? nullptr : tables.Top(); }
};
