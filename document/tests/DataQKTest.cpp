#include "ChainTestSupport.h"
#include "document/BlQK_WordW.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

using DataQKTest = ChainTest;

TEST_F(DataQKTest, NewContentIsEmpty) {
    DataQK d;
    EXPECT_EQ(d.Size(), 0);
    EXPECT_EQ(d.PlaySeconds(), 0);
    EXPECT_EQ(d.GetFingerprint(), 0u);
    Fill(d, "a b");
    BlQK* e = d.last;
    EXPECT_FALSE(d.Next(&e));
    EXPECT_EQ(e, d.last);
    e = d.first;
    EXPECT_TRUE(d.Next(&e));
    EXPECT_EQ(e, d.last);
}

TEST_F(DataQKTest, PositionsOfAWordASpaceAndAParagraphEnd) {
    DataQK d;
    Fill(d, "Hello _ |");
    for (BlQK* e = d.first; e; e = e->next)
        e->position = 1000;
    d.first->UpdatePositionsFrom();
    EXPECT_EQ(Positions(d), "0 5 6");
}

TEST_F(DataQKTest, PlayTimeOfSoundBlocks) {
    DataQK d;
    for (int i = 0; i < 100; ++i)
        d.Append(new TestSoundBlock);
    ASSERT_EQ(d.Duration().Count(), 1);
    EXPECT_EQ(d.Duration().Numerator(0), 300);
    EXPECT_EQ(d.Duration().Denominator(0), 100u);
    EXPECT_EQ(d.PlaySeconds(), 3);
    d.UnlinkAndDelete(d.last);
    EXPECT_EQ(d.Duration().Numerator(0), 297);
    EXPECT_EQ(d.PlaySeconds(), 2);
    EXPECT_EQ(d.Size(), 99 * 19);
}

TEST_F(DataQKTest, Fingerprint) {
    DataQK d;
    d.Append(new BlQK_WordW("abc"));
    // The stored size (8) plus type 0x20, position 0 and twice the length.
    EXPECT_EQ(d.GetFingerprint(), 46u);
    // Sound adds its duration terms: 3 + 100.
    d.Append(new TestSoundBlock);
    EXPECT_EQ(d.GetFingerprint(), 46u + 19 + 0x10 + 3 + 2 + 103);
}

TEST_F(DataQKTest, RenumberingAndFingerprintInOneWalk) {
    DataQK d;
    Fill(d, "Hello _ |");
    d.Append(new TestSoundBlock);
    // Positions 0 5 6 7 broken in the middle and at the end.
    d.first->next->position = 40;
    d.last->position = 2;
    // Renumbered 0 5 6 7; the fingerprint: the stored sizes (a word of five
    // units 1 + 1 + 10, a space, a paragraph end, the block 19), the
    // block's duration terms 3 + 100, then types, positions and twice the
    // lengths.
    const u32 want = (12 + 1 + 1 + 19) + (3 + 100) + (0x20 + 0x22 + 0x53 + 0x10) + (0 + 5 + 6 + 7) +
                     2 * (5 + 1 + 1 + 1);
    EXPECT_EQ(d.RenumberAndFingerprint(), want);
    EXPECT_EQ(Positions(d), "0 5 6 7");
    EXPECT_EQ(d.GetFingerprint(), want);
    EXPECT_EQ(DataQK().RenumberAndFingerprint(), 0u);
}

TEST_F(DataQKTest, NegativeSizeIsReportedAndStillApplied) {
    RequirementRecorder rec;
    DataQK d;
    d.AccountSize(5);
    EXPECT_TRUE(rec.None());
    d.AccountSize(-7);
    EXPECT_TRUE(rec.Fired("DQK_00"));
    EXPECT_EQ(d.Size(), -2);
}

// Deleting a content deletes every element once, the last one first.
class CountedWord : public BlQK_WordW {
public:
    CountedWord(std::vector<int>& log, int id) : BlQK_WordW("w"), log_(log), id_(id) {}
    ~CountedWord() override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

TEST_F(DataQKTest, DestructionDeletesLastFirst) {
    std::vector<int> log;
    {
        DataQK d;
        for (int i = 0; i < 4; ++i)
            d.Append(new CountedWord(log, i));
    }
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(DataQKTest, ClearLeavesOnlyTheDefaults) {
    static int resets = 0;
    DataQK::SetWaveFormatReset([] { ++resets; });
    DataQK d;
    Fill(d, "P s1 a s2 # |");
    ASSERT_GT(globalStyleTables->charStyles.Count(), 1);
    d.Clear();
    DataQK::SetWaveFormatReset(nullptr);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d.Size(), 0);
    EXPECT_EQ(d.Duration().Count(), 0);
    EXPECT_EQ(globalStyleTables->charStyles.Count(), 1);
    EXPECT_EQ(globalStyleTables->styleRefs.Count(), 1);
    EXPECT_EQ(resets, 1);
}

}  // namespace
