// One laid-out screen line: a line of text, pictures and sound blocks, or a
// whole table laid out as one entry. Lines carry their own neighbour links;
// ScrLineList chains them through these and deletes them through the virtual
// destructor.
//
// A line covers the positions from (startElement, startOffset) to
// (endElement, endOffset). A text line never ends at offset 0: that end is
// stored as the end of the element before it.
#pragma once

#include <cstddef>

#include "foundation/SmallObjectPool.h"
#include "win/types.h"

class BlQK;
class CharStyle;
class CharStyleIndex;
class CharStyleStack;

class IScrLine {
public:
    virtual ~IScrLine() = default;
    // A long document has a line for every few dozen words: lines live in
    // the small object pool, freed with their own size through the
    // virtual destructor.
    static void* operator new(std::size_t bytes) { return pel::SmallAllocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) { pel::SmallFree(block, bytes); }

    virtual bool IsTable() const = 0;
    // Width the line needs, margins included.
    virtual i32 Width() const = 0;
    // Width of its elements alone.
    virtual i32 ContentWidth() const = 0;
    // Space above plus the tallest element.
    virtual i32 Height() const = 0;
    // The tallest element's height.
    virtual i32 ContentHeight() const = 0;
    // Paints the line with its top-left corner at a document point in every
    // registered view.
    virtual void Paint(POINT origin) = 0;
    // A style state handed along must be the one the line starts with; it
    // leaves as the state after the line.
    virtual void AdvanceStyle(CharStyle& style) const = 0;
    virtual void AdvanceStyleIndex(CharStyleIndex& index) const = 0;
    // Resets the stack to the start style and pushes every style tag that
    // begins inside the line.
    virtual void ReplayStyles(CharStyleStack& stack) const = 0;
    // From the state after the line back to its start style.
    virtual void RewindStyles(CharStyleStack& stack) const = 0;
    virtual const CharStyle* StartStyle() const { return StartCharStyle(); }
    virtual const CharStyle* StartCharStyle() const = 0;
    // A cheap fingerprint of the line's extent and geometry.
    virtual u32 Signature() const;

    IScrLine* prev = nullptr;
    IScrLine* next = nullptr;
    BlQK* startElement = nullptr;
    u32 startOffset = 0;
    BlQK* endElement = nullptr;
    u32 endOffset = 0;

    u32 StartOrdinal() const;
    u32 EndOrdinal() const;

    // The group of neighbouring lines whose sums the document view model
    // keeps together (LineSums); 0 outside its list.
    u32 lineGroup = 0;
};
