/*
 * Tests for the wave-format table and its merge map. A fresh table holds one default format at
 * index 0. FindOrAdd stores each format in its PCM form and finds it again. The table grows until
 * it is full, reads back what was stored, and merges into another table through
 * WaveFormatIndexMap. The last test writes and reads back a WaveFormatData index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "document/WaveFormatData.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Collects the table's written bytes and expects Write to succeed.
std::vector<u8> Written(const WaveFormatTable& t) {
    CollectingWriter w;
    EXPECT_TRUE(t.Write(w));
    return w.bytes;
}

// A PCM record (tag 1, 16 bits a sample) with its other fields 0. Distinct rates give distinct
// formats.
WaveFormatRecord Pcm(u16 channels, u32 rate) { return WaveFormatRecord(1, channels, rate, 0, 0, 16, 0); }

// A stored table of n distinct formats, none the default.
std::vector<u8> StoredTable(u32 n) {
    // The count takes one byte, so callers keep n at most 255.
    std::vector<u8> bytes{static_cast<u8>(n)};
    for (u32 i = 0; i < n; ++i) {
        WaveFormatRecord r = Pcm(2, 1000 + i);
        CollectingWriter w;
        r.Write(w);
        bytes.insert(bytes.end(), w.bytes.begin(), w.bytes.end());
    }
    return bytes;
}

// A bare WaveFormatData, so tests can set and inspect its index directly.
struct Sound : WaveFormatData {
    explicit Sound(u8 i) : WaveFormatData(i) {}
};

TEST(WaveFormatTable, FreshTableHoldsTheDefaultFormat) {
    WaveFormatTable t;
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.SerializedSize(), 19);
    const std::vector<u8> expected{0x01, 0x01, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x80,
                                   0x3E, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00};
    EXPECT_EQ(Written(t), expected);
    CollectingWriter full;
    // A writer refusing bytes past the fifth cannot take the whole table, so Write must return
    // false.
    full.limit = 5;
    EXPECT_FALSE(t.Write(full));
}

TEST(WaveFormatTable, InternsThePcmFormOfEachFormat) {
    WaveFormatTable t;
    WaveFormatRecord mpeg(0x55, 2, 44100, 16000, 1, 16, 0);
    const u8 i = t.FindOrAdd(mpeg);
    EXPECT_EQ(i, 1);
    // The stored form is PCM: 44100 Hz × 2 channels × 2 bytes = 176400 bytes a second. The
    // caller's record keeps tag 0x55.
    EXPECT_EQ(t.Get(i)->Format()->wFormatTag, 1);
    EXPECT_EQ(t.Get(i)->Format()->nAvgBytesPerSec, 176400u);
    EXPECT_EQ(mpeg.Format()->wFormatTag, 0x55);
    EXPECT_EQ(t.FindOrAdd(mpeg), i);
    // Mono 8000 Hz with 6 extra bytes finds index 0, so its PCM form matches the default format
    // and the extra bytes are not compared.
    WaveFormatRecord withExtra(1, 1, 8000, 16000, 2, 16, 6);
    EXPECT_EQ(t.FindOrAdd(withExtra), 0);
    EXPECT_EQ(t.Count(), 2);
}

TEST(WaveFormatTable, GrowsByFiveUpToTwoHundredFiftyFiveEntries) {
    WaveFormatTable t;
    std::vector<std::pair<u32, u32>> seen;  // (count, capacity) at each growth
    u8 last = t.Capacity();
    // Adds formats at indexes 1 to 254. The first growth comes at count 11, from capacity 10 to
    // 15, and the next at 16, to 20.
    for (u32 i = 1; i < 255; ++i) {
        EXPECT_EQ(t.FindOrAdd(Pcm(2, 1000 + i)), i);
        if (t.Capacity() != last) seen.push_back({t.Count(), last = t.Capacity()});
    }
    EXPECT_EQ(seen[0], (std::pair<u32, u32>{11, 15}));
    EXPECT_EQ(seen[1], (std::pair<u32, u32>{16, 20}));
    EXPECT_EQ(t.Count(), 255);
    EXPECT_EQ(t.Capacity(), 255);
    // Full: a new format is refused, a known one still found.
    EXPECT_EQ(t.FindOrAdd(Pcm(2, 999)), WaveFormatTable::kNoIndex);
    EXPECT_FALSE(t.Append(new WaveFormatRecord(Pcm(1, 5))));
    EXPECT_EQ(t.FindOrAdd(Pcm(2, 1254)), 254);
    EXPECT_EQ(t.Count(), 255);
    // Reset keeps the capacity and the default format alone.
    t.Reset();
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Capacity(), 255);
}

TEST(WaveFormatTable, ReadsExactlyWhatWasStored) {
    const struct {
        std::vector<u8> bytes;
        bool ok;
        u8 count;
        u8 capacity;
    } cases[] = {
        {{0}, true, 0, 0},
        {StoredTable(3), true, 3, 3},
        {{}, false, 0, 0},
    };
    // A stored count of 0 gives an empty table of capacity 0. Three records give capacity 3. Empty
    // input fails and leaves the table empty.
    for (const auto& c : cases) {
        WaveFormatTable t;
        FileBinRdMem r(c.bytes.data(), static_cast<u32>(c.bytes.size()));
        EXPECT_EQ(t.Read(r), c.ok);
        EXPECT_EQ(t.Count(), c.count);
        EXPECT_EQ(t.Capacity(), c.capacity);
    }
    WaveFormatTable empty;
    FileBinRdMem zero("\0", 1);
    ASSERT_TRUE(empty.Read(zero));
    EXPECT_TRUE(empty.Append(new WaveFormatRecord(Pcm(1, 5))));
    // Appending to the capacity-0 table grows it by five.
    EXPECT_EQ(empty.Capacity(), 5);
    // Cut inside the third record: the two before it stay, safe to destroy.
    std::vector<u8> cut = StoredTable(3);
    // Dropping 5 bytes cuts inside the third record.
    cut.resize(cut.size() - 5);
    WaveFormatTable partial;
    FileBinRdMem r(cut.data(), static_cast<u32>(cut.size()));
    EXPECT_FALSE(partial.Read(r));
    EXPECT_EQ(partial.Count(), 2);
}

TEST(WaveFormatTable, MergesABodyTableThroughTheIndexMap) {
    WaveFormatTable global;
    global.FindOrAdd(Pcm(1, 11025));
    global.FindOrAdd(Pcm(1, 22050));
    WaveFormatTable local;
    WaveFormatRecord mp3(0x55, 2, 44100, 0, 1, 16, 0);
    local.FindOrAdd(mp3);
    // Local 0, the default, maps to global 0. Local 1, stored as stereo 44100 PCM, maps to global
    // 3, after the two formats already added at 1 and 2.
    WaveFormatIndexMap map(global, local);
    EXPECT_TRUE(map.Complete());
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Map(0), 0);
    EXPECT_EQ(map.Map(1), 3);
    Sound s(1);
    EXPECT_TRUE(map.Remap(&s));
    EXPECT_EQ(s.index, 3);
    EXPECT_FALSE(map.Remap(nullptr));
    EXPECT_FALSE(map.RemapElement(nullptr));

    // An index the body's table does not hold maps to the default format.
    RequirementRecorder rec;
    // Index 7, beyond the local table, and kNoFormat both map to 0, each recording "WFIMmap" once.
    // Get(200) returns the default entry and records "DBWFget".
    Sound stray(7), none(WaveFormatData::kNoFormat);
    map.Remap(&stray);
    map.Remap(&none);
    EXPECT_EQ(stray.index, 0);
    EXPECT_EQ(none.index, 0);
    EXPECT_EQ(rec.Count("WFIMmap"), 2u);
    EXPECT_EQ(global.Get(200), global.Get(0));
    EXPECT_TRUE(rec.Fired("DBWFget"));
}

TEST(WaveFormatTable, AFullLocalTableCannotOverflowTheGlobalOne) {
    // None of the 255 records is the default. Only 254 of them fit beside the global default, yet
    // every mapped index stays below the global count.
    const std::vector<u8> stored = StoredTable(255);
    WaveFormatTable local;
    FileBinRdMem r(stored.data(), static_cast<u32>(stored.size()));
    ASSERT_TRUE(local.Read(r));
    ASSERT_EQ(local.Count(), 255);
    WaveFormatTable global;
    WaveFormatIndexMap map(global, local);
    // 254 fit beside the default format; the body is refused.
    EXPECT_FALSE(map.Complete());
    EXPECT_EQ(global.Count(), 255);
    EXPECT_EQ(map.Map(253), 254);
    for (u32 i = 0; i < 255; ++i) EXPECT_LT(map.Map(static_cast<u8>(i)), global.Count());
    // A table holding the default format too merges completely.
    WaveFormatTable fresh;
    // small holds the default plus one format, so the merge adds only one.
    WaveFormatTable small;
    small.FindOrAdd(Pcm(2, 1000));
    EXPECT_TRUE(WaveFormatIndexMap(fresh, small).Complete());
}

TEST(WaveFormatData, WritesItsIndexAndReportsNoFormat) {
    RequirementRecorder rec;
    const struct {
        u8 index;
        bool reported;
    } cases[] = {{0, false}, {7, false}, {255, true}};
    // Each index writes as one byte. Only 255 records "SBgSPS0". back starts at 9, so a read that
    // changed nothing would show. A second read past the byte sets good to 0.
    for (const auto& c : cases) {
        Sound s(c.index);
        CollectingWriter w;
        EXPECT_TRUE(s.Write(w));
        EXPECT_EQ(w.bytes, std::vector<u8>{c.index});
        EXPECT_EQ(rec.Fired("SBgSPS0"), c.reported);
        FileBinRdMem r(w.bytes.data(), 1);
        r.good = 1;
        Sound back(9);
        back.Read(r);
        EXPECT_EQ(back.index, c.index);
        EXPECT_EQ(r.good, 1);
        back.Read(r);
        EXPECT_EQ(r.good, 0);
    }
}

}  // namespace
