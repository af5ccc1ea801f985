// What the Find/Replace dialog's buttons do to the view model, apart from
// the dialog: each stops playback and recording first (outside
// documentLock), then searches from the selection or the caret, and
// replaces a selection of plain text by the find state's replacement text
// through the view model's host, one undoable command per replacement. The
// texts are taken from the find state.
#pragma once

#include "win/types.h"

class Scroll;

// Selects the next hit forward or backward; false (no selection, the caret
// where the search began) when there is none.
bool FindAndSelect(Scroll& scroll, bool forward, bool caseSensitive);
// Replaces the selection when it is plain text (a simple interval: both ends
// in body text or both in one cell), then searches on from the caret, which
// a replacement leaves at the begin of the inserted text. Whether a hit is
// selected.
bool ReplaceAndFindNext(Scroll& scroll, bool forward, bool caseSensitive);
// From the selection, or else from the next hit, replaces every hit up to
// the document's end, each as its own command; the search goes on just
// after each inserted text, so the run ends after one pass. The number of
// replacements made.
u32 ReplaceAllToEnd(Scroll& scroll, bool caseSensitive);
