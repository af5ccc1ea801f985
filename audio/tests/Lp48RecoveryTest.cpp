// A damaged frame or a value that is not finite must not poison the codec
// state, which is never reset: later sound is coded as if nothing happened.
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/SegmentalSnr.h"

#include "SpeechFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Quiet NaN and infinity are written straight into single codec memories by the scrubbing tests
// below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// An ASSERT failure returns from this helper at the first bad element, so only that element is
// reported. The calling test goes on running. Each value must be finite and no larger in magnitude
// than lp48::kMemoryLimit.
void ExpectSane(const float* values, int n, const char* what)
{
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(std::isfinite(values[i]) && std::fabs(values[i]) <= lp48::kMemoryLimit) << what << "[" << i << "] = " << values[i];
}

// The filter memories are held to the memory limit. The two power estimates only have to be
// finite, since no bound applies to them here. tiltMem is not checked.
void ExpectDecoderSane(const Lp48State& s)
{
    ExpectSane(s.decHistory, Lp48State::kHistoryLength, "decHistory");
    ExpectSane(s.decSynthMem, 11, "decSynthMem");
    ExpectSane(s.postZeroMem, 11, "postZeroMem");
    ExpectSane(s.postPoleMem, 11, "postPoleMem");
    ExpectSane(s.highPassPoleMem, 3, "highPassPoleMem");
    ASSERT_TRUE(std::isfinite(s.postInputPower) && std::isfinite(s.postOutputPower));
}

// The loudest legal frame: longest pitch gain on the shortest delay, largest
// code vector gain, so the adaptive codebook grows by 1.991 every 20 samples.
Lp48Frame RunawayFrame()
{
    Lp48Fields f{};
    for (int s = 0; s < 4; ++s) {
        // Even subframes take the first table delay code and odd subframes a zero delay field.
        f.delayField[s] = s % 2 == 0 ? Fs1016().delayCode[0] : 0;
        f.pitchGainIndex[s] = 31;
        f.codeVectorField[s] = 200;
        f.codeGainIndex[s] = 31;
    }
    // The fields are first spread into a kBits-long bit array, and only then packed into the
    // frame's words.
    u16 bits[Lp48Frame::kBits];
    WriteFields(f, bits);
    Lp48Frame frame;
    PackBits(bits, frame.words);
    return frame;
}

// Drops the first `from` samples. `from` must not exceed v.size(), because nothing here checks it.
// For example, 10 * 240 = 2400 skips ten 240-sample frames.
std::vector<float> AsFloat(const std::vector<i16>& v, size_t from)
{
    return std::vector<float>(v.begin() + from, v.end());
}

class Lp48Recovery : public ::testing::Test {
protected:
    // The speech is trimmed to exactly 40 frames of 240 samples (9600 samples). The ASSERT first
    // makes sure there are that many. The frames are encoded once per test by a fresh codec.
    void SetUp() override
    {
        pcm = LoadRawSpeech("speech_low.raw");
        ASSERT_GE(pcm.size(), 40u * 240);
        pcm.resize(40 * 240);
        auto encoder = NewCodec();
        speech = EncodeAll(*encoder, pcm);
    }

    // Decoded output of a poisoned decoder against a fresh one, from frame
    // 10 of the speech on.
    double AgreementWithFreshDecoder(Codec_LP48_9sh& poisoned)
    {
        // The fresh and the poisoned decoder receive the same frames. The first 10 frames (2400
        // samples) are left out so the poisoned state has room to settle. Callers then require at
        // least 30 dB of segmental SNR.
        auto fresh = NewCodec();
        const std::vector<i16> expected = DecodeAll(*fresh, speech);
        const std::vector<i16> got = DecodeAll(poisoned, speech);
        const std::vector<float> a = AsFloat(expected, 10 * 240);
        const std::vector<float> b = AsFloat(got, 10 * 240);
        return SegmentalSnr(a.data(), b.data(), a.size());
    }

    std::vector<i16> pcm;
    std::vector<Lp48Frame> speech;
};

// A counter of zero on both sides, for both fixtures, shows that scrubbing never touches ordinary
// speech.
TEST_F(Lp48Recovery, NormalSpeechNeverNeedsScrubbing)
{
    for (const char* fixture : {"speech_low.raw", "speech_high.raw"}) {
        SCOPED_TRACE(fixture);
        auto encoder = NewCodec();
        auto decoder = NewCodec();
        DecodeAll(*decoder, EncodeAll(*encoder, LoadRawSpeech(fixture)));
        EXPECT_EQ(encoder->State().scrubbedMemories, 0u);
        EXPECT_EQ(decoder->State().scrubbedMemories, 0u);
    }
}

TEST_F(Lp48Recovery, RunawayFramesDoNotPoisonLaterPlayback)
{
    auto codec = NewCodec();
    const Lp48Frame runaway = RunawayFrame();
    i16 out[240];
    // The state is checked after every one of the 60 runaway frames. The bound therefore holds
    // frame by frame, not only at the end.
    for (int k = 0; k < 60; ++k) {
        codec->DecompressFrame(out, runaway.words);
        ExpectDecoderSane(codec->State());
    }
    // A nonzero count proves the scrub path actually ran on the runaway frames.
    EXPECT_GT(codec->State().scrubbedMemories, 0u);
    EXPECT_GE(AgreementWithFreshDecoder(*codec), 30.0);
}

// Every bit pattern decodes: a run of random frames (a damaged block) leaves
// the state finite, and playback of real frames afterwards is unharmed.
TEST_F(Lp48Recovery, RandomFramesDecodeAndPlaybackRecovers)
{
    auto codec = NewCodec();
    // The fixed seed makes the 1000 random frames the same on every run.
    std::mt19937 rng(1016);
    i16 out[240];
    for (int k = 0; k < 1000; ++k) {
        Lp48Frame frame;
        for (u16& w : frame.words)
            w = static_cast<u16>(rng());
        codec->DecompressFrame(out, frame.words);
        ExpectDecoderSane(codec->State());
    }
    EXPECT_GE(AgreementWithFreshDecoder(*codec), 30.0);
}

TEST_F(Lp48Recovery, NonFiniteDecoderMemoriesAreScrubbed)
{
    const struct {
        const char* name;
        void (*poke)(Lp48State&);
    } cases[] = {
        {"history", [](Lp48State& s) { s.decHistory[150] = kNaN; }},
        {"synthesis memory", [](Lp48State& s) { s.decSynthMem[2] = kInf; }},
        {"post-filter zeros", [](Lp48State& s) { s.postZeroMem[0] = kNaN; }},
        {"post-filter poles", [](Lp48State& s) { s.postPoleMem[4] = -kInf; }},
        {"tilt", [](Lp48State& s) { s.tiltMem[0] = kNaN; }},
        {"powers", [](Lp48State& s) { s.postOutputPower = kNaN; }},
        {"output high-pass", [](Lp48State& s) { s.highPassPoleMem[1] = 1e30f; }},
    };
    // Each case gets its own codec so that one poke cannot carry into the next. The poke happens
    // before any frame is decoded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto codec = NewCodec();
        c.poke(codec->State());
        EXPECT_GE(AgreementWithFreshDecoder(*codec), 30.0);
        ExpectDecoderSane(codec->State());
    }
}

TEST_F(Lp48Recovery, NonFiniteEncoderMemoriesAreScrubbed)
{
    auto clean = NewCodec();
    // The clean codec's SNR is the baseline. Each poked encoder may fall at most 1 dB below it.
    const double normal = RoundTripSnr(*clean, pcm, 10);
    const struct {
        const char* name;
        void (*poke)(Lp48State&);
    } cases[] = {
        {"history", [](Lp48State& s) { s.encHistory[200] = kNaN; }},
        {"synthesis memory", [](Lp48State& s) { s.encSynthMemSaved[0] = kInf; }},
        {"analysis memory", [](Lp48State& s) { s.encZeroMemSaved[5] = kNaN; }},
        {"weighting memory", [](Lp48State& s) { s.encWeightMemSaved[1] = kNaN; }},
        {"input high-pass", [](Lp48State& s) { s.highPassZeroMem[0] = kNaN; }},
        {"previous input", [](Lp48State& s) { s.prevInput[200] = kInf; }},
        {"previous LSPs", [](Lp48State& s) { s.encPrevLsp[3] = kNaN; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto codec = NewCodec();
        c.poke(codec->State());
        EXPECT_GE(RoundTripSnr(*codec, pcm, 10), normal - 1.0);
        // After encoding, only encHistory and encSynthMemSaved are bounds-checked.
        ExpectSane(codec->State().encHistory, Lp48State::kHistoryLength, "encHistory");
        ExpectSane(codec->State().encSynthMemSaved, 11, "encSynthMemSaved");
    }
}

} // namespace
