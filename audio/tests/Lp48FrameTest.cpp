/*
 * Tests the 9-word speech frame format and the codec's whole-buffer calls. Fields are packed
 * through WriteFields and PackBits and read back through UnpackBits and ReadFields. The tests pin
 * bit positions, byte order, the reserved tail bits and the delta-delay window. The codec tests
 * check size queries, which requirement tags RequirementRecorder sees for partial frames, and that
 * only whole frames are written.
 */
#include "audio/Lp48Frame.h"

#include "SpeechFixtures.h"
#include "foundation/testsupport/RequirementRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

Lp48Frame FrameOf(const Lp48Fields& fields)
{
    u16 bits[Lp48Frame::kBits];
    WriteFields(fields, bits);
    Lp48Frame frame;
    PackBits(bits, frame.words);
    return frame;
}

struct LayoutCase {
    const char* name;
    void (*set)(Lp48Fields&);
    u16 words[Lp48Frame::kWords];
};

// Bit positions count from the top bit of word 0: position p is bit 15 - p % 16 of word p / 16.
// The 8-bit delay field is split, so 0x81 sets positions 34 and 41, which give word 2's 0x2000 and
// 0x0040.
const LayoutCase kLayoutCases[] = {
    {"lsp1 index 5", [](Lp48Fields& f) { f.lspIndex[0] = 5; }, {0xA000, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"subframe 1 code vector field 1", [](Lp48Fields& f) { f.codeVectorField[0] = 1; }, {0, 0, 0x0001, 0, 0, 0, 0, 0, 0}},
    {"lsp2 index 1 at position 3", [](Lp48Fields& f) { f.lspIndex[1] = 1; }, {0x1000, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"subframe 1 delay code 0x81 at positions 34 and 41", [](Lp48Fields& f) { f.delayField[0] = 0x81; }, {0, 0, 0x2040, 0, 0, 0, 0, 0, 0}},
    {"subframe 4 code gain 16, last used position 137", [](Lp48Fields& f) { f.codeGainIndex[3] = 16; }, {0, 0, 0, 0, 0, 0, 0, 0, 0x0040}},
};

TEST(Lp48Frame, FieldsLandAtTheirBitPositions)
{
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        Lp48Fields fields{};
        c.set(fields);
        const Lp48Frame frame = FrameOf(fields);
        for (int w = 0; w < Lp48Frame::kWords; ++w)
            EXPECT_EQ(frame.words[w], c.words[w]) << "word " << w;
    }
}

TEST(Lp48Frame, StoredFormIsLittleEndianWords)
{
    Lp48Fields fields{};
    fields.lspIndex[0] = 5;
    u8 bytes[Lp48Frame::kBytes];
    // Word 0xA000 is stored low byte first, giving bytes 0x00 and 0xA0, and FromBytes rebuilds the
    // same word.
    FrameOf(fields).ToBytes(bytes);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xA0);
    for (int i = 2; i < Lp48Frame::kBytes; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    const Lp48Frame back = Lp48Frame::FromBytes(bytes);
    EXPECT_EQ(back.words[0], 0xA000);
}

TEST(Lp48Frame, EveryFieldSurvivesPackingAndReservedBitsAreZero)
{
    // A fixed seed keeps the 200 random field sets the same on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Lp48Fields in{};
        for (int i = 0; i < 10; ++i)
            in.lspIndex[i] = static_cast<int>(rng() % (1u << kLspIndexBits[i]));
        for (int s = 0; s < 4; ++s) {
            // Subframes 1 and 3 carry a full 8-bit delay code, and subframes 2 and 4 only a 6-bit
            // field, hence the ranges 256 and 64.
            in.delayField[s] = static_cast<int>(rng() % (s % 2 == 0 ? 256 : 64));
            in.pitchGainIndex[s] = static_cast<int>(rng() % 32);
            in.codeVectorField[s] = static_cast<int>(rng() % 512);
            in.codeGainIndex[s] = static_cast<int>(rng() % 32);
        }
        const Lp48Frame frame = FrameOf(in);
        EXPECT_EQ(frame.words[8] & 0x3F, 0);
        u16 bits[Lp48Frame::kBits];
        UnpackBits(frame.words, bits);
        Lp48Fields out{};
        ReadFields(bits, out);
        // The fields start zero-initialised and hold only ints, so a byte comparison checks every
        // field at once.
        ASSERT_EQ(0, std::memcmp(&in, &out, sizeof in)) << "round " << round;
    }
}

TEST(Lp48Frame, DeltaWindowAroundThePreviousDelayIndex)
{
    const struct {
        int p;
        int start;
    } cases[] = {{10, 0}, {31, 0}, {32, 1}, {100, 69}, {223, 192}, {224, 192}, {240, 192}, {255, 192}};
    for (const auto& c : cases)
        EXPECT_EQ(DeltaWindowStart(c.p), c.start) << "P = " << c.p;
}

TEST(Lp48Frame, ReservedBitsMakeNoDifferenceToDecoding)
{
    std::vector<i16> pcm = LoadRawSpeech("speech_low.raw");
    ASSERT_GE(pcm.size(), 40u * Lp48Frame::kSamples);
    pcm.resize(40 * Lp48Frame::kSamples);
    auto encoder = NewCodec();
    std::vector<Lp48Frame> frames = EncodeAll(*encoder, pcm);
    std::vector<Lp48Frame> marked = frames;
    for (size_t k = 0; k < frames.size(); ++k) {
        ASSERT_EQ(frames[k].words[8] & 0x3F, 0) << "frame " << k;
        // Setting all six reserved bits must leave the decoded samples unchanged.
        marked[k].words[8] |= 0x3F;
    }
    auto plain = NewCodec();
    auto withBits = NewCodec();
    EXPECT_EQ(DecodeAll(*plain, frames), DecodeAll(*withBits, marked));
}

TEST(Lp48Codec, SizeQueriesAndWholeBufferCalls)
{
    auto codec = NewCodec();
    EXPECT_EQ(codec->FrameSamplesIn(), 240);
    EXPECT_EQ(codec->FrameSamplesOut(), 240);
    EXPECT_EQ(codec->FrameWords(), 9);
    {
        RequirementRecorder recorder;
        // Sizes are whole frames of 240 samples at 9 words each: 2400 samples give 90 words. 250
        // samples give 9 words and record the partial-frame tag once.
        EXPECT_EQ(codec->CompressedSize(240), 9);
        EXPECT_EQ(codec->CompressedSize(0), 0);
        EXPECT_EQ(codec->CompressedSize(2400), 90);
        EXPECT_TRUE(recorder.None());
        EXPECT_EQ(codec->CompressedSize(250), 9);
        EXPECT_EQ(recorder.Count("Cdce1 "), 1u);
    }

    // Compress and Decompress match frame-by-frame coding; a count that is
    // not whole frames is reported and only the whole frames are touched.
    const std::vector<i16> pcm = LoadRawSpeech("speech_high.raw");
    ASSERT_GE(pcm.size(), 3u * 240);
    auto byFrame = NewCodec();
    auto whole = NewCodec();
    // The marker value in the extra frame's slot shows that Compress writes only three frames'
    // worth of words.
    std::vector<u16> expected(27), words(27 + 9, 0xBEEF);
    for (int k = 0; k < 3; ++k)
        byFrame->CompressFrame(&expected[9 * k], &pcm[240 * k]);
    {
        RequirementRecorder recorder;
        // 820 samples hold three whole frames; the 100 left over are reported, not coded.
        whole->Compress(words.data(), pcm.data(), 3 * 240 + 100);
        EXPECT_EQ(recorder.Count("CdcC1 "), 1u);
    }
    EXPECT_EQ(std::vector<u16>(words.begin(), words.begin() + 27), expected);
    EXPECT_EQ(words[27], 0xBEEF);

    auto decodeByFrame = NewCodec();
    auto decodeWhole = NewCodec();
    std::vector<i16> one(3 * 240), all(4 * 240, 0x1234);
    for (int k = 0; k < 3; ++k)
        decodeByFrame->DecompressFrame(&one[240 * k], &expected[9 * k]);
    {
        RequirementRecorder recorder;
        decodeWhole->Decompress(all.data(), expected.data(), 27);
        EXPECT_TRUE(recorder.None());
        // Five words are less than one frame, so nothing is decoded, all[720] keeps its marker,
        // and the tag is recorded once.
        decodeWhole->Decompress(all.data() + 720, expected.data(), 5);
        EXPECT_EQ(recorder.Count("CdcD1 "), 1u);
    }
    EXPECT_EQ(std::vector<i16>(all.begin(), all.begin() + 720), one);
    EXPECT_EQ(all[720], 0x1234);
}

TEST(Lp48Codec, OwnBufferIsTheSameOnEveryCall)
{
    auto codec = NewCodec();
    const u16 zero[9] = {};
    const i16* first = nullptr;
    const i16* second = nullptr;
    u16 count = 0;
    // The codec returns a pointer to its own sample buffer and a count of 240. The second call
    // hands back the same address, so a caller must use or copy the samples before decoding again.
    codec->DecompressFrameOwnBuffer(&first, &count, zero);
    EXPECT_EQ(count, 240);
    count = 0;
    codec->DecompressFrameOwnBuffer(&second, &count, zero);
    EXPECT_EQ(count, 240);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, nullptr);
}

} // namespace
