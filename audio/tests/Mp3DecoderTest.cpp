#include "audio/Mp3Decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "MemoryFile.h"
#include "Mp3TestFrames.h"
#include "SoundFileBuilders.h"
#include "audio/AudioFileProbe.h"
#include "audio/DataStreamForCAF.h"

using namespace mp3test;

namespace {

// words owns the raw frame copy DecodeFrame hands out. wordCount is derived from the raw byte
// size. pcm holds interleaved left/right samples.
struct StoredFrame {
    std::unique_ptr<u32[]> words;
    u32 wordCount = 0;
    std::vector<i16> pcm;
};

// Imports a file the way the document import does: probe, open the decoder
// at the data position, decode frame by frame with raw copies.
std::vector<StoredFrame> Import(Mp3Decoder& decoder, MemoryFile& file) {
    std::vector<StoredFrame> frames;
    AudioFileInfo info(file);
    EXPECT_EQ(info.probed, 1u);
    if (!info.probed || !decoder.OpenStream(file.DataStream()))
        return frames;
    for (;;) {
        StoredFrame f;
        // Sized for the largest frame, then trimmed to the bytes actually decoded divided by two.
        f.pcm.resize(Mp3Decoder::kMaxFrameBytes / 2);
        u32* raw = nullptr;
        u16 rawSize = 0;
        const i32 bytes = decoder.DecodeFrame(file.DataStream(), f.pcm.data(), &raw, &rawSize);
        // Ownership is taken before the end test, so a raw buffer handed out with the final zero
        // return is freed as well.
        f.words.reset(raw);
        if (bytes == 0)
            break;
        f.pcm.resize(size_t(bytes) / 2);
        // For example, a rawSize of 417 gives (417 + 7) / 4 = 106 words.
        f.wordCount = (rawSize + 7u) / 4u;
        frames.push_back(std::move(f));
    }
    return frames;
}

// Counts frames with the frame reader alone, without decoding, as the reference for how many
// frames an import must keep.
u32 CountFrames(const std::vector<u8>& bytes) {
    DataStreamForCAF s(bytes.data(), u32(bytes.size()));
    Mp3FrameReader r(&s);
    u32 n = 0;
    while (r.ReadFrame(nullptr, nullptr))
        ++n;
    return n;
}

// Samples are interleaved, so every second sample starting at `channel` belongs to that channel.
std::vector<i16> Channel(const std::vector<StoredFrame>& frames, int channel) {
    std::vector<i16> out;
    for (const StoredFrame& f : frames)
        for (size_t i = size_t(channel); i < f.pcm.size(); i += 2)
            out.push_back(f.pcm[i]);
    return out;
}

// Frequency from rising zero crossings (interpolated) and RMS level, over
// [from, to).
void Measure(const std::vector<i16>& x, size_t from, size_t to, double rate, double* frequency, double* rms) {
    double first = -1, last = -1, energy = 0;
    int crossings = 0;
    for (size_t i = from; i < to; ++i) {
        energy += double(x[i]) * x[i];
        if (i > from && x[i - 1] < 0 && x[i] >= 0) {
            // Linear interpolation between the two samples. For example, x[i-1] = -100 and x[i] =
            // 300 put the crossing at i - 1 + 0.25.
            const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    *frequency = crossings > 1 ? (crossings - 1) * rate / (last - first) : 0;
    *rms = std::sqrt(energy / double(to - from));
}

i32 MaxDifference(const std::vector<i16>& a, const std::vector<i16>& b) {
    // 65536 exceeds any possible difference between two 16-bit samples, so a size mismatch always
    // fails a bound.
    if (a.size() != b.size())
        return 65536;
    i32 worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(i32(a[i]) - i32(b[i])));
    return worst;
}

struct Fixture440 {
    const char* file;
    i32 rate;
    i32 frameBytes;
    bool mono;
};
// frameBytes counts interleaved 16-bit stereo output. 4608 is 1152 sample pairs and 2304 is 576,
// and the mono file is also decoded to two channels.
const Fixture440 kFixtures[] = {
    {"sine440-44k-stereo.mp3", 44100, 4608, false},
    {"sine440-22k-mono.mp3", 22050, 2304, true},
};

TEST(Mp3Decoder, DecodesTheSineFrameByFrameFromTheFirstFrame) {
    for (const Fixture440& fx : kFixtures) {
        const std::vector<u8> bytes = Fixture(fx.file);
        ASSERT_FALSE(bytes.empty()) << fx.file;
        MemoryFile file(bytes);
        Mp3Decoder decoder;
        ASSERT_TRUE(decoder.Ready());
        const std::vector<StoredFrame> frames = Import(decoder, file);
        EXPECT_EQ(frames.size(), CountFrames(bytes)) << fx.file;
        ASSERT_GT(frames.size(), 10u) << fx.file;
        for (const StoredFrame& f : frames)
            EXPECT_EQ(f.pcm.size() * 2, size_t(fx.frameBytes)) << fx.file;
        if (fx.mono) {
            // Mono sound must come out as identical left and right samples.
            for (const StoredFrame& f : frames)
                for (size_t i = 0; i < f.pcm.size(); i += 2)
                    ASSERT_EQ(f.pcm[i], f.pcm[i + 1]) << fx.file;
        }

        // Half scale: 16384 peak, 11585 RMS; steady between the third frame
        // and the third last.
        const size_t perFrame = size_t(fx.frameBytes) / 4;
        for (int channel = 0; channel < 2; ++channel) {
            const std::vector<i16> x = Channel(frames, channel);
            double frequency = 0, rms = 0;
            // Three frames are left off each end, where the sine is not yet steady. The tolerances
            // are 1% of 440 Hz and 116 around the 11585 RMS of a half-scale sine.
            Measure(x, 3 * perFrame, x.size() - 3 * perFrame, fx.rate, &frequency, &rms);
            EXPECT_NEAR(frequency, 440.0, 4.4) << fx.file;
            EXPECT_NEAR(rms, 16384 / std::sqrt(2.0), 116) << fx.file;
        }
    }
}

// The stored frames of an import, and playback of one of them after `earlier`
// frames before it.
struct Playback {
    Mp3Decoder decoder;
    std::vector<StoredFrame> frames;
    std::vector<Mp3StoredFrame> stored;
    std::vector<i16> out;

    explicit Playback(const char* fixture) {
        MemoryFile file(Fixture(fixture));
        frames = Import(decoder, file);
        // stored only borrows the words owned by frames. Both are members, so the pointers live as
        // long as the Playback.
        for (const StoredFrame& f : frames)
            stored.push_back({f.words.get(), f.wordCount});
    }
    // The bytes decoded; out holds the PCM.
    i32 DecodeAfter(size_t i, u32 earlier) {
        out.assign(Mp3Decoder::kMaxFrameBytes / 2, 0);
        // The `earlier` stored frames just before i are passed as pre-roll, so earlier must not
        // exceed i.
        const i32 bytes = decoder.DecodeFromMemory(stored.data() + i - earlier, earlier, stored[i].words,
                                                   stored[i].wordCount, out.data());
        // A negative return is treated as no samples.
        out.resize(size_t(bytes > 0 ? bytes : 0) / 2);
        return bytes;
    }
};

TEST(Mp3Decoder, StoredFramesPlayInOrderExactlyAsImported) {
    for (const Fixture440& fx : kFixtures) {
        Playback p(fx.file);
        ASSERT_GT(p.frames.size(), 10u);
        for (size_t i = 0; i < p.frames.size(); ++i) {
            // Up to four earlier frames are given, fewer at the very start, and the PCM must match
            // the import exactly.
            ASSERT_EQ(p.DecodeAfter(i, u32(std::min<size_t>(i, 4))), fx.frameBytes) << fx.file << " frame " << i;
            EXPECT_EQ(p.out, p.frames[i].pcm) << fx.file << " frame " << i;
        }
    }
}

TEST(Mp3Decoder, AStoredFrameOutOfOrderIsPrecededByItsEarlierFrames) {
    Playback p("sine440-44k-stereo.mp3");
    ASSERT_GT(p.frames.size(), 16u);
    // Jumps back and forth, each with four earlier frames: within a few
    // steps of 16-bit rounding of the frames decoded in order.
    for (size_t i : {12u, 5u, 14u, 14u, 8u}) {
        ASSERT_EQ(p.DecodeAfter(i, 4), 4608);
        EXPECT_LE(MaxDifference(p.out, p.frames[i].pcm), 4) << "frame " << i;
    }

    // The same frame decoded right after an unrelated one, without its
    // earlier frames, is plainly wrong: that is what the pre-roll is for.
    p.DecodeAfter(3, 1);
    std::vector<i16> out(Mp3Decoder::kMaxFrameBytes / 2);
    ASSERT_EQ(p.decoder.DecodeFromMemory(p.stored[12].words, p.stored[12].wordCount, out.data()), 4608);
    EXPECT_GT(MaxDifference(out, p.frames[12].pcm), 1000);
}

TEST(Mp3Decoder, RefusesLayerIAndIIFramesWithTheirMessages) {
    struct Case {
        const u8* header;
        const char* message;
    } cases[] = {
        {kL2Stereo44k, "mp3lib: layer-2 audio not supported!\n"},
        {(const u8*)"\xFF\xFF\x90\x00", "mp3lib: layer-1 audio not supported!\n"},
    };
    for (const Case& c : cases) {
        // Two copies of the frame are joined so that the stream holds more than the single frame
        // being refused.
        const std::vector<u8> frame = Frame(c.header, 1);
        const std::vector<u8> two = Join({frame, frame});
        DataStreamForCAF stream(two.data(), u32(two.size()));
        Mp3Decoder decoder;
        // 0x55 marks untouched output, so the test can see that a refused frame writes no PCM.
        std::vector<i16> out(Mp3Decoder::kMaxFrameBytes / 2, 0x55);

        testing::internal::CaptureStdout();
        ASSERT_TRUE(decoder.OpenStream(&stream));
        u32* raw = nullptr;
        u16 rawSize = 0;
        EXPECT_EQ(decoder.DecodeFrame(&stream, out.data(), &raw, &rawSize), 0);
        std::unique_ptr<u32[]> own(raw);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        // Even a refused frame hands out its raw copy. That copy is then decoded from memory
        // below.
        ASSERT_NE(raw, nullptr);

        // A stored one is tried twice.
        testing::internal::CaptureStdout();
        EXPECT_EQ(decoder.DecodeFromMemory(raw, (rawSize + 7u) / 4u, out.data()), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.message) + c.message);
        EXPECT_EQ(out[0], 0x55);
    }
}

TEST(Mp3Decoder, BadInputGivesNothingAndTheDecoderCarriesOn) {
    Mp3Decoder decoder;
    std::vector<i16> out(Mp3Decoder::kMaxFrameBytes / 2);
    // With no stream opened, a decode must return 0 and must not touch the null output pointers.
    EXPECT_EQ(decoder.DecodeFrame(nullptr, out.data(), nullptr, nullptr), 0);  // no stream opened

    const std::vector<u8> garbage(3000, 0x42);
    DataStreamForCAF g(garbage.data(), u32(garbage.size()));
    EXPECT_FALSE(decoder.OpenStream(&g));
    u32* raw = nullptr;
    // rawSize may be null; raw must stay null because no frame was found.
    EXPECT_EQ(decoder.DecodeFrame(&g, out.data(), &raw, nullptr), 0);
    EXPECT_EQ(raw, nullptr);

    const std::vector<u8> good = Fixture("sine440-22k-mono.mp3");
    // Rounded up to whole words; the vector's zero fill pads the last word.
    std::vector<u32> words((good.size() + 3) / 4);
    std::memcpy(words.data(), good.data(), good.size());
    std::vector<u32> noise(300);
    u32 seed = 99;
    for (u32& w : noise)
        w = seed = seed * 1664525u + 1013904223u;
    std::vector<u8> damaged = Frame(kL3Stereo44k);
    // The 4-byte layer-III header is kept and the rest is overwritten with noise bytes, so the
    // frame parses but its body is damaged.
    for (size_t i = 4; i < damaged.size(); ++i)
        damaged[i] = u8(noise[i % noise.size()] >> 7);
    std::vector<u32> damagedWords((damaged.size() + 3) / 4);
    std::memcpy(damagedWords.data(), damaged.data(), damaged.size());

    struct Case {
        const char* what;
        const u32* words;
        u32 count;
        bool none;
    } cases[] = {
        {"null", nullptr, 5, true},
        {"no words", words.data(), 0, true},
        {"header only", words.data(), 1, true},
        {"cut short", words.data(), 20, true},
        {"noise", noise.data(), u32(noise.size()), false},
        {"a huge count over noise", noise.data(), 300, false},
        {"a damaged body", damagedWords.data(), u32(damagedWords.size()), false},
    };
    for (const Case& c : cases) {
        const i32 bytes = decoder.DecodeFromMemory(c.words, c.count, out.data());
        if (c.none) {
            // Only cases marked none must give 0 bytes. The rest only need a result between 0 and
            // kMaxFrameBytes.
            EXPECT_EQ(bytes, 0) << c.what;
        }
        EXPECT_GE(bytes, 0) << c.what;
        EXPECT_LE(bytes, Mp3Decoder::kMaxFrameBytes) << c.what;
    }

    // Afterwards a file decodes as it does in a fresh decoder.
    MemoryFile file(good);
    const std::vector<StoredFrame> after = Import(decoder, file);
    Mp3Decoder fresh;
    MemoryFile again(good);
    const std::vector<StoredFrame> reference = Import(fresh, again);
    ASSERT_EQ(after.size(), reference.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].pcm, reference[i].pcm) << i;
}

TEST(Mp3Decoder, AnImportKeepsEveryFrameAndFeedsNoTagBytes) {
    const std::vector<u8> sound = Fixture("sine440-44k-stereo.mp3");
    // An ID3v2 tag whose payload holds MPEG frames (an attached sample, say):
    // they must not become sound.
    std::vector<u8> tag = soundfile::Id3v2(3, 0);
    const std::vector<u8> inTag = Join({Frame(kL3Mono22k, 1), Frame(kL3Mono22k, 2), Frame(kL3Mono22k, 3)});
    tag.insert(tag.end(), inTag.begin(), inTag.end());
    const u32 tagSize = u32(inTag.size());
    // The tag size is stored 7 bits per byte in bytes 6 to 9. For example, a size of 300 becomes
    // 0, 0, 2, 44.
    tag[6] = u8((tagSize >> 21) & 0x7F);
    tag[7] = u8((tagSize >> 14) & 0x7F);
    tag[8] = u8((tagSize >> 7) & 0x7F);
    tag[9] = u8(tagSize & 0x7F);
    const std::vector<u8> bytes = Join({tag, sound, soundfile::Id3v1({"t", "a", "b", "2000", {}, 1})});

    Mp3Decoder decoder;
    std::vector<std::vector<StoredFrame>> imports;
    // The same decoder imports the file twice. Equal PCM from both rounds shows the first import
    // leaves nothing behind.
    for (int round = 0; round < 2; ++round) {
        MemoryFile file(bytes);
        imports.push_back(Import(decoder, file));
        EXPECT_EQ(imports.back().size(), CountFrames(sound)) << "import " << round;
        ASSERT_FALSE(file.dataReads.empty());
        // The first data read starts right after the tag and none starts before it, so the frames
        // inside the tag are never fed to the decoder.
        EXPECT_EQ(file.dataReads.front().first, tag.size()) << "import " << round;
        for (const auto& read : file.dataReads)
            EXPECT_GE(read.first, tag.size()) << "import " << round;
        // The first frame is the file's first frame.
        ASSERT_FALSE(imports.back().empty());
        // The first stored frame begins with the same four bytes as the sound's first frame.
        EXPECT_EQ(std::memcmp(imports.back()[0].words.get(), sound.data(), 4), 0);
    }
    ASSERT_EQ(imports[0].size(), imports[1].size());
    for (size_t i = 0; i < imports[0].size(); ++i)
        EXPECT_EQ(imports[0][i].pcm, imports[1][i].pcm) << i;
}

}  // namespace
