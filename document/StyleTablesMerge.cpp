/*
 * Maps a body's local style indices to global ones on demand. Map answers from a pool's remembered
 * mapping; otherwise it copies the local record, lets a prepare step rewrite the indices the
 * record holds, interns the copy globally and remembers the result. Nested records (the family in
 * a font, the colours and font in a character style, the styles in a reference) are therefore
 * entered before the record that names them. Bad indices and full pools yield the fallbacks fixed
 * by the constructor.
 */
#include "document/StyleTablesMerge.h"

#include "document/DefaultStyles.h"
#include "foundation/Requirement.h"

StyleTablesMerge::StyleTablesMerge(StyleTables& l, StyleTables& g, const DefaultStyles* defaults)
    : local(l),
      global(g),
      names(l.names, g.names),
      fonts(l.fonts, g.fonts),
      colours(l.colours, g.colours),
      margins(l.margins, g.margins),
      paragrStyles(l.paragrStyles, g.paragrStyles),
      charStyles(l.charStyles, g.charStyles),
      styleRefs(l.styleRefs, g.styleRefs) {
    if (!defaults) return;
    fallback.styleRef = defaults->styleRef.index;
    // Each fallback is read from the one before it: the reference gives the character and
    // paragraph styles, the character style gives its font and colours, and the font gives its
    // family. A default that no global pool holds leaves the rest at 0.
    if (g.styleRefs.Holds(fallback.styleRef)) {
        const StyleRef& r = g.styleRefs.Get(fallback.styleRef);
        fallback.charStyle = r.charStyle;
        fallback.paragrStyle = r.paragrStyle;
    }
    if (g.charStyles.Holds(fallback.charStyle)) {
        const CharStyle& c = g.charStyles.Get(fallback.charStyle);
        fallback.font = c.font.value;
        fallback.textColour = c.textColour.value;
        fallback.textBackground = c.textBackground.value;
        fallback.soundColour = c.soundColour.value;
        fallback.soundBackground = c.soundBackground.value;
    }
    if (g.fonts.Holds(fallback.font)) fallback.family = g.fonts.Get(fallback.font).Family();
    // The table fallbacks are taken from the defaults as they stand, without a Holds check.
    fallback.outerMargins = defaults->tableProps.outerMargins;
    fallback.cellPadding = defaults->tableProps.cellPadding;
    fallback.borderColour = defaults->tableProps.borderColour;
}

template <class T, class Prepare>
u16 StyleTablesMerge::Map(StylePoolMerge<T>& part, u16 localIndex, u16 fallbackIndex, Prepare prepare) {
    u16 mapped = part.map.Get(localIndex);
    if (mapped != kNoStyle) return mapped;
    // The fallback is not stored in the map, so every later use of this bad index meets this check
    // again.
    if (!part.local.Holds(localIndex)) {
        if (refuseBadIndices)
            refused = true;
        else
            Requirement(false, "DBFF_0");
        return fallbackIndex;
    }
    // The prepare step works on a copy so that the local record keeps its local indices. The copy
    // must carry global indices before FindOrAdd compares it with global records.
    T copy(part.local.Get(localIndex));
    prepare(copy);
    mapped = part.global.FindOrAdd(copy);
    if (mapped == kNoStyle) {
        refused = true;
        return fallbackIndex;
    }
    part.map.Set(localIndex, mapped);
    return mapped;
}

template <class T>
u16 StyleTablesMerge::Map(StylePoolMerge<T>& part, u16 localIndex, u16 fallbackIndex) {
    return Map(part, localIndex, fallbackIndex, [](T&) {});
}

void StyleTablesMerge::MapFamily(FontDescr& font) { font.SetFamily(Map(names, font.Family(), fallback.family)); }

void StyleTablesMerge::MapCharStyleIndices(CharStyle& style) {
    style.textColour.value = Map(colours, style.textColour.value, fallback.textColour);
    style.textBackground.value = Map(colours, style.textBackground.value, fallback.textBackground);
    style.font.value = Map(fonts, style.font.value, fallback.font, [this](FontDescr& f) { MapFamily(f); });
    style.soundColour.value = Map(colours, style.soundColour.value, fallback.soundColour);
    style.soundBackground.value = Map(colours, style.soundBackground.value, fallback.soundBackground);
}

u16 StyleTablesMerge::MapCharStyleIndex(u16 localIndex) {
    return Map(charStyles, localIndex, fallback.charStyle, [this](CharStyle& c) { MapCharStyleIndices(c); });
}

// A style reference's character style is entered afresh, without the map.
u16 StyleTablesMerge::EnterCharStyleOf(u16 localIndex) {
    if (!local.charStyles.Holds(localIndex)) {
        if (refuseBadIndices)
            refused = true;
        else
            Requirement(false, "DBFF_0");
        return fallback.charStyle;
    }
    CharStyle copy(local.charStyles.Get(localIndex));
    MapCharStyleIndices(copy);
    // FindOrAdd still finds an equal record, so repeated entries share one global index; only the
    // copy and the search are repeated.
    const u16 mapped = global.charStyles.FindOrAdd(copy);
    if (mapped != kNoStyle) return mapped;
    refused = true;
    return fallback.charStyle;
}

void StyleTablesMerge::MapStyleRef(StyleRef& ref) {
    ref.paragrStyle = Map(paragrStyles, ref.paragrStyle, fallback.paragrStyle);
    ref.charStyle = EnterCharStyleOf(ref.charStyle);
}

u16 StyleTablesMerge::MapStyleRefIndex(u16 localIndex) {
    return Map(styleRefs, localIndex, fallback.styleRef, [this](StyleRef& r) { MapStyleRef(r); });
}

void StyleTablesMerge::MapTableProps(TableProps& props) {
    props.outerMargins = Map(margins, props.outerMargins, fallback.outerMargins);
    props.cellPadding = Map(margins, props.cellPadding, fallback.cellPadding);
    props.borderColour = Map(colours, props.borderColour, fallback.borderColour);
}
