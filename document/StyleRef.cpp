/*
 * Reads and writes a style reference as its character-style index, then its paragraph-style index,
 * each a little-endian u16, and resolves both through the global tables. StyleRefIndex first
 * fetches the reference from the global style-reference pool and then the style from that style's
 * own pool, so each of its getters passes two bounds checks.
 */
#include "document/StyleRef.h"

#include <new>

#include "document/StyleStream.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"

StyleRef::StyleRef(IRdStream& s) { s.good = Read(s) ? 1 : 0; }

bool StyleRef::Read(IRdStream& s) { return ReadStyleU16(s, charStyle) && ReadStyleU16(s, paragrStyle); }

bool StyleRef::Write(IWrStream& s) const { return WriteStyleU16(s, charStyle) && WriteStyleU16(s, paragrStyle); }

StyleRef* StyleRef::CreateFromStream(IRdStream& s) {
    StyleRef* r = new (std::nothrow) StyleRef(s);
    Requirement(r != nullptr, "BSD11");
    // A short read has already cleared good in the constructor, and the half-read record is freed
    // so the pool gets null.
    if (r && !s.good) {
        delete r;
        return nullptr;
    }
    return r;
}

CharStyle& StyleRef::GetCharStyle() const { return globalStyleTables->charStyles.Get(charStyle); }

StyleParagr& StyleRef::GetParagrStyle() const { return globalStyleTables->paragrStyles.Get(paragrStyle); }

bool StyleRef::WriteCss(IWrStream& s) const { return GetParagrStyle().WriteCss(s) && GetCharStyle().WriteCss(s); }

u16 StyleRefIndex::GetCharStyleIndex() const { return globalStyleTables->styleRefs.Get(index).charStyle; }

u16 StyleRefIndex::GetParagrStyleIndex() const { return globalStyleTables->styleRefs.Get(index).paragrStyle; }

CharStyle& StyleRefIndex::GetCharStyle() const { return globalStyleTables->styleRefs.Get(index).GetCharStyle(); }

StyleParagr& StyleRefIndex::GetParagrStyle() const {
    return globalStyleTables->styleRefs.Get(index).GetParagrStyle();
}
