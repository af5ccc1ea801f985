// What the eight selection states share: the members pointing into their
// selection, the full evaluation that picks the state for an origin and a
// caret end, the restart, the widening over style posts, and the tests and
// content operations that depend only on which end is the begin.
//
// The states: A = origin in body text, B = origin in a table cell; R = caret
// end at or after the origin, L = before; for B, 0 = the caret end in the
// origin's cell, 1 = in another cell of that table (a block of cells),
// 2 = outside that table (its rows taken whole).
#pragma once

#include "foundation/Rectl.h"
#include "view/IScrSel.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableRow;
class Selection;
class Scroll_Iter;
class TableList;

class ScrSelCommon : public IScrSel {
public:
    enum : i32 { kAR0 = 0, kAL0, kBR0, kBR1, kBR2, kBL0, kBL1, kBL2 };

    // Wires the members to the owner's fields.
    void Bind(Selection* owner);

    // Picks the state for origin and caret end c: a is set to where the fixed
    // end goes, c may be moved; with paint the highlight is built.
    IScrSel* Evaluate(Scroll_Iter& a, Scroll_Iter& c, bool paint);
    // Removes the highlight and evaluates afresh for the caret end p.
    IScrSel* Restart(const Scroll_Iter& p);
    // from steps back over style posts before it (unless it lies inside an
    // element), to forward over style posts at it.
    static void WidenOverStylePosts(Scroll_Iter& from, Scroll_Iter& to);

    // ---- the tests shared by the states (by ordinals, or by points for a
    // block of cells)
    bool Contains(const Scroll_Iter& p) const override;
    bool StrictlyInside(const Scroll_Iter& p) const override;
    bool ContainsContent(const Scroll_Iter& p) const override;
    bool Outside(const Scroll_Iter& p) const override;
    Scroll_Iter& End() override;
    const Scroll_Iter& End() const override;
    Scroll_Iter& Begin() override;
    const Scroll_Iter& Begin() const override;

    // A position's ordinal; 0 for one not seated on a line.
    static u32 Ord(const Scroll_Iter& p);
    static BlQK* ElementAt(const Scroll_Iter& p);
    static void StepForwardOverPosts(Scroll_Iter& p);
    static void StepBackOverPosts(Scroll_Iter& p);

    Selection* selection = nullptr;
    Scroll_Iter* anchor = nullptr;
    Scroll_Iter* caret = nullptr;
    TableList* tables = nullptr;
    IScrSel* states[8] = {};

    // How a position is tested against the selection's bounds (the block's
    // corners, or the run's ends): begin <= p < end, begin < p < end, or
    // begin <= p <= end.
    enum class Bounds { kHalfOpen, kOpen, kClosed };

protected:
    ~ScrSelCommon() = default;

    const Scroll_Iter& Origin() const;
    bool CaretSide() const;  // the caret end is the end (R states)
    bool IsBlock() const { return StateId() == kBR1 || StateId() == kBL1; }
    // Whether p lies inside the selection's bounds; never for a block and a
    // position outside tables.
    bool Within(const Scroll_Iter& p, Bounds bounds) const;
    bool InOriginTable(const Scroll_Iter& p) const;
    bool InOriginCell(const Scroll_Iter& p) const;
    // Block corners in document coordinates.
    void BlockRect(Rectl* r) const;
    void CollapseRun(const char* code);
    void CollapseBlock();
    // Run states: the move rules while they stay, for the R side (the caret
    // is the end) and the L side.
    IScrSel* MoveRun(const Scroll_Iter& p, bool stays, bool cellOnly, bool rightSide);
    IScrSel* MoveRunR(const Scroll_Iter& p, bool stays, bool cellOnly) { return MoveRun(p, stays, cellOnly, true); }
    IScrSel* MoveRunL(const Scroll_Iter& p, bool stays, bool cellOnly) { return MoveRun(p, stays, cellOnly, false); }
    IScrSel* MoveBlock(const Scroll_Iter& p, bool after);
    void RunSize(PayloadSizeCounters& out, BlQK* start, BlQKTagTable* endTable, BlQKTagTableRow* endRow);
    bool RunWrite(IWrStream* s, BlQK* start, BlQKTagTable* endTable, BlQKTagTableRow* endRow);
    void BlockSize(PayloadSizeCounters& out);
    bool BlockWrite(IWrStream* s);
    // The table tag and the row tag of a position on a row tag; nulls when
    // it is not in a table.
    static void TableAndRowAt(const Scroll_Iter& p, BlQKTagTable** table, BlQKTagTableRow** row, const char* code);
    static BlQK* TableTagOf(const Scroll_Iter& p);
    static BlQK* ParagraphOf(const Scroll_Iter& p);
};

#define PELMARET_SCRSEL_STATE(Name)                                         \
    class Name final : public ScrSelCommon {                                \
    public:                                                                 \
        i32 StateId() const override;                                       \
        void SerializedSize(PayloadSizeCounters& out) override;             \
        bool Write(IWrStream* s) override;                                  \
        IScrSel* MoveCaret(const Scroll_Iter& p) override;                  \
        void Collapse() override;                                           \
        bool IsPlainBodyText() const override;                              \
        bool MayDropIntoCell() const override;                              \
        i32 Kind() const override;                                          \
    }

PELMARET_SCRSEL_STATE(ScrSelCATAR0);
PELMARET_SCRSEL_STATE(ScrSelCATAL0);
PELMARET_SCRSEL_STATE(ScrSelCATBR0);
PELMARET_SCRSEL_STATE(ScrSelCATBR1);
PELMARET_SCRSEL_STATE(ScrSelCATBR2);
PELMARET_SCRSEL_STATE(ScrSelCATBL0);
PELMARET_SCRSEL_STATE(ScrSelCATBL1);
PELMARET_SCRSEL_STATE(ScrSelCATBL2);

#undef PELMARET_SCRSEL_STATE
