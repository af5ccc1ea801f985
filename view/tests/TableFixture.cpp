/*
 * Builds the test document's tables and finds them again once laid out. AddTable appends a table
 * tag, then each row's tag, its cells, their paragraphs and the end tags, and records the row tags
 * and cells for the tests. AddTableBetweenParagraphs puts a paragraph "x" before the table and
 * After's paragraph behind it. ShowTable lays the model out. TableLine and TableOrigin walk the
 * laid-out lines to find the nth table.
 */
#include "TableFixture.h"

#include "document/BlQKTagParagr.h"

BlQKTagTable* TableTest::AddTable(const TableLook& look, const std::vector<i32>& widths,
                                  const std::vector<std::vector<CellSpec>>& rows, i16 declaredRows) {
    TableProps p;
    p.SetCellPadding(look.padding);
    p.SetOuterMargins(look.margins);
    p.SetBorderColor(look.border);
    p.cellGap = look.gap;
    p.columns = i16(widths.size());
    // A declaredRows of 0 takes the number of rows given; any other value is written as the
    // table's row count even when fewer rows are built.
    p.rows = declaredRows ? declaredRows : i16(rows.size());
    p.flags = look.flags;
    auto* table = new BlQKTagTable(p, 1);
    for (size_t c = 0; c < widths.size(); ++c)
        table->SetColumnWidth(i16(c), widths[c]);
    Append(table);
    for (size_t r = 0; r < rows.size(); ++r) {
        rowTags.push_back(static_cast<BlQKTagTableRow*>(Append(new BlQKTagTableRow(i16(r)))));
        for (const CellSpec& s : rows[r]) {
            // Deliberately wrong positions: the layout renumbers them.
            auto* cell = new BlQKTagTableCell(s.extraColumns, s.extraRows, 9, 9);
            cells.push_back(cell);
            Append(cell);
            std::string rest = s.text;
            // Each '|' starts a new paragraph: "b|c" makes "b" and "c". The cell's sounds go only
            // into its last paragraph.
            for (;;) {
                const size_t bar = rest.find('|');
                Paragraph();
                Text(rest.substr(0, bar));
                if (bar == std::string::npos) {
                    Sound(s.sounds);
                    ParagraphEnd();
                    break;
                }
                ParagraphEnd();
                rest = rest.substr(bar + 1);
            }
            Append(new BlQKTagTableCellEnd(cell));
        }
        Append(new BlQKTagTableRowEnd);
    }
    Append(new BlQKTagTableEnd(table));
    return table;
}

void TableTest::After(const std::string& text) {
    Paragraph();
    Text(text);
    ParagraphEnd();
}

void TableTest::AddTableBetweenParagraphs(const TableLook& look, const std::vector<i32>& widths,
                                          const std::vector<std::vector<CellSpec>>& rows, i16 declaredRows) {
    Paragraph();
    Text("x");
    ParagraphEnd();
    table = AddTable(look, widths, rows, declaredRows);
    After();
}

ScrTable* TableTest::ShowTable() {
    Show();
    // The caret is hidden after showing, so the pane's pixels hold only the laid-out content.
    model->HideCaret();
    return TableLine();
}

ScrTable* TableTest::TableLine(int n) const {
    // n counts down over table lines only, so n = 1 finds the second table. Returns nullptr when
    // there are fewer tables.
    for (IScrLine* l = model->lines.first; l; l = l->next)
        if (l->IsTable() && n-- == 0)
            return static_cast<ScrTable*>(l);
    return nullptr;
}

POINT TableTest::TableOrigin(int n) const {
    POINT p{0, 0};
    // The origin's y is the sum of the heights of all lines above the table. With no nth table, it
    // is the height of every line.
    for (IScrLine* l = model->lines.first; l; l = l->next) {
        if (l->IsTable() && n-- == 0)
            return p;
        p.y += l->Height();
    }
    return p;
}
