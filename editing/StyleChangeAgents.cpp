/*
 * Supplies the element tests of the text and sound agents, and the notifying apply and revert of
 * the horizontal wave zoom. The rest of each agent comes from its template.
 */
#include "editing/StyleChangeAgents.h"

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"

BlQKTagStylePostA* NewStylePost(u16 index) { return new BlQKTagStylePostA(index); }

bool StyleChangeAgentOnText::AppliesTo(const BlQK* e) const {
    // A null element is tested as type code 0.
    const u32 t = e ? e->GetTypeCode() : 0;
    return t == BlQKType::kWord || t == BlQKType::kSpace;
}

bool StyleChangeAgentOnSound::AppliesTo(const BlQK* e) const {
    const u32 t = e ? e->GetTypeCode() : 0;
    return t == BlQKType::kLp48 || t == BlQKType::kMp3;
}

void StyleChangeAgentLgWaveDimHoriz::ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style,
                                                    DataQK& document) {
    Apply(first, end, style, document, true);
}

void StyleChangeAgentLgWaveDimHoriz::RevertOverRange(BlQK* first, BlQK* end, const CharStyle&, DataQK& document) {
    // Same walk as the plain agents, with notification on and codes of its own.
    Revert(first, end, document, true, {"SCAFrSF40", "SCAFrSF50", "SCAFrSF60", "SCAFrSF110"});
}
