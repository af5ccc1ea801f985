/*
 * Defines the shared pointer and loads the four system cursors in Index order.
 */
#include "foundation/CursorSet.h"

CursorSet* cursorSet = nullptr;

CursorSet::CursorSet()
    : cursors{LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_IBEAM), LoadCursorA(nullptr, IDC_SIZEWE),
              LoadCursorA(nullptr, IDC_SIZENS)} {}
