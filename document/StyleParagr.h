// A paragraph style: left and right margins, space above, extra space per
// line and first-line indent in points (each with its pixels at the current
// zoom), and the alignment. Interned in pool 4; 11 bytes in its stream form.
#pragma once

#include "document/StyleElem.h"

// One length of a paragraph style: points as stored, pixels for the layout.
template <int Item, bool Horizontal>
class StyleParagrLengthI : protected StyleElem {
public:
    StyleParagrLengthI() : StyleElem(0) {}
    StyleParagrLengthI(const StyleParagrLengthI&) = default;
    StyleParagrLengthI& operator=(const StyleParagrLengthI&) = default;

    u16 Points() const { return value; }
    i16 Pixels() const { return pixels; }
    // Stores the points and recomputes the pixels.
    void Set(u16 points);
    // Pixels from the stored points at the current zoom.
    void Recompute();

protected:
    friend class StyleParagr;
    i16 pixels = 0;
};

using StyleParagrMarginLeftI = StyleParagrLengthI<0, true>;
using StyleParagrMarginRightI = StyleParagrLengthI<1, true>;
using StyleParagrMarginTopI = StyleParagrLengthI<2, false>;
using StyleYLineMarginsI = StyleParagrLengthI<3, false>;
using StyleFirstLineIndentI = StyleParagrLengthI<4, true>;

// Alignment: 0 left, 1 centre, 2 right, 3 justify.
class StyleAlignI : protected StyleElemCh {
public:
    StyleAlignI() : StyleElemCh(0) {}
    u8 Align() const { return value; }
    void SetAlign(u8 a) { value = a; }

protected:
    friend class StyleParagr;
};

class StyleParagr : public StyleParagrMarginLeftI,
                    public StyleParagrMarginRightI,
                    public StyleParagrMarginTopI,
                    public StyleYLineMarginsI,
                    public StyleFirstLineIndentI,
                    public StyleAlignI {
public:
    // Every point, pixel and alignment value 0.
    StyleParagr() = default;
    // Copies points and pixels as they are.
    StyleParagr(const StyleParagr&) = default;
    StyleParagr& operator=(const StyleParagr&) = delete;
    ~StyleParagr() override = default;
    u32 AttributeMask() const override { return 0; }

    u16 MarginLeft() const { return StyleParagrMarginLeftI::Points(); }
    u16 MarginRight() const { return StyleParagrMarginRightI::Points(); }
    u16 MarginTop() const { return StyleParagrMarginTopI::Points(); }
    u16 LineMargin() const { return StyleYLineMarginsI::Points(); }
    u16 FirstLineIndent() const { return StyleFirstLineIndentI::Points(); }

    // The five lengths through Set (pixels for the current zoom) and the
    // alignment.
    void Assign(const StyleParagr& other);
    // Points and alignment; pixels are not compared.
    bool Equals(const StyleParagr& other) const;
    void RecomputeAll();

    u32 SerializedSize() const { return 11; }
    bool Write(IWrStream& s) const;
    bool Read(IRdStream& s);
    static StyleParagr* CreateFromStream(IRdStream& s);

    // "margin-left:…pt;…text-align:…; " ending with one space.
    bool WriteCss(IWrStream& s) const;
};
