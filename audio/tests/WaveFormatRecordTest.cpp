/*
 * Tests the stored wave format record through in-memory writers and readers: the shared default
 * record, reading past extra bytes, failure on short input, equality over the first sixteen bytes,
 * the loss of extra bytes on copy, assignment and write, and the PCM byte rate. The helpers and
 * cases compare exact bytes against the standard WAVEFORMATEX layout, where cbSize sits at offsets
 * 16 and 17.
 */
#include "audio/WaveFormatRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fills the room with 0xCC and keeps only what Write used: with the default 64 bytes and 46 left,
// the result is 18 bytes.
std::vector<u8> Written(WaveFormatRecord& r, u32 room = 64) {
    std::vector<u8> out(room, 0xCC);
    FileBinWrMem w(out.data(), room);
    EXPECT_TRUE(r.Write(w));
    out.resize(room - w.remaining);
    return out;
}

TEST(WaveFormatRecord, DefaultFormatStoresItsEighteenBytes) {
    WaveFormatRecord* def = EnsureDefaultWaveFormat();
    ASSERT_NE(def, nullptr);
    // A second call gives back the same record, and the global points at it, so the default is
    // made once.
    EXPECT_EQ(def, EnsureDefaultWaveFormat());
    EXPECT_EQ(def, defaultWaveFormat);
    // Writes a copy, because Write resets cbSize on the record it writes and the shared default
    // should not change.
    WaveFormatRecord fresh(*def);
    const std::vector<u8> expected = {0x01, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x80,
                                      0x3E, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00};
    EXPECT_EQ(Written(fresh), expected);
    EXPECT_EQ(fresh.StoredSize(), 18u);
}

TEST(WaveFormatRecord, ReadPassesOverExtraBytesAndRoundTrips) {
    // A stored record with cbSize 5, its 5 extra bytes, then one byte more.
    std::vector<u8> bytes = {0x55, 0x00, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00,
                             0x04, 0x00, 0x10, 0x00, 0x05, 0x00, 1, 2, 3, 4, 5, 0x77};
    FileBinRdMem r(bytes.data(), u32(bytes.size()));
    std::unique_ptr<WaveFormatRecord> rec(WaveFormatRecord::Read(r));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(r.remaining, 1u);  // 23 bytes consumed
    const WAVEFORMATEX* f = rec->Format();
    EXPECT_EQ(f->wFormatTag, WAVE_FORMAT_MPEGLAYER3);
    EXPECT_EQ(f->nChannels, 2);
    EXPECT_EQ(f->nSamplesPerSec, 44100u);
    EXPECT_EQ(f->nAvgBytesPerSec, 10000u);
    EXPECT_EQ(f->nBlockAlign, 4);
    EXPECT_EQ(f->wBitsPerSample, 16);
    // The stored cbSize of 5 is not kept: the extra bytes are skipped, and the record holds only
    // the 18-byte base.
    EXPECT_EQ(f->cbSize, 0);
    EXPECT_EQ(rec->BlockSize(), 18u);

    std::vector<u8> again = Written(*rec);
    std::vector<u8> first18(bytes.begin(), bytes.begin() + 18);
    // Offset 16 is the low byte of cbSize, which the rewrite stores as 0 instead of 5.
    first18[16] = 0;
    EXPECT_EQ(again, first18);
}

TEST(WaveFormatRecord, ReadOfAShortStreamFailsWithoutConsumingTheRest) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {
        {"empty", {}},
        {"17 bytes", std::vector<u8>(17, 0)},
        {"extra bytes missing", {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0, 4, 0, 9, 9}},
    };
    // The cases are: no bytes, one byte short of the base, and a cbSize of 4 followed by only two
    // extra bytes.
    for (const Case& c : cases) {
        FileBinRdMem r(c.bytes.data(), u32(c.bytes.size()));
        EXPECT_EQ(WaveFormatRecord::Read(r), nullptr) << c.what;
    }
}

// Equals ignores cbSize and the extra bytes, so b with 22 numbered extra bytes still matches a in
// both directions.
TEST(WaveFormatRecord, IdentityIsTheFirstSixteenBytes) {
    WaveFormatRecord a(WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0);
    WaveFormatRecord b(WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 22);
    for (int i = 0; i < 22; ++i)
        b.ExtraBytes()[i] = u8(i + 1);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(b.Equals(a));

    struct Change {
        const char* what;
        void (*apply)(WAVEFORMATEX*);
    } changes[] = {
        {"tag", [](WAVEFORMATEX* f) { f->wFormatTag = 2; }},
        {"channels", [](WAVEFORMATEX* f) { f->nChannels = 1; }},
        {"rate", [](WAVEFORMATEX* f) { f->nSamplesPerSec = 22051; }},
        {"bytes per second", [](WAVEFORMATEX* f) { f->nAvgBytesPerSec = 0; }},
        {"block align", [](WAVEFORMATEX* f) { f->nBlockAlign = 2; }},
        {"bits", [](WAVEFORMATEX* f) { f->wBitsPerSample = 8; }},
    };
    // Each change is made on a fresh copy of a, so exactly one of the six base fields differs and
    // alone must break equality.
    for (const Change& c : changes) {
        WaveFormatRecord d(a);
        c.apply(d.Format());
        EXPECT_FALSE(a.Equals(d)) << c.what;
    }
}

TEST(WaveFormatRecord, CopiesAndWritesDropExtraBytes) {
    WaveFormatRecord src(WAVE_FORMAT_PCM, 1, 11025, 22050, 2, 16, 22);
    src.ExtraBytes()[0] = 0xAB;

    WaveFormatRecord copy(src);
    EXPECT_EQ(copy.Format()->cbSize, 0);
    EXPECT_EQ(copy.BlockSize(), 18u);
    EXPECT_TRUE(copy.Equals(src));

    WaveFormatRecord assigned(WAVE_FORMAT_PCM, 2, 8000, 1, 1, 8, 0);
    assigned = src;
    EXPECT_EQ(assigned.Format()->cbSize, 0);
    EXPECT_TRUE(assigned.Equals(src));
    // Self-assignment must keep the record intact.
    assigned = assigned;
    EXPECT_TRUE(assigned.Equals(src));

    // Writing src emits only the base, with a zero cbSize, and also clears cbSize in src itself.
    std::vector<u8> out = Written(src);
    ASSERT_EQ(out.size(), 18u);
    EXPECT_EQ(out[16], 0);
    EXPECT_EQ(out[17], 0);
    EXPECT_EQ(src.Format()->cbSize, 0);  // the record itself is changed
}

// Room for 17 bytes is too little for 18: the write fails with nothing used, yet cbSize is still
// reset.
TEST(WaveFormatRecord, WriteReportsAFullStream) {
    WaveFormatRecord r(WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 3);
    u8 room[17];
    FileBinWrMem w(room, sizeof room);
    EXPECT_FALSE(r.Write(w));
    EXPECT_EQ(w.remaining, 17u);
    EXPECT_EQ(r.Format()->cbSize, 0);
}

// The byte rate is channels times rate times whole bytes per sample: 12 bits gives 1 byte (8000),
// 4 bits gives 0, and 24-bit stereo at 48000 gives 288000. The passed block alignment of 3 is left
// as it is.
TEST(WaveFormatRecord, MakePcmUsesWholeBytesPerSample) {
    struct Case {
        u16 channels;
        u32 rate;
        u16 bits;
        u32 expected;
    } cases[] = {
        {1, 8000, 16, 16000},
        {1, 8000, 12, 8000},
        {1, 8000, 4, 0},
        {2, 44100, 16, 176400},
        {2, 48000, 24, 288000},
    };
    for (const Case& c : cases) {
        WaveFormatRecord r(WAVE_FORMAT_MPEGLAYER3, c.channels, c.rate, 7, 3, c.bits, 0);
        r.MakePcm();
        EXPECT_EQ(r.Format()->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(r.Format()->nAvgBytesPerSec, c.expected) << c.channels << " " << c.rate << " " << c.bits;
        EXPECT_EQ(r.Format()->nBlockAlign, 3);
    }
}

}  // namespace
