/*
 * Checks that a CodecSet keeps separate coder state for recording and playback. One set only
 * decodes a frame sequence. The other also compresses unrelated speech between decodes, and both
 * must decode each frame to the same samples.
 */
#include "audio/CodecSet.h"

#include "SpeechFixtures.h"

#include <gtest/gtest.h>

namespace {

// Recording and playback go to separate codecs: compressing never changes
// what playback decodes.
TEST(CodecSet, RecordingAndPlaybackKeepSeparateStates)
{
    std::vector<i16> pcm = LoadRawSpeech("speech_low.raw");
    ASSERT_GE(pcm.size(), 20u * 240);
    pcm.resize(20 * 240);
    auto encoder = NewCodec();
    const std::vector<Lp48Frame> frames = EncodeAll(*encoder, pcm);

    auto quiet = std::make_unique<CodecSet>();
    auto busy = std::make_unique<CodecSet>();
    for (size_t k = 0; k < frames.size(); ++k) {
        i16 a[240];
        i16 b[240];
        u16 words[9];
        // k * 7 % 20 visits all 20 input frames in a scrambled order (k = 1 gives frame 7, k = 2
        // gives 14, k = 3 gives 1), so the busy set's compressor sees input unrelated to what its
        // decompressor is decoding.
        busy->RecordCompr()->CompressFrame(words, &pcm[(k * 7 % 20) * 240]);
        quiet->PlaybackDecompr()->DecompressFrame(a, frames[k].words);
        busy->PlaybackDecompr()->DecompressFrame(b, frames[k].words);
        ASSERT_EQ(std::vector<i16>(a, a + 240), std::vector<i16>(b, b + 240)) << "frame " << k;
    }
}

} // namespace
