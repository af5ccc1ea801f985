// The outer frame of a document: a frame tag opens it and a frame end closes
// it. Neither is ever stored nor fitted into a line.
#pragma once

#include "document/BlQKTypeByteTag.h"

class BlQKTagFrame : public BlQKTypeByteTag<BlQKType::kFrame> {
public:
    BlQK* Clone() const override { return new BlQKTagFrame; }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    // Reports "BTF_notappl4"; *end stays as it was.
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
};

class BlQKTagFrameEnd : public BlQKTypeByteTag<BlQKType::kFrameEnd> {
public:
    // A frame end is never copied: "not applicable" and null.
    BlQK* Clone() const override;
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    // Reports "not applicable"; *end := 1.
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
};
