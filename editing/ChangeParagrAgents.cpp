/*
 * Implements the queued paragraph agents and their collection. Apply pushes a field's current
 * value onto the back of saved and writes NewValue. Revert writes back the front value and drops
 * it, so paragraphs must be reverted in the order they were applied. A macro gives each length
 * agent its getter and setter through the field's base class, in points.
 */
#include "editing/ChangeParagrAgents.h"

#include "document/StyleParagr.h"
#include "foundation/Requirement.h"

void ChangeParagrAgentQueued::Apply(StyleParagr& style) {
    saved.Append(Get(style));
    Set(style, NewValue());
}

void ChangeParagrAgentQueued::Revert(StyleParagr& style) {
    Requirement(!saved.IsEmpty(), EmptyQueueCode());
    // An empty queue leaves the style as it is instead of reading a front value that is not there.
    if (saved.IsEmpty())
        return;
    Set(style, saved.FirstValue());
    saved.RemoveFirst();
}

#define PELMARET_LENGTH_AGENT(Name, Field, Code)                                                    \
    u16 Name::Get(const StyleParagr& style) const { return style.Field::Points(); }               \
    void Name::Set(StyleParagr& style, u16 v) const { style.Field::Set(v); }                      \
    const char* Name::EmptyQueueCode() const { return Code; }

PELMARET_LENGTH_AGENT(ChangeParagrAgent_FLineIndent, StyleFirstLineIndentI, "cPAArSP")
PELMARET_LENGTH_AGENT(ChangeParagrAgent_LeftMarg, StyleParagrMarginLeftI, "cPAArSP")
PELMARET_LENGTH_AGENT(ChangeParagrAgent_TopMarg, StyleParagrMarginTopI, "cPAArSP")
PELMARET_LENGTH_AGENT(ChangeParagrAgent_RightMarg, StyleParagrMarginRightI, "cPAArSP")
PELMARET_LENGTH_AGENT(ChangeParagrAgent_LineSpacing, StyleYLineMarginsI, "cPALSrSP")

#undef PELMARET_LENGTH_AGENT

u16 ChangeParagrAgent_Align4::Get(const StyleParagr& style) const { return style.Align(); }
// The alignment travels through the u16 queue and is narrowed back to its u8 field here.
void ChangeParagrAgent_Align4::Set(StyleParagr& style, u16 v) const { style.SetAlign(u8(v)); }
const char* ChangeParagrAgent_Align4::EmptyQueueCode() const { return "cPAArSP"; }

void ChangeParagrAgentColl::Apply(StyleParagr& style) {
    for (auto* n = agents.first; n; n = n->next)
        n->item->Apply(style);
}

// Last to first: two agents of one field give the value back that the
// first of them took.
void ChangeParagrAgentColl::Revert(StyleParagr& style) {
    for (auto* n = agents.last; n; n = n->prev)
        n->item->Revert(style);
}
