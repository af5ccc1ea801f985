// The 16-bit index of a character style in the global style tables, with the
// operations that change one attribute by entering a changed copy.
#pragma once

#include "document/CharStyle.h"
#include "document/StylePool.h"

class FontDescr;
class StylePost;

class CharStyleIndex {
public:
    u16 index = 0;

    CharStyleIndex() = default;
    explicit CharStyleIndex(u16 i) : index(i) {}
    explicit CharStyleIndex(const CharStyle& style) { Set(style); }

    // Enters the style and keeps its index.
    u16 Set(const CharStyle& style);
    void Assign(const CharStyleIndex& other) { index = other.index; }

    CharStyle& Get() const;
    bool Equals(const CharStyle& style) const { return Get().Equals(style); }

    bool MatchesStylePost(const StylePost* element) const;
    bool MatchesParagr(const StylePost* element) const { return MatchesStylePost(element); }
    void SetFromStylePost(const StylePost* element);
    void SetFromParagr(const StylePost* element) { SetFromStylePost(element); }

    // The 2-byte payload of a style post.
    static bool ReadIndex(u16& out, IRdStream& s);
    static bool WriteIndex(const u16& in, IWrStream& s);

    // Each answers whether the index changed: false when the style already
    // has the value, else the changed copy is entered and its index kept.
    bool SetTextColour(u16 colourIndex);
    bool SetTextBackground(u16 colourIndex);
    bool SetFontHeight(u16 points);
    bool SetBold(u8 v);
    bool SetItalic(u8 v);
    bool SetUnderline(u8 v);
    bool SetFamily(u16 familyIndex);
    bool SetWaveZoomHoriz(i8 v);
    bool SetWaveZoomVert(i8 v);

private:
    bool Enter(const CharStyle& changed);
    template <class Elem, class V>
    bool ChangeValue(Elem CharStyle::*field, V v);
    template <class V>
    bool ChangeFont(V (FontDescr::*get)() const, void (FontDescr::*set)(V), V v);
};
