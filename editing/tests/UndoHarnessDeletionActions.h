// The deletion and caret actions of the undo property harness (registered
// with every other family's), for runs of their own; and how many
// selections of each case (SelectionCase) they deleted so far.
#pragma once

#include <array>
#include <vector>

#include "UndoHarness.h"

const std::vector<HarnessAction>& DeletionHarnessActions();
const std::array<int, 7>& DeletedSelectionCases();

// A selection between two random places of a kind chosen at random (in one
// cell, across cells and tables, body text), or grown from one with Shift
// and the caret keys; false when none came of it.
bool SelectAtRandom(UndoHarness& h);
// A random place the caret may take, inside a random cell half of the time
// when the document has tables; the selection restarts there. The caret's
// ordinal.
u32 PlaceAtRandomForEditing(UndoHarness& h);
