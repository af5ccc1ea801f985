// One table cell met while deleting table columns or rows, kept for undo in
// an owning list (ListATOwn<SubtableSaveEl>). A template over the fragment
// type, so that deleting the fragment is compiled only where the fragment
// class is complete.
#pragma once

#include "win/types.h"

template <typename Fragment>
struct SubtableSaveElOf {
    explicit SubtableSaveElOf(Fragment* cell = nullptr, u16 gridIndex = 0, u16 formerExtent = 0)
        : cell(cell), gridIndex(gridIndex), formerExtent(formerExtent) {}
    SubtableSaveElOf(const SubtableSaveElOf&) = delete;
    SubtableSaveElOf& operator=(const SubtableSaveElOf&) = delete;
    // Deletes the cell fragment through its virtual destructor (which
    // deletes the fragment's elements); nothing else.
    ~SubtableSaveElOf() { delete cell; }

    // The whole removed cell as a fragment, or null when the cell was only
    // shortened or moved. Owned.
    Fragment* cell;
    // The grid column or row where the cell now begins, or 0.
    u16 gridIndex;
    // The cell's former extra columns or rows.
    u16 formerExtent;
};

class DataQK;
typedef SubtableSaveElOf<DataQK> SubtableSaveEl;
