/*
 * Changes a character style that is held by its interned index. Each setter reads the pooled style
 * and answers false when the attribute already has the value; otherwise it edits a copy and
 * interns it with FindOrAdd, keeping the resulting index. Font attributes go one level deeper: a
 * changed FontDescr is interned first and its index stored in the copy.
 */
#include "document/CharStyleIndex.h"

#include "document/FontDescr.h"
#include "document/StylePost.h"
#include "document/StyleStream.h"
#include "document/StyleTables.h"

u16 CharStyleIndex::Set(const CharStyle& style) {
    const u16 added = globalStyleTables->charStyles.FindOrAdd(style);
    // When interning fails (kNoStyle), the old index stays and is the one answered.
    if (added != kNoStyle) index = added;
    return index;
}

CharStyle& CharStyleIndex::Get() const { return globalStyleTables->charStyles.Get(index); }

bool CharStyleIndex::MatchesStylePost(const StylePost* e) const { return e->GetStyleIndex() == index; }

void CharStyleIndex::SetFromStylePost(const StylePost* e) { index = e->GetStyleIndex(); }

bool CharStyleIndex::ReadIndex(u16& out, IRdStream& s) { return ReadStyleU16(s, out); }

bool CharStyleIndex::WriteIndex(const u16& in, IWrStream& s) { return WriteStyleU16(s, in); }

bool CharStyleIndex::Enter(const CharStyle& changed) {
    const u16 before = index;
    Set(changed);
    // False either when the changed style interns to the index already held or when interning
    // fails and Set keeps the old one.
    return index != before;
}

template <class Elem, class V>
bool CharStyleIndex::ChangeValue(Elem CharStyle::*field, V v) {
    if ((Get().*field).value == v) return false;
    // A copy is made because Get answers a reference into the shared pool, which other indices may
    // name.
    CharStyle copy(Get());
    (copy.*field).value = v;
    return Enter(copy);
}

template <class V>
bool CharStyleIndex::ChangeFont(V (FontDescr::*get)() const, void (FontDescr::*set)(V), V v) {
    CharStyle copy(Get());
    FontDescr font(copy.font.GetFontDescr());
    if ((font.*get)() == v) return false;
    (font.*set)(v);
    const u16 fontIndex = globalStyleTables->fonts.FindOrAdd(font);
    // A font that cannot be interned leaves the style untouched.
    if (fontIndex == kNoStyle) return false;
    copy.font.value = fontIndex;
    return Enter(copy);
}

bool CharStyleIndex::SetTextColour(u16 c) { return ChangeValue(&CharStyle::textColour, c); }
bool CharStyleIndex::SetTextBackground(u16 c) { return ChangeValue(&CharStyle::textBackground, c); }
// The zoom is compared and stored as its byte, so -2 becomes 0xFE.
bool CharStyleIndex::SetWaveZoomHoriz(i8 v) { return ChangeValue(&CharStyle::waveHoriz, static_cast<u8>(v)); }
bool CharStyleIndex::SetWaveZoomVert(i8 v) { return ChangeValue(&CharStyle::waveVert, static_cast<u8>(v)); }
bool CharStyleIndex::SetFontHeight(u16 points) { return ChangeFont(&FontDescr::Height, &FontDescr::SetHeight, points); }
bool CharStyleIndex::SetBold(u8 v) { return ChangeFont(&FontDescr::Bold, &FontDescr::SetBold, v); }
bool CharStyleIndex::SetItalic(u8 v) { return ChangeFont(&FontDescr::Italic, &FontDescr::SetItalic, v); }
bool CharStyleIndex::SetUnderline(u8 v) { return ChangeFont(&FontDescr::Underline, &FontDescr::SetUnderline, v); }
bool CharStyleIndex::SetFamily(u16 family) { return ChangeFont(&FontDescr::Family, &FontDescr::SetFamily, family); }
