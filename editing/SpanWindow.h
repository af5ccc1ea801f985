// The screen lines a move or copy renews: one window over every place it
// touches. When all places lie in one table cell, the window covers that
// cell's lines and the rows follow the cell's new height. Otherwise it
// covers body text from the line holding the leftmost place (a place in a
// table counts from the paragraph end before its table) through the
// paragraph after the rightmost place (after the table of a place in a
// table): tables inside the window are laid out afresh.
#pragma once

#include <initializer_list>

#include "editing/RelayoutWindow.h"
#include "win/types.h"

class BlQK;
class CommandFrame;

class SpanWindow {
public:
    // Before the change: the places as ordinals of the document as it is.
    // Without allowCell the window is always one of body text.
    void Note(const CommandFrame& f, std::initializer_list<u32> places, bool allowCell = true);
    // After the change, with the positions renumbered.
    void Relayout(const CommandFrame& f);

    bool InCell() const { return cell_ != nullptr; }

private:
    RelayoutWindow window_;
    // The start tag of the cell a cell window covers; it stays in place.
    BlQK* cell_ = nullptr;
};
