// A screen line of text, pictures and sound blocks, broken to the width of
// its owner (the document view model or a table cell's content), aligned and
// justified by its paragraph style, and drawn into the shared graphics
// context. Its fields do not change after construction.
#pragma once

#include "document/ElemPos.h"
#include "view/IScrLine.h"

class DataQK;
class ElWithH2W;
class GrCont;
class StyleParagr;

class ScrLine : public IScrLine {
public:
    // Breaks one line from *pos. On return *pos is where the next line starts
    // and *running the character style in effect there. Breaking stops
    // before an element of type endKind, which is stored in *endElement.
    ScrLine(ElWithH2W* owner, ElemPos* pos, CharStyle* running, const StyleParagr* paragraphStyle, i32 endKind,
            BlQK** endElement, DataQK* document);

    bool IsTable() const override { return false; }
    i32 Width() const override { return usedWidth; }
    i32 ContentWidth() const override { return contentWidth; }
    i32 Height() const override { return height; }
    i32 ContentHeight() const override { return tallest; }
    void Paint(POINT origin) override;
    void AdvanceStyle(CharStyle& style) const override;
    void AdvanceStyleIndex(CharStyleIndex& index) const override;
    void ReplayStyles(CharStyleStack& stack) const override;
    void RewindStyles(CharStyleStack& stack) const override;
    const CharStyle* StartCharStyle() const override;
    u32 Signature() const override;

    // Spreads *remaining over the inner spaces of the line.
    void JustifyLine(i32* remaining);
    // Draws the line with its top-left corner at a window point into the
    // shared graphics context; clip: only its horizontal range is used.
    // Callers set the context's clip and hold the document lock.
    void DrawLine(POINT origin, const RECT* clip) const;

    const CharStyle* EndCharStyle() const;
    i32 Descent() const { return descent; }
    i32 SpaceAbove() const { return spaceAbove; }
    i32 X() const { return x; }
    const StyleParagr* ParagraphStyle() const { return paragraphStyle; }
    ElWithH2W* Owner() const { return owner; }

    // A long document holds a line record for every few dozen words: the
    // 32-bit fields stand together so that no padding parts the pointers.
    u16 startStyle = 0;
    u16 endStyle = 0;
    i32 x = 0;
    i32 contentWidth = 0;
    i32 usedWidth = 0;
    i32 spaceAbove = 0;
    i32 tallest = 0;
    i32 descent = 0;
    i32 height = 0;
    ElWithH2W* owner;
    const StyleParagr* paragraphStyle;
};

// Whether a position is past the end of the chain: the form a position takes
// when the chain ran out before the layout met its end kind.
bool IsPastChainEnd(const ElemPos& p);
