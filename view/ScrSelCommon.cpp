/*
 * Holds the machinery shared by the eight selection state objects. Bind points the members at the
 * owning Selection's anchor, caret, table list and state objects, and the states reach everything
 * through these pointers. Evaluate is the central step: from the origin and a caret position it
 * picks the state, snaps the ends to row or cell limits when tables are involved, widens over
 * style posts and can paint the highlight. MoveRun and MoveBlock keep the current state while a
 * move fits its rules, changing the highlight only over the difference; otherwise they call
 * Restart, which collapses and evaluates afresh. Containment tests compare ordinals for a run and
 * points for a block of cells.
 */
#include "view/ScrSelCommon.h"

#include <algorithm>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"
#include "view/ElementKinds.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/Selection.h"

using namespace ElementKinds;

namespace {

bool IsStylePost(const BlQK* e) { return Type(e) == BlQKType::kStylePost; }

// Gives the cell tag of the screen cell that MasterCellAt returns for the iterator's column and
// row, or null outside a table. InOriginCell compares these tags.
BlQK* MasterCellTag(const Scroll_Iter& p) {
    const Table_Iter* t = p.TableIter();
    if (!t || !t->TableLine())
        return nullptr;
    i16 c = 0, r = 0;
    ScreenCell* m = t->TableLine()->MasterCellAt(&c, &r, t->Column(), t->Row());
    return m ? m->cell : nullptr;
}

}  // namespace

// Bind must come first, because every pointer starts null. The array follows kAR0..kBL2, so
// states[kX] is the object for state X.
void ScrSelCommon::Bind(Selection* owner) {
    selection = owner;
    anchor = &owner->anchor;
    caret = &owner->caret;
    tables = &owner->tables;
    IScrSel* all[8] = {&owner->AR0, &owner->AL0, &owner->BR0, &owner->BR1,
                       &owner->BR2, &owner->BL0, &owner->BL1, &owner->BL2};
    std::copy(all, all + 8, states);
}

const Scroll_Iter& ScrSelCommon::Origin() const { return selection->origin; }

// An unseated iterator compares as ordinal 0.
u32 ScrSelCommon::Ord(const Scroll_Iter& p) { return p.IsSeated() ? p.Ordinal() : 0; }

// A position at the end of an element, with a nonzero offset at or past its length, stands before
// the next element.
BlQK* ScrSelCommon::ElementAt(const Scroll_Iter& p) {
    BlQK* e = p.Element();
    if (e && p.Offset() != 0 && p.Offset() >= e->GetLength())
        return e->next;
    return e;
}

// A boundary step that leaves the ordinal unchanged gets a second try, so each turn makes
// progress. The guard caps the loop at 2^20 turns.
void ScrSelCommon::StepForwardOverPosts(Scroll_Iter& p) {
    for (int guard = 0; guard < 1 << 20 && IsStylePost(ElementAt(p)); ++guard) {
        const u32 before = Ord(p);
        if (!p.NextBoundary())
            return;
        if (Ord(p) == before && !p.NextBoundary())
            return;
    }
}

// Inside an element there is nothing to cross. At offset 0 the element before the position is the
// previous one; otherwise it is the current one, with the position at its end. The loop stops when
// a step fails or does not lower the ordinal.
void ScrSelCommon::StepBackOverPosts(Scroll_Iter& p) {
    if (p.InsideElement())
        return;
    for (int guard = 0; guard < 1 << 20; ++guard) {
        BlQK* e = p.Element();
        if (!e)
            return;
        BlQK* before = p.Offset() == 0 ? e->prev : e;
        if (!IsStylePost(before))
            return;
        const u32 at = Ord(p);
        if (!p.PrevElementStart() || Ord(p) >= at)
            return;
    }
}

// Evaluate calls this only with from before to, so the ordinals stay strictly ordered after
// widening.
void ScrSelCommon::WidenOverStylePosts(Scroll_Iter& from, Scroll_Iter& to) {
    StepBackOverPosts(from);
    StepForwardOverPosts(to);
    Requirement(Ord(from) < Ord(to), "SSCcSPWI");
}

bool ScrSelCommon::CaretSide() const {
    switch (StateId()) {
    case kAR0:
    case kBR0:
    case kBR1:
    case kBR2:
        return true;
    default:
        return false;
    }
}

Scroll_Iter& ScrSelCommon::End() { return CaretSide() ? *caret : *anchor; }
const Scroll_Iter& ScrSelCommon::End() const { return CaretSide() ? *caret : *anchor; }
Scroll_Iter& ScrSelCommon::Begin() { return CaretSide() ? *anchor : *caret; }
const Scroll_Iter& ScrSelCommon::Begin() const { return CaretSide() ? *anchor : *caret; }

bool ScrSelCommon::InOriginTable(const Scroll_Iter& p) const {
    const Table_Iter* o = Origin().TableIter();
    const Table_Iter* t = p.TableIter();
    return o && t && o->TableLine() == t->TableLine();
}

bool ScrSelCommon::InOriginCell(const Scroll_Iter& p) const {
    return InOriginTable(p) && p.InCell() && MasterCellTag(p) == MasterCellTag(Origin());
}

// The corners come from the begin's cell top-left and the end's cell bottom-right. A corner stays
// at 0 when its end is not in a table.
void ScrSelCommon::BlockRect(Rectl* r) const {
    POINT tl{0, 0}, br{0, 0};
    if (const Table_Iter* b = Begin().TableIter())
        b->CellTopLeft(&tl);
    if (const Table_Iter* e = End().TableIter())
        e->CellBottomRight(&br);
    *r = Rectl(tl.x, tl.y, br.x, br.y);
}

namespace {

// For example, with low 2 and high 5, v 5 passes only kClosed and v 2 fails only kOpen.
template <class T>
bool Between(T low, T v, T high, ScrSelCommon::Bounds bounds) {
    switch (bounds) {
        case ScrSelCommon::Bounds::kHalfOpen:
            return low <= v && v < high;
        case ScrSelCommon::Bounds::kOpen:
            return low < v && v < high;
        case ScrSelCommon::Bounds::kClosed:
            break;
    }
    return low <= v && v <= high;
}

}  // namespace

bool ScrSelCommon::Within(const Scroll_Iter& p, Bounds bounds) const {
    if (IsBlock()) {
        if (!p.InTable())
            return false;
        Rectl r;
        BlockRect(&r);
        const POINT q = p.Point();
        return Between<i32>(r.left, q.x, r.right, bounds) && Between<i32>(r.top, q.y, r.bottom, bounds);
    }
    return Between(Ord(Begin()), Ord(p), Ord(End()), bounds);
}

bool ScrSelCommon::Contains(const Scroll_Iter& p) const { return Within(p, Bounds::kHalfOpen); }

bool ScrSelCommon::StrictlyInside(const Scroll_Iter& p) const { return Within(p, Bounds::kOpen); }

// Non-content elements directly before the end's element do not count. If the end is at 50 and two
// such elements start at 47 and 45, the limit drops to 45, so a position at 46 is excluded.
bool ScrSelCommon::ContainsContent(const Scroll_Iter& p) const {
    if (!Contains(p))
        return false;
    if (IsBlock())
        return true;
    const Scroll_Iter& end = End();
    if (end.InsideElement())
        return true;
    BlQK* boundary = ElementAt(end);
    u32 limit = Ord(end);
    if (boundary) {
        for (BlQK* e = boundary->prev; e && !e->IsContent(); e = e->prev)
            limit = std::min(limit, e->position);
    }
    return Ord(p) < limit;
}

// Closed bounds are used so that the ends themselves are never outside.
bool ScrSelCommon::Outside(const Scroll_Iter& p) const { return !Within(p, Bounds::kClosed); }

// The state's Collapse removes the highlight before both ends are reseated and the selection is
// evaluated with painting.
IScrSel* ScrSelCommon::Restart(const Scroll_Iter& p) {
    Collapse();
    *anchor = Origin();
    *caret = p;
    return Evaluate(*anchor, *caret, true);
}

// a is always reset to the origin. Each lambda widens the ends, paints only a nonempty run, and
// picks its first state when a still ends in a table.
IScrSel* ScrSelCommon::Evaluate(Scroll_Iter& a, Scroll_Iter& c, bool paint) {
    a = Origin();
    Scroll* owner = Origin().Owner();
    auto forward = [&](IScrSel* inTable, IScrSel* outside) {
        WidenOverStylePosts(a, c);
        if (paint && Ord(a) < Ord(c))
            Scroll_Iter::HighlightForward(a, c, tables);
        return a.InTable() ? inTable : outside;
    };
    auto backward = [&](IScrSel* inTable, IScrSel* outside) {
        WidenOverStylePosts(c, a);
        if (paint && Ord(c) < Ord(a))
            Scroll_Iter::HighlightBackward(c, a, tables);
        return a.InTable() ? inTable : outside;
    };
    const u32 na = Ord(a);
    const u32 nc = Ord(c);
    // With the origin in body text, a caret end in a table takes its whole row. Forward it goes to
    // the next row's start, backward to its own row's start.
    if (!Origin().InTable()) {
        if (na == nc)
            return states[kAR0];
        if (na < nc) {
            if (c.InTable())
                c.ToNextTableRow();
            return forward(states[kAR0], states[kAR0]);
        }
        if (c.InTable())
            c.ToTableRowStart();
        return backward(states[kAL0], states[kAL0]);
    }
    Requirement(Origin().InCell(), "SSCeSS0");
    if (na == nc)
        return states[kBR0];
    const bool after = na < nc;
    if (c.InTable())
        Requirement(c.InCell(), after ? "SSCeSS1" : "SSCeSS3");
    // A caret end outside the origin's table also makes the anchor take the origin's row whole. If
    // the moved anchor has left the table, a run state is returned.
    if (!c.InTable() || !InOriginTable(c)) {
        if (after) {
            a.ToTableRowStart();
            if (c.InTable())
                c.ToNextTableRow();
            return forward(states[kBR2], states[kAR0]);
        }
        a.ToNextTableRow();
        if (c.InTable())
            c.ToTableRowStart();
        return backward(states[kBL2], states[kAL0]);
    }
    if (InOriginCell(c))
        return after ? forward(states[kBR0], states[kBR0]) : backward(states[kBL0], states[kBL0]);
    // Another cell of the origin's table: a block of cells grown over the
    // combined cells crossing its edges.
    Table_Iter* to = a.TableIter();
    Table_Iter* tc = c.TableIter();
    ScrTable* table = to->TableLine();
    // Each cell's last column and row cover spanning cells. Cells (1,2) and (3,0), the latter
    // spanning to column 4, give c1 1, r1 0, c2 4 and r2 2 before growing.
    i16 c1 = std::min(to->Column(), tc->Column());
    i16 r1 = std::min(to->Row(), tc->Row());
    i16 c2 = std::max(to->CellLastColumn(), tc->CellLastColumn());
    i16 r2 = std::max(to->CellLastRow(), tc->CellLastRow());
    table->GrowCellRectOverCombinedCells(&c1, &r1, &c2, &r2);
    Requirement(r1 <= r2, after ? "SSCeSS2" : "SSCeSS4");
    // Whichever end comes first takes the first cell's tag; the other takes the last cell's end.
    // Painting marks the block and invalidates its rectangle in the views.
    Table_Iter* topLeft = after ? to : tc;
    Table_Iter* bottomRight = after ? tc : to;
    topLeft->ToCellTag(c1, r1);
    bottomRight->ToCellEnd(c2, r2);
    if (paint) {
        table->HighlightCellBlock(c1, r1, c2, r2);
        POINT tl{0, 0}, br{0, 0};
        topLeft->CellTopLeft(&tl);
        bottomRight->CellBottomRight(&br);
        if (owner)
            owner->InvalidateInViews(Rectl(tl.x, tl.y, br.x, br.y));
    }
    return after ? states[kBR1] : states[kBL1];
}

// An empty run restarts as well. Only the span between the old and new caret is highlighted or
// unhighlighted. On the R side, a caret moving from 40 to 55 grows, so HighlightForward runs over
// 40..55. On the L side the same move shrinks, so UnhighlightForward runs instead.
IScrSel* ScrSelCommon::MoveRun(const Scroll_Iter& p, bool stays, bool cellOnly, bool rightSide) {
    if (!stays || Ord(*anchor) == Ord(*caret))
        return Restart(p);
    // Unless the run stays in one cell, a position in a table stands for its
    // whole row: on the R side the caret goes after it, on the L side before.
    Scroll_Iter q(p);
    if (!cellOnly && p.InTable())
        rightSide ? q.ToNextTableRow() : q.ToTableRowStart();
    const u32 nq = Ord(q);
    const u32 nc = Ord(*caret);
    if (nq == nc)
        return this;
    // The run grows when the caret moves away from the anchor's side.
    const bool grows = (nq > nc) == rightSide;
    if (nq < nc)
        (grows ? Scroll_Iter::HighlightBackward : Scroll_Iter::UnhighlightBackward)(q, *caret, tables);
    else
        (grows ? Scroll_Iter::HighlightForward : Scroll_Iter::UnhighlightForward)(*caret, q, tables);
    *caret = q;
    // The caret is widened over style posts, away from the anchor, only when it was not snapped to
    // a row.
    if (cellOnly || !p.InTable())
        rightSide ? StepForwardOverPosts(*caret) : StepBackOverPosts(*caret);
    return this;
}

// The block stays only if p is on the block's side of the origin, in another cell of the origin's
// table, and a dry evaluation without painting gives this state with the same ends.
IScrSel* ScrSelCommon::MoveBlock(const Scroll_Iter& p, bool after) {
    const u32 np = Ord(p);
    const u32 no = Ord(Origin());
    bool stays = (after ? np > no : np < no) && p.InTable();
    if (stays) {
        Requirement(p.InCell(), after ? "SSCBRsSP0" : "SSCBLsSP0");
        stays = p.InCell() && InOriginTable(p) && !InOriginCell(p);
    }
    if (stays) {
        Scroll_Iter a(Origin());
        Scroll_Iter c(p);
        IScrSel* trial = Evaluate(a, c, false);
        stays = trial == this && Ord(a) == Ord(*anchor) && Ord(c) == Ord(*caret);
    }
    return stays ? this : Restart(p);
}

// After unhighlighting, the table list must be empty; code names that check. Both ends then return
// to the origin.
void ScrSelCommon::CollapseRun(const char* code) {
    if (Ord(*anchor) != Ord(*caret)) {
        if (CaretSide())
            Scroll_Iter::UnhighlightBackward(*anchor, *caret, tables);
        else
            Scroll_Iter::UnhighlightForward(*caret, *anchor, tables);
        Requirement(tables->IsEmpty(), code);
    }
    *anchor = Origin();
    *caret = Origin();
}

// The end's column and row are extended over its span. Anchor and caret are left as they are.
void ScrSelCommon::CollapseBlock() {
    if (Ord(*anchor) == Ord(*caret))
        return;
    const Table_Iter* b = Begin().TableIter();
    const Table_Iter* e = End().TableIter();
    if (!b || !e || !b->TableLine())
        return;
    const i16 c1 = b->Column(), r1 = b->Row();
    i16 c2 = e->Column(), r2 = e->Row();
    e->CellSpanEnd(&c2, &r2);
    Requirement(c1 <= c2 && r1 <= r2, "SSCrH1");
    b->TableLine()->ClearCellBlockHighlight(c1, r1, c2, r2);
    Rectl r;
    BlockRect(&r);
    if (Scroll* owner = Begin().Owner())
        owner->InvalidateInViews(r);
}

BlQK* ScrSelCommon::TableTagOf(const Scroll_Iter& p) {
    const Table_Iter* t = p.TableIter();
    return t && t->TableLine() ? t->TableLine()->Table() : nullptr;
}

BlQK* ScrSelCommon::ParagraphOf(const Scroll_Iter& p) { return p.CurrentParagraph(); }

// The row tag is set only when the element at p is a row, which the requirement expects.
void ScrSelCommon::TableAndRowAt(const Scroll_Iter& p, BlQKTagTable** table, BlQKTagTableRow** row,
                                 const char* code) {
    *table = nullptr;
    *row = nullptr;
    if (!p.InTable())
        return;
    *table = static_cast<BlQKTagTable*>(TableTagOf(p));
    BlQK* e = ElementAt(p);
    const bool onRow = Type(e) == BlQKType::kRow;
    Requirement(onRow, code);
    if (onRow)
        *row = static_cast<BlQKTagTableRow*>(e);
}

void ScrSelCommon::RunSize(PayloadSizeCounters& out, BlQK* start, BlQKTagTable* endTable, BlQKTagTableRow* endRow) {
    // The counters are reset before the sizes from start between the begin and end ordinals are
    // added.
    out = PayloadSizeCounters();
    DataQK::AddPayloadSizeAcrossTables(out, start, Ord(Begin()), Ord(End()), endTable, endRow);
}

bool ScrSelCommon::RunWrite(IWrStream* s, BlQK* start, BlQKTagTable* endTable, BlQKTagTableRow* endRow) {
    return s && DataQK::WriteRangeAcrossTables(*s, start, Ord(Begin()), Ord(End()), endTable, endRow);
}

namespace {

struct Block {
    BlQKTagTable* table = nullptr;
    BlQKTagTableCell* start = nullptr;
    i16 columns = 0;
    i16 rows = 0;
};

// The block is empty, with a null table, unless both ends are in a table and the begin is on a
// cell tag. Counts are inclusive: begin column 1 and end column 2 spanning to 3 make 3 columns.
Block BlockOf(const Scroll_Iter& begin, const Scroll_Iter& end) {
    Block b;
    const Table_Iter* tb = begin.TableIter();
    const Table_Iter* te = end.TableIter();
    if (!tb || !te || !tb->TableLine() || Type(begin.Element()) != BlQKType::kCell)
        return b;
    i16 c2 = te->Column(), r2 = te->Row();
    te->CellSpanEnd(&c2, &r2);
    b.table = tb->TableLine()->Table();
    b.start = static_cast<BlQKTagTableCell*>(begin.Element());
    b.columns = i16(c2 - tb->Column() + 1);
    b.rows = i16(r2 - tb->Row() + 1);
    return b;
}

}  // namespace

void ScrSelCommon::BlockSize(PayloadSizeCounters& out) {
    const Block b = BlockOf(Begin(), End());
    if (b.table)
        b.table->AddCellBlockSize(out, b.start, b.columns, b.rows);
}

// With no block or no stream, this writes nothing and returns false.
bool ScrSelCommon::BlockWrite(IWrStream* s) {
    const Block b = BlockOf(Begin(), End());
    return s && b.table && b.table->WriteCellBlock(*s, b.start, b.columns, b.rows);
}
