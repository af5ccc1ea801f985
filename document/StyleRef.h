// A style reference pairs the character style in force at a paragraph's start
// with its paragraph style. Interned in pool 6; 4 bytes in its stream form.
#pragma once

#include "foundation/ByteStreams.h"
#include "win/types.h"

class CharStyle;
class StyleParagr;

class StyleRef {
public:
    u16 charStyle = 0;
    u16 paragrStyle = 0;

    StyleRef() = default;
    StyleRef(u16 charStyle_, u16 paragrStyle_) : charStyle(charStyle_), paragrStyle(paragrStyle_) {}
    // Reads both indices; the stream's good flag tells whether that worked.
    explicit StyleRef(IRdStream& s);
    StyleRef(const StyleRef&) = default;
    StyleRef& operator=(const StyleRef&) = default;

    bool Equals(const StyleRef& o) const { return charStyle == o.charStyle && paragrStyle == o.paragrStyle; }
    u32 SerializedSize() const { return 4; }
    bool Read(IRdStream& s);
    bool Write(IWrStream& s) const;
    static StyleRef* CreateFromStream(IRdStream& s);

    CharStyle& GetCharStyle() const;
    StyleParagr& GetParagrStyle() const;
    // The paragraph style's CSS, then the character style's.
    bool WriteCss(IWrStream& s) const;
};

// The 16-bit index of a style reference, carried by paragraph tags. Every
// getter checks the index against the style references ("DBFF_0").
class StyleRefIndex {
public:
    u16 index = 0;

    StyleRefIndex() = default;
    explicit StyleRefIndex(u16 i) : index(i) {}

    u16 GetCharStyleIndex() const;
    u16 GetParagrStyleIndex() const;
    CharStyle& GetCharStyle() const;
    StyleParagr& GetParagrStyle() const;
};
