// Ranges that cover whole tables or start at a row come out as well-formed
// fragments; the size count matches the writer byte for byte, and what is
// written reads back as the same fragment.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "document/ElemPos_Iter.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// The document holds some text, a table of 2 columns and 5 rows, and more text.
// UpdateChainPositions runs after the last append so that the positions read by At and RowStart
// are current.
class RangeAcrossTablesTest : public TableTest {
protected:
    DataQK d;
    BlQKTagTable* table = nullptr;

    void SetUp() override {
        TableTest::SetUp();
        Fill(d, "P abc de |");
        table = AppendGrid(d, 2, 5);
        Fill(d, "P fgh |");
        d.first->UpdateChainPositions();
    }
    u32 At(int n) const { return ChainTest::At(d, n)->position; }
    u32 RowStart(i16 r) const { return Row(table, r)->position; }
};

TEST_F(RangeAcrossTablesTest, FragmentsCopyWriteAndSizeAlike) {
    // The position of the element that follows the table's end tag.
    const u32 afterTable = table->end->next->position;
    struct Case {
        const char* what;
        u32 from, to;
        bool passEndRow;  // the selection passes the table and end row
        i16 endRow;
        const char* copy;
    } cases[] = {
        {"rows 0-1", RowStart(0), RowStart(2), false, 0,
         "s | T2x2 R0 C0.0 P r0c0 | /c C1.0 P r0c1 | /c /r R1 C0.1 P r1c0 | /c C1.1 P r1c1 | /c /r /T P"},
        {"row 2 past the table", RowStart(2), afterTable + 1, false, 0,
         "s | T2x3 R0 C0.0 P r2c0 | /c C1.0 P r2c1 | /c /r R1 C0.1 P r3c0 | /c C1.1 P r3c1 | /c /r "
         "R2 C0.2 P r4c0 | /c C1.2 P r4c1 | /c /r /T P"},
        {"text into rows", At(2), RowStart(1), true, 1,
         "s de | T2x1 R0 C0.0 P r0c0 | /c C1.0 P r0c1 | /c /r /T P"},
        {"inside a word", At(1) + 1, At(1) + 3, false, 0, "s bc"},
        {"word parts around a table", At(1) + 2, afterTable + 2, false, 0, nullptr},
    };
    // For each case, four paths have to agree: the in-memory copy, the writer, the size counter,
    // and reading the written bytes back.
    for (const Case& c : cases) {
        // The table and its end row go to the writer and the counter only in cases marked
        // passEndRow; the copy is always made without them.
        BlQKTagTable* tableAtEnd = c.passEndRow ? table : nullptr;
        BlQKTagTableRow* endRow = c.passEndRow ? Row(table, c.endRow) : nullptr;
        DataQK copy;
        copy.AppendCopyAcrossTables(d.first, c.from, c.to);
        // A null expected description skips only this check. The case must still be sound, match
        // the counted sizes and read back unchanged.
        if (c.copy) {
            EXPECT_EQ(DescribeChain(copy), c.copy) << c.what;
        }
        ExpectSound(copy);

        AuxWriter w;
        ASSERT_TRUE(DataQK::WriteRangeAcrossTables(w, d.first, c.from, c.to, tableAtEnd, endRow)) << c.what;
        PayloadSizeCounters count;
        // Slot 0 is seeded with 99, so the equalities below hold only if the count replaces what
        // the slot held rather than adding to it.
        count[0] = 99;
        DataQK::AddPayloadSizeAcrossTables(count, d.first, c.from, c.to, tableAtEnd, endRow);
        EXPECT_EQ(count[0], w.bytes.size()) << c.what;
        EXPECT_EQ(count[0], u32(copy.Size())) << c.what;
        // Slot 2 counts the characters written to both side streams: two bytes each in the wide
        // stream and one byte each in the ANSI stream.
        EXPECT_EQ(count[2] * 2, w.wide.bytes.size()) << c.what;
        EXPECT_EQ(count[2], w.ansi.bytes.size()) << c.what;

        // Pasted back, the fragment reads as it was copied: it may end inside
        // a paragraph, which stays open, and nothing counts as repaired.
        CollectingWriter body;
        // The style tables and wave-format table are written ahead of the fragment, so the body
        // that ReadBody gets has them in front of the element records.
        ASSERT_TRUE(globalStyleTables->Write(body) && EnsureWaveFormatTable()->Write(body));
        body.bytes.insert(body.bytes.end(), w.bytes.begin(), w.bytes.end());
        BytesReader in(body.bytes);
        DataQK pasted;
        ASSERT_TRUE(pasted.ReadBody(in, nullptr)) << c.what;
        EXPECT_EQ(DescribeChain(pasted), DescribeChain(copy)) << c.what;
        EXPECT_EQ(pasted.readState.repaired, 0) << c.what;

        CollectingWriter failing;
        // A writer that accepts one byte fewer than the fragment needs must make the whole write
        // report failure.
        failing.limit = w.bytes.size() - 1;
        EXPECT_FALSE(DataQK::WriteRangeAcrossTables(failing, d.first, c.from, c.to, tableAtEnd, endRow)) << c.what;
    }
}

TEST_F(RangeAcrossTablesTest, WholeTableKeepsItsRowsAndLinks) {
    DataQK copy;
    copy.AppendCopyAcrossTables(d.first, At(0), table->end->next->position);
    BlQK* e = copy.first;
    while (e && e->GetTypeCode() != BlQKType::kTable)
        e = e->next;
    ASSERT_NE(e, nullptr);
    auto* t = static_cast<BlQKTagTable*>(e);
    EXPECT_EQ(t->Rows(), 5);
    EXPECT_EQ(t->heights, table->heights);
    ASSERT_NE(t->end, nullptr);
    // The copy's end tags must point back at the copied table and cell, not at the originals.
    EXPECT_EQ(t->end->table, t);
    EXPECT_EQ(Cell(t, 1, 4)->end->cell, Cell(t, 1, 4));
    EXPECT_NE(Row(t, 4), nullptr);
}

TEST_F(RangeAcrossTablesTest, IteratorStacksFollowTheSteps) {
    ElemPos_Iter it(d.first);
    it.SetToOrdinal(table->position);
    ASSERT_EQ(it.element, table);
    ElemPos_Iter before(it);
    // Two forward steps from the table tag enter row 0, which pushes the table and that row onto
    // the iterator's stacks.
    ASSERT_TRUE(it.StepForward());
    ASSERT_TRUE(it.StepForward());
    EXPECT_EQ(it.TopTable(), table);
    EXPECT_EQ(it.rows.Top(), Row(table, 0));
    RequirementRecorder rec;
    ASSERT_TRUE(it.StepBack());
    ASSERT_TRUE(it.StepBack());
    // The recorder is created after the forward steps, so this checks that the two back steps
    // fired no requirement.
    EXPECT_TRUE(rec.None());
    EXPECT_EQ(it.element, before.element);
    EXPECT_TRUE(it.tables.IsEmpty());
    EXPECT_TRUE(it.rows.IsEmpty());
    EXPECT_EQ(it.styles.TopIndex(), before.styles.TopIndex());

    // Stepping back over a table tag that was never passed.
    ElemPos_Iter fresh(table->next);
    // This iterator starts after the table tag with empty stacks, so stepping back over the tag
    // has no pushed table to pop, and the requirement fires.
    ASSERT_TRUE(fresh.StepBack());
    EXPECT_TRUE(rec.Fired("SLIgp3"));

    // Ordinals inside a word and at element starts, back and forth.
    ElemPos_Iter walk(d.first);
    walk.SetToOrdinal(At(1) + 2);
    EXPECT_EQ(walk.element, ChainTest::At(d, 1));
    EXPECT_EQ(walk.offset, 2u);
    walk.SetToOrdinal(RowStart(3));
    EXPECT_EQ(walk.element, Row(table, 3));
    EXPECT_EQ(walk.offset, 0u);
    // Moving back into the first word after visiting row 3 must leave no table on the stack.
    walk.SetToOrdinal(At(1) + 1);
    EXPECT_EQ(walk.offset, 1u);
    EXPECT_TRUE(walk.tables.IsEmpty());
}

}  // namespace
