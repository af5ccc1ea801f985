// The seven interning tables of the styles, in their stream order: font
// family names, font descriptors, colours, margins, paragraph styles,
// character styles and style references. The document always uses the one
// process-wide instance; a body read from a file or the clipboard brings its
// own, merged into the global one as its elements use it.
#pragma once

#include "document/CharStyle.h"
#include "document/FontDescr.h"
#include "document/StyleColours.h"
#include "document/StyleNames.h"
#include "document/StyleParagr.h"
#include "document/StylePool.h"
#include "document/StyleRef.h"
#include "document/TableProps.h"

class StyleTables {
public:
    StylePool<StringA> names;
    StylePool<FontDescr> fonts;
    StylePool<ColourWithInverse> colours;
    StylePool<RectMargins> margins;
    StylePool<StyleParagr> paragrStyles;
    StylePool<CharStyle> charStyles;
    StylePool<StyleRef> styleRefs;

    StyleTables() = default;
    ~StyleTables() = default;
    StyleTables(const StyleTables&) = delete;
    StyleTables& operator=(const StyleTables&) = delete;

    void Clear();
    u32 SerializedSize() const;
    bool Write(IWrStream& s) const;
    // Reads the stream form pool by pool; false at the first short read or
    // bad record, with what was read so far kept (Clear is always safe).
    bool Read(IRdStream& s);
    // Renews the fonts and paragraph pixels after the display zoom changed.
    void RefreshDeviceUnits();
};

// The global tables, created empty at start-up and kept for the whole run.
extern StyleTables* globalStyleTables;
