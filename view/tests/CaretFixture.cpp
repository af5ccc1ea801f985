/*
 * Builds table markup in the document chain and seats iterators on a position. Table appends the
 * table tag, then per row its row tag, each cell's tag, paragraph and end tag, then the closing
 * tags; Seat walks from the document start.
 */
#include "CaretFixture.h"

#include "document/BlQKTagParagr.h"

void CaretFixture::Fresh() {
    if (model && view)
        model->RemoveView(view.get());
    NewDocument();
    cellTags.clear();
}

BlQKTagTable* CaretFixture::Table(i16 columns, const std::vector<std::string>& cells) {
    TableProps p = defaultStyles->tableProps;
    p.columns = columns;
    // Integer division: 2 columns and 3 cells give 1 row, and the third cell is never used.
    p.rows = i16(cells.size() / size_t(columns));
    p.cellGap = 2;
    auto* t = new BlQKTagTable(p, 60);
    Append(t);
    size_t k = 0;
    for (i16 r = 0; r < p.rows; ++r) {
        Append(new BlQKTagTableRow(r));
        for (i16 c = 0; c < columns; ++c) {
            auto* cell = new BlQKTagTableCell(0, 0, c, r);
            cellTags.push_back(cell);
            Append(cell);
            Paragraph();
            if (cells[k] == "~")
                Sound(1);
            else
                Text(cells[k]);
            ++k;
            ParagraphEnd();
            Append(new BlQKTagTableCellEnd(cell));
        }
        Append(new BlQKTagTableRowEnd);
    }
    Append(new BlQKTagTableEnd(t));
    return t;
}

bool CaretFixture::Seat(Scroll_Iter& it, BlQK* e, u32 offset) const {
    it.SetToDocumentStart(model.get());
    // The guard ends a walk that never meets (e, offset) after 100000 steps, answering false.
    for (int guard = 0; guard < 100000; ++guard) {
        if (it.Element() == e && it.Offset() == offset)
            return true;
        if (it.LineIter()->StepForward())
            continue;
        // Only once the line has no further unit does the walk move to the next line.
        if (!it.NextLine())
            return false;
    }
    return false;
}
