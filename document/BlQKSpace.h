// One blank between words: a visible element one position long, as wide as
// a blank in the font of the style in force at its last fit.
#pragma once

#include "document/BlQKTypeByteTag.h"
#include "document/CompactMarks.h"

class BlQKTagSpace : public BlQKTypeByteTag<BlQKType::kSpace> {
public:
    // The extent of a blank is a few pixels: kept in 16 bits, so that the
    // space (the most numerous element of a text) fills a 40-byte block.
    i16 width = 0;
    i16 height = 0;

    BlQKTagSpace() = default;
    ~BlQKTagSpace() override { compact_marks::Forget(this, marks_); }

    BlQK* Clone() const override { return new BlQKTagSpace; }
    BlQK* ClonePart(u32, u32) const override { return nullptr; }
    bool TakesMarks() const override { return true; }
    MarkRange GetMarks() const override { return compact_marks::Get(this, marks_, 1); }
    void SetMarks(MarkRange marks) override { marks_ = u8(compact_marks::Set(this, marks_, 1, marks)); }
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void StepOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void StepBackOver(u32* offset, i32* x, CharStyleStack* styles, GrCont* gc) override;
    void Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent, const CharStyle* style,
               const StyleParagr* paragraphStyle, GrCont* gc) override;
    bool ApplyDisplayStyle(const CharStyle*) override { return true; }
    bool IsContent() const override { return true; }
    void AddPayloadSize(PayloadSizeCounters& c) const override;
    // "&nbsp;" before another space, else " ".
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
    i32 GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;
    i32 GetWidth(const CharStyle*, GrCont*) override { return width; }
    i32 GetHeight(const CharStyle*, GrCont*) override { return height; }
    i32 GetHeightOfPart(u32, u32, const CharStyle*, GrCont*) override { return height; }

private:
    u8 marks_ = compact_marks::kNone;
};
