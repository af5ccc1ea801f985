// The editor's four mouse cursors, loaded once at start-up and reached
// through one process-wide pointer. Every mouse distributor restores the
// arrow from it; the document pane picks the other three.
#pragma once

#include "win/user.h"

class CursorSet {
public:
    enum Index { Arrow = 0, IBeam = 1, SizeWE = 2, SizeNS = 3, Count = 4 };

    // Loads IDC_ARROW, IDC_IBEAM, IDC_SIZEWE and IDC_SIZENS, in this order.
    CursorSet();

    HCURSOR operator[](int i) const { return i >= 0 && i < Count ? cursors[i] : nullptr; }

    HCURSOR cursors[Count];
};

// Set by start-up once the cursors are loaded; null before.
extern CursorSet* cursorSet;
