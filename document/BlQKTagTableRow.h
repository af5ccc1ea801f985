// The table end, row start and row end tags. They carry no text; a row tag
// knows its number in its table (from 0), given by the body reader and kept
// by the table operations, never stored.
#pragma once

#include "document/BlQKTypeByteTag.h"

class BlQKTagTable;

class BlQKTagTableEnd : public BlQKTypeByteTag<BlQKType::kTableEnd> {
public:
    BlQKTagTable* table;

    // Sets the table's end link when a table is given.
    explicit BlQKTagTableEnd(BlQKTagTable* t);

    BlQK* Clone() const override { return nullptr; }
    BlQK* ClonePart(u32 from, u32 to) const override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
};

class BlQKTagTableRow : public BlQKTypeByteTag<BlQKType::kRow> {
public:
    i16 index;

    explicit BlQKTagTableRow(i16 i) : index(i) {}

    BlQK* Clone() const override { return nullptr; }
    BlQK* ClonePart(u32 from, u32 to) const override;
    // "\r\n" to the text side streams, then the type byte.
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void AddPayloadSize(PayloadSizeCounters& c) const override {
        c[0] += 1;
        c[2] += 2;
    }
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
};

class BlQKTagTableRowEnd : public BlQKTypeByteTag<BlQKType::kRowEnd> {
public:
    BlQK* Clone() const override { return new BlQKTagTableRowEnd; }
    BlQK* ClonePart(u32 from, u32 to) const override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
};

// "\r\n" to the text side streams of s, if it has them.
void WriteTableLineBreak(IWrStream* s);
