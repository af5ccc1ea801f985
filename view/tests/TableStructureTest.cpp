// Table structure on screen: row heights following relaid-out cells, a
// column width change, rows moved between table lines, combined and split
// cells with their exact reverses, and columns and rows inserted and removed
// again. Every case checks the grid against a fresh layout of the same chain
// and, where an edit is undone, the table's stored bytes and the document's
// size account.
#include <array>
#include <functional>
#include <string>

#include "TableFixture.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "foundation/ByteStreams.h"
#include "foundation/ListAT.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "view/BlQKTagTableCellInfo.h"
#include "view/ScrTableRows.h"
#include "view/ScrollS.h"

namespace {

// The test face: lines 16 px; padding {2, 3, 4, 5}: 6 across, 8 down; gap 2.
constexpr i32 kLine = 16;
constexpr i32 kPadH = 8;
constexpr i32 kFarRight = 0x40000000;

using Records = ListATOwn<BlQKTagTableCellInfo>;

class TableStructureTest : public TableTest {
public:
    // A new document for the next case of a table.
    void Fresh() {
        if (model && view)
            model->RemoveView(view.get());
        NewDocument();
        cells.clear();
        rowTags.clear();
    }

    ScrTable* Lay(const std::vector<i32>& widths, const std::vector<std::vector<CellSpec>>& rows,
                  TableLook look = TableLook()) {
        AddTableBetweenParagraphs(look, widths, rows);
        return ShowTable();
    }

    // The stored records of the elements from a table tag through its end.
    static std::vector<u8> Bytes(BlQKTagTable* t) {
        std::vector<u8> buf(1 << 16);
        FileBinWrMem w(buf.data(), u32(buf.size()));
        for (BlQK* e = t; e; e = e->next) {
            EXPECT_TRUE(e->Write(&w));
            if (e == t->end)
                break;
        }
        buf.resize(buf.size() - w.remaining);
        return buf;
    }

    // The bytes `before` of the table with its stored row heights replaced:
    // the heights are the record's last 4 * rows bytes, little-endian, after
    // the type byte, 13 bytes of properties and the column widths.
    std::vector<u8> WithHeights(std::vector<u8> before, const std::vector<i32>& heights) const {
        const size_t at = 1 + 13 + 4 * size_t(table->props.columns);
        for (size_t i = 0; i < heights.size(); ++i)
            for (size_t b = 0; b < 4; ++b)
                before[at + 4 * i + b] = u8(u32(heights[i]) >> (8 * b));
        return before;
    }

    // The grid of t against a fresh layout of the same chain: the same
    // shape, the same real cells over the same tags, placeholders of the same
    // masters, the same row tags; and every real cell's tag carries its
    // place. The row heights of the table tag are left as they were.
    void ExpectFreshGrid(ScrTable* t, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_NE(t, nullptr);
        BlQKTagTable* tag = t->Table();
        EXPECT_EQ(tag->props.columns, t->Columns());
        EXPECT_EQ(tag->props.rows, t->Rows());
        for (i16 r = 0; r < t->Rows(); ++r)
            for (i16 c = 0; c < t->Columns(); ++c) {
                ScreenCell* e = t->At(c, r);
                ASSERT_NE(e, nullptr) << c << "," << r;
                EXPECT_EQ(e->column, c);
                EXPECT_EQ(e->row, r);
                if (!e->IsPlaceholder()) {
                    EXPECT_EQ(e->cell->column, c);
                    EXPECT_EQ(e->cell->row, r);
                    EXPECT_EQ(e->table, tag);
                    EXPECT_NE(e->content, nullptr);
                }
            }
        const std::vector<i32> heights = tag->heights;
        const auto ys = tag->y;
        CharStyle running(face);
        ScrTable fresh(model.get(), tag, doc.get(), &running);
        tag->heights = heights;
        tag->y = ys;
        ASSERT_EQ(fresh.Columns(), t->Columns());
        ASSERT_EQ(fresh.Rows(), t->Rows());
        for (i16 r = 0; r < t->Rows(); ++r) {
            EXPECT_EQ(fresh.RowTag(r), t->RowTag(r)) << r;
            EXPECT_EQ(fresh.RowEndTag(r), t->RowEndTag(r)) << r;
            EXPECT_EQ(t->RowTag(r)->index, r);
            for (i16 c = 0; c < t->Columns(); ++c) {
                ScreenCell* a = t->At(c, r);
                ScreenCell* b = fresh.At(c, r);
                EXPECT_EQ(a->IsPlaceholder(), b->IsPlaceholder()) << c << "," << r;
                EXPECT_EQ(a->Master()->column, b->Master()->column) << c << "," << r;
                EXPECT_EQ(a->Master()->row, b->Master()->row) << c << "," << r;
                EXPECT_EQ(a->CellElement(), b->CellElement()) << c << "," << r;
            }
        }
    }

    // The words of a cell's content, '|' after each paragraph.
    static std::string Words(const BlQKTagTableCell* cell) {
        std::string s;
        for (const BlQK* e = cell->next; e && e != cell->end; e = e->next) {
            if (e->GetTypeCode() == BlQKType::kWord)
                for (u32 i = 0; i < e->GetLength(); ++i)
                    s += char(static_cast<const BlQK_WordW*>(e)->Text()[i]);
            else if (e->GetTypeCode() == BlQKType::kParagrEnd)
                s += '|';
        }
        return s;
    }

    // Appends n one-word paragraphs to a cell.
    void AddParagraphs(BlQKTagTableCell* cell, int n) {
        for (int i = 0; i < n; ++i) {
            doc->InsertBefore(new BlQKTagParagr(face, StyleParagr()), cell->end);
            doc->InsertBefore(new BlQK_WordW("zz"), cell->end);
            doc->InsertBefore(new BlQKTagParagrEnd, cell->end);
        }
        doc->first->UpdatePositionsFrom();
    }

    // A paragraph style of its own (a small right margin), as a style
    // reference.
    u16 OtherStyle(u16 rightPoints) {
        StyleParagr p;
        static_cast<StyleParagrMarginRightI&>(p).Set(rightPoints);
        BlQKTagParagr tag(face, p);
        return tag.style;
    }

    static BlQKTagParagr* FirstParagraph(BlQKTagTableCell* cell) { return static_cast<BlQKTagParagr*>(cell->next); }

    bool Invalidated(const Rectl& r) const {
        for (const Rectl& v : view->repaints)
            if (v.left == r.left && v.top == r.top && v.right == r.right && v.bottom == r.bottom)
                return true;
        return false;
    }

};

// ---- row heights

TEST_F(TableStructureTest, OneMoreLineInACellGrowsItsRowByThatLineAndInvalidatesTheRow) {
    RequirementRecorder rec;
    ScrTable* t = Lay({60, 60}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}});
    const POINT p = TableOrigin();
    ASSERT_EQ(table->heights[0], kLine + kPadH);
    AddParagraphs(cells[0], 1);
    const std::vector<u8> before = Bytes(table);
    view->repaints.clear();
    t->RelayoutCells(p, t->At(0, 0), 1, 1);
    EXPECT_EQ(table->heights[0], 2 * kLine + kPadH);
    EXPECT_EQ(table->heights[1], kLine + kPadH);
    EXPECT_EQ(Bytes(table), WithHeights(before, {2 * kLine + kPadH, kLine + kPadH}));
    // y[1] = 2 + 40 + 2: from the border above row 0 to row 1's top.
    EXPECT_EQ(t->YAt(1), 44);
    EXPECT_TRUE(Invalidated(Rectl(0, p.y + 2 - 2, kFarRight, p.y + 44)));
    EXPECT_TRUE(rec.None());
    ExpectFreshGrid(t, "grown");
}

TEST_F(TableStructureTest, ACellSpanningTwoRowsGrowsOnlyItsFirstRow) {
    RequirementRecorder rec;
    ScrTable* t = Lay({60, 60}, {{{"a", 0, 1}, {"b"}}, {{"c"}}});
    const POINT p = TableOrigin();
    ASSERT_EQ(table->heights[0], 24);
    ASSERT_EQ(table->heights[1], 24);
    // Four lines (64) in an area of 24 + 2 + 24 - 8 = 42: 22 short.
    AddParagraphs(cells[0], 3);
    const std::vector<u8> before = Bytes(table);
    t->RelayoutCells(p, t->At(0, 0), 1, 2);
    EXPECT_EQ(table->heights[0], 24 + 22);
    EXPECT_EQ(table->heights[1], 24);
    EXPECT_EQ(Bytes(table), WithHeights(before, {24 + 22, 24}));
    EXPECT_TRUE(rec.None());
    ExpectFreshGrid(t, "spanning");
}

TEST_F(TableStructureTest, ARowShrinksOnlyAsFarAsItsNeediestCellAllows) {
    // Column 0 spans rows 0-1 with three lines (48); row 1 also holds "c".
    ScrTable* t = Lay({60, 60}, {{{"a|b|c", 0, 1}, {"b"}}, {{"c"}}});
    const POINT p = TableOrigin();
    // Row 1 was 5 px taller than "c" needs (16 + 8 + 5); with row 0 at 28
    // the spanning cell has 28 + 2 + 29 - 8 = 51 for its 48: 3 to spare.
    table->SetRowHeight(0, 28);
    table->SetRowHeight(1, 29);
    const std::vector<u8> before = Bytes(table);
    t->RelayoutCells(p, t->At(0, 1), 2, 1);
    EXPECT_EQ(table->heights[1], 26);
    EXPECT_EQ(table->heights[0], 28);
    EXPECT_EQ(Bytes(table), WithHeights(before, {28, 26}));
    ExpectFreshGrid(t, "shrunk");
}

TEST_F(TableStructureTest, ARowWithoutACandidateKeepsItsHeight) {
    // Both cells span rows 0-2: row 1 only holds placeholders that go on.
    RequirementRecorder rec;
    ScrTable* t = Lay({60, 60}, {{{"a", 0, 2}, {"b", 0, 2}}, {}, {}});
    const POINT p = TableOrigin();
    rec.Clear();
    table->SetRowHeight(0, 24);
    table->SetRowHeight(1, 7);
    table->SetRowHeight(2, 5);
    const std::vector<u8> before = Bytes(table);
    t->RelayoutAllCells(p);
    // Row 0: both cells have 24 + 2 + 7 + 2 + 5 - 8 = 32 for 16 and give up
    // 16; row 2 ends both spans, which then fit exactly.
    EXPECT_EQ(table->heights[0], 8);
    EXPECT_EQ(table->heights[1], 7);
    EXPECT_EQ(table->heights[2], 5);
    EXPECT_EQ(Bytes(table), WithHeights(before, {8, 7, 5}));
    EXPECT_FALSE(rec.Fired("STrMMFST"));

    rec.Clear();
    t->RelayoutAfterColumnWidthChange(p, 0);
    EXPECT_TRUE(rec.Fired("STrMMFST"));
    EXPECT_EQ(table->heights[1], 7);
    ExpectFreshGrid(t, "no candidate");
}

// ---- column width

TEST_F(TableStructureTest, AColumnWidthChangeRelaysOutItsCellsMovesRowsAndRepaintsBelow) {
    TableLook look;
    look.margins = {4, 6, 4, 6};
    struct Case {
        const char* name;
        i32 width;  // new width of column 0
        i32 row0;   // expected height of row 0
        bool moved;
    };
    const Case cases[] = {
        // "aa aa" and the paragraph end are 10 + 4 + 10 + 10 = 34 wide: in
        // 26 - 6 = 20, "aa " and "aa" with the end take two lines.
        {"narrower", 26, 2 * kLine + kPadH, true},
        {"wider", 90, kLine + kPadH, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fresh();
        ScrTable* t = Lay({40, 40, 40}, {{{"aa aa"}, {"b"}, {"c"}}, {{"d", 1, 0}, {"e"}}}, look);
        const POINT p = TableOrigin();
        ASSERT_EQ(table->heights[0], kLine + kPadH);
        const i32 wx = view->pane.left - view->x, wy = view->pane.top - view->y;
        // Where cell (2, 1) stands after the narrowing: row 1 at 6 + 2 + 40 +
        // 2 = 50 down, column 2 at 4 + 2 + 26 + 2 + 40 + 2 = 76 across.
        const Rectl below(wx + 78, wy + p.y + 54, wx + 100, wy + p.y + 60);
        // A corner of the top-left outer margin.
        const Rectl margin(wx + 1, wy + p.y + 1, wx + 3, wy + p.y + 5);
        Fill(below, kMagenta);
        Fill(margin, kMagenta);
        table->SetColumnWidth(0, k.width);
        const std::vector<u8> before = Bytes(table);
        t->RelayoutAfterColumnWidthChange(p, 0);
        EXPECT_EQ(table->heights[0], k.row0);
        EXPECT_EQ(Bytes(table), WithHeights(before, {k.row0, kLine + kPadH}));
        EXPECT_EQ(t->At(0, 0)->ContentWidth(), k.width - 6);
        // The cell spanning columns 0-1 in row 1 was laid out again too.
        EXPECT_EQ(t->At(0, 1)->ContentWidth(), k.width + 2 + 40 - 6);
        if (k.moved) {
            EXPECT_EQ(Count(below, kMagenta), 0);
            EXPECT_EQ(Count(margin, kMagenta), 0);
        } else {
            EXPECT_EQ(Count(margin, kMagenta), margin.Width() * margin.Height());
        }
        ExpectFreshGrid(t, k.name);
    }
}

// A combined cell over columns 0-1 ("aa aa aa": 10 + 4 + 10 + 4 + 10 = 38,
// its paragraph end 10 more) beside "c", above a row of three cells; the
// columns 40 wide, gap 2, padding 6 across. Whichever of its columns
// changes, the combined cell is wrapped again and the rows get the heights
// a fresh layout gives them.
TEST_F(TableStructureTest, AColumnWidthChangeUnderACombinedCellRewrapsItAsAFreshLayout) {
    struct Case {
        const char* name;
        i16 column;
        i32 width;
        i32 contentWidth;  // of the combined cell afterwards
        i32 row0, row1;    // by hand: a line of text 16, of a paragraph end alone as high; padding 8
    } cases[] = {
        // 40 + 2 + 2 - 6 = 38: the words fill a line, the end takes another;
        // below, the cell of the 2-pixel column holds its letter and its end
        // on a line each.
        {"its second column narrowed", 1, 2, 38, 2 * kLine + kPadH, 2 * kLine + kPadH},
        {"its first column narrowed", 0, 2, 38, 2 * kLine + kPadH, 2 * kLine + kPadH},
        // 40 + 2 + 70 - 6 = 106: all on one line.
        {"its second column widened", 1, 70, 106, kLine + kPadH, kLine + kPadH},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fresh();
        ScrTable* t = Lay({40, 40, 40}, {{{"aa aa aa", 1, 0}, {"c"}}, {{"d"}, {"e"}, {"f"}}});
        const POINT p = TableOrigin();
        // 82 - 6 = 76 wide: the words and their end (48) on one line.
        ASSERT_EQ(table->heights[0], kLine + kPadH);
        table->SetColumnWidth(k.column, k.width);
        t->RelayoutAfterColumnWidthChange(p, k.column);
        EXPECT_EQ(t->At(0, 0)->ContentWidth(), k.contentWidth);
        EXPECT_EQ(table->heights[0], k.row0);
        EXPECT_EQ(table->heights[1], k.row1);
        // A fresh layout of the same chain sets the same heights.
        const std::vector<i32> heights = table->heights;
        CharStyle running(face);
        ScrTable fresh(model.get(), table, doc.get(), &running);
        EXPECT_EQ(table->heights, heights);
        table->heights = heights;
        ExpectFreshGrid(t, k.name);
    }
}

// ---- rows and tables

TEST_F(TableStructureTest, SplittingRowsIntoANewTableMovesThemAndRenumbersBoth) {
    RequirementRecorder rec;
    ScrTable* t = Lay({50, 50}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}, {{"e"}, {"f"}}, {{"g"}, {"h"}}, {{"i"}, {"j"}}});
    std::vector<BlQKTagTableRow*> oldRows = rowTags;
    ScreenCell* movedCell = t->At(1, 2);
    ScreenCell* keptCell = t->At(0, 4);
    // The chain side: rows 2-3 become a table of their own after this one.
    auto* tag = new BlQKTagTable(oldRows[2], oldRows[4], *table);
    auto* tagEnd = new BlQKTagTableEnd(tag);
    doc->InsertAfter(table->end, tag);
    doc->InsertAfter(tag, tagEnd);
    tagEnd->SpliceBefore(oldRows[2], oldRows[4]);
    table->DropRowRange(2, 4);
    doc->first->UpdatePositionsFrom();
    const std::vector<u8> before = Bytes(table), beforeNew = Bytes(tag);

    ScrTable* split = t->SplitRowsIntoNewTable(2, 4, tag);
    ASSERT_NE(split, nullptr);
    model->lines.InsertAfter(t, split);
    EXPECT_TRUE(rec.None());
    EXPECT_EQ(t->Rows(), 3);
    EXPECT_EQ(split->Rows(), 2);
    EXPECT_EQ(split->At(1, 0), movedCell);
    EXPECT_EQ(movedCell->table, tag);
    EXPECT_EQ(t->At(0, 2), keptCell);
    EXPECT_EQ(t->RowTag(2), oldRows[4]);
    EXPECT_EQ(split->RowTag(0), oldRows[2]);
    EXPECT_EQ(split->RowTag(1), oldRows[3]);
    // Screen side only: the chain's records are unchanged.
    EXPECT_EQ(Bytes(table), before);
    EXPECT_EQ(Bytes(tag), beforeNew);
    ExpectFreshGrid(t, "kept");
    ExpectFreshGrid(split, "new");

    rec.Clear();
    EXPECT_EQ(t->RemoveRows(0, 3), nullptr);
    EXPECT_TRUE(rec.Fired("STcS00"));
    EXPECT_EQ(t->Rows(), 3);
    rec.Clear();
    std::unique_ptr<ScrTableRows> removed = t->RemoveRows(1, 2);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->Count(), 1);
    EXPECT_EQ(removed->rowTags[0], oldRows[1]);
    EXPECT_EQ(t->Rows(), 2);
    EXPECT_EQ(t->At(0, 1), keptCell);
    EXPECT_EQ(keptCell->row, 1);
    EXPECT_TRUE(rec.None());
}

TEST_F(TableStructureTest, AbsorbingANeighbourTableTakesItsRowsAndDeletesItsLine) {
    for (bool previous : {true, false}) {
        SCOPED_TRACE(previous ? "previous" : "next");
        Fresh();
        Paragraph();
        Text("x");
        ParagraphEnd();
        BlQKTagTable* upper = AddTable(TableLook(), {50, 50}, {{{"a"}, {"b", 0, 1}}, {{"c"}}});
        BlQKTagTable* lower = AddTable(TableLook(), {50, 50}, {{{"d"}, {"e"}}});
        After();
        Show();
        ScrTable* top = TableLine(0);
        ScrTable* bottom = TableLine(1);
        ASSERT_NE(bottom, nullptr);
        ScreenCell* fromTop = top->At(1, 0);
        ScreenCell* fromBottom = bottom->At(1, 0);
        ScrTable* kept = nullptr;
        if (previous) {
            lower->MergeWithPrevious(*doc);
            bottom->AbsorbPreviousTable(&model->lines);
            kept = bottom;
            table = lower;
        } else {
            upper->MergeWithNext(*doc);
            top->AbsorbNextTable(&model->lines);
            kept = top;
            table = upper;
        }
        doc->first->UpdatePositionsFrom();
        EXPECT_EQ(TableLine(0), kept);
        EXPECT_EQ(TableLine(1), nullptr);
        ASSERT_EQ(kept->Rows(), 3);
        EXPECT_EQ(kept->At(1, 0), fromTop);
        EXPECT_EQ(kept->At(1, 2), fromBottom);
        EXPECT_EQ(fromBottom->row, 2);
        EXPECT_EQ(fromTop->table, table);
        EXPECT_EQ(fromBottom->table, table);
        EXPECT_EQ(kept->At(1, 1)->master, fromTop);
        ExpectFreshGrid(kept, "absorbed");
    }
}

// ---- combining and splitting

struct CombineCase {
    const char* name;
    std::vector<i32> widths;
    std::vector<std::vector<CellSpec>> rows;
    i16 c1, r1, c2, r2;
    // The records expected, as (column, row, extra columns, extra rows).
    std::vector<std::array<i16, 4>> records;
    std::string masterWords;
};

TEST_F(TableStructureTest, CombiningABlockAndUncombiningItRestoresTheChainByteForByte) {
    const CombineCase cases[] = {
        {"2x2",
         {50, 50},
         {{{"a"}, {"b"}}, {{"c"}, {"d"}}},
         0,
         0,
         2,
         2,
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}},
         "a|b|c|d|"},
        // The combined cell at (1, 0) is one record with its span; its
        // placeholder only changes master.
        {"holding a combined cell",
         {40, 40, 40},
         {{{"a"}, {"b|bb", 1, 0}}, {{"c"}, {"d"}, {"e"}}},
         0,
         0,
         3,
         2,
         {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}},
         "a|b|bb|c|d|e|"},
        // Column 0 is covered from above in rows 1-2 and column 3 holds real
        // cells: restored cells go before them.
        {"right of a tall cell",
         {30, 30, 30, 30},
         {{{"a", 0, 2}, {"b"}, {"c"}, {"d"}}, {{"e"}, {"f"}, {"g"}}, {{"h"}, {"i"}, {"j"}}},
         1,
         1,
         3,
         3,
         {{1, 1, 0, 0}, {2, 1, 0, 0}, {1, 2, 0, 0}, {2, 2, 0, 0}},
         "e|f|h|i|"},
    };
    for (const CombineCase& k : cases) {
        SCOPED_TRACE(k.name);
        Fresh();
        RequirementRecorder rec;
        ScrTable* t = Lay(k.widths, k.rows);
        const POINT p = TableOrigin();
        t->RelayoutAllCells(p);
        const std::vector<u8> before = Bytes(table);
        const i32 size = doc->Size();
        const std::vector<i32> heights = table->heights;
        BlQKTagTableCell* master = t->At(k.c1, k.r1)->cell;

        Records records;
        t->CombineCells(&records, k.c1, k.r1, k.c2, k.r2, doc.get());
        t->RelayoutCells(p, t->At(k.c1, k.r1), i16(k.c2 - k.c1), i16(k.r2 - k.r1));
        EXPECT_TRUE(rec.None());
        EXPECT_EQ(master->extraColumns, k.c2 - k.c1 - 1);
        EXPECT_EQ(master->extraRows, k.r2 - k.r1 - 1);
        EXPECT_EQ(Words(master), k.masterWords);
        size_t i = 0;
        for (auto* n = records.first; n; n = n->next, ++i) {
            ASSERT_LT(i, k.records.size());
            const BlQKTagTableCellInfo& info = *n->item;
            EXPECT_EQ(info.column, k.records[i][0]) << i;
            EXPECT_EQ(info.row, k.records[i][1]) << i;
            EXPECT_EQ(info.extraColumns, k.records[i][2]) << i;
            EXPECT_EQ(info.extraRows, k.records[i][3]) << i;
        }
        EXPECT_EQ(i, k.records.size());
        for (i16 r = k.r1; r < k.r2; ++r)
            for (i16 c = k.c1; c < k.c2; ++c)
                EXPECT_EQ(t->At(c, r)->Master()->cell, master) << c << "," << r;
        ExpectFreshGrid(t, "combined");
        // A fresh layout reports rows that only combined cells cover.
        rec.Clear();
        if (std::string(k.name) == "2x2") {
            view->RepaintAll();
            Dump("table_combined");
        }

        t->UncombineCells(&records, k.c1, k.r1, k.c2, k.r2, doc.get());
        t->RelayoutCells(p, t->At(k.c1, k.r1), i16(k.c2 - k.c1), i16(k.r2 - k.r1));
        EXPECT_TRUE(rec.None()) << (rec.None() ? "" : rec.Codes()[0]);
        EXPECT_TRUE(records.IsEmpty());
        EXPECT_EQ(table->heights, heights);
        EXPECT_EQ(Bytes(table), before);
        EXPECT_EQ(doc->Size(), size);
        ExpectFreshGrid(t, "uncombined");
    }
}

TEST_F(TableStructureTest, SplittingACombinedCellAndRecombiningItRestoresTheChain) {
    RequirementRecorder rec;
    ScrTable* t = Lay({40, 40, 40}, {{{"x|y", 1, 1}, {"b"}}, {{"c"}}});
    const POINT p = TableOrigin();
    const u16 style = OtherStyle(3);
    FirstParagraph(cells[0])->style = style;
    t->RelayoutAllCells(p);
    const std::vector<u8> before = Bytes(table);
    const i32 size = doc->Size();

    t->SplitCell(0, 0, doc.get());
    t->RelayoutCells(p, t->At(0, 0), 2, 2);
    EXPECT_TRUE(rec.None());
    EXPECT_EQ(Words(cells[0]), "x|y|");
    EXPECT_EQ(cells[0]->extraColumns, 0);
    EXPECT_EQ(cells[0]->extraRows, 0);
    // Row by row in the chain: (0,0) (1,0) b, then (0,1) (1,1) c.
    const std::pair<i16, i16> order[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    size_t i = 0;
    for (BlQK* e = table; e != table->end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kCell) {
            ASSERT_LT(i, 6u);
            auto* cell = static_cast<BlQKTagTableCell*>(e);
            EXPECT_EQ(cell->column, order[i].first) << i;
            EXPECT_EQ(cell->row, order[i].second) << i;
            ++i;
        }
    EXPECT_EQ(i, 6u);
    for (auto [c, r] : {std::pair<i16, i16>{1, 0}, {0, 1}, {1, 1}}) {
        BlQKTagTableCell* cell = t->At(c, r)->cell;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(Words(cell), "|");
        EXPECT_EQ(FirstParagraph(cell)->style, style);
    }
    ExpectFreshGrid(t, "split");
    view->RepaintAll();
    Dump("table_split");

    t->RecombineSplitCell(0, 0, 2, 2, doc.get());
    t->RelayoutCells(p, t->At(0, 0), 2, 2);
    EXPECT_TRUE(rec.None());
    EXPECT_EQ(Bytes(table), before);
    EXPECT_EQ(doc->Size(), size);
    ExpectFreshGrid(t, "recombined");
}

// ---- columns and rows

struct InsertCase {
    const char* name;
    std::vector<i32> widths;
    std::vector<std::vector<CellSpec>> rows;
    // InsertColumnsAndRows: nLeft, leftAt, rightAfter, nRight, nTop, topAt,
    // bottomAfter, nBottom; and the places as they stand afterwards.
    std::array<i16, 8> insert;
    std::array<i16, 8> remove;
    std::function<void(TableStructureTest&, ScrTable*)> check;
};

TEST_F(TableStructureTest, InsertedColumnsAndRowsAreCompleteAndTheirRemovalRestoresTheBytes) {
    const InsertCase cases[] = {
        {"a column right of a 2x2 table",
         {50, 50},
         {{{"a"}, {"b"}}, {{"c"}, {"d"}}},
         {0, 0, 1, 1, 0, 0, 0, 0},
         {0, 0, 1, 1, 0, 0, 0, 0},
         [](TableStructureTest& f, ScrTable* t) {
             EXPECT_EQ(t->Columns(), 3);
             EXPECT_EQ(f.table->widths[2], 20);
             for (i16 r = 0; r < 2; ++r) {
                 ScreenCell* e = t->At(2, r);
                 ASSERT_FALSE(e->IsPlaceholder());
                 EXPECT_EQ(Words(e->cell), "|");
                 EXPECT_EQ(FirstParagraph(e->cell)->style, FirstParagraph(f.cells[size_t(2 * r + 1)])->style);
                 EXPECT_EQ(e->ContentWidth(), 20 - 6);
                 EXPECT_GT(e->ContentHeight(), 0);
             }
         }},
        {"a column left of column 1 under a cell spanning 0-2",
         {40, 40, 40},
         {{{"a", 2, 0}}, {{"b"}, {"c"}, {"d"}}},
         {1, 1, 0, 0, 0, 0, 0, 0},
         {1, 2, 0, 0, 0, 0, 0, 0},
         [](TableStructureTest& f, ScrTable* t) {
             EXPECT_EQ(f.cells[0]->extraColumns, 3);
             EXPECT_EQ(t->At(1, 0)->master, t->At(0, 0));
             ASSERT_FALSE(t->At(1, 1)->IsPlaceholder());
             EXPECT_EQ(Words(t->At(1, 1)->cell), "|");
             EXPECT_EQ(t->At(2, 1)->cell, f.cells[2]);
             EXPECT_EQ(t->At(0, 0)->ContentWidth(), 40 + 2 + 20 + 2 + 40 + 2 + 40 - 6);
         }},
        {"two rows above row 0",
         {40, 40},
         {{{"a"}, {"b"}}, {{"c"}, {"d"}}},
         {0, 0, 0, 0, 2, 0, 0, 0},
         {0, 0, 0, 0, 2, 2, 0, 0},
         [](TableStructureTest& f, ScrTable* t) {
             EXPECT_EQ(t->Rows(), 4);
             for (i16 r = 0; r < 2; ++r) {
                 EXPECT_GE(f.table->heights[size_t(r)], 10);
                 EXPECT_EQ(t->RowTag(r)->index, r);
                 for (i16 c = 0; c < 2; ++c)
                     EXPECT_EQ(FirstParagraph(t->At(c, r)->cell)->style, FirstParagraph(f.cells[size_t(c)])->style);
             }
             EXPECT_EQ(t->RowTag(2), f.rowTags[0]);
             EXPECT_EQ(f.rowTags[0]->index, 2);
             EXPECT_EQ(f.rowTags[1]->index, 3);
             EXPECT_EQ(f.cells[0]->row, 2);
             EXPECT_EQ(f.cells[3]->row, 3);
         }},
        {"a row below the last row",
         {40, 40},
         {{{"a"}, {"b"}}, {{"c"}, {"d"}}},
         {0, 0, 0, 0, 0, 0, 1, 1},
         {0, 0, 0, 0, 0, 0, 1, 1},
         [](TableStructureTest& f, ScrTable* t) {
             EXPECT_EQ(t->Rows(), 3);
             EXPECT_EQ(f.table->end->prev, t->RowEndTag(2));
             EXPECT_EQ(t->RowTag(2)->prev, t->RowEndTag(1));
             EXPECT_EQ(t->At(1, 2)->cell->NextCell(), nullptr);
         }},
        // Do inserts right, left, below, above; Undo removes below, right,
        // above, left at the places as they stand afterwards.
        {"a column and a row on every side of the middle cell",
         {40, 40, 40},
         {{{"a"}, {"b"}, {"c"}}, {{"d"}, {"e"}, {"f"}}, {{"g"}, {"h"}, {"i"}}},
         {1, 1, 1, 1, 1, 1, 1, 1},
         {1, 2, 2, 1, 1, 2, 2, 1},
         [](TableStructureTest& f, ScrTable* t) {
             EXPECT_EQ(t->Columns(), 5);
             EXPECT_EQ(t->Rows(), 5);
             EXPECT_EQ(t->At(2, 2)->cell, f.cells[4]);
             EXPECT_EQ(t->At(4, 4)->cell, f.cells[8]);
             EXPECT_EQ(f.table->widths[1], 20);
             EXPECT_EQ(f.table->widths[3], 20);
             for (i16 c = 0; c < 5; ++c) {
                 EXPECT_FALSE(t->At(c, 1)->IsPlaceholder());
                 EXPECT_EQ(Words(t->At(c, 3)->cell), "|");
             }
         }},
        {"a row inside a cell spanning rows 1-2",
         {40, 40},
         {{{"a"}, {"b"}}, {{"s", 0, 1}, {"c"}}, {{"d"}}},
         {0, 0, 0, 0, 1, 2, 0, 0},
         {0, 0, 0, 0, 1, 3, 0, 0},
         [](TableStructureTest& f, ScrTable* t) {
             EXPECT_EQ(f.cells[2]->extraRows, 2);
             EXPECT_EQ(t->At(0, 2)->master, t->At(0, 1));
             EXPECT_EQ(t->At(0, 3)->master, t->At(0, 1));
             ASSERT_FALSE(t->At(1, 2)->IsPlaceholder());
             EXPECT_EQ(Words(t->At(1, 2)->cell), "|");
             EXPECT_EQ(t->At(1, 3)->cell, f.cells[4]);
         }},
    };
    for (const InsertCase& k : cases) {
        SCOPED_TRACE(k.name);
        Fresh();
        RequirementRecorder rec;
        ScrTable* t = Lay(k.widths, k.rows);
        // Distinct paragraph styles, so that copies can be told apart.
        for (size_t i = 0; i < cells.size(); ++i)
            FirstParagraph(cells[i])->style = OtherStyle(u16(i + 1));
        t->RelayoutAllCells(TableOrigin());
        const std::vector<u8> before = Bytes(table);
        const i32 size = doc->Size();
        const std::array<i16, 8>& a = k.insert;
        t->InsertColumnsAndRows(doc.get(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        EXPECT_TRUE(rec.None());
        k.check(*this, t);
        ExpectFreshGrid(t, "inserted");
        if (std::string(k.name) == "a column left of column 1 under a cell spanning 0-2") {
            view->RepaintAll();
            Dump("table_inserted_column");
        }
        const std::array<i16, 8>& b = k.remove;
        rec.Clear();
        t = TableLine();
        t->RemoveInsertedColumnsAndRows(doc.get(), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
        EXPECT_TRUE(rec.None());
        EXPECT_EQ(Bytes(table), before);
        EXPECT_EQ(doc->Size(), size);
        ExpectFreshGrid(t, "removed");
    }
}

TEST_F(TableStructureTest, RemovingColumnsOverAWholeCellTakesItsTagsAndContentOutOfTheChain) {
    RequirementRecorder rec;
    ScrTable* t = Lay({40, 40, 40}, {{{"a"}, {"bb|bbb"}, {"c"}}, {{"d", 1, 0}, {"e"}}});
    BlQKTagTableCell* whole = cells[1];
    i32 removedBytes = 4;  // the column's width in the table tag
    for (BlQK* e = whole; e != whole->end->next; e = e->next)
        removedBytes += i32(e->GetStoredSize());
    const i32 size = doc->Size();
    t->RemoveTableColumns(doc.get(), 1, 1);
    EXPECT_TRUE(rec.None());
    EXPECT_EQ(doc->Size(), size - removedBytes);
    for (BlQK* e = doc->first; e; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kWord) {
            EXPECT_NE(static_cast<BlQK_WordW*>(e)->Text()[0], u'b');
        }
    }
    EXPECT_EQ(t->Columns(), 2);
    EXPECT_EQ(cells[3]->extraColumns, 0);
    EXPECT_EQ(t->At(1, 0)->cell, cells[2]);
    EXPECT_EQ(t->At(1, 1)->cell, cells[4]);
    EXPECT_EQ(t->At(0, 1)->ContentWidth(), 40 - 6);
    ExpectFreshGrid(t, "removed");
}

TEST_F(TableStructureTest, EmptyRowTagsGoBeforeTheRowAtTheirPlaceAndRenumberTheRowsAfter) {
    ScrTable* t = Lay({40}, {{{"a"}}, {{"b"}}});
    const i32 size = doc->Size();
    t->InsertEmptyRowTags(doc.get(), 1, 2);
    std::vector<i16> indices;
    for (BlQK* e = table; e != table->end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kRow)
            indices.push_back(static_cast<BlQKTagTableRow*>(e)->index);
    EXPECT_EQ(indices, (std::vector<i16>{0, 1, 2, 3}));
    EXPECT_EQ(rowTags[1]->index, 3);
    EXPECT_EQ(t->rowTags[3], rowTags[1]);
    EXPECT_EQ(t->rowTags[1]->next, t->rowEndTags[1]);
    EXPECT_EQ(doc->Size(), size + 4);
    // The grid is the caller's to fill.
    EXPECT_EQ(t->Rows(), 2);
}

}  // namespace

// ---- repaints

namespace {

// What a repaint reached of a cell: nothing, its frame, its frame and
// content, or its content alone.
enum Reached { kNone = 0, kFrame = 1, kBoth = 2, kContent = 3 };

}  // namespace

class TableRepaintTest : public TableStructureTest {
public:
    // 3 x 3: A spans rows 0-1, D columns 1-2.
    //   A B C
    //   . D .
    //   E F G
    ScrTable* LayGrid(u8 flags) {
        TableLook look;
        look.flags = flags;
        look.margins = {0, 0, 0, 6};
        return Lay({40, 40, 40}, {{{"a", 0, 1}, {"b"}, {"c"}}, {{"d", 1, 0}}, {{"e"}, {"f"}, {"g"}}}, look);
    }
    // Each real cell in grid order (A B C D E F G) as a digit of Reached.
    std::string Reach(ScrTable* t) const {
        const i32 wx = view->pane.left - view->x, wy = view->pane.top - view->y;
        std::string s;
        for (i16 r = 0; r < t->Rows(); ++r)
            for (i16 c = 0; c < t->Columns(); ++c) {
                if (t->At(c, r)->IsPlaceholder())
                    continue;
                Rectl R, C;
                t->CellRect(&R, TableOrigin(), c, r);
                t->ContentRect(&C, TableOrigin(), c, r);
                const bool frame = Pixel(wx + R.left + 1, wy + R.top + 1) != kMagenta;
                // Right of the one-letter text, on the content's first line.
                const bool content = Pixel(wx + R.right - 8, wy + C.top + 2) != kMagenta;
                s += char('0' + (frame ? (content ? kBoth : kFrame) : (content ? kContent : kNone)));
            }
        return s;
    }
};

TEST_F(TableRepaintTest, EachHelperRepaintsExactlyItsCells) {
    struct Case {
        const char* name;
        u8 flags;
        std::function<void(ScrTable*, POINT)> repaint;
        const char* reached;  // A B C D E F G
    };
    const u8 top = kTableBorders;
    const u8 middle = u8(kTableBorders | (1 << 3));
    const Case cases[] = {
        {"row-ending cells of row 1, top", top, [](ScrTable* t, POINT p) { t->RepaintRowEndingCells(p, 1); },
         "1001000"},
        {"row-ending cells of row 1, middle", middle,
         [](ScrTable* t, POINT p) { t->RepaintRowEndingCells(p, 1); }, "2002000"},
        {"cells from row 1", top, [](ScrTable* t, POINT p) { t->RepaintCellsFromRow(p, 1); }, "1001111"},
        {"row 0 ending before row 1", top, [](ScrTable* t, POINT p) { t->RepaintRowCellsEndingBefore(p, 0, 1); },
         "0110000"},
        {"row 0 ending at or after row 1", top,
         [](ScrTable* t, POINT p) { t->RepaintRowCellsEndingAtOrAfter(p, 0, 1); }, "1000000"},
        {"rows after row 0", top, [](ScrTable* t, POINT p) { EXPECT_EQ(t->RepaintRowsAfter(p, 0), 3); },
         "0002222"},
        {"contents of row 0", top, [](ScrTable* t, POINT p) { t->RepaintRowContents(p, 0); }, "2220000"},
        {"between rows 0 and 2", top, [](ScrTable* t, POINT p) { t->RepaintCellsBetweenRows(p, 0, 2); },
         "0002000"},
        {"after row -1 through row 1", top,
         [](ScrTable* t, POINT p) { t->RepaintCellsAfterRowThrough(p, -1, 1); }, "2222000"},
        {"all after row 0 through row 2", top,
         [](ScrTable* t, POINT p) { t->RepaintAllCellsAfterRowThrough(p, 0, 2); }, "0002222"},
        {"invalidating B", top, [](ScrTable* t, POINT p) { t->InvalidateCellContent(p, 1, 0); }, "0300000"},
        {"a placeholder is no cell", middle, [](ScrTable* t, POINT p) { t->RepaintCell(p, 2, 1); }, "0000000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fresh();
        ScrTable* t = LayGrid(k.flags);
        Fill(Rectl(0, 0, canvasW, canvasH), kMagenta);
        k.repaint(t, TableOrigin());
        EXPECT_EQ(Reach(t), k.reached);
    }
}

TEST_F(TableRepaintTest, TheBottomMarginStripIsFilledAcrossTheViews) {
    ScrTable* t = LayGrid(kTableBorders);
    const POINT p = TableOrigin();
    Fill(Rectl(0, 0, canvasW, canvasH), kMagenta);
    t->PaintBottomMarginStrip(p);
    const i32 wx = view->pane.left - view->x, wy = view->pane.top - view->y;
    const i32 y = wy + p.y + t->GridHeight();
    // The strip reaches from the table's left across the pane; nothing above
    // or below it is touched.
    const Rectl strip(view->pane.left, y, view->pane.right, y + 6);
    EXPECT_EQ(Count(strip, kWhite), strip.Width() * strip.Height());
    EXPECT_EQ(Pixel(wx + 10, y - 1), kMagenta);
    EXPECT_EQ(Pixel(wx + 10, y + 6), kMagenta);
}

TEST_F(TableStructureTest, RemovingARowThatATallCellStartsInMovesTheCellBelow) {
    RequirementRecorder rec;
    ScrTable* t = Lay({40, 40}, {{{"a"}, {"b"}}, {{"s|ss", 0, 1}, {"c"}}, {{"d"}}});
    BlQKTagTableCell* tall = cells[2];
    t->RemoveTableRows(doc.get(), 1, 1);
    EXPECT_TRUE(rec.None());
    ASSERT_EQ(t->Rows(), 2);
    EXPECT_EQ(t->At(0, 1)->cell, tall);
    EXPECT_EQ(tall->extraRows, 0);
    EXPECT_EQ(Words(tall), "s|ss|");
    EXPECT_EQ(t->At(1, 1)->cell, cells[4]);
    EXPECT_EQ(tall->NextCell(), cells[4]);
    ExpectFreshGrid(t, "removed");
}

TEST_F(TableStructureTest, CutsThroughACombinedCellAreRefusedAndChangeNothing) {
    // A spans rows 0-1.
    ScrTable* t = Lay({40, 40}, {{{"a", 0, 1}, {"b"}}, {{"c"}}});
    const std::vector<u8> before = Bytes(table);
    RequirementRecorder rec;
    Records records;
    t->CombineCells(&records, 0, 1, 2, 2, doc.get());
    EXPECT_TRUE(rec.Fired("DQKcS0"));
    EXPECT_TRUE(records.IsEmpty());
    rec.Clear();
    EXPECT_EQ(t->RemoveRows(1, 2), nullptr);
    EXPECT_TRUE(rec.Fired("STcS2"));
    rec.Clear();
    EXPECT_EQ(t->SplitRowsIntoNewTable(0, 1, table), nullptr);
    EXPECT_TRUE(rec.Fired("STcS2"));
    EXPECT_EQ(t->Rows(), 2);
    EXPECT_EQ(Bytes(table), before);
    ExpectFreshGrid(t, "untouched");
}

TEST_F(TableStructureTest, MismatchedTablesAreReported) {
    ScrTable* t = Lay({40, 40}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}, {{"e"}, {"f"}}});
    RequirementRecorder rec;
    // No table line before or after this one: nothing to take over.
    t->AbsorbPreviousTable(&model->lines);
    t->AbsorbNextTable(&model->lines);
    EXPECT_TRUE(rec.Fired("STaPT"));
    EXPECT_TRUE(rec.Fired("STaNT"));
    EXPECT_EQ(t->Rows(), 3);
    EXPECT_EQ(TableLine(0), t);
    // A new table tag that declares the wrong row count is reported; the
    // rows move all the same and the new line keeps its grid consistent.
    rec.Clear();
    BlQKTagTable other(*table);
    ScrTable* split = t->SplitRowsIntoNewTable(1, 2, &other);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(rec.Fired("STcS1"));
    EXPECT_EQ(split->Rows(), 1);
    EXPECT_EQ(split->At(1, 0)->cell, cells[3]);
    EXPECT_EQ(t->Rows(), 2);
    delete split;
}
