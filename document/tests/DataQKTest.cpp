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
