// The deletion and caret actions of the undo property harness (registered
// with every other family's), for runs of their own; and how many
// selections of each case (SelectionCase) they deleted so far.
#pragma once

#include <array>
#include <vector>

#include "UndoHarness.h"

const std::vector<HarnessAction>& DeletionHarnessActions();
const std::array<int, 7>& DeletedSelectionCases();
