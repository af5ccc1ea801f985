// The laid-out content of one table cell: its own list of screen lines,
// broken from the paragraph after the cell tag up to the cell end at the
// cell's width less its padding. A small counterpart of the document view
// model; it owns its lines.
#pragma once

#include "document/ElemPos.h"
#include "foundation/ElWithSizes.h"
#include "foundation/Rectl.h"
#include "view/ScrLineList.h"

class BlQK;
class BlQKTagParagr;
class CharStyle;
class ColourWithInverse;
class DataQK;
class GrCont;
class ScrLine;
class ViewList;

class ScrollS : public ElWithH2W {
public:
    ScrollS(DataQK* document, BlQK* firstElement, i32 endKind, GrCont* gc, ViewList* views);
    ~ScrollS() override;
    ScrollS(const ScrollS&) = delete;
    ScrollS& operator=(const ScrollS&) = delete;

    // Nothing when w is the current width; else lays everything out again
    // from *running, which leaves as the style after the content.
    void SetWidthAndRelayout(i32 w, CharStyle* running);
    // Always lays out again, from the default character style.
    void SetWidthAndRelayoutDefault(i32 w);
    void RelayoutAll(BlQK* first, CharStyle* running);
    // Replaces the lines from firstLine up to keptLine (null: to the end) by
    // lines broken from *position; point.y advances by each new line.
    void RelayoutRange(ElemPos* position, ScrLine* firstLine, POINT* point, ScrLine* keptLine);
    // The same, painting each new line in every view at the running point,
    // and the kept lines below when they moved from oldKeptOrigin.
    void RelayoutRangeAndPaint(ElemPos* position, ScrLine* firstLine, POINT* point, ScrLine* keptLine,
                               POINT oldKeptOrigin);

    void InvalidateRect(const Rectl& r);
    void FillRect(const Rectl& r, const ColourWithInverse& c);
    void CheckLineChain() const;
    // Walking back from line (included): the first line starting a paragraph.
    static ScrLine* ParagraphStartLine(ScrLine* line);
    static BlQKTagParagr* ParagraphOfLine(ScrLine* line);
    u32 Signature() const;

    ScrLine* FirstLine() const;
    ScrLine* LastLine() const;
    i32 LineCount() const;
    GrCont* Context() const { return grCont; }
    BlQK* FirstElement() const { return firstElement; }

    ScrLineList lines;
    DataQK* document;
    BlQK* firstElement;
    i32 endKind;
    BlQK* endElement = nullptr;
    GrCont* grCont;
    ViewList* viewList;

private:
    // Breaks lines from *position until the end kind or `stop`, inserting
    // each before `before` (null: appending); paints them when asked.
    void BreakLines(ElemPos* position, CharStyle* running, BlQKTagParagr* paragraph, const ElemPos* stop,
                    ScrLine* before, POINT* point, bool paint);
    // The body of both relayouts of a range: deletes firstLine up to keptLine
    // and breaks new lines in their place from *position.
    void ReplaceLines(ElemPos* position, ScrLine* firstLine, POINT* point, ScrLine* keptLine, bool paint);
    void SumHeight();
};
