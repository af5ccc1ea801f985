// The eight selection states: their numbers, kinds, move rules, collapse and
// content.
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "foundation/Requirement.h"
#include "view/ScrSelCommon.h"
#include "view/Scroll_Iter.h"
#include "view/Selection.h"
#include "view/TableList.h"

// ---- AR0: body-text origin, caret end after it
i32 ScrSelCATAR0::StateId() const { return kAR0; }
// Compound as soon as the tables list holds anything; with it empty the run is body text only and
// counts as simple.
i32 ScrSelCATAR0::Kind() const { return tables->IsEmpty() ? kSimple : kCompound; }
bool ScrSelCATAR0::IsPlainBodyText() const { return tables->IsEmpty(); }
bool ScrSelCATAR0::MayDropIntoCell() const { return IsPlainBodyText(); }
// The flag given to MoveRunR holds only when p is at or after the origin, strictly after the
// anchor and outside the origin's table. With origin and anchor both at ordinal 10, p at 10 fails
// and p at 12 in body text passes. The last argument is false in every state except BR0 and BL0.
IScrSel* ScrSelCATAR0::MoveCaret(const Scroll_Iter& p) {
    const u32 n = Ord(p);
    return MoveRunR(p, n >= Ord(Origin()) && n > Ord(*anchor) && !InOriginTable(p), false);
}
void ScrSelCATAR0::Collapse() { CollapseRun("SCATR0_3"); }
// The anchor must be in body text; the run is measured from its element, and the caret, the run's
// later end, supplies the table and row that TableAndRowAt finds and RunSize takes.
void ScrSelCATAR0::SerializedSize(PayloadSizeCounters& out) {
    Requirement(!anchor->InTable(), "SSCR0gDS_0");
    BlQKTagTable* t = nullptr;
    BlQKTagTableRow* r = nullptr;
    TableAndRowAt(*caret, &t, &r, "SSCR0gDS_1");
    RunSize(out, anchor->Element(), t, r);
}
// Write starts from the anchor's paragraph rather than its element, with the table and row taken
// from the caret as in SerializedSize.
bool ScrSelCATAR0::Write(IWrStream* s) {
    Requirement(!anchor->InTable(), "SSCR0pS_1");
    BlQKTagTable* t = nullptr;
    BlQKTagTableRow* r = nullptr;
    TableAndRowAt(*caret, &t, &r, "SSCR0gDS_1");
    return RunWrite(s, ParagraphOf(*anchor), t, r);
}

// ---- AL0: body-text origin, caret end before it
i32 ScrSelCATAL0::StateId() const { return kAL0; }
i32 ScrSelCATAL0::Kind() const { return IsPlainBodyText() ? kSimple : kCompound; }
// Unlike AR0, the caret here may sit in a table at the run's start, which alone makes the
// selection compound even with no tables listed.
bool ScrSelCATAL0::IsPlainBodyText() const { return tables->IsEmpty() && !caret->InTable(); }
bool ScrSelCATAL0::MayDropIntoCell() const { return IsPlainBodyText(); }
// Mirror of AR0: p must be at or before the origin, strictly before the anchor and outside the
// origin's table.
IScrSel* ScrSelCATAL0::MoveCaret(const Scroll_Iter& p) {
    const u32 n = Ord(p);
    return MoveRunL(p, n <= Ord(Origin()) && n < Ord(*anchor) && !InOriginTable(p), false);
}
void ScrSelCATAL0::Collapse() { CollapseRun("SCATL0_3"); }
// The run starts at the caret, the earlier end. When the caret is in a table the run starts at
// that table's tag, so the table is taken from its start; otherwise it starts at the caret's
// element. The anchor, required to be in body text, ends the run, so no table or row is passed.
void ScrSelCATAL0::SerializedSize(PayloadSizeCounters& out) {
    Requirement(!anchor->InTable(), "SSCR0gDS_0");
    RunSize(out, caret->InTable() ? TableTagOf(*caret) : caret->Element(), nullptr, nullptr);
}
bool ScrSelCATAL0::Write(IWrStream* s) {
    Requirement(!anchor->InTable(), "SSCR0gDS_1");
    return RunWrite(s, caret->InTable() ? TableTagOf(*caret) : ParagraphOf(*caret), nullptr, nullptr);
}

// ---- BR0 / BL0: within the origin's cell
i32 ScrSelCATBR0::StateId() const { return kBR0; }
i32 ScrSelCATBR0::Kind() const { return kSimple; }
bool ScrSelCATBR0::IsPlainBodyText() const { return false; }
bool ScrSelCATBR0::MayDropIntoCell() const { return true; }
IScrSel* ScrSelCATBR0::MoveCaret(const Scroll_Iter& p) {
    // Only positions strictly after the origin and inside the origin's own cell pass; p equal to
    // the origin fails. The last argument true sets BR0 and BL0 apart from the other run states.
    return MoveRunR(p, Ord(p) > Ord(Origin()) && InOriginCell(p), true);
}
void ScrSelCATBR0::Collapse() { CollapseRun("SCATBR0_3"); }
// The caret must still be inside the origin's cell; the run starts from the anchor's element and,
// staying within one cell, needs no table or row.
void ScrSelCATBR0::SerializedSize(PayloadSizeCounters& out) {
    Requirement(InOriginCell(*caret), "SSCBR0gSIS_0");
    RunSize(out, anchor->Element(), nullptr, nullptr);
}
bool ScrSelCATBR0::Write(IWrStream* s) {
    Requirement(InOriginCell(*caret), "SSCBR0gSIS_0");
    return RunWrite(s, ParagraphOf(*anchor), nullptr, nullptr);
}

i32 ScrSelCATBL0::StateId() const { return kBL0; }
i32 ScrSelCATBL0::Kind() const { return kSimple; }
bool ScrSelCATBL0::IsPlainBodyText() const { return false; }
bool ScrSelCATBL0::MayDropIntoCell() const { return true; }
IScrSel* ScrSelCATBL0::MoveCaret(const Scroll_Iter& p) {
    // Mirror of BR0: strictly before the origin and inside its cell.
    return MoveRunL(p, Ord(p) < Ord(Origin()) && InOriginCell(p), true);
}
void ScrSelCATBL0::Collapse() { CollapseRun("SCATBL0_3"); }
// Both size and write start at the caret's paragraph, the earlier end of a leftward run.
void ScrSelCATBL0::SerializedSize(PayloadSizeCounters& out) {
    Requirement(InOriginCell(*caret), "SSCBL0gSIS_0");
    RunSize(out, ParagraphOf(*caret), nullptr, nullptr);
}
bool ScrSelCATBL0::Write(IWrStream* s) {
    Requirement(InOriginCell(*caret), "SSCBL0gSIS_0");
    return RunWrite(s, ParagraphOf(*caret), nullptr, nullptr);
}

// ---- BR1 / BL1: a block of cells
i32 ScrSelCATBR1::StateId() const { return kBR1; }
// Both block states hand everything to the shared block helpers; only the direction flag given to
// MoveBlock tells BR1 (true) from BL1 (false).
i32 ScrSelCATBR1::Kind() const { return kCellBlock; }
bool ScrSelCATBR1::IsPlainBodyText() const { return false; }
bool ScrSelCATBR1::MayDropIntoCell() const { return true; }
IScrSel* ScrSelCATBR1::MoveCaret(const Scroll_Iter& p) { return MoveBlock(p, true); }
void ScrSelCATBR1::Collapse() { CollapseBlock(); }
void ScrSelCATBR1::SerializedSize(PayloadSizeCounters& out) { BlockSize(out); }
bool ScrSelCATBR1::Write(IWrStream* s) { return BlockWrite(s); }

i32 ScrSelCATBL1::StateId() const { return kBL1; }
i32 ScrSelCATBL1::Kind() const { return kCellBlock; }
bool ScrSelCATBL1::IsPlainBodyText() const { return false; }
bool ScrSelCATBL1::MayDropIntoCell() const { return true; }
IScrSel* ScrSelCATBL1::MoveCaret(const Scroll_Iter& p) { return MoveBlock(p, false); }
void ScrSelCATBL1::Collapse() { CollapseBlock(); }
void ScrSelCATBL1::SerializedSize(PayloadSizeCounters& out) { BlockSize(out); }
bool ScrSelCATBL1::Write(IWrStream* s) { return BlockWrite(s); }

// ---- BR2 / BL2: from a cell out of its table, the rows taken whole
i32 ScrSelCATBR2::StateId() const { return kBR2; }
i32 ScrSelCATBR2::Kind() const { return kCompound; }
bool ScrSelCATBR2::IsPlainBodyText() const { return false; }
// A run that has left the origin's table cannot be dropped into a cell.
bool ScrSelCATBR2::MayDropIntoCell() const { return false; }
// Same test as AR0: at or after the origin, past the anchor and outside the origin's table.
IScrSel* ScrSelCATBR2::MoveCaret(const Scroll_Iter& p) {
    const u32 n = Ord(p);
    return MoveRunR(p, n >= Ord(Origin()) && n > Ord(*anchor) && !InOriginTable(p), false);
}
void ScrSelCATBR2::Collapse() { CollapseRun("SCATBR2_3"); }
// The run starts at the tag of the table holding the anchor, so that table's rows are included
// from its start; the caret's table and row, if any, mark where the run ends.
void ScrSelCATBR2::SerializedSize(PayloadSizeCounters& out) {
    BlQKTagTable* t = nullptr;
    BlQKTagTableRow* r = nullptr;
    TableAndRowAt(*caret, &t, &r, "SSCBR2");
    RunSize(out, TableTagOf(*anchor), t, r);
}
bool ScrSelCATBR2::Write(IWrStream* s) {
    BlQKTagTable* t = nullptr;
    BlQKTagTableRow* r = nullptr;
    TableAndRowAt(*caret, &t, &r, "SSCBR2");
    return RunWrite(s, TableTagOf(*anchor), t, r);
}

i32 ScrSelCATBL2::StateId() const { return kBL2; }
i32 ScrSelCATBL2::Kind() const { return kCompound; }
bool ScrSelCATBL2::IsPlainBodyText() const { return false; }
bool ScrSelCATBL2::MayDropIntoCell() const { return false; }
IScrSel* ScrSelCATBL2::MoveCaret(const Scroll_Iter& p) {
    const u32 n = Ord(p);
    return MoveRunL(p, n <= Ord(Origin()) && n < Ord(*anchor) && !InOriginTable(p), false);
}
void ScrSelCATBL2::Collapse() { CollapseRun("SCATBR2_3"); }
// Mirror of BR2: the anchor, the later end, gives the table and row. The start is the caret's
// table tag when the caret is in a table, otherwise its paragraph.
void ScrSelCATBL2::SerializedSize(PayloadSizeCounters& out) {
    BlQKTagTable* t = nullptr;
    BlQKTagTableRow* r = nullptr;
    TableAndRowAt(*anchor, &t, &r, "SSCBL2");
    RunSize(out, caret->InTable() ? TableTagOf(*caret) : ParagraphOf(*caret), t, r);
}
bool ScrSelCATBL2::Write(IWrStream* s) {
    BlQKTagTable* t = nullptr;
    BlQKTagTableRow* r = nullptr;
    TableAndRowAt(*anchor, &t, &r, "SSCBL2");
    return RunWrite(s, caret->InTable() ? TableTagOf(*caret) : ParagraphOf(*caret), t, r);
}
