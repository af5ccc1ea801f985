/*
 * Keeps paragraph lengths as points, each with a 16-bit pixel copy, plus an alignment. Each length
 * base converts on Set and Recompute, along X or Y as its Horizontal flag says. StyleParagr
 * copies, compares, streams and writes CSS for the five lengths and the alignment in one fixed
 * order.
 */
#include "document/StyleParagr.h"

#include <cstdio>

#include "document/StyleDevice.h"
#include "document/StyleStream.h"

template <int Item, bool Horizontal>
void StyleParagrLengthI<Item, Horizontal>::Recompute() {
    i32 p = Horizontal ? StylePointsToPixelsX(value) : StylePointsToPixelsY(value);
    // Pixels are kept in 16 bits: a huge length saturates instead of wrapping.
    if (p > 0x7FFF) p = 0x7FFF;
    if (p < -0x8000) p = -0x8000;
    pixels = static_cast<i16>(p);
}

template <int Item, bool Horizontal>
void StyleParagrLengthI<Item, Horizontal>::Set(u16 points) {
    value = points;
    Recompute();
}

// Explicit instantiations are needed because the member definitions live only in this file; items
// 0, 1 and 4 convert horizontally, and items 2 and 3 vertically.
template class StyleParagrLengthI<0, true>;
template class StyleParagrLengthI<1, true>;
template class StyleParagrLengthI<2, false>;
template class StyleParagrLengthI<3, false>;
template class StyleParagrLengthI<4, true>;

void StyleParagr::Assign(const StyleParagr& o) {
    // Going through Set recomputes each pixel value instead of copying it.
    StyleParagrMarginLeftI::Set(o.MarginLeft());
    StyleParagrMarginRightI::Set(o.MarginRight());
    StyleParagrMarginTopI::Set(o.MarginTop());
    StyleYLineMarginsI::Set(o.LineMargin());
    StyleFirstLineIndentI::Set(o.FirstLineIndent());
    SetAlign(o.Align());
}

bool StyleParagr::Equals(const StyleParagr& o) const {
    // Only points and alignment are compared, since the pixel values follow from them.
    return MarginLeft() == o.MarginLeft() && MarginRight() == o.MarginRight() && MarginTop() == o.MarginTop() &&
           LineMargin() == o.LineMargin() && FirstLineIndent() == o.FirstLineIndent() && Align() == o.Align();
}

void StyleParagr::RecomputeAll() {
    StyleParagrMarginLeftI::Recompute();
    StyleParagrMarginRightI::Recompute();
    StyleParagrMarginTopI::Recompute();
    StyleYLineMarginsI::Recompute();
    StyleFirstLineIndentI::Recompute();
}

bool StyleParagr::Write(IWrStream& s) const {
    // Writes the five lengths and then the alignment, in the order Read takes them.
    return WriteStyleU16(s, MarginLeft()) && WriteStyleU16(s, MarginRight()) && WriteStyleU16(s, MarginTop()) &&
           WriteStyleU16(s, LineMargin()) && WriteStyleU16(s, FirstLineIndent()) && WriteStyleU8(s, Align());
}

// Item names the length's base class, so item.Set reaches that length's own Set through *this.
template <class Item>
static bool ReadLength(IRdStream& s, Item& item) {
    u16 points;
    if (!ReadStyleU16(s, points)) return false;
    item.Set(points);
    return true;
}

bool StyleParagr::Read(IRdStream& s) {
    u8 align;
    // A failed read returns false with the lengths read so far already set and the alignment
    // unchanged.
    if (!ReadLength<StyleParagrMarginLeftI>(s, *this) || !ReadLength<StyleParagrMarginRightI>(s, *this) ||
        !ReadLength<StyleParagrMarginTopI>(s, *this) || !ReadLength<StyleYLineMarginsI>(s, *this) ||
        !ReadLength<StyleFirstLineIndentI>(s, *this) || !ReadStyleU8(s, align))
        return false;
    SetAlign(align);
    return true;
}

StyleParagr* StyleParagr::CreateFromStream(IRdStream& s) { return NewStyleRecordFromStream<StyleParagr>(s, nullptr); }

bool StyleParagr::WriteCss(IWrStream& s) const {
    // An alignment of 4 or more writes an empty text-align value, and margin-bottom is always 0pt.
    static const char* const kAlign[] = {"left;", "center;", "right;", "justify;"};
    char text[256];
    const int n = std::snprintf(text, sizeof text,
                                "margin-left:%upt;margin-right:%upt;margin-top:%upt;margin-bottom:0pt;"
                                "text-indent:%upt;text-align:%s ",
                                static_cast<unsigned>(MarginLeft()), static_cast<unsigned>(MarginRight()),
                                static_cast<unsigned>(MarginTop()), static_cast<unsigned>(FirstLineIndent()),
                                Align() < 4 ? kAlign[Align()] : "");
    return n > 0 && s.Write(text, static_cast<u32>(n));
}
