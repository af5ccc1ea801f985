// One rendering of the selection into the three clipboard blocks, made by
// one write pass: the own block (header and body), the ANSI text and the
// UTF-16 text, each zero-terminated.
#pragma once

#include "win/memory.h"
#include "win/types.h"

class Selection;

struct RenderedBlocks {
    RenderedBlocks() = default;
    // Frees the blocks it holds.
    ~RenderedBlocks();
    RenderedBlocks(const RenderedBlocks&) = delete;
    RenderedBlocks& operator=(const RenderedBlocks&) = delete;

    HGLOBAL own = nullptr;
    HGLOBAL text = nullptr;     // CF_TEXT: c + 1 bytes
    HGLOBAL unicode = nullptr;  // CF_UNICODETEXT: 2c + 2 bytes
    u32 bodySize = 0;           // the body's bytes; the own block is 9 more
    u32 characters = 0;         // c
};

// Renders the selection into the record: its records written once, the
// tables (as they stand after the records settled them) and the text beside
// them. False, with "Out of memory!" shown and no block kept, when a block
// cannot be had; false with no block kept when the selection cannot write.
bool RenderSelectionToHGlobals(RenderedBlocks& out, Selection& selection);
