// The import path over a real file: probe through the positioned-read side
// of the file reader, then the codec set's decoder through its data side.
#include <gtest/gtest.h>

#include <memory>

#include "Mp3TestFrames.h"
#include "SoundFileBuilders.h"
#include "audio/AudioFileProbe.h"
#include "audio/CodecSet.h"
#include "audio/DataStreamForCAF.h"
#include "foundation/FileStreams.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"

using namespace mp3test;

namespace {

TEST(Mp3FileImport, ProbesAndDecodesEveryFrameOfAFileWithTags) {
    const std::vector<u8> sound = Fixture("sine440-22k-mono.mp3");
    // The sound is wrapped in an ID3v2 block and an ID3v1 tag. The probe must skip the leading
    // block to find the data at byte 310, and read six tags from the trailing one, where the last
    // field, 12, comes back as Other.
    const std::vector<u8> bytes =
        Join({soundfile::Id3v2(3, 300), sound, soundfile::Id3v1({"Sine", "", "", "", {}, 12})});
    TempDir dir;
    const std::string path = dir.File("sine.mp3");
    ASSERT_TRUE(WriteWholeFile(path, std::string(bytes.begin(), bytes.end())));

    // The decoder pointer comes from the codec set, so the set is held for the whole test.
    std::unique_ptr<CodecSet> codecs(new CodecSet);
    Mp3Decoder* decoder = codecs->Mp3Decoder();
    ASSERT_TRUE(decoder->Ready());

    RequirementRecorder requirements;
    FileBinRd file(path.c_str());
    ASSERT_TRUE(file.IsOpen());
    AudioFileInfo info(file);
    ASSERT_EQ(info.probed, 1u);
    EXPECT_EQ(info.dataPosition, 310u);
    EXPECT_EQ(info.frequency, 22050);
    ASSERT_EQ(info.TagCount(), 6u);
    EXPECT_STREQ(info.tags[5].value, "Other");

    InterfDataStream* data = &file;
    ASSERT_TRUE(decoder->OpenStream(data));
    std::vector<i16> out(Mp3Decoder::kMaxFrameBytes / 2);
    u32 frames = 0;
    for (;;) {
        u32* raw = nullptr;
        u16 rawSize = 0;
        const i32 n = decoder->DecodeFrame(data, out.data(), &raw, &rawSize);
        // Each call may hand out a heap copy of the raw frame that the caller owns. It is taken
        // over on every pass, including the last, where the zero return ends the loop.
        std::unique_ptr<u32[]> own(raw);
        if (n == 0)
            break;
        EXPECT_EQ(n, 2304);
        ++frames;
    }
    // The expected count comes from the frame reader over the bare sound in memory, so the tags
    // around it must neither add a frame nor hide one.
    DataStreamForCAF memory(sound.data(), u32(sound.size()));
    Mp3FrameReader counter(&memory);
    u32 expected = 0;
    while (counter.ReadFrame(nullptr, nullptr))
        ++expected;
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(requirements.None());
}

TEST(Mp3FileImport, AFileThatIsNotThereProbesNothing) {
    TempDir dir;
    FileBinRd file(dir.File("missing.mp3").c_str());
    AudioFileInfo info(file);
    EXPECT_EQ(info.probed, 0u);
    EXPECT_EQ(info.kind, AudioFileInfo::kNothing);
    EXPECT_EQ(info.format, nullptr);
}

}  // namespace
