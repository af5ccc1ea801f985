// Tables in a laid-out document: chain building for tables of given look,
// column widths and cells (each cell one paragraph per '|'-separated text),
// and access to the laid-out table entry.
#pragma once

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

struct CellSpec {
    std::string text = "a";  // paragraphs separated by '|'
    i16 extraColumns = 0;
    i16 extraRows = 0;
    int sounds = 0;  // sound blocks after the text of the last paragraph
};

struct TableLook {
    RectMargins padding{2, 3, 4, 5};
    RectMargins margins{0, 0, 0, 0};
    u16 gap = 2;
    u8 flags = kTableBorders;
    COLORREF border = 0x0000FF;  // red
};

class TableTest : public ViewTest {
public:
    // Appends a table; props declare `declaredRows` rows (0: as many as given).
    BlQKTagTable* AddTable(const TableLook& look, const std::vector<i32>& widths,
                           const std::vector<std::vector<CellSpec>>& rows, i16 declaredRows = 0);
    // A paragraph after the table, then the frame end.
    void After(const std::string& text = "after");
    // A paragraph "x", the table (kept in `table`) and a paragraph after it.
    void AddTableBetweenParagraphs(const TableLook& look, const std::vector<i32>& widths,
                                   const std::vector<std::vector<CellSpec>>& rows, i16 declaredRows = 0);
    // Shows the document in the pane with the caret hidden; the first table
    // line.
    ScrTable* ShowTable();
    ScrTable* TableLine(int n = 0) const;
    // Origin of the n-th table line in document pixels.
    POINT TableOrigin(int n = 0) const;
    // Cell tags in chain order.
    std::vector<BlQKTagTableCell*> cells;
    std::vector<BlQKTagTableRow*> rowTags;
    // The table of AddTableBetweenParagraphs.
    BlQKTagTable* table = nullptr;
};
