/*
 * Checks MPEG audio header decoding and the frame reader over in-memory streams. Headers decode
 * into frame fields and derived values, or are refused. The reader steps through a stream frame by
 * frame, hands out zero-padded raw copies and resynchronises past garbage. It also drops
 * read-ahead on a stream switch, reads bits from the current body and can reach back into the
 * previous one.
 */
#include "audio/Mp3FrameReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Mp3TestFrames.h"
#include "audio/DataStreamForCAF.h"

using namespace mp3test;

namespace {

TEST(Mp3FrameHeader, AcceptsValidHeadersAndSizesTheirBodies) {
    struct Case {
        u32 header;
        int layer, lsf, mpeg25, channels, crc, bitRate, frequency, body, sideInfo;
    } cases[] = {
        {0xFFFB9000, 3, 0, 0, 2, 0, 128, 44100, 413, 32},
        {0xFFFB9200, 3, 0, 0, 2, 0, 128, 44100, 414, 32},   // padded
        {0xFFFA90C0, 3, 0, 0, 1, 1, 128, 44100, 413, 19},   // CRC, mono
        {0xFFF340C0, 3, 1, 0, 1, 0, 32, 22050, 100, 9},     // MPEG 2
        {0xFFF34000, 3, 1, 0, 2, 0, 32, 22050, 100, 17},
        {0xFFE340C0, 3, 1, 1, 1, 0, 32, 11025, 204, 9},     // MPEG 2.5
        {0xFFFBE400, 3, 0, 0, 2, 0, 320, 48000, 956, 32},
        {0xFFFD8000, 2, 0, 0, 2, 0, 128, 44100, 413, 0},    // Layer II
        {0xFFFF9000, 1, 0, 0, 2, 0, 288, 44100, 308, 0},    // Layer I
    };
    for (const Case& c : cases) {
        Mp3FrameHeader f;
        Mp3HeaderValues v;
        ASSERT_TRUE(DecodeMp3Header(c.header, &f, &v)) << std::hex << c.header;
        EXPECT_EQ(f.layer, c.layer) << std::hex << c.header;
        EXPECT_EQ(f.lsf, c.lsf) << std::hex << c.header;
        EXPECT_EQ(f.mpeg25, c.mpeg25) << std::hex << c.header;
        EXPECT_EQ(f.channels, c.channels) << std::hex << c.header;
        EXPECT_EQ(f.errorProtection, c.crc) << std::hex << c.header;
        EXPECT_EQ(v.bitRate, c.bitRate) << std::hex << c.header;
        EXPECT_EQ(v.frequency, c.frequency) << std::hex << c.header;
        EXPECT_EQ(f.bodySize, c.body) << std::hex << c.header;
        EXPECT_EQ(v.sideInfoSize, c.sideInfo) << std::hex << c.header;
    }
}

// The size case has valid fields but a 1436-byte body, which is refused, while the 956-byte body
// in the table above is accepted.
TEST(Mp3FrameHeader, RefusesInvalidHeaders) {
    struct Case {
        u32 header;
        const char* why;
    } cases[] = {
        {0x7FFB9000, "no sync"},
        {0xFFFB0000, "free format (bit-rate index 0)"},
        {0xFFFBF000, "bit-rate index 15"},
        {0xFFFBFC00, "bits 15..10 all set"},
        {0xFFFBE800, "320 kbit/s at 32000 Hz: body 1436 bytes"},
        {0xFFFB9C00, "reserved frequency bits, MPEG 1"},
        {0xFFF34C00, "reserved frequency bits, MPEG 2"},
        {0xFFE34C00, "reserved frequency bits, MPEG 2.5"},
        {0xFFEB9000, "reserved version bits"},
        {0xFFF99000, "reserved layer bits"},
    };
    for (const Case& c : cases) {
        Mp3FrameHeader f;
        Mp3HeaderValues v;
        EXPECT_FALSE(DecodeMp3Header(c.header, &f, &v)) << c.why;
    }
}

TEST(Mp3FrameReader, ReadsFramesInStepAndHandsOutZeroPaddedRawCopies) {
    const std::vector<u8> a = Frame(kL3Stereo44k, 1), b = Frame(kL3Mono22k, 50);
    const std::vector<u8> file = Join({a, b});
    DataStreamForCAF s(file.data(), u32(file.size()));
    Mp3FrameReader r(&s);

    u32* raw = nullptr;
    u16 rawSize = 0;
    ASSERT_TRUE(r.ReadFrame(&raw, &rawSize));
    std::unique_ptr<u32[]> own(raw);
    EXPECT_EQ(rawSize, 413);
    // rawSize counts only the body, but the copy starts with the header and is rounded up to whole
    // words: (413 + 7) / 4 = 105 words, or 420 bytes, so bytes 417 to 419 must be zero.
    const u32 words = (rawSize + 7) / 4;
    EXPECT_EQ(words, 105u);
    const u8* bytes = reinterpret_cast<const u8*>(raw);
    EXPECT_EQ(std::memcmp(bytes, a.data(), a.size()), 0);
    for (u32 i = u32(a.size()); i < words * 4; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i << " after the frame";
    EXPECT_EQ(r.Header(), 0xFFFB9000u);
    EXPECT_EQ(r.BodySize(), 413);
    EXPECT_EQ(std::memcmp(r.Body(), a.data() + 4, 413), 0);

    // Null outputs read the frame without making a copy.
    ASSERT_TRUE(r.ReadFrame(nullptr, nullptr));
    EXPECT_EQ(r.Values().frequency, 22050);
    EXPECT_EQ(r.Frame().channels, 1);
    EXPECT_EQ(std::memcmp(r.Body(), b.data() + 4, b.size() - 4), 0);
    EXPECT_FALSE(r.ReadFrame(nullptr, nullptr));
}

TEST(Mp3FrameReader, ResynchronisesOnAFrameConfirmedByTheNextHeader) {
    // A false header whose "body" is followed by no valid header, then
    // garbage, then three real frames.
    std::vector<u8> falseFrame = Frame(kL3Mono22k, 200);
    falseFrame[4] = 0x12;
    const std::vector<u8> garbage = {0x00, 0xFF, 0xFF, 0x13, 'T', 'A', 'G', 0xFF, 0xE0};
    const std::vector<u8> a = Frame(kL3Stereo44k, 1), b = Frame(kL3Stereo44k, 2), c = Frame(kL3Mono22k, 3);
    // falseFrame has a valid header but is followed by filler instead of a header, so it must be
    // rejected. The garbage holds byte pairs starting with 0xFF that must not be taken as frames
    // either.
    const std::vector<u8> file = Join({garbage, falseFrame, {0x01, 0x02, 0x03, 0x04, 0x05}, a, b, c});
    DataStreamForCAF s(file.data(), u32(file.size()));
    Mp3FrameReader r(&s);

    // c has nothing behind it yet is accepted, so once the reader is in step a frame needs no
    // following header.
    for (const std::vector<u8>* expected : {&a, &b, &c}) {
        u32* raw = nullptr;
        u16 rawSize = 0;
        ASSERT_TRUE(r.ReadFrame(&raw, &rawSize));
        std::unique_ptr<u32[]> own(raw);
        EXPECT_EQ(rawSize, expected->size() - 4);
        EXPECT_EQ(std::memcmp(raw, expected->data(), expected->size()), 0);
    }
    EXPECT_FALSE(r.ReadFrame(nullptr, nullptr));
}

// The last two cases show that a frame found after skipped bytes is taken only when a complete
// next header confirms it.
TEST(Mp3FrameReader, FailsCleanlyOnShortOrUnsyncedStreams) {
    const std::vector<u8> a = Frame(kL3Stereo44k, 1);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {
        {"empty", {}},
        {"three bytes", {0xFF, 0xFB, 0x90}},
        {"truncated body", std::vector<u8>(a.begin(), a.end() - 1)},
        {"garbage only", std::vector<u8>(600, 0x55)},
        {"one frame after garbage, nothing to confirm it", Join({{0x00, 0x01}, a})},
        {"frame after garbage, next header cut short", Join({{0x00, 0x01}, a, {0xFF, 0xFB}})},
    };
    for (const Case& c : cases) {
        DataStreamForCAF s(c.bytes.data(), u32(c.bytes.size()));
        Mp3FrameReader r(&s);
        u32* raw = nullptr;
        EXPECT_FALSE(r.ReadFrame(&raw, nullptr)) << c.what;
        // On every failure raw stays null, so nothing is left for the caller to free.
        EXPECT_EQ(raw, nullptr) << c.what;
    }
}

TEST(Mp3FrameReader, SetStreamDropsAHeaderReadAhead) {
    const std::vector<u8> a = Frame(kL3Mono22k, 1), b = Frame(kL3Mono22k, 2);
    // The leading zero byte makes a a frame found after skipped bytes, so reading it also reads
    // b's header, which SetStream must then drop.
    const std::vector<u8> first = Join({{0x00}, a, b});
    const std::vector<u8> other = Frame(kL3Stereo44k, 3);
    DataStreamForCAF s1(first.data(), u32(first.size())), s2(other.data(), u32(other.size()));
    Mp3FrameReader r(&s1);
    ASSERT_TRUE(r.ReadFrame(nullptr, nullptr));  // a, with b's header read ahead
    r.SetStream(&s2);
    ASSERT_TRUE(r.ReadFrame(nullptr, nullptr));
    EXPECT_EQ(r.Header(), 0xFFFB9000u);
    EXPECT_EQ(std::memcmp(r.Body(), other.data() + 4, other.size() - 4), 0);
}

TEST(Mp3FrameReader, BitReaderReadsMostSignificantFirstAndStopsAtTheEnd) {
    std::vector<u8> f = Frame(kL3Mono22k);
    f[4] = 0xA5;  // 1010 0101
    f[5] = 0x3C;  // 0011 1100
    f[6] = 0xF0;
    DataStreamForCAF s(f.data(), u32(f.size()));
    Mp3FrameReader r(&s);
    ASSERT_TRUE(r.ReadFrame(nullptr, nullptr));
    const i32 bits = r.BodySize() * 8;
    EXPECT_EQ(r.BitsLeft(), bits);

    // Bits come out most significant first: 1, then 010, then the low four bits of 0xA5 followed
    // by the top five of 0x3C. Zero-width reads return 0 and consume nothing.
    EXPECT_EQ(r.Get1Bit(), 1u);
    EXPECT_EQ(r.GetBits(3), 0b010u);
    EXPECT_EQ(r.GetBitsFast(9), 0b010100111u);
    EXPECT_EQ(r.GetBits(0), 0u);
    EXPECT_EQ(r.GetBitsFast(0), 0u);
    // This read takes the last three bits of 0x3C, all of 0xF0 and five zero bits from the next
    // byte, for a total of 1 + 3 + 9 + 16 = 29 bits.
    EXPECT_EQ(r.GetBits(16), 0b1001111000000000u);
    EXPECT_EQ(r.BitsLeft(), bits - 29);

    // Consume all but 3 bits, then ask for more than are left.
    i32 left = r.BitsLeft() - 3;
    while (left > 0) {
        const i16 n = i16(left > 16 ? 16 : left);
        r.GetBits(n);
        left -= n;
    }
    ASSERT_EQ(r.BitsLeft(), 3);
    const i32 position = r.BitPosition();
    // A read past the end returns 0 without moving the position, yet BitsLeft still drops by the
    // width asked, 3 − 5 = −2. The reads after it also give 0 and leave the position where it is.
    EXPECT_EQ(r.GetBits(5), 0u);
    EXPECT_EQ(r.BitPosition(), position);
    EXPECT_EQ(r.BitsLeft(), -2);
    EXPECT_EQ(r.Get1Bit(), 0u);
    EXPECT_EQ(r.GetBitsFast(2), 0u);
    EXPECT_EQ(r.BitPosition(), position);
}

TEST(Mp3FrameReader, SetPointerReachesBackIntoThePreviousBody) {
    const std::vector<u8> a = Frame(kL3Mono22k, 10), b = Frame(kL3Mono22k, 150);
    const std::vector<u8> file = Join({a, b});
    DataStreamForCAF s(file.data(), u32(file.size()));
    Mp3FrameReader r(&s);
    ASSERT_TRUE(r.ReadFrame(nullptr, nullptr));
    ASSERT_TRUE(r.ReadFrame(nullptr, nullptr));
    const i32 sideInfoBits = r.Values().sideInfoSize * 8;
    for (i32 i = 0; i < sideInfoBits; i += 8)
        r.GetBits(8);
    const i32 before = r.BitsLeft();
    // With the side information consumed, SetPointer(3) steps three bytes back into the tail of
    // a's body, adding 24 bits. Reading then runs through those bytes and straight on into b's
    // main data.
    r.SetPointer(3);
    EXPECT_EQ(r.BitsLeft(), before + 24);
    // The last three bytes of a's body, then b's main data.
    const u8* aBody = a.data() + 4;
    const i32 n = i32(a.size()) - 4;
    EXPECT_EQ(r.GetBits(8), aBody[n - 3]);
    EXPECT_EQ(r.GetBits(8), aBody[n - 2]);
    EXPECT_EQ(r.GetBits(8), aBody[n - 1]);
    EXPECT_EQ(r.GetBits(8), b[4 + r.Values().sideInfoSize]);
}

}  // namespace

namespace {

TEST(DataStreamForCAF, ReadsAllOrNothingAndRewinds) {
    const u8 bytes[5] = {1, 2, 3, 4, 5};
    DataStreamForCAF s(bytes, 5);
    u8 got[8] = {};
    EXPECT_EQ(s.ReadAvailable(got, 3), 3u);
    EXPECT_EQ(got[2], 3);
    EXPECT_EQ(s.ReadAvailable(got, 3), 0u);  // only 2 left: nothing read
    EXPECT_EQ(s.Remaining(), 2u);
    EXPECT_EQ(s.ReadAvailable(got, 0), 0u);
    EXPECT_EQ(s.ReadAvailable(got, 2), 2u);
    EXPECT_EQ(got[1], 5);
    s.Rewind();
    EXPECT_EQ(s.Remaining(), 5u);
    EXPECT_EQ(s.ReadAvailable(got, 5), 5u);
    EXPECT_EQ(got[0], 1);
}

}  // namespace
