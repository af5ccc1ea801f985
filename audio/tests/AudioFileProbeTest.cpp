/*
 * Checks AudioFileInfo's probing of in-memory files built from MPEG frames, ID3 tags and RIFF
 * chunks. Each test constructs an AudioFileInfo from a MemoryFile and compares the result against
 * hand-derived byte positions: whether probing succeeded, the kind, the data position, the format
 * record, and the file position afterwards. RequirementRecorder catches Requirement failures
 * raised while probing, so None() shows that a malformed file was rejected without tripping any
 * check.
 */
#include "audio/AudioFileProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MemoryFile.h"
#include "Mp3TestFrames.h"
#include "SoundFileBuilders.h"
#include "audio/Id3Genres.h"
#include "foundation/DebugDump.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"

using namespace mp3test;
using namespace soundfile;

namespace {

std::vector<std::pair<std::string, std::string>> TagsOf(const AudioFileInfo& info) {
    // Walks the tag array up to the entry with a null name; a null value shows as "(null)" so that
    // it stays distinct from an empty string.
    std::vector<std::pair<std::string, std::string>> out;
    for (const AudioTag* t = info.tags; t && t->name; ++t)
        out.push_back({t->name, t->value ? t->value : "(null)"});
    return out;
}

std::vector<u8> Frames(const u8* header, int count) {
    std::vector<std::vector<u8>> parts;
    for (int i = 0; i < count; ++i)
        parts.push_back(Frame(header, i));
    return Join(parts);
}

TEST(AudioFileProbe, MpegAfterAnId3v2TagWithAnId3v1TagAtTheEnd) {
    const std::vector<u8> sound = Fixture("sine440-44k-stereo.mp3");
    ASSERT_GT(sound.size(), 2000u);
    std::vector<u8> comment(30, 0);
    std::memcpy(comment.data(), "nice", 4);
    // Byte 28 of the comment stays 0 and byte 29 holds 7, so the comment reads "nice" and a Track
    // tag of 7 is expected.
    comment[29] = 7;
    // The MPEG data follows the 10-byte ID3v2 header and its 4096-byte body, which is why the data
    // position is 10 + 4096.
    MemoryFile file(Join({Id3v2(3, 4096), sound,
                          Id3v1({"Sine", "Pelmaret tests", "Fixtures", "2026", comment, 255})}));
    RequirementRecorder requirements;
    AudioFileInfo info(file);

    ASSERT_EQ(info.probed, 1u);
    EXPECT_EQ(info.kind, AudioFileInfo::kMpegAudio);
    EXPECT_EQ(info.dataPosition, 10u + 4096u);
    EXPECT_EQ(file.Tell(), info.dataPosition);
    EXPECT_EQ(info.frequency, 44100);
    EXPECT_EQ(info.channels, 2);
    ASSERT_NE(info.format, nullptr);
    // The expected record has 0 bytes per second and a block align of 4. Equals compares all 16
    // identity bytes, so these fields must match the probe's exactly.
    WaveFormatRecord expected(WAVE_FORMAT_MPEGLAYER3, 2, 44100, 0, 4, 16, 0);
    EXPECT_TRUE(info.format->Equals(expected));
    const std::vector<std::pair<std::string, std::string>> tags = {
        {"Title", "Sine"}, {"Artist", "Pelmaret tests"}, {"Album", "Fixtures"}, {"Year", "2026"},
        {"Comment", "nice"}, {"Track", "7"}, {"Genre", "Unknown"}};
    EXPECT_EQ(TagsOf(info), tags);
    EXPECT_EQ(info.TagCount(), 7u);
    // Genre 255 lies outside the name table and comes out as "Unknown".
    EXPECT_TRUE(requirements.None());
}

TEST(AudioFileProbe, FindsTheFirstLayerIIIHeaderWhereverItStarts) {
    struct Case {
        const char* what;
        std::vector<u8> prefix;
        // The expected position is where the first of the six Layer III frames begins, which is
        // the length of the prefix.
        u32 dataPosition;
    } cases[] = {
        {"at the start", {}, 0},
        {"after garbage, reached by sliding", {0x00, 0x11, 0xFF, 0x22, 0x33, 0x44, 0x55}, 7},
        {"after an ID3 tag of version 1, scanned over", Id3v2(1, 20), 30},
        {"after a Layer II frame", Frame(kL2Stereo44k), 417},
        {"after a RIFF header of another type", Join({{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}}), 12},
    };
    for (const Case& c : cases) {
        MemoryFile file(Join({c.prefix, Frames(kL3Mono22k, 6)}));
        AudioFileInfo info(file);
        EXPECT_EQ(info.probed, 1u) << c.what;
        EXPECT_EQ(info.kind, AudioFileInfo::kMpegAudio) << c.what;
        EXPECT_EQ(info.dataPosition, c.dataPosition) << c.what;
        // After probing, the file is left positioned at the data, not where the scan stopped.
        EXPECT_EQ(file.Tell(), c.dataPosition) << c.what;
        EXPECT_EQ(info.frequency, 22050) << c.what;
        EXPECT_EQ(info.channels, 2) << c.what;
        EXPECT_EQ(info.tags, nullptr) << c.what;
    }
}

TEST(AudioFileProbe, NeedsFiveChainedHeadersAndASixthReadable) {
    const std::vector<u8> five = Frames(kL3Stereo44k, 5);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        bool probed;
    } cases[] = {
        {"five frames and four more bytes", Join({five, {0, 0, 0, 0}}), true},
        {"five frames and three more bytes", Join({five, {0, 0, 0}}), false},
        {"four frames, then no header", Join({Frames(kL3Stereo44k, 4), std::vector<u8>(500, 0)}), false},
        {"three frames then a Layer II frame", Join({Frames(kL3Stereo44k, 3), Frames(kL2Stereo44k, 3)}), false},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.bytes);
        AudioFileInfo info(file);
        EXPECT_EQ(info.probed, c.probed ? 1u : 0u) << c.what;
        // The kind is expected to be MPEG audio even where probing fails, so only probed tells
        // success.
        EXPECT_EQ(info.kind, AudioFileInfo::kMpegAudio) << c.what;
    }
}

TEST(AudioFileProbe, ReadsId3v1Fields) {
    std::vector<u8> full(30, 'c');
    std::vector<u8> trackZero(30, 0);
    // Byte 0 of the comment is 'x' and byte 28 is 0, so the comment is cut to "x". Track 0
    // produces no Track tag, while the full 30-byte comment of 'c' produces neither a track nor a
    // cut.
    trackZero[0] = 'x';
    struct Case {
        Id3v1Fields fields;
        std::vector<std::pair<std::string, std::string>> tags;
    } cases[] = {
        {{std::string(30, 'T'), "", "", "1999", full, 17},
         {{"Title", std::string(30, 'T')}, {"Artist", ""}, {"Album", ""}, {"Year", "1999"},
          {"Comment", std::string(30, 'c')}, {"Genre", "Rock"}}},
        {{"a", "b", "c", "d", trackZero, 0},
         {{"Title", "a"}, {"Artist", "b"}, {"Album", "c"}, {"Year", "d"}, {"Comment", "x"}, {"Genre", "Blues"}}},
        {{"", "", "", "", {}, 141},
         {{"Title", ""}, {"Artist", ""}, {"Album", ""}, {"Year", ""}, {"Comment", ""}, {"Genre", "Christian Rock"}}},
        {{"", "", "", "", {}, 142},
         {{"Title", ""}, {"Artist", ""}, {"Album", ""}, {"Year", ""}, {"Comment", ""}, {"Genre", "Unknown"}}},
    };
    for (const Case& c : cases) {
        MemoryFile file(Join({Frames(kL3Mono22k, 6), Id3v1(c.fields)}));
        AudioFileInfo info(file);
        ASSERT_EQ(info.probed, 1u);
        EXPECT_EQ(TagsOf(info), c.tags);
        // The tags are read from the end of the file, yet the position returns to the data at 0.
        EXPECT_EQ(file.Tell(), 0u);
    }
    // Spot checks of names across the genre table.
    EXPECT_STREQ(Id3GenreName(79), "Hard Rock");
    EXPECT_STREQ(Id3GenreName(80), "Folk");
    EXPECT_STREQ(Id3GenreName(125), "Dance Hall");
    EXPECT_STREQ(Id3GenreName(126), "Goa");
    EXPECT_STREQ(Id3GenreName(255), "Unknown");
}

TEST(AudioFileProbe, ReadsWaveFormatAndFindsTheData) {
    const std::vector<u8> data = Chunk("data", std::vector<u8>(40, 0x11));
    const std::vector<u8> pcm = FormatBody(1, 2, 44100, 176400, 4, 16);
    struct Case {
        const char* what;
        std::vector<u8> file;
        u32 dataPosition;
        u16 bits;
        u16 cbSize;
    } cases[] = {
        {"16-byte format, odd LIST chunk", Riff({Chunk("fmt ", pcm), Chunk("LIST", {1, 2, 3, 4, 5}), data}),
         12 + 24 + 14 + 8, 16, 0},
        {"18-byte format with cbSize 22 cut to 0", Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 176400, 4, 16, Le(22, 2))), data}),
         12 + 26 + 8, 16, 0},
        {"40-byte format with 22 extra bytes",
         Riff({Chunk("fmt ", FormatBody(0xFFFE, 2, 44100, 176400, 4, 16, Join({Le(22, 2), std::vector<u8>(22, 9)}))),
               data}),
         12 + 48 + 8, 16, 22},
        {"format chunk longer than its fields and cbSize",
         Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 176400, 4, 16, Join({Le(0, 2), {7, 7, 7, 7}}))), data}),
         12 + 30 + 8, 16, 0},
        {"19-byte format: one byte after cbSize's place",
         Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 176400, 4, 16, {1, 0, 9})), data}), 12 + 28 + 8, 16, 1},
        {"17-byte format: no room for cbSize", Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 176400, 4, 16, {5})), data}),
         12 + 26 + 8, 16, 0},
        {"bits per sample from the byte rate", Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 8000, 1, 0)), data}),
         12 + 24 + 8, 8, 0},
        {"no bits and no byte rate: 16", Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 0, 1, 0)), data}), 12 + 24 + 8,
         16, 0},
        {"no data chunk: the end", Riff({Chunk("fmt ", pcm)}), 12 + 24, 16, 0},
        {"a chunk of size 0 stops the walk", Riff({Chunk("fmt ", pcm), Chunk("fact", {}), data}), 12 + 24 + 8, 16, 0},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.file);
        RequirementRecorder requirements;
        AudioFileInfo info(file);
        ASSERT_EQ(info.probed, 1u) << c.what;
        EXPECT_EQ(info.kind, AudioFileInfo::kRiffWave) << c.what;
        EXPECT_EQ(info.dataPosition, c.dataPosition) << c.what;
        EXPECT_EQ(file.Tell(), c.dataPosition) << c.what;
        ASSERT_NE(info.format, nullptr) << c.what;
        EXPECT_EQ(info.format->Format()->wBitsPerSample, c.bits) << c.what;
        EXPECT_EQ(info.format->Format()->cbSize, c.cbSize) << c.what;
        EXPECT_TRUE(requirements.None()) << c.what;
    }
    // The extra bytes are read into the record.
    MemoryFile file(cases[2].file);
    AudioFileInfo info(file);
    ASSERT_NE(info.format, nullptr);
    // Case 2's record has room for its 22 extra bytes, and the last of them is the 9 written into
    // the chunk.
    EXPECT_EQ(info.format->BlockSize(), 18u + 22u);
    EXPECT_EQ(info.format->ExtraBytes()[21], 9);
}

TEST(AudioFileProbe, FailsOnFormatsItCannotUse) {
    const std::vector<u8> data = Chunk("data", {1, 2});
    struct Case {
        const char* what;
        std::vector<u8> file;
    } cases[] = {
        {"RIFF and its size only", {'R', 'I', 'F', 'F', 4, 0, 0, 0}},
        {"empty", {}},
        {"nothing recognisable", std::vector<u8>(3000, 0x5A)},
        {"format chunk of 14 bytes", Riff({Chunk("fmt ", std::vector<u8>(14, 1)), data})},
        {"0 channels", Riff({Chunk("fmt ", FormatBody(1, 0, 8000, 16000, 2, 0)), data})},
        {"0 samples per second", Riff({Chunk("fmt ", FormatBody(1, 1, 0, 16000, 2, 0)), data})},
        {"0 of everything", Riff({Chunk("fmt ", FormatBody(0, 0, 0, 0, 0, 0)), data})},
        {"format chunk cut short", Join({{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0}})},
        {"extra bytes cut short",
         Join({{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0, 0},
               FormatBody(1, 1, 8000, 16000, 2, 16, {22, 0, 1, 2})})},
        {"ID3v2 tag running past the end", Id3v2(3, 100)},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.file);
        AudioFileInfo info(file);
        EXPECT_EQ(info.probed, 0u) << c.what;
    }
}

// Every prefix of real files, and random bytes, probe without reading out
// of bounds; what does probe is consistent.
TEST(AudioFileProbe, TruncatedAndRandomFilesFailCleanly) {
    std::vector<u8> comment(30, 0);
    const std::vector<u8> mp3 = Join({Id3v2(3, 64), Frames(kL3Mono22k, 6), Id3v1({"t", "a", "b", "y", comment, 3})});
    const std::vector<u8> wav = Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 16000, 2, 16, Join({Le(2, 2), {1, 2}}))),
                                      Chunk("LIST", {1, 2, 3}), Chunk("data", std::vector<u8>(64, 0))});
    u32 probedCount = 0;
    for (const std::vector<u8>* whole : {&mp3, &wav}) {
        for (size_t n = 0; n <= whole->size(); ++n) {
            MemoryFile file(std::vector<u8>(whole->begin(), whole->begin() + long(n)));
            RequirementRecorder requirements;
            AudioFileInfo info(file);
            if (info.probed) {
                ++probedCount;
                EXPECT_NE(info.format, nullptr);
                // A probe of a prefix never places the data past the bytes that exist.
                EXPECT_LE(info.dataPosition, n);
            }
            EXPECT_TRUE(requirements.None()) << n;
        }
    }
    // The MP3 probes from the sixth header's fourth byte on, the WAV once its
    // format chunk is whole.
    EXPECT_GT(probedCount, 0u);
    {
        // 74 is the 10-byte ID3v2 header plus its 64-byte body; each Layer III frame here is 104
        // bytes. Five frames and 3 bytes of the sixth header fail, and the fourth byte makes the
        // probe succeed.
        MemoryFile cut(std::vector<u8>(mp3.begin(), mp3.begin() + 74 + 5 * 104 + 3));
        EXPECT_EQ(AudioFileInfo(cut).probed, 0u);
        MemoryFile whole(std::vector<u8>(mp3.begin(), mp3.begin() + 74 + 5 * 104 + 4));
        EXPECT_EQ(AudioFileInfo(whole).probed, 1u);
    }

    u32 seed = 12345;
    for (int round = 0; round < 200; ++round) {
        // Lengths grow by 7 per round, from 64 up to 1457 bytes.
        std::vector<u8> bytes(64 + round * 7);
        for (u8& b : bytes) {
            // A fixed linear congruential generator makes each run use the same bytes, so any
            // failure can be reproduced. Each byte is taken from bits 16 to 23 of the seed.
            seed = seed * 1103515245u + 12345u;
            b = u8(seed >> 16);
        }
        // Seed some structure so that the deeper paths run too.
        const char* starts[] = {"RIFF", "ID3\x03", "fmt ", "\xFF\xFB\x90\x00"};
        // The rounds cycle through four starting signatures, each round overwriting its first four
        // bytes.
        std::memcpy(bytes.data(), starts[round % 4], 4);
        MemoryFile file(bytes);
        AudioFileInfo info(file);
        if (info.probed) {
            EXPECT_NE(info.format, nullptr);
            EXPECT_NE(info.kind, AudioFileInfo::kNothing);
        }
    }
}

TEST(AudioFileProbe, TagsAreUniqueByNameAndGoToTheDebugLog) {
    MemoryFile empty(std::vector<u8>{});
    AudioFileInfo info(empty);
    // With no tags, and before any dump folder is opened, DumpTags reports false.
    EXPECT_FALSE(info.DumpTags());
    EXPECT_TRUE(info.AddTag("Title", "Song"));
    // Names are compared without regard to case, so "TITLE" is rejected as a duplicate of "Title".
    EXPECT_FALSE(info.AddTag("TITLE", "Other"));
    EXPECT_TRUE(info.AddTag("Artist", "Me"));
    ASSERT_EQ(info.TagCount(), 2u);
    // After the last tag there is an entry whose name and value are both null, which ends walks
    // such as TagsOf.
    EXPECT_EQ(info.tags[2].name, nullptr);
    EXPECT_EQ(info.tags[2].value, nullptr);

    TempDir dir;
    // The dump file is created empty first; after DumpTags it holds one "name value" line per tag,
    // in the order the tags were added.
    ASSERT_TRUE(WriteWholeFile(dir.File("dumpfile0"), ""));
    ASSERT_TRUE(DebugDump::OpenInFolder(dir.Path().c_str()));
    EXPECT_TRUE(info.DumpTags());
    DebugDump::Close();
    EXPECT_EQ(ReadWholeFile(dir.File("dumpfile0")), "Title Song\nArtist Me\n");
}

}  // namespace
