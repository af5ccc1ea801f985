// The structure the body reader keeps while it hands out elements: which
// record may come next, the table tags numbered and linked as they are read,
// and the closing tags that finish a body cut short.
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"

bool DataQK::RecordFits(u32 type) const {
    const ElementReadState& r = readState;
    // Frame tags belong to the document around a body, never inside one.
    if (type == BlQKType::kFrame || type == BlQKType::kFrameEnd) return false;
    if (r.openTable && !r.openCell) {
        // Between the rows of a table only rows and the table end, between
        // the cells of a row only cells and the row end.
        if (r.openRow) return type == BlQKType::kCell || type == BlQKType::kRowEnd;
        return type == BlQKType::kRow || type == BlQKType::kTableEnd;
    }
    // Outside tables, or inside a cell: paragraphs (and tables, outside
    // tables), never one inside another; content only inside a paragraph,
    // but for the start of a fragment that begins inside one.
    const bool fragmentStart = r.fragment && !r.structureSeen;
    switch (type) {
    case BlQKType::kTable: return !r.openTable && !r.openParagr;
    case BlQKType::kCellEnd: return r.openCell && !r.openParagr;
    case BlQKType::kTableEnd:
    case BlQKType::kRow:
    case BlQKType::kRowEnd:
    case BlQKType::kCell: return false;
    case BlQKType::kParagr: return !r.openParagr;
    case BlQKType::kParagrEnd:
    default: return r.openParagr || fragmentStart;
    }
}

BlQK* DataQK::ReadTableTag(u32 type, IRdStream& s) {
    ElementReadState& r = readState;
    switch (type) {
    case BlQKType::kTable:
        r.rowCounter = -1;
        // A fragment is taken whole or refused: sizes a document would
        // clamp mark its record as damaged.
        r.openTable = BlQKTagTable::CreateFromStream(s, r.fragment);
        return r.openTable;
    case BlQKType::kTableEnd: {
        Requirement(r.openTable != nullptr, "DQKgBFS1");
        BlQK* end = new BlQKTagTableEnd(r.openTable);
        r.openTable = nullptr;
        return end;
    }
    case BlQKType::kRow:
        // A row beyond the table's heights would be laid out outside them.
        if (r.rowCounter + 1 >= r.openTable->Rows()) return nullptr;
        r.columnCounter = -1;
        ++r.rowCounter;
        r.openRow = new BlQKTagTableRow(r.rowCounter);
        return r.openRow;
    case BlQKType::kRowEnd:
        r.openRow = nullptr;
        return new BlQKTagTableRowEnd;
    case BlQKType::kCell: {
        ++r.columnCounter;
        BlQKTagTableCell* cell = BlQKTagTableCell::CreateFromStream(s, r.columnCounter, r.rowCounter);
        if (!cell) return nullptr;
        // The cell with its span must lie inside the table's grid.
        if (i32(cell->column) + cell->extraColumns >= r.openTable->Columns() ||
            i32(cell->row) + cell->extraRows >= r.openTable->Rows()) {
            delete cell;
            return nullptr;
        }
        r.openCell = cell;
        return cell;
    }
    case BlQKType::kCellEnd: {
        BlQK* end = new BlQKTagTableCellEnd(r.openCell);
        r.openCell = nullptr;
        return end;
    }
    default: return nullptr;
    }
}

BlQK* DataQK::MakeClosingTag() {
    ElementReadState& r = readState;
    BlQK* e = nullptr;
    if (r.openParagr && (r.openCell || !r.fragment)) {
        r.openParagr = false;
        e = new BlQKTagParagrEnd;
    } else if (r.openCell) {
        e = new BlQKTagTableCellEnd(r.openCell);
        r.openCell = nullptr;
    } else if (r.openRow) {
        e = new BlQKTagTableRowEnd;
        r.openRow = nullptr;
    } else if (r.openTable) {
        e = new BlQKTagTableEnd(r.openTable);
        r.openTable = nullptr;
    } else {
        return nullptr;
    }
    r.repaired = 1;
    return e;
}
