// The position field of an element: the ordinal of its first position.
//
// In most chains it is stored as it is. In a chain kept in position blocks
// (ChainPositions: the open document, whose elements number in the
// millions) the element stores its place relative to the start of its
// block, and the block stores where it starts; an edit then renumbers the
// blocks it touched and moves the start of every later block, not every
// later element. Reading the field gives the ordinal either way; writing
// it sets the ordinal the element answers until the chain is renumbered.
//
// The field cannot be copied: a copy would follow its block's start, so
// whoever keeps an ordinal keeps it as a number.
#pragma once

#include "win/types.h"

namespace position_blocks {

constexpr u32 kPageBits = 12;
constexpr u32 kPageSize = 1u << kPageBits;
constexpr u32 kPages = 4096;

// Where each block starts, in pages that never move once made; block 0 is
// no block.
extern u32* startPages[kPages];

inline u32 StartOf(u32 block) { return startPages[block >> kPageBits][block & (kPageSize - 1)]; }

// A position of the block was written directly.
void Written(u32 block);

}  // namespace position_blocks

class ElementPosition {
public:
    ElementPosition() = default;
    ElementPosition(const ElementPosition&) = delete;
    ElementPosition& operator=(const ElementPosition&) = delete;

    operator u32() const { return block_ ? rel_ + position_blocks::StartOf(block_) : rel_; }
    ElementPosition& operator=(u32 ordinal) {
        if (block_) {
            rel_ = ordinal - position_blocks::StartOf(block_);
            position_blocks::Written(block_);
        } else {
            rel_ = ordinal;
        }
        return *this;
    }

    // The block the element belongs to (0: none) and its place in it.
    u32 Block() const { return block_; }
    u32 InBlock() const { return rel_; }

private:
    friend class ChainPositions;

    u32 rel_ = 0;
    u32 block_ = 0;
};
