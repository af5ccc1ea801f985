/*
 * Keeps the positions of a chain's elements in blocks, so that a change renumbers only the blocks
 * it touches. An element's position holds a block id and an offset in that block; block records
 * and each block's start live in global pages indexed by id, and a chain's blocks form a linked
 * list in chain order. Linked and Leaving move elements into and out of blocks as links change,
 * and they, LengthChanged and Written mark blocks changed. Renumber then merges small changed
 * blocks, walks and splits the changed ones, recomputes every start and refreshes the sums that
 * ContentSum reports.
 */
#include "document/ChainPositions.h"

#include <sstream>

#include "document/BlQK.h"
#include "foundation/Requirement.h"

namespace position_blocks {
// Start position of each block by id, in pages allocated zeroed alongside the block pages.
u32* startPages[kPages];
}  // namespace position_blocks

namespace {

using position_blocks::kPageBits;
using position_blocks::kPages;
using position_blocks::kPageSize;

// A block larger than this is cut at the next renumbering; one smaller than
// kSmallest joins a neighbour when they fit together.
constexpr u32 kLargest = 2 * ChainPositions::kBlockElements;
constexpr u32 kSmallest = ChainPositions::kBlockElements / 16;

struct Block {
    ChainPositions* owner = nullptr;
    BlQK* first = nullptr;
    // Ids of the neighbouring blocks in chain order; 0 means none, since id 0 is never issued.
    u32 prev = 0;
    u32 next = 0;
    u32 count = 0;
    // Sum of the lengths: the place just after the block's last element.
    u32 length = 0;
    // Of the elements: sum of their places in the block; sum of type code
    // plus twice the length.
    u32 inBlockSum = 0;
    u32 localSum = 0;
    // Drawn from a counter shared by all chains and bumped at every change, so an unchanged
    // version means an unchanged block.
    u64 version = 0;
    // Set while the block is listed in its owner's changed_, so it is listed only once.
    bool changed = false;
    bool live = false;
};

Block* blockPages[kPages];
// Next id never issued; starting at 1 keeps 0 free to mean no block.
u32 unusedBlocks = 1;
// Ids enter here only at Renumber or Drop, right after their chain's changed_ is cleared, so no
// stale entry there can name a reissued block.
std::vector<u32> freeBlocks;
u64 versions = 0;

// An id's high bits pick the page, its low kPageBits bits the slot.
Block& B(u32 id) { return blockPages[id >> kPageBits][id & (kPageSize - 1)]; }
u32& StartRef(u32 id) { return position_blocks::startPages[id >> kPageBits][id & (kPageSize - 1)]; }

u32 TakeBlockNumber() {
    if (!freeBlocks.empty()) {
        const u32 id = freeBlocks.back();
        freeBlocks.pop_back();
        return id;
    }
    const u32 id = unusedBlocks++;
    const u32 page = id >> kPageBits;
    if (page >= kPages) {
        // Sixteen million blocks hold more elements than ordinals count.
        ReportRequirementFailure("CPbN");
        return 0;
    }
    if (!blockPages[page]) {
        blockPages[page] = new Block[kPageSize];
        // The () zeroes the new starts.
        position_blocks::startPages[page] = new u32[kPageSize]();
    }
    return id;
}

// Per-element term of the content sum: type code plus twice the length.
u32 ElementSum(const BlQK* e) { return e->GetTypeCode() + 2 * e->GetLength(); }

}  // namespace

// Released or ownerless blocks are ignored.
void position_blocks::Written(u32 block) {
    Block& b = B(block);
    if (b.live && b.owner)
        b.owner->MarkChanged(block);
}

// Puts the whole chain in one block, turning each element's position into an offset from that
// block's start of 0, then lets Renumber cut it up; an empty chain gets no blocks.
ChainPositions::ChainPositions(BlQK* first) {
    if (!first)
        return;
    const u32 id = NewBlockAfter(0);
    Block& b = B(id);
    b.first = first;
    for (BlQK* e = first; e; e = e->next) {
        const u32 v = e->position;
        e->position.block_ = id;
        e->position.rel_ = v;
        ++b.count;
    }
    MarkChanged(id);
    Renumber();
}

ChainPositions::~ChainPositions() { Drop(); }

ChainPositions* ChainPositions::Of(const BlQK* e) {
    const u32 id = e->position.block_;
    return id ? B(id).owner : nullptr;
}

// 0 for no block; any change to a block gives it a new version.
u64 ChainPositions::VersionOf(u32 block) { return block ? B(block).version : 0; }

u32 ChainPositions::NewBlock() {
    const u32 id = TakeBlockNumber();
    Block& b = B(id);
    b = Block();
    b.owner = this;
    b.live = true;
    b.version = ++versions;
    StartRef(id) = 0;
    return id;
}

u32 ChainPositions::NewBlockAfter(u32 after) {
    const u32 id = NewBlock();
    Block& b = B(id);
    // after 0 puts the new block first.
    const u32 next = after ? B(after).next : firstBlock_;
    b.prev = after;
    b.next = next;
    if (after)
        B(after).next = id;
    else
        firstBlock_ = id;
    if (next)
        B(next).prev = id;
    else
        lastBlock_ = id;
    return id;
}

void ChainPositions::Release(u32 block) {
    Block& b = B(block);
    if (b.prev)
        B(b.prev).next = b.next;
    else
        firstBlock_ = b.next;
    if (b.next)
        B(b.next).prev = b.prev;
    else
        lastBlock_ = b.prev;
    b.live = false;
    b.first = nullptr;
    b.count = 0;
    b.version = ++versions;
    // The id waits in released_ and becomes reusable only at the next Renumber or Drop.
    released_.push_back(block);
}

void ChainPositions::MarkChanged(u32 block) {
    Block& b = B(block);
    b.version = ++versions;
    if (!b.changed) {
        b.changed = true;
        changed_.push_back(block);
    }
}

// The block of the nearest earlier element of this chain, or 0 if there is none.
u32 ChainPositions::BlockBefore(const BlQK* e) const {
    for (const BlQK* p = e ? e->prev : nullptr; p; p = p->prev)
        if (Of(p) == this)
            return p->position.block_;
    return 0;
}

void ChainPositions::Linked(BlQK* head, BlQK* tail) {
    u32 target = 0;
    bool atFront = false;
    // A run joins the block of the element before it, else that of the element after it and
    // becomes its first; with neither in this chain, a new block goes after the nearest earlier
    // block.
    if (head->prev && Of(head->prev) == this) {
        target = head->prev->position.block_;
    } else if (tail->next && Of(tail->next) == this) {
        target = tail->next->position.block_;
        atFront = true;
    } else {
        // The chain held nothing else (or only elements of no block, which
        // a chain kept in blocks never holds).
        Requirement(firstBlock_ == 0, "CPlN");
        target = NewBlockAfter(BlockBefore(head));
        atFront = true;
    }
    if (!target)
        return;
    Block& b = B(target);
    for (BlQK* e = head;; e = e->next) {
        // An element comes with no block: whatever took it out of its
        // chain said so.
        Requirement(e->position.block_ == 0, "CPlB");
        // With block_ 0, the position reads back the value Leaving kept in rel_; it becomes an
        // offset from the block's start as last renumbered, which Walk later rewrites.
        const u32 v = e->position;
        e->position.block_ = target;
        e->position.rel_ = v - StartRef(target);
        ++b.count;
        // Also stops at the chain's end.
        if (e == tail || !e->next)
            break;
    }
    if (atFront)
        b.first = head;
    MarkChanged(target);
}

// Each element is handled through its own block's owner, and a run may span blocks; a leaving
// element keeps its position in rel_ with block_ 0.
void ChainPositions::Leaving(BlQK* head, BlQK* tail) {
    BlQK* after = tail->next;
    for (BlQK* e = head; e; e = e->next) {
        const u32 id = e->position.block_;
        if (id) {
            Block& b = B(id);
            const u32 v = e->position;
            // A block that started at e now starts at the element after the run if that is still
            // in it; otherwise all the rest of the block leaves with the run and its count reaches
            // 0.
            if (b.first == e)
                b.first = after && after->position.block_ == id ? after : nullptr;
            e->position.block_ = 0;
            e->position.rel_ = v;
            if (--b.count == 0)
                b.owner->Release(id);
            else
                b.owner->MarkChanged(id);
        }
        if (e == tail)
            break;
    }
}

void ChainPositions::LengthChanged(const BlQK* e) {
    if (const u32 id = e->position.block_)
        B(id).owner->MarkChanged(id);
}

// Every element of this chain gets its position back in rel_ with no block, then all blocks are
// freed.
void ChainPositions::DetachAll(BlQK* first) {
    for (BlQK* e = first; e; e = e->next) {
        if (Of(e) != this)
            continue;
        const u32 v = e->position;
        e->position.block_ = 0;
        e->position.rel_ = v;
    }
    Drop();
}

// Ids are reusable at once, as no renumbering remains pending; the sums become 0.
void ChainPositions::Drop() {
    while (firstBlock_)
        Release(firstBlock_);
    changed_.clear();
    for (u32 id : released_)
        freeBlocks.push_back(id);
    released_.clear();
    positionSum_ = localSum_ = 0;
}

// Joins a block into the previous one if their counts together fit in kLargest, else into the
// next; with neither, it stays. Only block ids are rewritten here; offsets wait for the Walk that
// marking into brings.
void ChainPositions::MergeIntoNeighbour(u32 block) {
    Block& b = B(block);
    u32 into = 0;
    if (b.prev && B(b.prev).count + b.count <= kLargest)
        into = b.prev;
    else if (b.next && B(b.next).count + b.count <= kLargest)
        into = b.next;
    if (!into)
        return;
    Block& to = B(into);
    for (BlQK* e = b.first; e && e->position.block_ == block; e = e->next)
        e->position.block_ = into;
    // Merged into the following block, its elements come first.
    if (into == b.next)
        to.first = b.first;
    to.count += b.count;
    b.changed = false;
    Release(block);
    MarkChanged(into);
}

// Renumbers a block's elements by offset and fills in its sums; a block above kLargest is cut into
// ceil(count / kBlockElements) pieces of about equal count. If kBlockElements were 100, 250
// elements would give 3 pieces of 84, 84 and 82.
void ChainPositions::Walk(u32 block) {
    Block& b = B(block);
    b.changed = false;
    const u32 pieces = b.count > kLargest ? (b.count + kBlockElements - 1) / kBlockElements : 1;
    const u32 per = (b.count + pieces - 1) / pieces;
    u32 current = block;
    u32 n = 0, place = 0, inBlock = 0, local = 0;
    auto close = [&] {
        Block& c = B(current);
        c.count = n;
        c.length = place;
        c.inBlockSum = inBlock;
        c.localSum = local;
        c.changed = false;
        c.version = ++versions;
    };
    // Stops at the next block's first element, which still carries its own id while the pieces get
    // new ones.
    for (BlQK* e = b.first; e && e->position.block_ == block; e = e->next) {
        if (n == per && pieces > 1) {
            close();
            current = NewBlockAfter(current);
            B(current).first = e;
            n = place = inBlock = local = 0;
        }
        e->position.block_ = current;
        e->position.rel_ = place;
        // inBlock sums the offsets, local the ElementSum terms.
        inBlock += place;
        local += ElementSum(e);
        place += e->GetLength();
        ++n;
    }
    close();
}

void ChainPositions::Renumber() {
    if (changed_.empty())
        return;
    // Small blocks join a neighbour first, so that the walks below number
    // the blocks that stay.
    for (size_t i = 0; i < changed_.size(); ++i) {
        // changed_.size() is read each round, so a neighbour marked during a merge is visited too.
        const u32 id = changed_[i];
        const Block& b = B(id);
        // Released blocks and ids now owned by another chain are skipped, and a block that is
        // alone is never merged.
        if (b.live && b.owner == this && b.changed && b.count < kSmallest && (b.prev || b.next))
            MergeIntoNeighbour(id);
    }
    for (size_t i = 0; i < changed_.size(); ++i) {
        const u32 id = changed_[i];
        const Block& b = B(id);
        if (b.live && b.owner == this && b.changed)
            Walk(id);
    }
    changed_.clear();
    // Starts follow from the block lengths in order; the position sum adds each block's offset sum
    // plus its count times its start. Blocks of lengths 10 and 6 start at 0 and 10, and a second
    // block with offsets 0, 2 and 5 adds 7 + 3 × 10 = 37.
    u32 at = 0, positions = 0, local = 0;
    for (u32 id = firstBlock_; id; id = B(id).next) {
        const Block& b = B(id);
        StartRef(id) = at;
        positions += b.inBlockSum + b.count * at;
        local += b.localSum;
        at += b.length;
    }
    positionSum_ = positions;
    localSum_ = local;
    for (u32 id : released_)
        freeBlocks.push_back(id);
    released_.clear();
}

u32 ChainPositions::ContentSum() const {
    // With nothing pending, the cached sums are the answer; all sums wrap modulo 2^32.
    if (changed_.empty())
        return positionSum_ + localSum_;
    // Changed blocks are summed over their elements as they answer now.
    u32 sum = 0;
    for (u32 id = firstBlock_; id; id = B(id).next) {
        const Block& b = B(id);
        if (!b.changed) {
            sum += b.localSum + b.inBlockSum + b.count * StartRef(id);
            continue;
        }
        for (const BlQK* e = b.first; e && e->position.block_ == id; e = e->next)
            sum += ElementSum(e) + u32(e->position);
    }
    return sum;
}

// Returns an empty string when the blocks match the chain from first on, else a description of the
// first mismatch: an element outside this chain's live blocks, a wrong count, blocks out of order,
// a block not starting at its first element, or blocks left over.
std::string ChainPositions::Check(const BlQK* first) const {
    std::ostringstream s;
    u32 id = firstBlock_;
    u32 n = 0, index = 0;
    for (const BlQK* e = first; e; e = e->next, ++index) {
        const u32 mine = e->position.block_;
        if (!mine || B(mine).owner != this || !B(mine).live) {
            s << "element " << index << " is in no block of the chain";
            return s.str();
        }
        if (mine != id) {
            if (n != B(id).count) {
                s << "block " << id << " counts " << B(id).count << " elements, holds " << n;
                return s.str();
            }
            id = B(id).next;
            n = 0;
            if (mine != id) {
                s << "element " << index << " is in block " << mine << ", the blocks' order says " << id;
                return s.str();
            }
        }
        if (n == 0 && B(id).first != e) {
            s << "block " << id << " does not start at element " << index;
            return s.str();
        }
        ++n;
    }
    if (id && n != B(id).count) {
        s << "the last block counts " << B(id).count << " elements, holds " << n;
        return s.str();
    }
    if (id != lastBlock_ || (id && B(id).next)) {
        s << "blocks follow after the chain's last element";
        return s.str();
    }
    return "";
}
