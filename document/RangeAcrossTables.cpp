// Copying, writing and sizing a range that covers whole tables or starts at a
// row: one walk, three sinks, so the size count always matches the writer.
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/ElemPos_Iter.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"

namespace {

// Walk makes the same calls on every sink, so copying, writing and sizing follow one traversal. A
// false result stops the walk.
class RangeSink {
public:
    virtual ~RangeSink() = default;
    // A new element made for the fragment; the sink owns it. rowBase is the
    // index of the first row a new table tag takes.
    virtual bool Made(BlQK* e, i16 rowBase = 0) = 0;
    // The part [from, to) of a word.
    virtual bool Part(BlQK* e, u32 from, u32 to) = 0;
    // An element of the range.
    virtual bool Existing(BlQK* e) = 0;
};

// Appends the fragment to a DataQK and renumbers its table tags: rows relative to the first copied
// row, cells by column within their row, and each table end linked to the table tag made before
// it.
class CopySink : public RangeSink {
public:
    explicit CopySink(DataQK& d) : dest(d) {}

    bool Made(BlQK* e, i16 rowBase) override {
        if (e->GetTypeCode() == BlQKType::kTable) {
            table = static_cast<BlQKTagTable*>(e);
            // base is the first copied row's index, so a range starting at row 3 numbers that row
            // 0 in the copy.
            base = rowBase;
        } else if (e->GetTypeCode() == BlQKType::kTableEnd) {
            Requirement(table != nullptr, "DQKcTDTT2");
            auto* end = static_cast<BlQKTagTableEnd*>(e);
            end->table = table;
            if (table)
                table->end = end;
            base = 0;
        }
        dest.Append(e);
        return true;
    }

    bool Part(BlQK* e, u32 from, u32 to) override {
        if (BlQK* part = e->ClonePart(from, to))
            dest.Append(part);
        return true;
    }

    bool Existing(BlQK* e) override {
        // Elements that Clone cannot copy are the table tags handled below; any other type fails
        // the requirement and is skipped.
        if (BlQK* copy = e->Clone()) {
            dest.Append(copy);
            return true;
        }
        switch (e->GetTypeCode()) {
        case BlQKType::kTable: return Made(new BlQKTagTable(*static_cast<BlQKTagTable*>(e)), 0);
        case BlQKType::kTableEnd: return Made(new BlQKTagTableEnd(nullptr), 0);
        case BlQKType::kRow:
            // For example, source row 5 with base 3 becomes row 2.
            row = i16(static_cast<BlQKTagTableRow*>(e)->index - base);
            column = -1;
            dest.Append(new BlQKTagTableRow(row));
            return true;
        case BlQKType::kCell: {
            // Numbered as the body reader numbers a cell.
            auto* c = new BlQKTagTableCell(*static_cast<BlQKTagTableCell*>(e));
            // column restarts at -1 for each row, so the first cell is column 0. A cell with
            // extraColumns 1 moves the next cell to column 2.
            c->column = ++column;
            c->row = row;
            column = i16(column + c->extraColumns);
            cell = c;
            dest.Append(c);
            return true;
        }
        // The cell end points at the last cell this sink made.
        case BlQKType::kCellEnd: dest.Append(new BlQKTagTableCellEnd(cell)); return true;
        default: Requirement(false, "DQKcTDTT0"); return true;
        }
    }

private:
    DataQK& dest;
    BlQKTagTable* table = nullptr;
    BlQKTagTableCell* cell = nullptr;
    i16 base = 0;
    i16 row = 0;
    i16 column = -1;
};

// Made elements are temporary: they are written and then deleted, because nothing keeps them.
class WriteSink : public RangeSink {
public:
    explicit WriteSink(IWrStream& st) : s(st) {}
    bool Made(BlQK* e, i16) override {
        bool ok = e->Write(&s);
        delete e;
        return ok;
    }
    bool Part(BlQK* e, u32 from, u32 to) override { return e->WritePart(&s, from, to); }
    bool Existing(BlQK* e) override { return e->Write(&s); }

private:
    IWrStream& s;
};

// Gets the same made elements as WriteSink, so the size count matches what the writer writes.
class SizeSink : public RangeSink {
public:
    explicit SizeSink(PayloadSizeCounters& counters) : c(counters) {}
    bool Made(BlQK* e, i16) override {
        e->AddPayloadSize(c);
        delete e;
        return true;
    }
    bool Part(BlQK* e, u32 from, u32 to) override {
        e->AddPayloadSizeOfPart(c, from, to);
        return true;
    }
    bool Existing(BlQK* e) override {
        e->AddPayloadSize(c);
        return true;
    }

private:
    PayloadSizeCounters& c;
};

u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

// Positions a at ordinal from and b at ordinal to. It then emits a style post so the fragment
// starts in the style in force at from, followed by a's lead-in, the whole elements up to b, and
// b's leading part.
bool Walk(RangeSink& sink, BlQK* start, u32 from, u32 to, BlQKTagTable* tableAtEnd, BlQKTagTableRow* endRow) {
    ElemPos_Iter a(start);
    a.SetToOrdinal(from);
    ElemPos_Iter b(a);
    b.SetToOrdinal(to);
    u16 style = a.styles.TopIndex();

    // Both ends lie in one element: the style post, plus the part between the offsets unless the
    // range is empty.
    if (a.element == b.element) {
        if (!sink.Made(new BlQKTagStylePostA(style)))
            return false;
        return a.offset == b.offset || sink.Part(a.element, a.offset, b.offset);
    }
    // Starting at a row: the paragraph is closed and a table tag is made for the rows from this
    // one, ending at b's row when the range stops at the start of a later row of the same table.
    if (a.element->GetTypeCode() == BlQKType::kRow) {
        Requirement(a.offset == 0, "DQKcTDTT");
        BlQKTagTable* table = a.TopTable();
        auto* row = static_cast<BlQKTagTableRow*>(a.element);
        if (!sink.Made(new BlQKTagStylePostA(style)) || !sink.Made(new BlQKTagParagrEnd))
            return false;
        if (table) {
            bool endsAtRow = b.offset == 0 && b.element && b.element->GetTypeCode() == BlQKType::kRow &&
                             b.element->prev && b.element->prev->GetTypeCode() == BlQKType::kRowEnd &&
                             b.TopTable() == table;
            BlQKTagTable* copy = endsAtRow
                                     ? new BlQKTagTable(row, static_cast<BlQKTagTableRow*>(b.element), *table)
                                     : new BlQKTagTable(row, *table);
            if (!sink.Made(copy, row->index))
                return false;
        }
    } else if (a.offset == 0) {
        // A style post at the start already sets the style, so a second one is not made.
        if (a.element->GetTypeCode() != BlQKType::kStylePost && !sink.Made(new BlQKTagStylePostA(style)))
            return false;
    } else {
        // Starting inside a word: its tail is sent, then a steps past the word so the loop does
        // not send it whole.
        if (!sink.Made(new BlQKTagStylePostA(style)) ||
            !sink.Part(a.element, a.offset, a.element->GetLength()))
            return false;
        a.StepForward();
    }

    while (a.element != b.element) {
        BlQK* e = a.element;
        bool ok;
        // The table where the range stops at a row is replaced by a tag that covers only its rows
        // from the first up to endRow.
        if (e == tableAtEnd && endRow) {
            auto* t = static_cast<BlQKTagTable*>(e);
            auto* first = static_cast<BlQKTagTableRow*>(t->next);
            ok = first && first->GetTypeCode() == BlQKType::kRow ? sink.Made(new BlQKTagTable(first, endRow, *t))
                                                                  : sink.Existing(e);
        } else {
            ok = sink.Existing(e);
        }
        if (!ok)
            return false;
        // The end of the chain stops the loop even when b was not reached.
        if (!a.StepForward())
            break;
    }

    if (b.offset == 0) {
        // Ending at a row start right after a row end: the fragment closes the table and reopens a
        // paragraph in the default style.
        if (b.element && b.element->prev && b.element->prev->GetTypeCode() == BlQKType::kRowEnd)
            return sink.Made(new BlQKTagTableEnd(nullptr)) && sink.Made(new BlQKTagParagr(DefaultStyleRef()));
        return true;
    }
    // b lies inside an element: only its part before b's offset is sent.
    return sink.Part(b.element, 0, b.offset);
}

// The table and row at which a range ending at `to` stops, when it ends at
// the start of a row of a table it entered at its table tag.
void EndRowOf(BlQK* start, u32 from, u32 to, BlQKTagTable** table, BlQKTagTableRow** row) {
    *table = nullptr;
    *row = nullptr;
    ElemPos_Iter b(start);
    b.SetToOrdinal(from);
    BlQK* first = b.element;
    b.SetToOrdinal(to);
    // The range must end at offset 0 on a row tag that follows a row end, inside a table.
    if (b.offset != 0 || !b.element || b.element->GetTypeCode() != BlQKType::kRow || !b.element->prev ||
        b.element->prev->GetTypeCode() != BlQKType::kRowEnd || !b.TopTable())
        return;
    BlQKTagTable* t = b.TopTable();
    // The range must hold the table tag, or start at a row of it.
    for (BlQK* e = first; e && e != b.element; e = e->next)
        if (e == t || (e == first && e->GetTypeCode() == BlQKType::kRow)) {
            *table = t;
            *row = static_cast<BlQKTagTableRow*>(b.element);
            return;
        }
}

}  // namespace

// Only the copy finds its stopping table and row itself. The writer and the size count use
// whatever the caller passes.
void DataQK::AppendCopyAcrossTables(BlQK* start, u32 from, u32 to) {
    BlQKTagTable* table;
    BlQKTagTableRow* row;
    EndRowOf(start, from, to, &table, &row);
    CopySink sink(*this);
    Walk(sink, start, from, to, table, row);
}

bool DataQK::WriteRangeAcrossTables(IWrStream& s, BlQK* start, u32 from, u32 to, BlQKTagTable* tableAtEnd,
                                    BlQKTagTableRow* endRow) {
    WriteSink sink(s);
    return Walk(sink, start, from, to, tableAtEnd, endRow);
}

void DataQK::AddPayloadSizeAcrossTables(PayloadSizeCounters& c, BlQK* start, u32 from, u32 to,
                                        BlQKTagTable* tableAtEnd, BlQKTagTableRow* endRow) {
    // The counters are reset so they hold the size of this range alone.
    c = PayloadSizeCounters();
    SizeSink sink(c);
    Walk(sink, start, from, to, tableAtEnd, endRow);
}
