#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/tests/FakeSndBlock.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// 240 samples: point k (15 samples) rises from -100*k to 100*k.
std::vector<i16> Ramps() {
    std::vector<i16> s(240);
    for (int k = 0; k < 16; ++k)
        for (int j = 0; j < 15; ++j) s[k * 15 + j] = static_cast<i16>(-100 * k + (200 * k * j) / 14);
    return s;
}

std::string Bytes(const u8* p, u32 n) { return std::string(reinterpret_cast<const char*>(p), n); }

std::string Written(const WaveEnvelope& e) {
    u8 buf[300];
    FileBinWrMem w(buf, sizeof buf);
    EXPECT_TRUE(e.Write(w));
    return Bytes(buf, static_cast<u32>(sizeof buf - w.remaining));
}

TEST(WaveEnvelope, CompandsBySquareRoot) {
    const struct {
        i32 v;
        i8 c;
    } cases[] = {{0, 0}, {1, 0}, {4, 1}, {10000, 70}, {-10000, -70}, {32767, 127}, {-32768, -128}, {-32761, -128},
                 {-32760, -127}};
    for (const auto& c : cases) EXPECT_EQ(CompandSample(c.v), c.c) << c.v;
}

TEST(WaveEnvelope, BuildsSixteenPointsAndMergesThemByLevel) {
    FakeSndBlock b(Ramps());
    b.env.BuildFromSamples(240, b.samples.data());
    ASSERT_EQ(b.env.count, 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(b.env.base[k].max, CompandSample(100 * k)) << k;
        EXPECT_EQ(b.env.base[k].min, CompandSample(-100 * k)) << k;
    }
    EXPECT_TRUE(b.env.extremaKnown);
    EXPECT_EQ(b.env.extrema.max, CompandSample(1500));
    EXPECT_EQ(b.env.extrema.min, CompandSample(-1500));

    EXPECT_EQ(b.env.SetLevel(4), 16);
    EXPECT_EQ(b.env.levelPoints, b.env.base);
    EXPECT_EQ(b.env.SetLevel(2), 4);
    EXPECT_EQ(b.env.StoredSize(), 9);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(b.env.levelPoints[k].max, CompandSample(100 * (4 * k + 3)));
        EXPECT_EQ(b.env.levelPoints[k].min, CompandSample(-100 * (4 * k + 3)));
    }
    EXPECT_EQ(b.env.SetLevel(0), 1);
    EXPECT_EQ(b.env.levelPoints[0].max, b.env.extrema.max);
    // Going finer again uses the base without decoding.
    EXPECT_EQ(b.env.SetLevel(3), 8);
    EXPECT_EQ(b.env.levelPoints[7].max, CompandSample(1500));
    EXPECT_EQ(b.decodes, 0);
}

TEST(WaveEnvelope, DecodesTheBlockOnlyWhenALevelNeedsPoints) {
    FakeSndBlock b(Ramps());
    EXPECT_EQ(b.env.Points(), 0);
    EXPECT_EQ(b.env.SetLevel(1), 2);
    EXPECT_EQ(b.decodes, 1);
    EXPECT_EQ(b.env.levelPoints[1].max, CompandSample(1500));
    EXPECT_EQ(b.env.SetLevel(4), 16);
    EXPECT_EQ(b.decodes, 1);
}

TEST(WaveEnvelope, LevelsBeyondTheDecodedPointsStayWithinThem) {
    RequirementRecorder rec;
    FakeSndBlock b(Ramps());
    // A style or record asking for more points than decoding gives shows the
    // 16 decoded points; a level beyond the byte counts is taken as the finest.
    for (i8 level : {i8(5), i8(7), i8(100), i8(-128 + 1)}) {
        const u8 n = b.env.SetLevel(level);
        EXPECT_LE(n, 16) << int(level);
        EXPECT_EQ(n, b.env.Points()) << int(level);
    }
    EXPECT_TRUE(rec.None());
}

TEST(WaveEnvelope, FewerThanSixteenValuesGiveSilentTail) {
    FakeSndBlock b(std::vector<i16>{10000, -10000, 4});
    EXPECT_EQ(b.env.SetLevel(4), 16);
    EXPECT_EQ(b.env.levelPoints[0].max, 70);
    EXPECT_EQ(b.env.levelPoints[1].min, -70);
    EXPECT_EQ(b.env.levelPoints[2].max, 1);
    EXPECT_EQ(b.env.levelPoints[15].max, 0);
    EXPECT_EQ(b.env.levelPoints[15].min, 0);
}

// Blocks laid out in order at one level; a null in `breaks` cuts the chain
// before that block (a word between blocks).
std::vector<int> Widths(int blocks, i8 level, const std::vector<int>& breaks = {}) {
    std::vector<std::unique_ptr<FakeSndBlock>> chain;
    std::vector<int> widths;
    for (int i = 0; i < blocks; ++i) {
        std::vector<i16> s(240, static_cast<i16>(1000 * (i + 1)));
        chain.push_back(std::make_unique<FakeSndBlock>(s));
        bool cut = false;
        for (int b : breaks) cut = cut || b == i;
        if (i > 0 && !cut) chain[i]->prev = chain[i - 1].get();
        widths.push_back(chain[i]->env.SetLevel(level));
    }
    return widths;
}

TEST(WaveEnvelope, NegativeLevelsGatherZoomGroups) {
    const struct {
        int blocks;
        i8 level;
        std::vector<int> breaks;
        std::vector<int> widths;
    } cases[] = {
        {5, -1, {}, {1, 0, 1, 0, 1}},
        {6, -2, {}, {1, 0, 0, 0, 1, 0}},
        {5, -1, {1}, {1, 1, 0, 1, 0}},
        {4, -3, {2}, {1, 0, 1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Widths(c.blocks, c.level, c.breaks), c.widths) << int(c.level);
}

TEST(WaveEnvelope, AGroupPointSpansItsMembers) {
    FakeSndBlock a(std::vector<i16>(240, 100)), b(std::vector<i16>(240, -10000)), c(std::vector<i16>(240, 10000));
    b.prev = &a;
    c.prev = &b;
    EXPECT_EQ(a.env.SetLevel(-2), 1);
    EXPECT_EQ(b.env.SetLevel(-2), 0);
    EXPECT_EQ(c.env.SetLevel(-2), 0);
    EXPECT_TRUE(a.env.IsGroupIncomplete());
    EXPECT_EQ(a.env.groupMembers, 3);
    EXPECT_EQ(a.env.levelPoints[0].max, 70);
    EXPECT_EQ(a.env.levelPoints[0].min, -70);
    // Back to a positive level: every block shows its own points again.
    EXPECT_EQ(b.env.SetLevel(1), 2);
    EXPECT_EQ(b.env.levelPoints[0].max, -70);
    EXPECT_EQ(a.env.SetLevel(0), 1);
    EXPECT_EQ(a.env.levelPoints[0].min, CompandSample(100));
}

TEST(WaveEnvelope, ReadsEachStoredLevel) {
    const struct {
        std::vector<u8> bytes;
        bool ok;
        u32 consumed;
        u8 points;
    } cases[] = {
        {{0x80, 9, 9}, true, 1, 0},
        {{0x00, 5, 0xFB, 9}, true, 3, 1},
        {{0xFE, 5, 0xFB}, true, 3, 1},
        {std::vector<u8>(40, 0x04), true, 33, 16},
        {std::vector<u8>(300, 0x07), true, 257, 128},
        {{0x08, 0, 0, 0, 0}, false, 1, 0},
        // The points are one read: a short run of them is not taken.
        {{0x04, 1, 2, 3}, false, 1, 0},
        {{}, false, 0, 0},
    };
    for (const auto& c : cases) {
        FakeSndBlock b;
        FileBinRdMem r(c.bytes.data(), static_cast<u32>(c.bytes.size()));
        EXPECT_EQ(b.env.Read(r), c.ok);
        EXPECT_EQ(c.bytes.size() - r.remaining, c.consumed);
        EXPECT_EQ(b.env.Points(), c.points);
        EXPECT_EQ(b.env.StoredSize(), 1 + 2 * c.points);
        if (!c.ok) {
            EXPECT_EQ(b.env.level, WaveEnvelope::kNoLevel);
            EXPECT_EQ(b.env.levelPoints, nullptr);
        }
    }
}

TEST(WaveEnvelope, WriteThenReadGivesTheSameBytes) {
    FakeSndBlock b(Ramps());
    for (i8 level : {i8(4), i8(2), i8(0), i8(-1)}) {
        b.env.SetLevel(level);
        const std::string bytes = Written(b.env);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(b.env.StoredSize()));
        FakeSndBlock copy;
        FileBinRdMem r(bytes.data(), static_cast<u32>(bytes.size()));
        ASSERT_TRUE(copy.env.Read(r));
        EXPECT_EQ(Written(copy.env), bytes) << int(level);
    }
    // A stored level 7 merges down to coarser levels without decoding.
    std::vector<u8> stored(257, 0);
    stored[0] = 7;
    stored[1 + 2 * 127] = 90;
    FakeSndBlock fine;
    FileBinRdMem r(stored.data(), static_cast<u32>(stored.size()));
    ASSERT_TRUE(fine.env.Read(r));
    EXPECT_EQ(fine.env.SetLevel(4), 16);
    EXPECT_EQ(fine.env.levelPoints[15].max, 90);
    EXPECT_EQ(fine.env.SetLevel(7), 128);
    EXPECT_EQ(fine.decodes, 0);
}

// Points that came with a block stay what its levels show after decoding
// has given finer ones: a level left and taken again is written as before,
// whether decoding came from a finer level or from playing, and a copy of
// the block keeps them too. The record's points differ from what its sound
// decodes to (a lossy codec, or none at all).
TEST(WaveEnvelope, StoredPointsOutlastDecodedOnes) {
    // Level 2, four points (max, min): (40,-40) (41,-41) (42,-42) (43,-43).
    const std::vector<u8> record = {0x02, 40, u8(-40), 41, u8(-41), 42, u8(-42), 43, u8(-43)};
    const std::string stored = Bytes(record.data(), static_cast<u32>(record.size()));
    // Level 0 of that record: the largest max and the smallest min.
    const std::string one = Bytes(std::vector<u8>{0x00, 43, u8(-43)}.data(), 3);
    const struct {
        const char* path;
        bool play;
        std::vector<i8> levels;  // taken in turn after reading
        std::string written;
    } cases[] = {
        {"finer, back", false, {3, 2}, stored},
        {"finest, coarsest, back", false, {4, 0, 2}, stored},
        {"finer, then one point", false, {3, 0}, one},
        {"played, finer, back", true, {3, 2}, stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FakeSndBlock b(Ramps());
        FileBinRdMem r(record.data(), static_cast<u32>(record.size()));
        ASSERT_TRUE(b.env.Read(r));
        if (c.play) {
            i16 buffer[240];
            const WaveFormatRecord* format = nullptr;
            u16 n = 0;
            b.DecodeWithEnvelope(&format, buffer, &n);
        }
        for (i8 level : c.levels) b.env.SetLevel(level);
        EXPECT_EQ(b.decodes, 1);
        EXPECT_EQ(Written(b.env), c.written);
        // The finer level shows the decoded ramps.
        b.env.SetLevel(3);
        EXPECT_EQ(b.env.levelPoints[7].max, CompandSample(1500));
        FakeSndBlock other;
        WaveEnvelope copy(&other, b.env);
        copy.SetLevel(2);
        EXPECT_EQ(Written(copy), stored);
        EXPECT_EQ(other.decodes, 0);
    }
}

// A block read at a negative level (a pasted or stored group leader) holds
// one point and no finer ones. That point stands for its sound: the block
// leading a group at another level, or joining a group before it, gives the
// stored point, and its old level is written as it was read, without
// decoding the block (whose sound here decodes to other points).
TEST(WaveEnvelope, AStoredGroupPointStandsForTheBlocksExtrema) {
    const std::vector<u8> record = {0xFF, 40, u8(-40)};
    const std::string stored = Bytes(record.data(), static_cast<u32>(record.size()));
    ASSERT_NE(CompandSample(1500), 40);
    const struct {
        const char* path;
        bool quietLeaderBefore;  // a group led by a quiet block stands before it
        i8 level;                // the other level taken, then -1 again
        i8 shownMax;             // the point the other level shows (the group's)
    } cases[] = {
        {"leads at -2", false, -2, 40},
        {"leads at -7", false, -7, 40},
        {"joins the group before it at -2", true, -2, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FakeSndBlock quiet(std::vector<i16>(240, 100));
        FakeSndBlock b(Ramps());
        FileBinRdMem r(record.data(), static_cast<u32>(record.size()));
        ASSERT_TRUE(b.env.Read(r));
        if (c.quietLeaderBefore) {
            b.prev = &quiet;
            ASSERT_EQ(quiet.env.SetLevel(c.level), 1);
            EXPECT_EQ(b.env.SetLevel(c.level), 0);
            EXPECT_EQ(quiet.env.levelPoints[0].max, c.shownMax);
            EXPECT_EQ(quiet.env.levelPoints[0].min, -c.shownMax);
            b.prev = nullptr;
        } else {
            ASSERT_EQ(b.env.SetLevel(c.level), 1);
            EXPECT_EQ(b.env.levelPoints[0].max, c.shownMax);
            EXPECT_EQ(b.env.levelPoints[0].min, -c.shownMax);
        }
        EXPECT_EQ(b.env.SetLevel(-1), 1);
        EXPECT_EQ(Written(b.env), stored);
        EXPECT_EQ(b.decodes, 0);
    }
}

TEST(WaveEnvelope, ACopyKeepsBaseAndExtremaButNoLevel) {
    FakeSndBlock b(Ramps());
    b.env.SetLevel(3);
    FakeSndBlock other;
    WaveEnvelope copy(&other, b.env);
    EXPECT_EQ(copy.count, 16);
    EXPECT_NE(copy.base, b.env.base);
    EXPECT_EQ(copy.Points(), 0);
    EXPECT_EQ(copy.extrema.max, b.env.extrema.max);
    EXPECT_EQ(copy.SetLevel(4), 16);
    EXPECT_EQ(copy.levelPoints[15].min, CompandSample(-1500));
    EXPECT_EQ(other.decodes, 0);
}

}  // namespace
