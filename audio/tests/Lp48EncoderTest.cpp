#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/SegmentalSnr.h"

#include "SpeechFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Lp48Encoder, GainQuantisers)
{
    const struct {
        float gain;
        int index;
    } codeGains[] = {{2.0f, 16},  {2.01f, 17},   {1.0f, 16},    {0.0f, 15},    {-2.0f, 14},   {-1.99f, 15},
                     {100.0f, 21}, {118.0f, 22}, {1330.0f, 31}, {5000.0f, 31}, {-5000.0f, 0}, {-1100.0f, 0},
                     {-1000.0f, 1}};
    for (const auto& c : codeGains)
        EXPECT_EQ(QuantiseCodeVectorGain(c.gain), c.index) << c.gain;

    const struct {
        float gain;
        int index;
    } pitchGains[] = {{0.0f, 6}, {-5.0f, 0}, {5.0f, 31}, {1.0f, 22}, {1.01f, 23}, {0.069f, 6}, {0.07f, 7}};
    for (const auto& c : pitchGains)
        EXPECT_EQ(QuantisePitchGain(c.gain), c.index) << c.gain;
}

// The ten scalar quantisers keep the levels in order: a conflict with the LSP
// below either lowers that one or raises this one, whichever costs less.
TEST(Lp48Encoder, LspQuantiserKeepsLevelsInOrder)
{
    struct QuantiserCase {
        const char* name;
        float hz[3];   // LSPs 1 to 3; LSPs 4 to 10 sit on their top levels
        int index[3];
    };
    const QuantiserCase cases[] = {
        {"exact levels", {100, 210, 420}, {0, 0, 0}},
        {"nearest, first of equals", {460, 530, 1600}, {6, 9, 15}},
        {"LSP 2 conflict, raise is cheaper", {490, 480, 1050}, {7, 9, 10}},
        {"LSP 2 conflict, lower LSP 1", {470, 475, 1050}, {6, 8, 10}},
        {"LSP 3 conflict, lower LSP 2", {225, 550, 545}, {2, 9, 3}},
        {"LSP 3 conflict, lowering would cross LSP 1", {500, 505, 502}, {7, 9, 3}},
    };
    const Fs1016Tables& t = Fs1016();
    for (const QuantiserCase& c : cases) {
        SCOPED_TRACE(c.name);
        float lsp[10];
        for (int i = 0; i < 10; ++i)
            lsp[i] = (i < 3 ? c.hz[i] : t.lspLevels[i][t.lspLevelCount[i] - 1]) / 8000.0f;
        int index[10];
        QuantiseLspIndices(lsp, index);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(index[i], c.index[i]) << "LSP " << i + 1;
        for (int i = 3; i < 10; ++i)
            EXPECT_EQ(index[i], t.lspLevelCount[i] - 1) << "LSP " << i + 1;
    }
}

TEST(Lp48Encoder, LevinsonStopsWhenThePredictionErrorIsNotPositive)
{
    const double w = 2.0 * std::numbers::pi * 1000.0 / 8000.0;
    struct LevinsonCase {
        const char* name;
        double r[11];
        int order;
        float a[11];
    };
    LevinsonCase cases[] = {
        {"silence", {}, 0, {1}},
        {"constant", {}, 1, {1, -1}},
        {"pure tone", {}, 2, {1, static_cast<float>(-2 * std::cos(w)), 1}},
        {"first-order process", {}, 10, {1, -0.9f}},
        // After the first step the error is 1 - (1 - 5e-15)^2, about 1e-14 of
        // the energy: positive, but rounding noise. The search stops there,
        // at any scale, rather than divide by it.
        {"error a tiny positive fraction of the energy", {}, 1, {1, -1}},
        {"the same a million times stronger", {}, 1, {1, -1}},
    };
    for (int k = 0; k <= 10; ++k) {
        cases[1].r[k] = 5.0;
        cases[2].r[k] = std::cos(w * k);
        cases[3].r[k] = std::pow(0.9, k);
    }
    for (int i : {4, 5}) {
        const double scale = i == 4 ? 1.0 : 1e6;
        cases[i].r[0] = scale;
        cases[i].r[1] = scale * (1 - 5e-15);
        cases[i].r[2] = scale * 0.5;
    }
    for (const LevinsonCase& c : cases) {
        SCOPED_TRACE(c.name);
        float a[11];
        EXPECT_EQ(lp48::LevinsonDurbin(c.r, a), c.order);
        for (int i = 0; i <= 10; ++i) {
            EXPECT_TRUE(std::isfinite(a[i])) << i;
            EXPECT_NEAR(a[i], c.a[i], 1e-5) << i;
        }
    }
}

std::vector<i16> PulseTrain(int period, int frames)
{
    std::vector<i16> pcm(frames * 240);
    float resonance[2] = {};
    for (size_t n = 0; n < pcm.size(); ++n) {
        const float pulse = n % period == 0 ? 8000.0f : 0.0f;
        const float y = pulse + 1.3f * resonance[0] - 0.7f * resonance[1];
        resonance[1] = resonance[0];
        resonance[0] = y;
        pcm[n] = static_cast<i16>(std::lround(y));
    }
    return pcm;
}

TEST(Lp48Encoder, PulseTrainFindsItsPeriodNotItsDouble)
{
    auto codec = NewCodec();
    const std::vector<Lp48Frame> frames = EncodeAll(*codec, PulseTrain(57, 12));
    const Fs1016Tables& t = Fs1016();
    for (size_t k = 4; k < frames.size(); ++k) {
        u16 bits[Lp48Frame::kBits];
        UnpackBits(frames[k].words, bits);
        Lp48Fields f;
        ReadFields(bits, f);
        EXPECT_EQ(f.delayField[0], t.delayCode[119]) << "frame " << k;
        EXPECT_EQ(f.delayField[2], t.delayCode[119]) << "frame " << k;
    }
}

TEST(Lp48Encoder, SilenceGivesTheFlatSpectrumLsps)
{
    // The priming decode leaves the shared high-pass ringing; from rest, a
    // silent frame leaves the filter as all zeros.
    auto codec = NewCodec();
    std::fill(codec->State().highPassZeroMem, codec->State().highPassZeroMem + 3, 0.0f);
    std::fill(codec->State().highPassPoleMem, codec->State().highPassPoleMem + 3, 0.0f);
    const std::vector<i16> silence(240, 0);
    EncodeAll(*codec, silence);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(codec->State().encFrameLpc[k], 0.0f) << k;
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(codec->State().convPrevLsp[i], (i + 1) / 22.0, 2e-3) << i;
}

// The coded frame lags the input by half a frame; the first one after
// construction starts with 120 zeros, and its input filter starts from the
// memories the priming decode left.
TEST(Lp48Encoder, FirstFrameAfterConstruction)
{
    auto codec = NewCodec();
    Lp48State& s = codec->State();
    float zeroMem[3];
    float poleMem[3];
    std::copy(s.highPassZeroMem, s.highPassZeroMem + 3, zeroMem);
    std::copy(s.highPassPoleMem, s.highPassPoleMem + 3, poleMem);
    EXPECT_NE(poleMem[0], 0.0f); // the priming decode left the filter ringing

    const std::vector<i16> pcm = LoadRawSpeech("speech_high.raw");
    ASSERT_GE(pcm.size(), 2u * 240);
    std::vector<float> filtered(pcm.begin(), pcm.begin() + 480);
    lp48::HighPass(filtered.data(), 480, zeroMem, poleMem);

    u16 words[9];
    codec->CompressFrame(words, pcm.data());
    for (int n = 0; n < 120; ++n)
        ASSERT_EQ(s.codedFrame[n], 0.0f) << n;
    for (int n = 0; n < 120; ++n)
        ASSERT_FLOAT_EQ(s.codedFrame[120 + n], filtered[n]) << n;
    codec->CompressFrame(words, pcm.data() + 240);
    for (int n = 0; n < 240; ++n)
        ASSERT_FLOAT_EQ(s.codedFrame[n], filtered[120 + n]) << n;
}

// Degenerate inputs code and decode to finite, bounded sound.
TEST(Lp48Encoder, DegenerateInputsCodeSafely)
{
    const struct {
        const char* name;
        i16 (*sample)(int n);
    } cases[] = {
        {"silence", [](int) -> i16 { return 0; }},
        {"constant", [](int) -> i16 { return 20000; }},
        {"full-scale tone", [](int n) -> i16 { return static_cast<i16>(32767 * std::sin(2 * std::numbers::pi * 1000 * n / 8000)); }},
        {"alternating full scale", [](int n) -> i16 { return n % 2 ? 32767 : -32768; }},
        {"square wave", [](int n) -> i16 { return (n / 40) % 2 ? 30000 : -30000; }},
        {"single click", [](int n) -> i16 { return n == 500 ? 32767 : 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<i16> pcm(240 * 12);
        for (size_t n = 0; n < pcm.size(); ++n)
            pcm[n] = c.sample(static_cast<int>(n));
        auto encoder = NewCodec();
        const std::vector<Lp48Frame> frames = EncodeAll(*encoder, pcm);
        const Lp48State& s = encoder->State();
        for (float v : s.encHistory)
            ASSERT_TRUE(std::isfinite(v));
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(std::isfinite(s.convPrevLsp[i]) && s.convPrevLsp[i] > 0.0f && s.convPrevLsp[i] < 0.5f);
        for (const Lp48Frame& f : frames)
            ASSERT_EQ(f.words[8] & 0x3F, 0);
        auto decoder = NewCodec();
        DecodeAll(*decoder, frames);
        for (float v : decoder->State().decOutput)
            ASSERT_TRUE(std::isfinite(v));
    }
}

// Segmental SNR floors of the round trip, measured once on the fixtures and
// pinned a little below; the codec without its stochastic search must fall
// clearly below them.
TEST(Lp48Encoder, RoundTripKeepsItsSegmentalSnr)
{
    const struct {
        const char* fixture;
        double floorDb;
    } cases[] = {{"speech_low.raw", 4.9}, {"speech_high.raw", 4.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<i16> pcm = LoadRawSpeech(c.fixture);
        ASSERT_GE(pcm.size(), 8000u * 3);
        const double snr = RoundTripSnr(pcm);
        const double withoutSearch = RoundTripSnr(pcm, false);
        EXPECT_GE(snr, c.floorDb);
        EXPECT_LE(withoutSearch, c.floorDb - 2.0);
    }
}

TEST(Lp48Encoder, SegmentalSnrProtocol)
{
    // Segments 40 dB below the loudest are left out; each segment's SNR is
    // clamped to [-10, 35] dB.
    std::vector<float> ref(240 * 4);
    std::vector<float> coded(240 * 4);
    for (int n = 0; n < 240; ++n) {
        ref[n] = 1000.0f;
        coded[n] = 1000.0f;             // exact: 35 dB
        ref[240 + n] = 1000.0f;
        coded[240 + n] = 900.0f;        // 20 dB
        ref[480 + n] = 1000.0f;
        coded[480 + n] = -5000.0f;      // below -10 dB: -10
        ref[720 + n] = 1.0f;            // 60 dB down: left out
        coded[720 + n] = 0.0f;
    }
    EXPECT_NEAR(SegmentalSnr(ref.data(), coded.data(), ref.size()), (35.0 + 20.0 - 10.0) / 3, 1e-9);
}

} // namespace
