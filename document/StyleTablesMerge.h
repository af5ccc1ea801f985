// The merge of one body's style tables into the global ones. Mapping is lazy:
// a local record enters the global tables only when an element read from the
// body refers to it, and each mapping is remembered, so a local index is
// searched for once. Indices beyond the body's own tables are reported
// ("DBFF_0") and mapped to the default styles, unless the merge refuses bad
// indices (a fragment from another program); nothing outside a pool is
// read. A global pool that would overflow refuses the record and marks the
// merge refused: the body reader must then reject the body.
#pragma once

#include "document/StyleIndexMap.h"
#include "document/StyleTables.h"

class DefaultStyles;

template <class T>
struct StylePoolMerge {
    StylePool<T>& local;
    StylePool<T>& global;
    StyleIndexMap map;

    StylePoolMerge(StylePool<T>& l, StylePool<T>& g) : local(l), global(g) {}
};

class StyleTablesMerge {
public:
    StyleTables& local;
    StyleTables& global;

    // defaults name the global records that bad indices map to; without them
    // index 0 of each global pool stands in.
    StyleTablesMerge(StyleTables& local, StyleTables& global, const DefaultStyles* defaults);
    StyleTablesMerge(const StyleTablesMerge&) = delete;
    StyleTablesMerge& operator=(const StyleTablesMerge&) = delete;

    // The global index for a style post's local character-style index.
    u16 MapCharStyleIndex(u16 localIndex);
    // The global index for a paragraph tag's local style-reference index.
    u16 MapStyleRefIndex(u16 localIndex);
    // Rewrites a table tag's margins and border colour indices.
    void MapTableProps(TableProps& props);

    // Rewrite the indices inside a copy of a local record.
    void MapCharStyleIndices(CharStyle& style);
    void MapFamily(FontDescr& font);
    void MapStyleRef(StyleRef& ref);

    // True once a global pool was too full to take a record the body needs,
    // or, while bad indices are refused, once one was met.
    bool Refused() const { return refused; }
    // An index beyond the body's own tables refuses the merge instead of
    // being reported and mapped to a default.
    bool refuseBadIndices = false;

    StylePoolMerge<StringA> names;
    StylePoolMerge<FontDescr> fonts;
    StylePoolMerge<ColourWithInverse> colours;
    StylePoolMerge<RectMargins> margins;
    StylePoolMerge<StyleParagr> paragrStyles;
    StylePoolMerge<CharStyle> charStyles;
    StylePoolMerge<StyleRef> styleRefs;

private:
    template <class T, class Prepare>
    u16 Map(StylePoolMerge<T>& part, u16 localIndex, u16 fallback, Prepare prepare);
    template <class T>
    u16 Map(StylePoolMerge<T>& part, u16 localIndex, u16 fallback);
    u16 EnterCharStyleOf(u16 localIndex);

    // The global records that bad local indices map to.
    struct Fallbacks {
        u16 styleRef = 0, charStyle = 0, paragrStyle = 0, font = 0, family = 0;
        u16 textColour = 0, textBackground = 0, soundColour = 0, soundBackground = 0;
        u16 outerMargins = 0, cellPadding = 0, borderColour = 0;
    } fallback;
    bool refused = false;
};
