#include "editing/CommandWithAgent.h"

#include "editing/ChangeParagrAgent.h"
#include "editing/StyleChangeAgent.h"
#include "view/SelectionTracker.h"

template <class A>
CommandWithAgent<A>::CommandWithAgent(const SelectionTracker& selection, A* agent) : agent(agent) {
    selection.selection.RangeOrdinals(begin, end);
}

template <class A>
CommandWithAgent<A>::~CommandWithAgent() {
    delete agent;
}

template class CommandWithAgent<StyleChangeAgent>;
template class CommandWithAgent<ChangeParagrAgent>;
