// Small questions and steps the deletion commands share: element kinds,
// the character style in force before an element, renumbering after a
// change, and the element a position stands on.
#pragma once

#include "document/BlQK.h"
#include "win/types.h"

class CommandFrame;
class DataQK;
class IScrLine;
class RelayoutWindow;
class Scroll_Iter;

namespace DeletionHelpers {

inline u32 TypeOf(const BlQK* e) { return e ? e->GetTypeCode() : 0; }
bool IsTableTagType(const BlQK* e);

// The index of the character style in force just before e: that of the
// nearest style tag (style post or paragraph tag) before it.
u16 StyleIndexBefore(const BlQK* e);
// Whether two character style indices name equal styles.
bool SameStyle(u16 a, u16 b);

// Splits the word e when offset lies strictly inside it; the element the
// place now starts (e itself at offset 0).
BlQK* SplitAt(DataQK& document, BlQK* e, u32 offset);

// The number of lines after `from` up to and including `to` (both lines of
// the same list) that start a paragraph or a table: how many paragraphs a
// window noted at `from` must reach past to end after `to`'s paragraph.
int ParagraphStartsBetween(const IScrLine* from, const IScrLine* to);
// The line a position stands on: its cell's line inside a cell, else its
// screen line (a table line on a table).
IScrLine* LineOf(const Scroll_Iter& at);

// Do's last steps once a run is out of the chain after `before`: the
// elements on both sides of the gap joined, the positions renumbered and
// the lines noted in w laid out again. The gap's ordinal.
u32 CloseGap(CommandFrame& f, RelayoutWindow& w, BlQK* before);
// Undo's first steps where a deleted run goes back into the gap at
// `ordinal`: the element there must start at the gap or be a word holding
// it, or, with `addedPost`, be the style post Do put there; `ready` says
// the command still holds what goes back. The lines are noted in w from
// the line before the one holding that element (the head of a word split
// there may fit on it), the word is split at the gap and the post taken
// out. The element the run goes back before, or null (reported as `code`,
// nothing changed).
BlQK* ReopenGap(CommandFrame& f, RelayoutWindow& w, u32 ordinal, bool addedPost, bool ready, const char* code);

}  // namespace DeletionHelpers
