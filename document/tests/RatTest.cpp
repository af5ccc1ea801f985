/*
 * Checks Rat, which keeps a sum of fractions as one term per denominator. Add folds a numerator
 * into the term with the same denominator or appends a new term, and IntegerValue truncates the
 * exact sum toward zero. The tests cover term growth, the cache of the term used last, the
 * checksum, adding and subtracting whole Rats, the common denominator, and the requirements that
 * fire on a zero denominator and on Gcd(0, 0).
 */
#include "document/Rat.h"

#include <gtest/gtest.h>

#include "foundation/testsupport/RequirementRecorder.h"

namespace {

TEST(RatTest, CelpTermsSumExactlyAndTruncate) {
    Rat r;
    for (int i = 0; i < 100; ++i)
        r.Add(3, 100);
    // A hundred adds of 3/100 fold into one term, 300/100, which is exactly 3 with no rounding.
    // Taking 3/100 away leaves 297/100, which truncates to 2.
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Numerator(0), 300);
    EXPECT_EQ(r.Denominator(0), 100u);
    EXPECT_EQ(r.IntegerValue(), 3);
    r.Add(-3, 100);
    EXPECT_EQ(r.Numerator(0), 297);
    EXPECT_EQ(r.IntegerValue(), 2);
}

TEST(RatTest, TermsStayWhenTheyReturnToZeroAndChecksumSkipsThem) {
    Rat r;
    r.Add(1152, 44100);
    r.Add(3, 100);
    r.Add(-1152, 44100);
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Numerator(0), 0);
    // The 1152/44100 term drops back to zero but stays in the list. The checksum is the same as if
    // only 3/100 were present, and the 0/1 term added next changes nothing either.
    EXPECT_EQ(r.Checksum(), 103u);
    r.Add(0, 1);
    EXPECT_EQ(r.Count(), 3);
    EXPECT_EQ(r.Checksum(), 103u);
}

TEST(RatTest, NegativeSumTruncatesTowardZero) {
    Rat r;
    r.Add(-1, 2);
    EXPECT_EQ(r.IntegerValue(), 0);
    r.Add(-3, 2);
    // -1/2 truncates to 0, not to -1. Adding -3/2 gives -4/2, which is exactly -2.
    EXPECT_EQ(r.IntegerValue(), -2);
}

TEST(RatTest, GrowsByTenAndKeepsEveryTerm) {
    Rat r;
    // Capacity starts at 8 and grows by ten at a time: the ninth term raises it to 18 and the
    // nineteenth to 28.
    EXPECT_EQ(r.Capacity(), 8u);
    for (u32 d = 1; d <= 19; ++d) {
        r.Add(i32(d), d * 1000);
        if (d == 9) {
            EXPECT_EQ(r.Capacity(), 18u);
        }
    }
    EXPECT_EQ(r.Capacity(), 28u);
    ASSERT_EQ(r.Count(), 19);
    for (i32 i = 0; i < 19; ++i) {
        EXPECT_EQ(r.Numerator(i), i + 1);
        EXPECT_EQ(r.Denominator(i), u32(i + 1) * 1000);
    }
}

TEST(RatTest, CacheFollowsTheTermUsedLast) {
    Rat r;
    r.Add(1, 100);
    r.Add(1, 44100);
    r.Add(2, 100);    // found by search, becomes cached
    r.Add(4, 100);    // through the cache
    r.Add(1, 44100);
    // Term 0 collects 1 + 2 + 4 = 7 hundredths and term 1 collects 1 + 1 = 2 over 44100, whichever
    // path each add took.
    EXPECT_EQ(r.Numerator(0), 7);
    EXPECT_EQ(r.Numerator(1), 2);
}

TEST(RatTest, ClearDropsTermsButKeepsCapacity) {
    Rat r;
    for (u32 d = 1; d <= 9; ++d)
        r.Add(1, d);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.Capacity(), 18u);
    r.Add(3, 100);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.Denominator(0), 100u);
    EXPECT_EQ(r.Numerator(0), 3);
}

TEST(RatTest, ZeroDenominatorIsReportedAndIgnored) {
    RequirementRecorder rec;
    Rat r;
    r.Add(5, 0);
    EXPECT_TRUE(rec.Fired("Rat_00"));
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.IntegerValue(), 0);
}

TEST(RatTest, AddAndSubtractWholeSums) {
    Rat a, b;
    a.Add(3, 100);
    a.Add(1152, 44100);
    b.Add(300, 100);
    b.AddRat(a);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Numerator(0), 303);
    EXPECT_EQ(b.Numerator(1), 1152);
    b.SubtractRat(a);
    EXPECT_EQ(b.Numerator(0), 300);
    EXPECT_EQ(b.Numerator(1), 0);
}

TEST(RatTest, OneTermConstructorAndCommonDenominator) {
    Rat r(3, 100);
    EXPECT_EQ(r.Capacity(), 10u);
    r.Add(1, 44100);
    r.Add(1, 1);
    u32 common = 0;
    u32 mult[3] = {};
    ASSERT_TRUE(r.ComputeCommonDenominator(&common, mult));
    // 44100 is a multiple of both 100 and 1, so it becomes the common denominator. Each multiplier
    // is 44100 divided by its term's denominator: 441, 1 and 44100.
    EXPECT_EQ(common, 44100u);
    EXPECT_EQ(mult[0], 441u);
    EXPECT_EQ(mult[1], 1u);
    EXPECT_EQ(mult[2], 44100u);
    EXPECT_EQ(Rat::Gcd(12, 18), 6u);
    RequirementRecorder rec;
    EXPECT_EQ(Rat::Gcd(0, 0), 0u);
    EXPECT_TRUE(rec.Fired("Rat_01"));
}

}  // namespace
