/*
 * Out-of-line construction and destruction for the two agent kinds, instantiated here, and a
 * shared check that the selection is a block of cells.
 */
#include "editing/CommandWithAgent.h"

#include "editing/ChangeParagrAgent.h"
#include "editing/StyleChangeAgent.h"
#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/SelectionTracker.h"

template <class A>
CommandWithAgent<A>::CommandWithAgent(const SelectionTracker& selection, A* agent) : agent(agent) {
    // begin and end come from the selection's range.
    selection.selection.RangeOrdinals(begin, end);
}

template <class A>
CommandWithAgent<A>::~CommandWithAgent() {
    delete agent;
}

void RequireCellBlock(const SelectionTracker& selection, const char* code) {
    const IScrSel* current = selection.selection.Current();
    Requirement(current && current->Kind() == IScrSel::kCellBlock, code);
}

template class CommandWithAgent<StyleChangeAgent>;
template class CommandWithAgent<ChangeParagrAgent>;
