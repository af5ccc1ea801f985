// Sums over the document view model's screen lines, kept as lines come and
// go and as the document's positions move, so that what every edit asks of
// them costs what the edit changed, not what the document holds: the sum of
// the lines' signatures (the layout signature of the document size stamp),
// their total height and the widest line (the extent), and long steps from
// one place to a later one (seating an iterator on an ordinal).
//
// The lines are kept in groups of neighbouring lines, about a hundred each.
// A group keeps the height and the widest of its text lines and, for the
// signature, what its text lines' signatures hold apart from the positions
// of their start and end elements together with, for each block of
// positions those elements lie in (ChainPositions), how many of them lie
// there and the sum of their places inside the block. The group's share of
// the signature is then that rest plus, for each block, the count times
// where the block starts now plus the places: an edit moves the start of
// every later block without any later group being looked at again. A group
// is counted again from its lines when a line joins or leaves it, and its
// signature part when a block it names changed inside (the block's version
// says so). A table is one line whose signature sums every line of its
// cells and whose height follows its cells: its figures are taken afresh
// each time.
#pragma once

#include <string>
#include <vector>

#include "foundation/ScrLineListT.h"
#include "view/IScrLine.h"
#include "view/ScrLineList.h"
#include "win/types.h"

class LineCursor;

class LineSums final : public ScrLineListObserver<IScrLine> {
public:
    // Lines per group after a sum; a group twice as large is cut, one much
    // smaller joins the group before it.
    static constexpr u32 kGroupLines = 128;

    void Linked(IScrLine* line) override;
    void Unlinking(IScrLine* from, IScrLine* to) override;

    // The sum of Signature over the lines of the observed list, with
    // wrap-around.
    u32 Signature();
    // The sum of the lines' heights and the largest of their widths.
    void Extent(i32* height, i32* widest);
    // Moves the cursor, on a line of the observed list, forward over every
    // whole group of lines whose last line ends at or before the ordinal
    // (the positions being exact, the ordinals grow along the lines), not
    // past the last line: a walk towards the ordinal goes on from there.
    // Nothing while a group changed since it was last counted.
    void SkipTowards(u32 ordinal, LineCursor& cursor) const;
    // Cuts groups grown past twice their size, joins small ones to the group
    // before them, and counts the lines of every changed group. Signature
    // and Extent do it first; the GUI thread does it after laying the whole
    // document out, so that SkipTowards, which changes nothing, passes
    // whole groups from then on.
    void Tidy();
    // What is wrong with the groups of the list's lines (every line in a
    // live group, groups contiguous, counts, first and last lines right),
    // or "".
    std::string Check(const ScrLineList& lines) const;

private:
    struct Touch {
        u32 block = 0;
        u64 version = 0;
        u32 elements = 0;
        u32 placeSum = 0;
    };
    struct Group {
        IScrLine* first = nullptr;
        IScrLine* last = nullptr;
        u32 count = 0;
        bool live = false;
        // A line joined or left since the group was counted.
        bool stale = true;
        bool signatureCounted = false;
        // Of the text lines.
        i32 height = 0;
        i32 widest = 0;
        u32 rest = 0;
        std::vector<Touch> touches;
        std::vector<IScrLine*> tables;
    };

    u32 NewGroup();
    void Release(u32 group);
    void Split(u32 group);
    void Merge(u32 group);
    // The group's lines: count, last line, height, widest, tables.
    void CountLines(u32 group);
    // The group's signature rest and blocks.
    void CountSignature(u32 group);
    bool SignatureCurrent(const Group& g) const;
    i32 Height(const Group& g) const;

    void MarkStale(u32 group);

    // Group 0 is no group.
    std::vector<Group> groups_{1};
    std::vector<u32> free_;
    // The groups marked stale since the last Tidy.
    std::vector<u32> stale_;
};
