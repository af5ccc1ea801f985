/*
 * Tests the two sound-block kinds, BlQK_LP48 and BlQK_MP3. It covers their stored records and
 * sizes, reading records back through ReadRecord and ReadElementPayload, decoding, play time,
 * format lookup, grouping for zoom, and fitting and painting on the fixture's canvas. Records come
 * from SoundBlockTest::Record; ReadBack splits each one into its type byte and the payload that
 * the readers take. Truncated or damaged records must give no block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SoundBlockTestSupport.h"
#include "audio/Codec_LP48_9sh.h"
#include "document/BlQK_WordW.h"
#include "document/CharStyleStack.h"
#include "document/ElementPainting.h"
#include "document/ElementReaders.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

using SoundBlocks = SoundBlockTest;

// Checks the leading type byte and hands the rest to a reader: 0x10 selects the LP48 reader and
// any other value the MP3 reader.
BlQK* ReadBack(u8 type, const std::string& record) {
    FileBinRdMem r(record.data() + 1, static_cast<u32>(record.size() - 1));
    EXPECT_EQ(static_cast<u8>(record[0]), type);
    return type == 0x10 ? static_cast<BlQK*>(BlQK_LP48::ReadRecord(r, nullptr))
                        : static_cast<BlQK*>(BlQK_MP3::ReadRecord(r, nullptr));
}

TEST_F(SoundBlocks, Lp48RecordSizeFollowsTheLevelAndIsAccounted) {
    DataQK d;
    auto tone = Tone(8000);
    auto* b = new BlQK_LP48(tone.data(), 240, &d);
    d.Append(b);
    const struct {
        i8 level;
        u32 size;
        i32 width;
    } cases[] = {{4, 52, 16}, {2, 28, 4}, {0, 22, 1}, {3, 36, 8}, {-2, 22, 1}, {4, 52, 16}};
    for (const auto& c : cases) {
        const CharStyle s = Zoom(c.level);
        EXPECT_TRUE(b->ApplyDisplayStyle(&s));
        EXPECT_EQ(b->GetStoredSize(), c.size) << int(c.level);
        EXPECT_EQ(b->GetWidth(&s, nullptr), c.width);
        EXPECT_EQ(d.Size(), i32(c.size));
        const std::string rec = Record(b);
        EXPECT_EQ(rec.size(), c.size);
        std::unique_ptr<BlQK> back(ReadBack(0x10, rec));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Record(back.get()), rec);
    }
    // A block without points (as from an older file) stores 20 bytes.
    BlQK_LP48 bare(nullptr);
    // With no points to keep, the block stores only the fixed part of the record.
    EXPECT_EQ(bare.GetStoredSize(), 20u);
    EXPECT_EQ(Record(&bare).size(), 20u);
}

TEST_F(SoundBlocks, Lp48DecodesThroughThePlaybackCodec) {
    auto tone = Tone(8000);
    BlQK_LP48 b(tone.data(), 240, nullptr);
    Codec_LP48_9sh reference;
    i16 expected[240];
    // The expected samples come from a separate playback codec that decompresses the block's own
    // frame.
    reference.DecompressFrame(expected, b.frame);

    i16 decoded[240];
    const WaveFormatRecord* f = nullptr;
    u16 n = 0;
    ASSERT_TRUE(b.Decode(&f, decoded, &n));
    EXPECT_EQ(n, 240);
    EXPECT_EQ(f, defaultWaveFormat);
    EXPECT_EQ(std::memcmp(decoded, expected, sizeof decoded), 0);
    EXPECT_EQ(b.GetSampleCount(), 240);
    EXPECT_EQ(b.GetMaxSamples(), 240);

    // A clone decodes to the same samples from the same codec state.
    std::unique_ptr<BlQK> copy(b.Clone());
    // Replacing the codec set between the two decodes means the clone's output cannot depend on
    // state the first decode left behind.
    SoundBlockTest::TearDown();
    SoundBlockTest::SetUp();
    i16 again[240];
    static_cast<BlQK_LP48*>(copy.get())->Decode(&f, again, &n);
    EXPECT_EQ(std::memcmp(again, expected, sizeof again), 0);
}

TEST_F(SoundBlocks, ShortRecordedBufferIsPaddedWithSilence) {
    RequirementRecorder rec;
    std::vector<i16> shortBuffer(100, 3000);
    BlQK_LP48 a(shortBuffer.data(), 100, nullptr);
    EXPECT_TRUE(rec.Fired("BLP48_00"));
    // A fresh codec set before b means both frames are encoded from the same starting state. So a
    // 100-sample buffer has to compress exactly like 240 samples whose last 140 are zero.
    codecs = std::make_unique<CodecSet>();
    codecSet = codecs.get();
    std::vector<i16> padded(240, 0);
    std::fill(padded.begin(), padded.begin() + 100, i16(3000));
    BlQK_LP48 b(padded.data(), 240, nullptr);
    EXPECT_EQ(std::memcmp(a.frame, b.frame, sizeof a.frame), 0);
}

TEST_F(SoundBlocks, HundredLp48BlocksPlayForThreeSeconds) {
    DataQK d;
    for (int i = 0; i < 100; ++i) d.Append(new BlQK_LP48(&d));
    // Each block is 240 samples at 8000 a second, or 30 ms. 100 blocks make exactly 3 s; 99 blocks
    // make 2.97 s, reported as 2.
    EXPECT_EQ(d.PlaySeconds(), 3);
    d.UnlinkAndDelete(d.last);
    EXPECT_EQ(d.PlaySeconds(), 2);
}

TEST_F(SoundBlocks, DamagedRecordsGiveNoBlock) {
    auto tone = Tone(8000);
    BlQK_LP48 lp(tone.data(), 240, nullptr);
    CharStyle s = Zoom(4);
    lp.ApplyDisplayStyle(&s);
    u32 raw[3] = {0xFFFBE244, 0x11223344, 0x55667788};
    BlQK_MP3 mp(4608, std::vector<i16>(2304, 100).data(), 5, new u32[3], 0, nullptr);
    std::memcpy(mp.raw, raw, sizeof raw);
    for (BlQK* e : {static_cast<BlQK*>(&lp), static_cast<BlQK*>(&mp)}) {
        const std::string rec = Record(e);
        // Every prefix shorter than the whole record, down to a single byte, must be rejected.
        for (size_t cut = 1; cut < rec.size(); ++cut) {
            std::unique_ptr<BlQK> back(ReadBack(rec[0], rec.substr(0, cut)));
            EXPECT_EQ(back, nullptr) << cut;
        }
        std::unique_ptr<BlQK> whole(ReadBack(rec[0], rec));
        EXPECT_NE(whole, nullptr);
    }
    // Envelope level 8 and a negative word count fail the record.
    EXPECT_EQ(std::unique_ptr<BlQK>(ReadBack(0x10, std::string("\x10\x08", 2) + std::string(600, '\0'))), nullptr);
    std::string negative("\x11\x00\x80\xFF\xFF", 5);
    negative += std::string(16, '\0');
    EXPECT_EQ(std::unique_ptr<BlQK>(ReadBack(0x11, negative)), nullptr);
}

TEST_F(SoundBlocks, Mp3BlockCountsAndRecord) {
    WaveFormatRecord mpeg(0x55, 2, 44100, 16000, 1, 16, 0);
    const u8 index = waveFormatTable->FindOrAdd(mpeg);
    std::vector<i16> pcm(2304);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<i16>((i % 64) * 100 - 3200);
    u32* raw = new u32[105];
    for (u32 i = 0; i < 105; ++i) raw[i] = 0x01020304u * (i + 1);
    BlQK_MP3 b(4608, pcm.data(), 413, raw, index, nullptr);
    // 4608 bytes of PCM is 2304 samples; over 2 channels that gives 1152 a channel, and a duration
    // of 1152/44100.
    EXPECT_EQ(b.samplesPerChannel, 1152);
    EXPECT_EQ(b.wordCount, 105);
    EXPECT_EQ(b.GetSampleCount(), 2304);
    EXPECT_EQ(b.GetMaxSamples(), 4000);
    EXPECT_EQ(b.GetDurationNumerator(), 1152);
    EXPECT_EQ(b.GetDurationDenominator(), 44100u);
    EXPECT_EQ(b.GetStoredSize(), 6u + 420u + 1u);

    const std::string rec = Record(&b);
    // Layout: type 0x11, format index, 0x80, word count (2 bytes, low first), 105 words of 4
    // bytes, then samples a channel (2 bytes). That is 5 + 420 + 2 = 427 bytes.
    ASSERT_EQ(rec.size(), 427u);
    EXPECT_EQ(u8(rec[0]), 0x11);
    EXPECT_EQ(u8(rec[1]), index);
    EXPECT_EQ(u8(rec[2]), 0x80);
    EXPECT_EQ(u8(rec[3]) | u8(rec[4]) << 8, 105);
    EXPECT_EQ(std::memcmp(rec.data() + 5, raw, 420), 0);  // little-endian host
    EXPECT_EQ(u8(rec[425]) | u8(rec[426]) << 8, 1152);
    std::unique_ptr<BlQK> back(ReadBack(0x11, rec));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Record(back.get()), rec);

    for (auto [rate, max] : {std::pair<u32, i32>{22050, 2000}, {11025, 1000}, {12000, 1000}, {24000, 2000}}) {
        WaveFormatRecord f(0x55, 2, rate, 0, 1, 16, 0);
        b.index = waveFormatTable->FindOrAdd(f);
        EXPECT_EQ(b.GetMaxSamples(), max) << rate;
    }
}

TEST_F(SoundBlocks, BadFormatIndexUsesTheDefaultFormat) {
    RequirementRecorder rec;
    // Format index 200 is not in the table, so the default format, 8000 Hz mono, is used and
    // DBWFget fires. Setting kNoFormat afterwards fires SBgSPS instead.
    BlQK_MP3 b(400, std::vector<i16>(200, 5).data(), 0, new u32[1](), 200, nullptr);
    EXPECT_EQ(b.GetSamplesPerSec(), 8000);
    EXPECT_EQ(b.GetChannels(), 1);
    EXPECT_TRUE(rec.Fired("DBWFget"));
    b.index = WaveFormatData::kNoFormat;
    EXPECT_EQ(b.GetBitsPerSample(), 16);
    EXPECT_TRUE(rec.Fired("SBgSPS"));
}

TEST_F(SoundBlocks, ZoomGroupsNeverMixKindsOrCrossWords) {
    DataQK d;
    auto tone = Tone(4000);
    d.Append(new BlQK_LP48(tone.data(), 240, &d));
    d.Append(new BlQK_LP48(tone.data(), 240, &d));
    d.Append(new BlQK_MP3(400, std::vector<i16>(200, 5).data(), 0, new u32[1](), 0, &d));
    d.Append(new BlQK_LP48(tone.data(), 240, &d));
    d.Append(new BlQK_WordW("a"));
    d.Append(new BlQK_LP48(tone.data(), 240, &d));
    // A block's previous block is the element right before it, and only when that element is a
    // sound block of the same kind. An MP3 block, a word, or the start of the document in between
    // breaks the chain.
    std::vector<ISndBlock*> prevs;
    for (BlQK* e = d.first; e; e = e->next)
        if (auto* s = dynamic_cast<BlQKSound*>(e)) prevs.push_back(s->GetPrevBlock());
    ASSERT_EQ(prevs.size(), 5u);
    EXPECT_EQ(prevs[0], nullptr);
    EXPECT_EQ(prevs[1], dynamic_cast<BlQKSound*>(d.first));
    EXPECT_EQ(prevs[2], nullptr);
    EXPECT_EQ(prevs[3], nullptr);
    EXPECT_EQ(prevs[4], nullptr);

    CharStyle s = Zoom(-2);
    CharStyleStack styles(s);
    std::vector<u32> widths;
    for (BlQK* e = d.first; e; e = e->next) {
        if (!dynamic_cast<BlQKSound*>(e)) continue;
        i32 height = 0, descent = 0, remaining = 100;
        u32 end = 9;
        e->Fit(false, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);
        EXPECT_EQ(end, 1u);
        widths.push_back(u32(100 - remaining));
    }
    // At zoom -2 each block fits as one unit. The second LP48 adds no width because it joins the
    // group its predecessor began; each of the others starts a group 1 pixel wide.
    EXPECT_EQ(widths, (std::vector<u32>{1, 0, 1, 1, 1}));
}

TEST_F(SoundBlocks, FittingAndPainting) {
    auto tone = Tone(20000);
    BlQK_LP48 lp(tone.data(), 240, nullptr);
    BlQK_MP3 mp(400, std::vector<i16>(200, 20000).data(), 0, new u32[1](), 0, nullptr);
    CharStyle s = Zoom(4, 1);
    CharStyleStack styles(s);
    i32 height = 7, descent = 0, remaining = 10;
    u32 end = 9;
    // At level 4 the block is 16 wide and only 10 is left, so it does not fit unless forced.
    // Forced, it takes the space and leaves 10 - 16 = -6.
    lp.Fit(false, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);
    EXPECT_EQ(end, 0u);
    lp.Fit(true, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(remaining, -6);
    // Vertical zoom 1 gives (16 << 4) / 8 + 1 = 33, which raises the line height from 7.
    EXPECT_EQ(height, 33);
    for (i8 v = -3; v <= 3; ++v) {
        CharStyle z = Zoom(0, v);
        // The height doubles for each step of vertical zoom: 3 at -3, 17 at 0, 129 at 3.
        EXPECT_EQ(lp.GetHeight(&z, nullptr), (16 << (v + 3)) / 8 + 1);
    }
    mp.ApplyDisplayStyle(&s);
    mp.Fit(true, 0, &styles, nullptr, canvas.get(), &height, &descent, &remaining, &end);

    // Paint draws the envelope of both kinds; PaintWave only the LP48's.
    const COLORREF sound = ActiveColour(s.soundColour.GetColor());
    // Looks for the sound colour in the first 33 rows of column x, the painted height.
    auto columnHasSound = [&](i32 x) {
        for (i32 y = 0; y < 33; ++y)
            if (GetPixel(dc, x, y) == sound) return true;
        return false;
    };
    const POINT origin{0, 0};
    const POINT origin2{20, 0};
    // For each block, the canvas is cleared to white, PaintWave draws at x 0 and Paint at x 20.
    // Columns 20 and 35 both lie inside the 16-pixel-wide block painted at 20.
    for (BlQK* e : {static_cast<BlQK*>(&lp), static_cast<BlQK*>(&mp)}) {
        RECT all{0, 0, 64, 64};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        e->PaintWave(0, 1, &origin, 0, 33, 0, &s, nullptr, canvas.get());
        EXPECT_EQ(columnHasSound(0), e == &lp);
        e->Paint(0, 1, &origin2, 33, 0, &s, nullptr, canvas.get());
        EXPECT_TRUE(columnHasSound(20));
        EXPECT_TRUE(columnHasSound(35));
    }
}

TEST_F(SoundBlocks, ClonePartIsRefused) {
    RequirementRecorder rec;
    BlQK_LP48 b(nullptr);
    EXPECT_EQ(b.ClonePart(0, 1), nullptr);
    EXPECT_TRUE(rec.Fired("BLP48_2"));
}

}  // namespace

namespace {

TEST_F(SoundBlocks, BodyReaderFindsBothKindsByTypeCode) {
    BlQK_LP48 lp(nullptr);
    BlQK_MP3 mp(400, std::vector<i16>(200, 5).data(), 0, new u32[1](), 0, nullptr);
    for (BlQK* e : {static_cast<BlQK*>(&lp), static_cast<BlQK*>(&mp)}) {
        const std::string rec = SoundBlockTest::Record(e);
        FileBinRdMem r(rec.data() + 1, static_cast<u32>(rec.size() - 1));
        // ReadElementPayload picks the reader from the type code and must use up the whole
        // payload. One byte short, it returns null and the reader's good flag is cleared.
        std::unique_ptr<BlQK> back(ReadElementPayload(u8(rec[0]), r));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetTypeCode(), e->GetTypeCode());
        EXPECT_EQ(r.remaining, 0u);
        FileBinRdMem cut(rec.data() + 1, static_cast<u32>(rec.size() - 2));
        EXPECT_EQ(ReadElementPayload(u8(rec[0]), cut), nullptr);
        EXPECT_EQ(cut.good, 0);
    }
}

}  // namespace
