// The screen lines a command renews around the place it changes, noted
// before the change and laid out again after it. In body text the window
// runs from a line of the changed paragraph to the first line after it
// (that line and every line below stay); inside a table cell it is the
// same over the cell's own lines, and afterwards the rows follow the
// cell's new height.
//
// The window's first line must start at an element the change keeps: a
// command starts it at or before the first element it may delete, split or
// join (fromOrdinal below).
#pragma once

#include "editing/NotedLines.h"
#include "win/types.h"

class Scroll;
class ScrollS;
class Scroll_Iter;

class RelayoutWindow : public NotedLines {
public:
    // From the line holding fromOrdinal (at or before at's line, inside
    // at's paragraph) and `linesBefore` lines more of that paragraph, up to
    // the first line after at's paragraph and `moreParagraphs` paragraphs
    // after it (none: to the end). `at` lies in body text or inside a cell.
    void Note(const Scroll_Iter& at, u32 fromOrdinal, int linesBefore = 0, int moreParagraphs = 0);
    // The window of an insertion at `at`: from the line before at's line
    // with `flowBack` (a blank may let a word flow back onto the line
    // before) and when `at` is its line's first position (what is inserted
    // there comes before the line's first element); and when the insertion
    // splits the element there (`splits`), from the line before the one
    // holding the element's start, since the head of a word broken across
    // lines may move back.
    void NoteInsertion(const Scroll_Iter& at, bool flowBack, bool splits);
    // NoteInsertion, splitting where `at` stands inside an element: that
    // element is split at `at`, so that what is inserted goes between two.
    void NoteInsertionAndSplit(Scroll_Iter& at, bool flowBack);
    // After the change, with the positions renumbered: lays the window out
    // again and paints it. In a cell, `ordinal` is a place in that cell as
    // it is now; the rows, the document height and what moved below follow.
    void Relayout(Scroll* model, u32 ordinal);

    bool InCell() const { return cell_ != nullptr; }

private:
    ScrollS* cell_ = nullptr;
    i32 cellHeight_ = 0;
    bool cellTopAligned_ = true;
};
