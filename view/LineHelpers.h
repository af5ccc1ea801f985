// Small functions over screen lines shared by line breaking, relayout, the
// position iterators and the editing commands: how a line starts and ends,
// the paragraph a line belongs to, comparisons of line starts, style state
// replayed over a run of lines, and the repair of line starts and ends after
// the document split or joined an element.
#pragma once

#include "win/types.h"

class BlQK;
class BlQKTagParagr;
class CharStyle;
class CharStyleIndex;
class CharStyleStack;
class IScrLine;
class ScrLine;
class StyleParagr;

// The character style a layout starts from: the document's default, or
// style 0 while there are no defaults.
CharStyle LayoutStartCharStyle();
// Zero margins, left aligned: for text met before any paragraph tag (a
// broken layout, reported by the caller).
const StyleParagr& PlainParagraphStyle();

bool StartsParagraph(const IScrLine* line);
bool EndsParagraph(const IScrLine* line);
bool EndsWithoutParagraphEnd(const IScrLine* line);
bool IsNotFrameEndLine(const IScrLine* line);

// Walking back from line (itself included): the first line that starts with
// a paragraph tag; null when there is none.
ScrLine* FindParagraphStartLine(IScrLine* line);
// That line's paragraph tag.
BlQKTagParagr* FindLineParagraph(IScrLine* line);

bool StartPositionLess(const IScrLine* a, const IScrLine* b);
bool StartPositionLessOrEqual(const IScrLine* a, const IScrLine* b);
bool StartPositionEqual(const IScrLine* a, const IScrLine* b);

// Style state carried over the lines first..last (stopping at the list end).
void ApplyToElementRun(CharStyle& style, IScrLine* first, IScrLine* last);
void ReplayStylesOverRun(CharStyleStack& stack, IScrLine* first, IScrLine* last);
void AdvanceStyleIndexOverRun(CharStyleIndex& index, IScrLine* first, IScrLine* last);

// After the document split e (now of its new length) with its tail after it.
void ReplaceAfterSplit(IScrLine* line, BlQK* e);
// After the document joined e into p, p having had shift positions before.
void ReplaceAfterJoin(IScrLine* line, BlQK* p, BlQK* e, u32 shift);
