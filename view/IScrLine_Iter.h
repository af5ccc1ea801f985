// A position iterator inside one laid-out line: the text-line iterator walks
// a line of text, the table iterator a whole table. It never leaves its line;
// the document position switches lines itself. Moves change the position,
// its pixel point and the character style in effect together; operations
// answering a bool answer whether they moved.
#pragma once

#include "document/ElemPos.h"
#include "win/types.h"

class CharStyle;
class Rectl;

class IScrLine_Iter {
public:
    virtual ~IScrLine_Iter() = default;

    // From the line start to the line end.
    virtual void JumpToLineEnd() = 0;
    virtual const ElemPos& Position() const = 0;
    virtual BlQK* Element() const = 0;
    virtual u32 Offset() const = 0;
    // Where the current element ends inside this line.
    virtual u32 ElementEndOffset() const = 0;
    // The element's cumulative position plus the offset; 0 without an element.
    virtual u32 Ordinal() const = 0;
    virtual bool NextBoundary() = 0;
    virtual bool NextElement() = 0;
    virtual bool PrevElement() = 0;
    virtual bool PrevBoundary() = 0;
    // One unit: a character inside a word, a whole element otherwise.
    virtual bool StepForward() = 0;
    virtual bool StepBack() = 0;
    virtual bool AtLineEnd() const = 0;
    virtual bool AtEnd() const = 0;
    virtual bool AtLineStart() const = 0;
    // The rectangle covered by the rest of the current element.
    virtual bool ElementRestRect(Rectl& r) = 0;
    // The rightmost unit boundary at or left of x (a table uses y too).
    virtual void MoveToPoint(i32 x, i32 y) = 0;
    virtual void MoveToOrdinal(u32 ordinal) = 0;
    virtual const CharStyle* Style() const = 0;
    // Strictly inside an element: offset neither 0 nor the element's length.
    virtual bool InsideElement() const = 0;
    // Paints the part of the line inside the clip's horizontal range.
    virtual void PaintPart(const Rectl& clip) = 0;
    virtual const POINT& Point() const = 0;
    // Moves the geometry by a delta; the position stays.
    virtual void Shift(POINT delta) = 0;
    // From the far side of a paragraph end back to where the caret stands at
    // the end of that paragraph.
    virtual void BeforeParagraphEnd() = 0;
    virtual i32 X() const = 0;
};
