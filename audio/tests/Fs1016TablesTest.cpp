/*
 * Pins the FS-1016 tables returned by Fs1016() against their embedded sources: LSP levels, the
 * pitch delay code permutation, both gain tables, the stochastic codebook and its sparse index,
 * the pitch delays and their submultiple lists. Each test checks a few exact entries plus an
 * ordering or counting rule over the whole table. Because of those rules, a reordered or truncated
 * table fails even where no entry is spelled out.
 */
#include "audio/Fs1016TableData.h"
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Frame.h"
#include "audio/Lp48State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

TEST(Fs1016Tables, LspLevels)
{
    const Fs1016Tables& t = Fs1016();
    ASSERT_TRUE(t.loaded);
    ASSERT_EQ(kEmbeddedLspLevels.rows, 10);
    // Each row's level 0, in Hz; the decoder and encoder tests divide these by 8000 to get
    // normalised LSPs.
    const int firstLevels[10] = {100, 210, 420, 620, 1000, 1470, 1800, 2225, 2760, 3190};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        // Row i holds exactly 2^kLspIndexBits[i] levels, so every index value an LSP field can
        // carry selects a level.
        EXPECT_EQ(kEmbeddedLspLevels.rowLengths[i], 1 << kLspIndexBits[i]);
        EXPECT_EQ(t.lspLevelCount[i], 1 << kLspIndexBits[i]);
        EXPECT_EQ(t.lspLevels[i][0], firstLevels[i]);
        for (int j = 1; j < t.lspLevelCount[i]; ++j)
            EXPECT_LT(t.lspLevels[i][j - 1], t.lspLevels[i][j]) << "level " << j;
        // The quantiser's raise step ends because every row's top level lies
        // above all levels of the row before.
        if (i > 0) {
            EXPECT_GT(t.lspLevels[i][t.lspLevelCount[i] - 1], t.lspLevels[i - 1][t.lspLevelCount[i - 1] - 1]);
        }
    }
    EXPECT_EQ(t.lspLevels[0][7], 500);
    EXPECT_EQ(t.lspLevels[9][7], 3830);
}

TEST(Fs1016Tables, PitchDelayCodesArePermutation)
{
    const Fs1016Tables& t = Fs1016();
    // The delay code table maps each of the 256 delay indices to an 8-bit field value.
    ASSERT_EQ(kEmbeddedPitchDelayCodes.count, 256);
    std::vector<int> seen(256, 0);
    for (int i = 0; i < 256; ++i)
        ++seen[t.delayCode[i]];
    // Counting each code value's uses and requiring 256 ones proves that no code repeats, so a
    // field value decodes back to a single index.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
    const int first[16] = {66, 70, 71, 87, 86, 89, 88, 174, 190, 186, 184, 188, 172, 168, 148, 132};
    const int last[16] = {118, 82, 83, 102, 103, 204, 205, 171, 207, 206, 222, 191, 223, 221, 220, 175};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(t.delayCode[i], first[i]) << i;
        EXPECT_EQ(t.delayCode[240 + i], last[i]) << 240 + i;
    }
}

TEST(Fs1016Tables, GainTables)
{
    const Fs1016Tables& t = Fs1016();
    ASSERT_EQ(kEmbeddedPitchGain.count, 32);
    ASSERT_EQ(kEmbeddedCodeVectorGain.count, 32);
    EXPECT_FLOAT_EQ(t.pitchGain[0], -0.993f);
    EXPECT_FLOAT_EQ(t.pitchGain[6], 0.0f);
    EXPECT_FLOAT_EQ(t.pitchGain[31], 1.991f);
    for (int i = 1; i < 32; ++i)
        EXPECT_LT(t.pitchGain[i - 1], t.pitchGain[i]) << i;

    // The code vector gains are odd-symmetric: entry 16 + i is the negation of entry 15 - i, with
    // ±1 at the centre and ±1330 at the ends.
    EXPECT_EQ(t.codeVectorGain[0], -1330.0f);
    EXPECT_EQ(t.codeVectorGain[15], -1.0f);
    EXPECT_EQ(t.codeVectorGain[16], 1.0f);
    EXPECT_EQ(t.codeVectorGain[31], 1330.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(t.codeVectorGain[16 + i], -t.codeVectorGain[15 - i]) << i;
        if (i > 0) {
            EXPECT_LT(t.codeVectorGain[i - 1], t.codeVectorGain[i]) << i;
        }
    }
}

TEST(Fs1016Tables, StochasticCodebook)
{
    const Fs1016Tables& t = Fs1016();
    ASSERT_EQ(kEmbeddedStochasticCodebook.count, 1082);
    const i8* c = t.codebook;
    // 820 zeros, 143 minus ones and 119 ones add up to all 1082 samples, so the codebook is
    // ternary.
    EXPECT_EQ(std::count(c, c + 1082, 0), 820);
    EXPECT_EQ(std::count(c, c + 1082, -1), 143);
    EXPECT_EQ(std::count(c, c + 1082, 1), 119);
    const int first[20] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, -1};
    const int last[20] = {0, 0, 1, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(c[i], first[i]) << i;
        EXPECT_EQ(c[1062 + i], last[i]) << 1062 + i;
    }

    // The sparse index lists exactly the non-zero samples.
    auto state = std::make_unique<Lp48State>();
    const SparseCodebookIndex& s = state->sparseCodebook;
    // 262 = 143 + 119, the number of non-zero samples.
    ASSERT_EQ(s.count, 262);
    // Entry 262 is one past the list's end: position 2048 lies beyond the codebook, with sign 0,
    // so a scan can stop there without a separate bound check.
    EXPECT_EQ(s.positions[262], 2048);
    EXPECT_EQ(s.signs[262], 0);
    for (int k = 0; k < s.count; ++k)
        EXPECT_EQ(c[s.positions[k]], s.signs[k]) << k;
    for (int p = 0; p < 1082; ++p)
        EXPECT_EQ(s.nextNonZero[p + 1] - s.nextNonZero[p], c[p] != 0 ? 1 : 0) << p;
    EXPECT_EQ(s.nextNonZero[1082], 262);

    EXPECT_NEAR(CodeVectorEnergy(1), 29.931574f, 1e-4f);
}

TEST(Fs1016Tables, PitchDelaysFollowTheirRule)
{
    const Fs1016Tables& t = Fs1016();
    const struct {
        int index;
        double delay;
    } points[] = {{0, 20.0},     {1, 20 + 1 / 3.0}, {17, 25 + 2 / 3.0}, {18, 26.0},   {19, 26.25},
                  {49, 33.75},   {50, 34.0},        {68, 40.0},         {81, 44 + 1 / 3.0},
                  {112, 54 + 2 / 3.0}, {119, 57.0}, {187, 79 + 2 / 3.0}, {188, 80.0}, {255, 147.0}};
    for (const auto& p : points)
        EXPECT_NEAR(t.pitchDelay[p.index], p.delay, 1e-4) << "index " << p.index;
    int integers = 0;
    for (int i = 0; i < 256; ++i) {
        if (i > 0) {
            EXPECT_LT(t.pitchDelay[i - 1], t.pitchDelay[i]) << i;
        }
        integers += IsIntegerDelay(t.pitchDelay[i]) ? 1 : 0;
    }
    EXPECT_EQ(integers, 128); // every whole delay 20..147 once
}

TEST(Fs1016Tables, Submultiples)
{
    const Fs1016Tables& t = Fs1016();
    const struct {
        int index;
        std::vector<int> entries;
    } cases[] = {{67, {}}, {68, {0}}, {69, {0}}, {255, {168, 95, 58}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(t.submultipleCount[c.index], c.entries.size());
        for (size_t k = 0; k < c.entries.size(); ++k)
            EXPECT_EQ(t.submultiple[c.index][k], c.entries[k]);
    }

    // Every entry is a nearest table delay to d/k, k = 2, 3, 4 in order, and
    // the list stops where d/k drops below 20.
    for (int j = 0; j < 256; ++j) {
        // Twelfths turn every third and quarter into a whole number, so the distances below are
        // exact integer comparisons.
        const int d12 = PitchDelayTwelfths(j);
        // A submultiple d/k is listed only while it stays at or above 20. Index 67 (39 2/3) gets
        // none, and index 68 (40) gets one, index 0, whose delay is 20.
        const int expected = d12 >= 80 * 12 ? 3 : d12 >= 60 * 12 ? 2 : d12 >= 40 * 12 ? 1 : 0;
        ASSERT_EQ(t.submultipleCount[j], expected) << j;
        for (int k = 0; k < expected; ++k) {
            // Comparing d against k times a candidate keeps everything in integers. For index 255
            // (147), 147/2 = 73.5 lies equally near 73 1/3 (index 168) and 73 2/3, and the table
            // holds 168.
            const int dist = std::abs(d12 - (k + 2) * PitchDelayTwelfths(t.submultiple[j][k]));
            for (int i = 0; i < 256; ++i)
                EXPECT_LE(dist, std::abs(d12 - (k + 2) * PitchDelayTwelfths(i))) << j << " / " << k + 2;
        }
    }
}

} // namespace
