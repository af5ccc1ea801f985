// What a document uses when nothing else is said: the style reference of new
// paragraphs, the properties of new tables, and the view's page and caret
// colours. Entering them into the global tables is a find-or-add each time,
// so rebuilding without clearing adds nothing.
#pragma once

#include "document/StyleRef.h"
#include "document/StyleTables.h"
#include "document/TableProps.h"

class DefaultStyles {
public:
    // Stands for the default style reference wherever a StyleRefIndex is
    // expected (styleRef.GetCharStyle() is the document's default style).
    StyleRefIndex styleRef;
    TableProps tableProps;
    ColourWithInverse background;
    ColourWithInverse caret;

    // Enters the defaults into the global tables.
    DefaultStyles();
    DefaultStyles(const DefaultStyles&) = delete;
    DefaultStyles& operator=(const DefaultStyles&) = delete;

    void Rebuild();

    static i8 DefaultWaveZoomHoriz() { return 0; }
    static i8 DefaultWaveZoomVert() { return 0; }
};

// Set by the workbench right after constructing its DefaultStyles.
extern DefaultStyles* defaultStyles;
