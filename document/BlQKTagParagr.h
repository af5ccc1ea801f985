// Paragraph tags: the paragraph tag opens a paragraph and carries its style
// reference (the starting character style and the paragraph style); the
// paragraph end closes it and is the visible end-of-paragraph mark, 10
// pixels wide.
#pragma once

#include "document/BlQKTypeByteTag.h"

class BlQKTagTable;

// The grid place reached while walking forward through a table's tags.
struct TableCellCursor {
    BlQK* element;
    i16 column;
    i16 row;
};

// What the table walk needs of the table tags, answered by the table element
// kinds: a row tag's index, and the column after a cell end's cell (its
// column + extra columns + 1).
struct TableTagQueries {
    i16 (*rowIndex)(const BlQK* row);
    i16 (*cellEndNextColumn)(const BlQK* cellEnd);
};
extern TableTagQueries tableTagQueries;

class BlQKTagParagr : public BlQK {
public:
    u16 style;

    // Interns p, c and the pair of their indices in the global tables.
    BlQKTagParagr(const CharStyle& c, const StyleParagr& p);
    explicit BlQKTagParagr(u16 styleRefIndex) : style(styleRefIndex) {}

    bool IsStylePost() const override { return true; }
    // The character style of the style reference ("DBFF_0").
    u16 GetStyleIndex() const override;
    // Enters the pair (c, the current paragraph style) and keeps its index.
    void SetStyleIndex(u16 c) override;

    BlQK* Clone() const override { return new BlQKTagParagr(style); }
    BlQK* ClonePart(u32, u32) const override { return Clone(); }
    u32 GetTypeCode() const override { return BlQKType::kParagr; }
    u32 GetStoredSize() const override { return 3; }
    u32 GetLength() const override { return 1; }
    bool Write(IWrStream* s) override;
    void Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr* paragraphStyle, GrCont* gc,
             i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) override;
    void PushStyle(CharStyleStack* styles) override;
    void PopStyle(CharStyleStack* styles) override;
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
    bool IsStyleTag() const override { return true; }

    BlQKTagParagr* SetCharStyle(u16 c);
    void SetCharStyleValue(const CharStyle& c);
    const CharStyle* GetCharStyleValue() const;
    const StyleParagr* GetParagrStyle() const;
    void SetParagrStyle(const StyleParagr& p);
    // Reads the 2-byte style index over the current one; false on a short read.
    bool ReadPayload(IRdStream* s);

    // Walks cursor forward to the cell (targetColumn, targetRow) of a table.
    static void SeekTableCell(TableCellCursor& cursor, i16 targetColumn, i16 targetRow);

private:
    bool StyleRefInRange() const;
};

class BlQKTagParagrEnd : public BlQKTypeByteTag<BlQKType::kParagrEnd>, public Highlightable {
public:
    static constexpr i32 kWidth = 10;

    BlQK* Clone() const override { return new BlQKTagParagrEnd; }
    BlQK* ClonePart(u32, u32) const override { return nullptr; }
    bool TakesMarks() const override { return true; }
    MarkRange GetMarks() const override { return Range(); }
    void SetMarks(MarkRange marks) override { Keep(marks); }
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
    bool WriteHtml(IWrStream* s, HtmlWalk_Iter* walk) override;
    i32 GetWidthOfPart(u32 from, u32 to, const CharStyle* style, GrCont* gc) override;
    i32 GetWidth(const CharStyle*, GrCont*) override { return kWidth; }
    i32 GetHeight(const CharStyle*, GrCont*) override { return kWidth; }
    i32 GetHeightOfPart(u32, u32, const CharStyle*, GrCont*) override { return kWidth; }
};
