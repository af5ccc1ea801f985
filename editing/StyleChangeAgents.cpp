#include "editing/StyleChangeAgents.h"

#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/CharStyleIndex.h"

namespace {

// The style at `index` with one attribute changed through a CharStyleIndex
// setter, which enters the changed copy (and a changed font descriptor) in
// the style tables and answers whether the index changed.
template <class V>
u16 Changed(u16 index, bool (CharStyleIndex::*set)(V), V v) {
    CharStyleIndex c(index);
    (c.*set)(v);
    return c.index;
}

template <class V>
BlQKTagStylePostA* PostIfChanged(u16 index, bool (CharStyleIndex::*set)(V), V v) {
    CharStyleIndex c(index);
    if (!(c.*set)(v))
        return nullptr;
    return new BlQKTagStylePostA(c.index);
}

}  // namespace

bool StyleChangeAgentOnText::AppliesTo(const BlQK* e) const {
    const u32 t = e ? e->GetTypeCode() : 0;
    return t == BlQKType::kWord || t == BlQKType::kSpace;
}

bool StyleChangeAgentOnSound::AppliesTo(const BlQK* e) const {
    const u32 t = e ? e->GetTypeCode() : 0;
    return t == BlQKType::kLp48 || t == BlQKType::kMp3;
}

#define PELMARET_STYLE_AGENT(Agent, Setter, Type)                                  \
    u16 Agent::MakeStyle(u16 index) const { return Changed<Type>(index, &CharStyleIndex::Setter, value); } \
    BlQKTagStylePostA* Agent::MakeStyleIfChanged(u16 index) const {                \
        return PostIfChanged<Type>(index, &CharStyleIndex::Setter, value);         \
    }

PELMARET_STYLE_AGENT(StyleChangeAgentFont_StringA, SetFamily, u16)
PELMARET_STYLE_AGENT(StyleChangeAgentFont_Height, SetFontHeight, u16)
PELMARET_STYLE_AGENT(StyleChangeAgentFont_Bold, SetBold, u8)
PELMARET_STYLE_AGENT(StyleChangeAgentFont_Italic, SetItalic, u8)
PELMARET_STYLE_AGENT(StyleChangeAgentFont_Underl, SetUnderline, u8)
PELMARET_STYLE_AGENT(StyleChangeAgentColorTxt, SetTextColour, u16)
PELMARET_STYLE_AGENT(StyleChangeAgentColorTxtBgnd, SetTextBackground, u16)
PELMARET_STYLE_AGENT(StyleChangeAgentLgWaveDimHoriz, SetWaveZoomHoriz, i8)
PELMARET_STYLE_AGENT(StyleChangeAgentLgWaveDimVert, SetWaveZoomVert, i8)

#undef PELMARET_STYLE_AGENT

void StyleChangeAgentLgWaveDimHoriz::ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style,
                                                    DataQK& document) {
    Apply(first, end, style, document, true);
}

void StyleChangeAgentLgWaveDimHoriz::RevertOverRange(BlQK* first, BlQK* end, const CharStyle&, DataQK& document) {
    Revert(first, end, document, true, {"SCAFrSF40", "SCAFrSF50", "SCAFrSF60", "SCAFrSF110"});
}
