// The tool bar's style display after an edit or a caret move.
#pragma once

class Scroll;

// Shows the element, character style and paragraph style at the caret, or,
// with an active selection, at the first content element from its begin
// on. Nothing without a host or a seated caret.
void ShowStyleOfCaretOrSelection(Scroll& model);
