// The process-wide list of registered views. Every drawing of the document
// goes through it: each view maps document coordinates into its window and
// clips to its pane. Painting holds documentLock for its whole duration.
#pragma once

#include "foundation/Rectl.h"
#include "win/types.h"

class BlQK;
class CharStyle;
class ColourWithInverse;
class IScrollView;
class ScrLine;
class Scroll_Iter;
class StyleParagr;

class ViewList {
public:
    static constexpr i16 kCapacity = 256;

    ViewList();
    ~ViewList();
    ViewList(const ViewList&) = delete;
    ViewList& operator=(const ViewList&) = delete;

    // A full list ("SVDB") stores nothing.
    void AddView(IScrollView* view);
    // A view that is not registered changes nothing.
    void RemoveView(IScrollView* view);
    i16 Count() const { return count; }
    IScrollView* View(i16 i) const { return views[i]; }

    i32 FirstViewWidth() const;
    // The lowest document y shown in any view.
    i32 VisibleBottom() const;
    // The first view scrolls as little as shows the rows top to bottom
    // (exclusive).
    void ShowY(i32 top, i32 bottom);
    // ShowY with the rows of the position's line.
    void ScrollToPosition(const Scroll_Iter& at);
    void LineDown();
    void LineUp();
    void PageDown();
    void PageUp();

    // Broadcasts to every view in order.
    void PaintPaneBackgrounds();
    void RepaintAllBars();
    void RepaintHorizontalBars();
    void RepaintVerticalBars();
    void UpdateHorizontalBars();
    void UpdateVerticalBars();
    void UpdateBars();
    void SetCursorArrow();
    void SetCursorIBeam();
    void SetCursorSizeWE();
    void SetCursorSizeNS();

    // Drawing in document coordinates on the shared context; the caller
    // selects pens and holds the lock unless said.
    void DrawVerticalLine(i32 x, i32 y1, i32 y2);
    void DrawHorizontalLine(i32 y, i32 x1, i32 x2);
    void FillRect(const Rectl& r, const ColourWithInverse& c);
    // Under the lock; inside a table cell only the part within the cell.
    void FillRectInCell(const Scroll_Iter& at, const Rectl& r, const ColourWithInverse& c);
    // Repaints the rectangle at once from the lines in every view.
    void InvalidateRect(const Rectl& r);

    // Painting (each takes the lock).
    void RepaintLineInViews(const ScrLine* line, POINT origin);
    // Paints [from, to) of an element at a document pen point through the
    // off-screen pixmap, one block transfer per view. *lineHeight grows to
    // the part's height.
    void PaintElementPart(BlQK* e, u32 from, u32 to, POINT pen, i32* lineHeight, i32 descent, const CharStyle* style,
                          const StyleParagr* paragraphStyle, const Rectl* clip);
    // The same for the wave picture of a sound block; pen y is the baseline.
    void PaintWavePart(BlQK* e, u32 from, u32 to, POINT pen, i32 ascent, i32 descent, i32 value,
                       const CharStyle* style, const StyleParagr* paragraphStyle, const Rectl* clip);
    // Repaints what a caret bar covered.
    void RepaintCaretArea(const Scroll_Iter& at, const Rectl& r);
    // Redraws the lines from the position's line while the position is below
    // (endElement, endOffset).
    void RepaintRange(const Scroll_Iter& at, BlQK* endElement, u32 endOffset);

    // A vertical line at x = at from y = from to y = to, or a horizontal one
    // at y = at, in every view that shows part of it.
    void DrawAxisLine(bool vertical, i32 at, i32 from, i32 to);
    // Scrolls the first view by one of its steps; nothing without views.
    void StepFirstView(void (IScrollView::*step)());

    i16 capacity = kCapacity;
    i16 count = 0;
    IScrollView** views;
};

// The one view list, published by the workbench; null before.
extern ViewList* viewList;
