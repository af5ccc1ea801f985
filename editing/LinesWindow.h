// The screen lines a formatting command renews: whole top-level lines (a
// table is one line) from the one holding the change's begin to the end of
// the paragraph holding its end, and, for character styles, one paragraph
// more. Noted before the change, laid out again after it.
//
// Whole lines, because a formatting change reaches past its own elements:
// a word that becomes narrower may flow back onto the line before, and the
// character style a paragraph (or a cell) ends with is the style the next
// paragraph's first line (or the next cell, in grid order) starts with,
// which its layout records. A table is therefore renewed as a whole, from
// the text line before it, which carries the style the table starts with.
#pragma once

#include "editing/NotedLines.h"
#include "win/types.h"

class Scroll;

class LinesWindow : public NotedLines {
public:
    // From the line holding `from` (one line earlier when that line does
    // not start a paragraph; a table line is begun at the text line before
    // it) to the first line that starts a paragraph after the paragraph
    // holding `to` and `moreParagraphs` paragraphs more (none: the end).
    void Note(Scroll* model, u32 from, u32 to, int moreParagraphs);
    // After the change, with the positions renumbered.
    void Relayout(Scroll* model) const;
};
