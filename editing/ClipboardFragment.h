// The reading side of paste and of drops from other programs: the content
// of a data object (the editor's own block, else UTF-16 text, else ANSI
// text) read into a fragment ready for insertion. Only a well-formed
// fragment comes out; a damaged or malformed own block gives nothing.
#pragma once

#include <memory>

#include "document/DataQK.h"
#include "win/ole.h"

struct ClipboardRead {
    enum Outcome {
        kNothing,   // no format to read, a failed GetData, or no content
        kFragment,  // fragment holds the content
        kRefused,   // the own block is damaged or not a well-formed fragment
    };
    Outcome outcome = kNothing;
    std::unique_ptr<DataQK> fragment;
    // The own block held table cells.
    bool cellsRead = false;
};

// Reads what the data object offers into a new fragment; the styles and
// sound formats of an own block join the global tables.
ClipboardRead ReadDataObjectFragment(IDataObject* data);

// The pieces, each for one block (bytes: the locked block, size: its size):
// an own block (signature, version 4, a length between 9 and the block's
// size, then the body up to that length, read whole); text of at most
// size / 2 UTF-16 units or size bytes, ending at its first NUL (a line
// feed, a carriage return or a CR LF or LF CR pair a paragraph break, a
// tab four spaces). False for a refused own block.
bool ReadOwnBlock(const u8* bytes, size_t size, DataQK& fragment, bool* cellsRead);
void ReadWideTextBlock(const u8* bytes, size_t size, DataQK& fragment);
void ReadAnsiTextBlock(const u8* bytes, size_t size, DataQK& fragment);

// Whether a fragment can be inserted as it is: outside tables paragraph
// ends and paragraph tags alternate, an end first (the fragment starts and
// ends inside a paragraph); a table stands whole, with rows of cells of
// closed paragraphs, between an end and a tag, or at the very start or
// end, where the insertion closes and opens the paragraph around it.
bool FragmentIsWellFormed(const DataQK& fragment);

// Whether the fragment is exactly one whole table: read into a table's cell
// it fills cells; any other fragment that holds cells goes nowhere there.
bool FragmentIsWholeTable(const DataQK& fragment);
