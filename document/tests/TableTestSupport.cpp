/*
 * Builds test tables as element chains in a DataQK: a table tag with set sizes, then for each row
 * a row tag, its cells (each holding one paragraph with a naming word and closed by a cell end
 * tied to its cell), a row end, and last a table end tied to the table. Row and Cell find tags
 * again by scanning the elements between a table and its end tag.
 */
#include "TableTestSupport.h"

#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"

TableProps TableTest::Props(i16 columns, i16 rows, u16 gap) const {
    // Starts from the default style table's props, so everything except the counts and the gap
    // keeps its default.
    TableProps p = defaultStyles->tableProps;
    p.columns = columns;
    p.rows = rows;
    p.cellGap = gap;
    return p;
}

BlQKTagTable* TableTest::AppendTable(DataQK& d, i16 columns, const std::vector<std::vector<CellSpan>>& rows) const {
    auto* t = new BlQKTagTable(Props(columns, i16(rows.size())), 0);
    for (i16 c = 0; c < columns; ++c)
        t->widths[size_t(c)] = 10 * (c + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        t->heights[r] = 5 + i32(r);
    t->BuildColumnPositions();
    t->BuildRowPositions();
    d.Append(t);
    for (size_t r = 0; r < rows.size(); ++r) {
        d.Append(new BlQKTagTableRow(i16(r)));
        i16 column = 0;
        for (const CellSpan& span : rows[r]) {
            auto* cell = new BlQKTagTableCell(span.extraColumns, span.extraRows, column, i16(r));
            d.Append(cell);
            d.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
            std::string name = "r" + std::to_string(r) + "c" + std::to_string(column);
            d.Append(new BlQK_WordW(name.c_str()));
            d.Append(new BlQKTagParagrEnd);
            d.Append(new BlQKTagTableCellEnd(cell));
            // A span pushes the next cell past the columns it covers: spans {1, 0} then {} put
            // cells at columns 0 and 2.
            column = i16(column + 1 + span.extraColumns);
        }
        d.Append(new BlQKTagTableRowEnd);
    }
    d.Append(new BlQKTagTableEnd(t));
    return t;
}

BlQKTagTable* TableTest::AppendGrid(DataQK& d, i16 columns, i16 rows) const {
    return AppendTable(d, columns, std::vector<std::vector<CellSpan>>(size_t(rows),
                                                                       std::vector<CellSpan>(size_t(columns))));
}

BlQKTagTableRow* TableTest::Row(const BlQKTagTable* t, i16 index) {
    // Scans from the element after the table up to its end tag; the result is null when no row has
    // that index.
    for (BlQK* e = t->next; e && e != t->end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kRow && static_cast<BlQKTagTableRow*>(e)->index == index)
            return static_cast<BlQKTagTableRow*>(e);
    return nullptr;
}

// Matches only a cell's own starting column and row, so a position covered by another cell's span
// gives null.
BlQKTagTableCell* TableTest::Cell(const BlQKTagTable* t, i16 column, i16 row) {
    for (BlQK* e = t->next; e && e != t->end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kCell) {
            auto* c = static_cast<BlQKTagTableCell*>(e);
            if (c->column == column && c->row == row)
                return c;
        }
    return nullptr;
}
