// The table tags: geometry, records (with damaged ones), HTML and text side
// streams.
#include <gtest/gtest.h>

#include <string>

#include "TableTestSupport.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/ElementReaders.h"
#include "document/HtmlWalk_Iter.h"
#include "foundation/ByteStreams.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Copies the writer's bytes one for one into a string, so that output can be compared with text
// literals.
std::string Text(const std::vector<u8>& b) { return std::string(b.begin(), b.end()); }

class TableTagsTest : public TableTest {};

TEST_F(TableTagsTest, PositionsAndColumnAndRowLookup) {
    TableProps p = Props(2, 2, 1);
    BlQKTagTable t(p, 0);
    t.SetColumnWidth(0, 50);
    t.SetColumnWidth(1, 60);
    // With a gap of 1, positions start at the gap and each adds a width plus a gap: x = {1, 1 + 50
    // + 1 = 52, 52 + 60 + 1 = 113}, one more entry than there are columns.
    EXPECT_EQ(t.x, (std::vector<i64>{1, 52, 113}));
    // The first and third of the four margins (3 and 5) add to the width; the large-table test
    // shows the second and fourth adding to the height.
    p.SetOuterMargins(RectMargins{3, 4, 5, 6});
    t.SetProps(p);
    EXPECT_EQ(t.GetTotalWidth(), 113 + 3 + 5);
    // A position on a column's right edge still belongs to that column (52 gives 0, 53 gives 1),
    // and positions before the table or past its end clamp to the first or last column.
    struct Case {
        i32 x;
        i16 column;
    } cases[] = {{-5, 0}, {0, 0}, {52, 0}, {53, 1}, {113, 1}, {500, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(t.ColumnAtX(c.x), c.column) << c.x;
    t.SetRowHeight(0, 10);
    t.SetRowHeight(1, 20);
    // Rows follow the same scheme: y = {1, 1 + 10 + 1 = 12, 12 + 20 + 1 = 33}.
    EXPECT_EQ(t.y, (std::vector<i64>{1, 12, 33}));
    EXPECT_EQ(t.RowAtY(12), 0);
    EXPECT_EQ(t.RowAtY(13), 1);
    // Past the last edge, the lookup clamps to the last row.
    EXPECT_EQ(t.RowAtY(1000), 1);
    // Growing row 0 by 5 moves both later edges by 5 as well.
    t.AddToRowHeight(0, 5);
    EXPECT_EQ(t.y, (std::vector<i64>{1, 17, 38}));
}

TEST_F(TableTagsTest, SumsOverLargeTablesAreExact) {
    // The largest table the limits allow: 32767 columns of 32767 px with the
    // largest gap, and rows of 2^24 px, go far beyond 2^31 px in all.
    constexpr i64 kGap = 65535;
    TableProps p = Props(32767, 300, u16(kGap));
    p.SetOuterMargins(RectMargins{7, 8, 9, 10});
    BlQKTagTable t(p, 0);
    // Widths and heights are assigned directly, so the positions have to be built explicitly
    // before any lookup.
    t.widths.assign(32767, BlQKTagTable::kMaxStoredWidth);
    t.heights.assign(300, BlQKTagTable::kMaxStoredHeight);
    t.BuildColumnPositions();
    t.BuildRowPositions();
    // Each column adds its 32767 px plus one gap after the leading gap; the sum is kept in i64
    // because it passes 2^31.
    const i64 innerWidth = kGap + 32767 * (32767 + kGap);
    const i64 innerHeight = kGap + 300 * ((i64(1) << 24) + kGap);
    EXPECT_EQ(t.x.back(), innerWidth);
    // The first and third margins (7 and 9) add to the width, and the second and fourth (8 and 10)
    // add to the height.
    EXPECT_EQ(t.GetTotalWidth(), innerWidth + 7 + 9);
    EXPECT_EQ(t.y.back(), innerHeight);
    EXPECT_EQ(t.GetTotalHeight(), innerHeight + 8 + 10);
    // A span from the first to the last column leaves out only the gap before column 0 and the gap
    // after the last column.
    EXPECT_EQ(t.SpanWidth(0, 32766), innerWidth - 2 * kGap);
    // x[1] = 65535 + 32767 + 65535 = 163837 and x[2] = 262139; the probe 196604 lies between them,
    // so it falls in column 1.
    EXPECT_EQ(t.ColumnAtX(i32(2 * (32767 + kGap))), 1);
    // y[128] = 65535 + 128 * (2^24 + 65535) is the first beyond 2^31 - 1.
    EXPECT_EQ(t.RowAtY(0x7FFFFFFF), 127);
}

TEST_F(TableTagsTest, LeftOffsetByAlignment) {
    // Inner width x[C] = 1 + 50 + 1 + 60 + 1 = 113; outer margins 7 and 9.
    struct Case {
        u8 align;
        i32 available;
        i32 offset;
    } cases[] = {
        {0, 500, 7},  {1, 213, 50}, {1, 214, 50}, {1, 100, 0},
        {2, 500, 500 - 129}, {2, 120, 7}, {3, 500, 0},
    };
    // Inner width 113 and total 113 + 7 + 9 = 129. Left alignment gives the left margin, 7. Centre
    // gives half the space beyond the inner width, rounded down ((213 - 113) / 2 = 50, (214 - 113)
    // / 2 = 50), and 0 when the table does not fit. Right gives 500 - 129 = 371, but gives 7 when
    // the available 120 is less than 129. Alignment 3 gives 0.
    for (const Case& c : cases) {
        TableProps p = Props(2, 1, 1);
        p.SetOuterMargins(RectMargins{7, 0, 9, 0});
        // The alignment sits in flags above kTableAlignShift.
        p.flags = u8(c.align << kTableAlignShift);
        BlQKTagTable t(p, 0);
        t.SetColumnWidth(0, 50);
        t.SetColumnWidth(1, 60);
        EXPECT_EQ(t.GetLeftOffset(c.available), c.offset) << int(c.align) << " " << c.available;
    }
}

TEST_F(TableTagsTest, NewTableHasMinimumSizes) {
    TableProps p = Props(3, 2);
    p.SetCellPadding(RectMargins{1, 2, 3, 4});
    // With this padding, a second argument of 5 leaves each column at 18 and each row at 10, while
    // 40 makes column 0 exactly 40.
    BlQKTagTable t(p, 5);
    EXPECT_EQ(t.widths, (std::vector<i32>{18, 18, 18}));
    EXPECT_EQ(t.heights, (std::vector<i32>{10, 10}));
    BlQKTagTable wide(p, 40);
    EXPECT_EQ(wide.widths[0], 40);
}

TEST_F(TableTagsTest, RecordsRoundTripThroughTheReaders) {
    DataQK d;
    // Row 0 holds a cell spanning one extra column (columns 0 and 1) and a cell at column 2; row 1
    // holds three single cells.
    AppendTable(d, 3, {{{1, 0}, {}}, {{}, {}, {}}});
    CollectingWriter w;
    for (BlQK* e = d.first; e; e = e->next)
        ASSERT_TRUE(e->Write(&w));
    // The written bytes must add up to the chain's own size account.
    ASSERT_EQ(w.bytes.size(), size_t(d.Size()));
    FileBinRdMem in(w.bytes.data(), u32(w.bytes.size()));
    DataQK back;
    u8 type = 0;
    // Each record is a type byte followed by its payload; the loop ends when no further type byte
    // can be read.
    while (in.Read(&type, 1)) {
        BlQK* e = ReadElementPayload(type, in);
        ASSERT_NE(e, nullptr) << int(type);
        back.Append(e);
    }
    auto* t = static_cast<BlQKTagTable*>(back.first);
    EXPECT_EQ(t->widths, (std::vector<i32>{10, 20, 30}));
    EXPECT_EQ(t->heights, (std::vector<i32>{5, 6}));
    // The reader rebuilds the positions from the stored widths.
    EXPECT_EQ(t->x, static_cast<BlQKTagTable*>(d.first)->x);
    // Spans survive; numbering is the body reader's.
    auto* cell = static_cast<BlQKTagTableCell*>(back.first->next->next);
    EXPECT_EQ(cell->extraColumns, 1);
    EXPECT_EQ(back.Size(), d.Size());
}

TEST_F(TableTagsTest, DamagedRecordsFailWithoutLargeAllocation) {
    // A record is 13 header bytes, all zero except the column count at bytes 8-9 and the row count
    // at bytes 10-11 (both little-endian), followed by sizeBytes filler bytes of 7.
    auto record = [](i16 columns, i16 rows, size_t sizeBytes) {
        std::vector<u8> b(13 + sizeBytes, 7);
        for (size_t i = 0; i < 13; ++i)
            b[i] = 0;
        b[8] = u8(columns);
        b[9] = u8(u16(columns) >> 8);
        b[10] = u8(rows);
        b[11] = u8(u16(rows) >> 8);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        bool ok;
    } cases[] = {
        {"good", record(2, 1, 12), true},
        {"no columns", record(0, 1, 4), false},
        {"no rows", record(1, 0, 4), false},
        {"negative columns", record(-3, 1, 64), false},
        {"negative rows", record(1, -1, 64), false},
        {"count beyond the bytes", record(32767, 32767, 40), false},
        {"one byte short", record(2, 1, 11), false},
        {"props cut", std::vector<u8>(5, 0), false},
    };
    // Twelve filler bytes are enough for 2 columns and 1 row, while 11 fail. Zero or negative
    // counts fail. 32767 by 32767 with only 40 bytes has to fail from the byte count without a
    // large allocation, and 5 bytes do not even hold the header.
    for (const Case& c : cases) {
        FileBinRdMem in(c.bytes.data(), u32(c.bytes.size()));
        BlQK* e = ReadElementPayload(BlQKType::kTable, in);
        EXPECT_EQ(e != nullptr, c.ok) << c.what;
        // A failed read also leaves the stream marked bad, and a good read leaves it good.
        EXPECT_EQ(in.good, c.ok ? 1 : 0) << c.what;
        delete e;
    }
}

TEST_F(TableTagsTest, CellRecordsSpansAndCounter) {
    // The four bytes are the extra columns, then the extra rows, each a little-endian i16.
    struct Case {
        std::vector<u8> bytes;
        bool ok;
        i16 counterAfter;
    } cases[] = {
        {{2, 0, 1, 0}, true, 7},
        {{0, 0, 0, 0}, true, 5},
        {{0xFF, 0xFF, 0, 0}, false, 5},
        {{0, 0, 0xFE, 0xFF}, false, 5},
        {{2, 0, 1}, false, 5},
    };
    // The cell takes the counter as its column, and the counter then advances by the extra
    // columns: spans of 2 move it from 5 to 7, spans of 0 leave it at 5. Negative spans (-1, -2)
    // and a cut record fail and leave the counter as it was.
    for (const Case& c : cases) {
        FileBinRdMem in(c.bytes.data(), u32(c.bytes.size()));
        i16 counter = 5;
        BlQKTagTableCell* cell = BlQKTagTableCell::CreateFromStream(in, counter, 3);
        EXPECT_EQ(cell != nullptr, c.ok);
        EXPECT_EQ(counter, c.counterAfter);
        if (cell) {
            EXPECT_EQ(cell->column, 5);
            EXPECT_EQ(cell->row, 3);
        }
        delete cell;
    }
    BlQKTagTableCell cell(2, 1, 3, 4);
    // The constructor's arguments are extra columns, extra rows, column and row, so the key is 3 *
    // 4096 + 4 * 16384 + 2 * 8 + 1 * 32 = 77872.
    EXPECT_EQ(cell.GeometryKey(), 3 * 4096 + 4 * 16384 + 2 * 8 + 1 * 32);
}

TEST_F(TableTagsTest, SpanningCellHtml) {
    DataQK d;
    // One cell spanning two extra columns and one extra row gives colspan=3 and rowspan=2.
    BlQKTagTable* t = AppendTable(d, 3, {{{2, 1}}});
    t->props.cellGap = 2;
    t->widths = {40, 50, 60};
    // The positions are rebuilt because the widths and the gap were changed directly.
    t->BuildColumnPositions();
    HtmlWalk_Iter walk(d.first);
    // The walk starts at the table; two steps reach the row and then the cell.
    ASSERT_TRUE(walk.StepForward());
    ASSERT_TRUE(walk.StepForward());
    ASSERT_EQ(walk.element->GetTypeCode(), BlQKType::kCell);
    CollectingWriter w;
    ASSERT_TRUE(walk.element->WriteHtml(&w, &walk));
    std::string html = Text(w.bytes);
    // The width covers the three spanned columns and the two gaps between them: 40 + 50 + 60 + 2 *
    // 2 = 154.
    EXPECT_EQ(html.rfind("\n<td colspan=3 rowspan=2 valign=top style='width:154px;", 0), 0u) << html;
    EXPECT_EQ(html.substr(html.size() - 2), "'>");
    // The export stops at the first failed write.
    CollectingWriter failing;
    // With a limit of 6 bytes, shorter than the cell's opening text, WriteHtml has to report
    // false.
    failing.limit = 6;
    EXPECT_FALSE(walk.element->WriteHtml(&failing, &walk));
}

TEST_F(TableTagsTest, TableHtmlOpensTheDivItsEndCloses) {
    struct Case {
        u8 align;
        const char* div;
    } cases[] = {{0, "\n<div align=left>"}, {1, "\n<div align=center>"}, {2, "\n<div align=right>"}, {3, "\n<div>"}};
    // Alignments 0, 1 and 2 give a div with left, center and right; alignment 3 gives a bare div.
    for (const Case& c : cases) {
        TableProps p = Props(1, 1);
        p.flags = u8(c.align << kTableAlignShift);
        p.SetOuterMargins(RectMargins{1, 2, 3, 4});
        p.SetCellPadding(RectMargins{5, 6, 7, 8});
        BlQKTagTable t(p, 0);
        CollectingWriter w;
        ASSERT_TRUE(t.WriteHtml(&w, nullptr));
        // Only the top and left outer margins (2 and 1) reach the style. The padding is written
        // top, right, bottom, left, so RectMargins{5, 6, 7, 8} becomes 6px 7px 8px 5px.
        EXPECT_EQ(Text(w.bytes), std::string(c.div) +
                                     "\n<table cellpadding=0 style='margin-top:2px; margin-left:1px; "
                                     "padding:6px 7px 8px 5px;'>");
    }
    // The end tag closes both the table and the div the table opened, and it needs no table to do
    // so.
    BlQKTagTableEnd end(nullptr);
    CollectingWriter w;
    ASSERT_TRUE(end.WriteHtml(&w, nullptr));
    EXPECT_EQ(Text(w.bytes), "\n</table>\n</div>\n");
}

TEST_F(TableTagsTest, EmptyCellClosingAddsNbsp) {
    DataQK d;
    auto* cell = new BlQKTagTableCell(0, 0, 0, 0);
    d.Append(cell);
    d.Append(new BlQKTagParagr(defaultStyles->styleRef.index));
    d.Append(new BlQKTagParagrEnd);
    auto* end = new BlQKTagTableCellEnd(cell);
    d.Append(end);
    CollectingWriter w;
    ASSERT_TRUE(end->WriteHtml(&w, nullptr));
    // A cell whose only paragraph has no words is closed with a non-breaking space before </td>.
    EXPECT_EQ(Text(w.bytes), "&nbsp;</td>");
    // d.last is the cell end and its prev is the paragraph end, so the word lands inside the
    // paragraph and the cell then closes plainly.
    d.InsertBefore(new BlQK_WordW("x"), d.last->prev);
    CollectingWriter w2;
    ASSERT_TRUE(end->WriteHtml(&w2, nullptr));
    EXPECT_EQ(Text(w2.bytes), "</td>");
}

TEST_F(TableTagsTest, SideTextOncePerTableRowAndCell) {
    DataQK d;
    // Two columns by three rows: one table, three rows and six cells.
    AppendGrid(d, 2, 3);
    AuxWriter w;
    PayloadSizeCounters count;
    // Only structure tags are written; words and paragraph tags are skipped, so the side streams
    // hold nothing but what the table tags add.
    for (BlQK* e = d.first; e; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kWord || e->GetTypeCode() == BlQKType::kParagrEnd ||
            e->GetTypeCode() == BlQKType::kParagr)
            continue;
        ASSERT_TRUE(e->Write(&w));
        e->AddPayloadSize(count);
    }
    // One line break each for the table, for every row and for every cell: 1 + 3 + 6 = 10.
    const size_t breaks = 1 + 3 + 6;
    EXPECT_EQ(Text(w.ansi.bytes), [&] {
        std::string s;
        for (size_t i = 0; i < breaks; ++i)
            s += "\r\n";
        return s;
    }());
    // Each break takes four bytes in the wide stream, with CR and LF as two-byte units.
    EXPECT_EQ(w.wide.bytes.size(), breaks * 4);
    // The payload counters agree with the streams: slot 2 counts two per break, and slot 0 counts
    // the main stream's bytes.
    EXPECT_EQ(count[2], breaks * 2);
    EXPECT_EQ(count[0], w.bytes.size());
}

TEST_F(TableTagsTest, ClonesAndFits) {
    RequirementRecorder rec;
    BlQKTagTableRowEnd rowEnd;
    // Of these tags, only the row end can be copied.
    BlQK* copy = rowEnd.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeCode(), BlQKType::kRowEnd);
    delete copy;
    BlQKTagTableRow row(0);
    BlQKTagTableCell cell(0, 0, 0, 0);
    BlQKTagTableEnd end(nullptr);
    BlQKTagTableCellEnd cellEnd(nullptr);
    BlQKTagTable table;
    // The other five structure tags refuse to be cloned, split or joined; these fifteen calls
    // leave five "not applicable" notes in the recorder.
    for (BlQK* e : std::initializer_list<BlQK*>{&row, &cell, &end, &cellEnd, &table}) {
        EXPECT_EQ(e->Clone(), nullptr);
        EXPECT_EQ(e->ClonePart(0, 1), nullptr);
        EXPECT_FALSE(e->CanJoinNext());
    }
    EXPECT_EQ(rec.Count("not applicable"), 5u);
    u32 offset = 0;
    // The table takes one position: stepping over it from 0 gives 1, a second step at 1 stays at
    // 1, and stepping back returns to 0.
    table.StepOver(&offset, nullptr, nullptr, nullptr);
    EXPECT_EQ(offset, 1u);
    table.StepOver(&offset, nullptr, nullptr, nullptr);
    EXPECT_EQ(offset, 1u);
    table.StepBackOver(&offset, nullptr, nullptr, nullptr);
    EXPECT_EQ(offset, 0u);
}

// Text never stands on a table's or a frame's structure tags; every other
// element kind (content, paragraph and style tags) is no such tag, and
// neither are the codes just beside the two ranges.
TEST(TableOrFrameTagTest, TheEightStructureTagsAndNothingElse) {
    struct Case {
        u32 type;
        bool tag;
    };
    // Table tags run from 0x80 to 0x85 and frame tags are 0x50 and 0x51; 0x4F, 0x52, 0x7F and 0x86
    // check the neighbours on each side.
    const Case cases[] = {
        {0x80, true},  {0x81, true},  {0x82, true},  {0x83, true},  {0x84, true},  {0x85, true},
        {0x50, true},  {0x51, true},  {0x10, false}, {0x11, false}, {0x20, false}, {0x21, false},
        {0x22, false}, {0x52, false}, {0x53, false}, {0x54, false}, {0x4F, false}, {0x7F, false},
        {0x86, false}, {0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlQKType::IsTableOrFrameTag(c.type), c.tag) << std::hex << c.type;
}

}  // namespace
