// The positions of a long chain, kept in blocks: runs of about a thousand
// neighbouring elements, each element storing its place inside its block
// and each block where it starts (ElementPosition). A change marks the
// blocks it touches; renumbering walks only those and then moves the start
// of every block, so an edit costs the blocks it touched plus one step per
// block, not one per element of the chain.
//
// Each block also keeps the sums the content fingerprint takes over its
// elements (type code plus twice the length, and the places inside it), so
// that the fingerprint of a renumbered chain is a sum over blocks, and a
// version that changes whenever the place of any element inside it does,
// for whoever caches sums over positions (the view's line signatures).
//
// The chain operations of DataQK and the element kinds that link, unlink,
// split, join or resize elements report to it; an element belongs to a block
// from the moment it is linked into a chain kept this way until it leaves
// that chain. Only the GUI thread changes such a chain, under the document
// lock; other threads read positions under the same lock.
#pragma once

#include <string>
#include <vector>

#include "document/ElementPosition.h"
#include "win/types.h"

class BlQK;

class ChainPositions {
public:
    // Elements per block after a renumbering; larger blocks are cut into
    // pieces of about this size, much smaller ones join a neighbour.
    static constexpr u32 kBlockElements = 1024;

    // The chain that begins at first, numbered from 0 in blocks.
    explicit ChainPositions(BlQK* first);
    // Gives the blocks up; the elements must have left (DetachAll) or be
    // about to be deleted.
    ~ChainPositions();
    ChainPositions(const ChainPositions&) = delete;
    ChainPositions& operator=(const ChainPositions&) = delete;

    // The blocks of the chain that e belongs to; null when e is in none.
    static ChainPositions* Of(const BlQK* e);

    // ---- what the chain operations report
    // The run head..tail has just been linked into this chain. Each of its
    // elements joins the block of the element before the run (of the one
    // after it at the chain's start) and answers the ordinal it answered.
    void Linked(BlQK* head, BlQK* tail);
    // The run head..tail, still linked where it is, is about to leave its
    // chain: each element keeps the ordinal it answers, as a plain number.
    static void Leaving(BlQK* head, BlQK* tail);
    // The length of e changed.
    static void LengthChanged(const BlQK* e);
    // Every element from first on leaves its block, the blocks are given up.
    void DetachAll(BlQK* first);
    // The blocks are given up without touching the elements, which are
    // about to be deleted.
    void Drop();

    // Every element's position exact again, counted from 0 at the chain's
    // first element.
    void Renumber();
    // Whether no change waits for Renumber.
    bool Exact() const { return changed_.empty(); }
    // The sum over the elements of type code + position + 2 x length, with
    // wrap-around, the positions as the elements answer them now.
    u32 ContentSum() const;
    // What is wrong with the blocks of the chain that begins at first (every
    // element in a live block of this chain, blocks contiguous and in chain
    // order, their counts and first elements right), or "".
    std::string Check(const BlQK* first) const;

    // Changes whenever an element joins or leaves the block or its place in
    // the block changes; never the same for two lives of one block number.
    static u64 VersionOf(u32 block);

private:
    u32 NewBlock();
    // A new block linked after `after` (0: at the front).
    u32 NewBlockAfter(u32 after);
    void Release(u32 block);
    void MarkChanged(u32 block);
    // A small block's elements go to a neighbouring block.
    void MergeIntoNeighbour(u32 block);
    // Numbers the block's elements afresh, cutting it into pieces when it
    // grew too large.
    void Walk(u32 block);
    // The block before which a run linked between elements of no block goes.
    u32 BlockBefore(const BlQK* e) const;

    friend void position_blocks::Written(u32 block);

    u32 firstBlock_ = 0;
    u32 lastBlock_ = 0;
    std::vector<u32> changed_;
    // Blocks emptied since the last renumbering: their numbers go back to
    // the pool once no list of this chain names them any more.
    std::vector<u32> released_;
    u32 positionSum_ = 0;
    u32 localSum_ = 0;
};
