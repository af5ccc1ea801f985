/*
 * Exercises the speech decoder path and its building blocks. It decodes hand-built frames, packed
 * from Lp48Fields through WriteFields and PackBits, then inspects the Lp48State the codec exposes
 * after DecompressFrame. The checks cover the all-zero frame, sample rounding and clamping,
 * determinism across codecs, LSP order repair, codebook window selection, and the fractional-delay
 * interpolation tables.
 */
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/Lp48FrameText.h"

#include "SpeechFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Converts fields to one value per bit position with WriteFields, then packs those bits into the
// frame's nine 16-bit words.
Lp48Frame FrameOf(const Lp48Fields& fields)
{
    u16 bits[Lp48Frame::kBits];
    WriteFields(fields, bits);
    Lp48Frame frame;
    PackBits(bits, frame.words);
    return frame;
}

TEST(Lp48Decoder, NineZeroWordsAreNotSilence)
{
    // Nine zero words still select real table entries: LSP index 0 gives each row's lowest level,
    // and gain index 0 gives -0.993 and -1330. Delay field 0 decodes to index 112 in subframes 1
    // and 3 and to index 81 in subframes 2 and 4.
    const Lp48Frame zero{};
    auto codec = NewCodec();
    i16 out[240];
    codec->DecompressFrame(out, zero.words);
    const Lp48State& s = codec->State();

    const float delays[4] = {54 + 2 / 3.0f, 44 + 1 / 3.0f, 54 + 2 / 3.0f, 44 + 1 / 3.0f};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(s.decPitchDelay[k], delays[k], 1e-4);
        EXPECT_FLOAT_EQ(s.decPitchGain[k], -0.993f);
        EXPECT_EQ(s.decCodebookIndex[k], 1);
        EXPECT_EQ(s.decCodebookGain[k], -1330.0f);
    }
    // The previous delay index keeps 112, the value from subframes 1 and 3, not subframe 4's 81.
    EXPECT_EQ(s.decPrevDelayIndex, 112);
    const int hz[10] = {100, 210, 420, 620, 1000, 1470, 1800, 2225, 2760, 3190};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(s.decPrevLsp[i], hz[i] / 8000.0f) << i;
    // The output is not all zeros, so a zero frame cannot be used as a silence marker.
    EXPECT_NE(std::count(out, out + 240, 0), 240);

    // The dump shows the same fields.
    const std::string text = DescribeFrame(zero);
    for (const char* part : {"lsp_hz 100 210 420 620 1000 1470 1800 2225 2760 3190",
                             "subframe 1: delay_field=0 delay_index=112 delay=54 2/3 pitch_gain_index=0 pitch_gain=-0.993 "
                             "code_vector=1 code_gain_index=0 code_gain=-1330",
                             "subframe 2: delay_field=0 delay_index=81 delay=44 1/3", "subframe 3: delay_field=0 delay_index=112",
                             "subframe 4: delay_field=0 delay_index=81"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Halfway values move away from zero (-2.5 gives -3). Values past the i16 range clamp to 32767 or
// -32768, and NaN gives 0.
TEST(Lp48Decoder, SampleConversionRoundsHalfAwayFromZeroAndClamps)
{
    const struct {
        float in;
        i16 out;
    } cases[] = {{0.5f, 1},       {-0.5f, -1},      {0.49f, 0},          {-0.49f, 0},          {0.0f, 0},
                 {1.5f, 2},       {-2.5f, -3},      {32767.4f, 32767},   {32767.6f, 32767},    {1e9f, 32767},
                 {-32768.4f, -32768}, {-40000.0f, -32768}, {-1e9f, -32768}, {std::nanf(""), 0}, {INFINITY, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(lp48::ToSample(c.in), c.out) << c.in;
}

TEST(Lp48Decoder, StateRunsOnAndIsTheSameForEqualHistories)
{
    std::vector<i16> pcm = LoadRawSpeech("speech_low.raw");
    ASSERT_GE(pcm.size(), 30u * 240);
    pcm.resize(30 * 240);
    auto encoder = NewCodec();
    const std::vector<Lp48Frame> frames = EncodeAll(*encoder, pcm);

    auto a = NewCodec();
    auto b = NewCodec();
    // Two fresh codecs fed the same frames give identical output, so decoding depends only on the
    // frame history.
    EXPECT_EQ(DecodeAll(*a, frames), DecodeAll(*b, frames));

    // The same frame twice in a row: the state has moved on.
    i16 first[240];
    i16 second[240];
    a->DecompressFrame(first, frames[10].words);
    a->DecompressFrame(second, frames[10].words);
    // Decoding the same frame again gives different samples because the filter and pitch history
    // carry over from the previous call.
    EXPECT_NE(std::vector<i16>(first, first + 240), std::vector<i16>(second, second + 240));
}

TEST(Lp48Decoder, OutOfOrderLspsAreRepairedFromThePreviousFrame)
{
    const Fs1016Tables& t = Fs1016();
    Lp48Fields ordered{};
    // These indices give rising LSPs, so the priming frame decodes without repair and leaves a
    // known ordered previous set.
    const int good[10] = {2, 4, 5, 5, 6, 3, 3, 3, 3, 3};
    for (int i = 0; i < 10; ++i)
        ordered.lspIndex[i] = good[i];
    auto level = [&t](int i, int j) { return t.lspLevels[i][j] / 8000.0f; };

    struct RepairCase {
        const char* name;
        int lsp1, lsp2, lsp3;
        bool pairFromPrevious; // LSP 2 and 3 from the previous frame
        bool allFromPrevious;
    };
    const RepairCase cases[] = {
        {"in order", 2, 4, 5, false, false},
        {"LSP 3 at or below LSP 2", 2, 15, 0, true, false},
        {"LSP 1 above the repaired LSP 2", 7, 15, 0, true, true},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto codec = NewCodec();
        i16 out[240];
        codec->DecompressFrame(out, FrameOf(ordered).words);
        float previous[10];
        // The previous LSPs are copied now because the next decode overwrites decPrevLsp.
        std::copy(codec->State().decPrevLsp, codec->State().decPrevLsp + 10, previous);

        Lp48Fields f = ordered;
        f.lspIndex[0] = c.lsp1;
        f.lspIndex[1] = c.lsp2;
        f.lspIndex[2] = c.lsp3;
        codec->DecompressFrame(out, FrameOf(f).words);
        const float* lsp = codec->State().decPrevLsp;
        for (int i = 0; i < 10; ++i) {
            const bool fromPrevious = c.allFromPrevious || (c.pairFromPrevious && (i == 1 || i == 2));
            // A repaired LSP must equal the previous frame's value exactly. Any other LSP must
            // equal its table level over 8000.
            EXPECT_FLOAT_EQ(lsp[i], fromPrevious ? previous[i] : level(i, f.lspIndex[i])) << "LSP " << i + 1;
        }
        for (int i = 1; i < 10; ++i)
            EXPECT_LT(lsp[i - 1], lsp[i]) << i;
    }
}

// With no pitch contribution the excitation is the code vector times its
// gain: vector c starts at codebook position 2 * (512 - c).
TEST(Lp48Decoder, CodeVectorNumbersSelectCodebookWindows)
{
    const Fs1016Tables& t = Fs1016();
    const struct {
        int field;
        int gainIndex;
        int start;
    } cases[] = {{0, 16, 1022}, {511, 16, 0}, {255, 31, 512}, {1, 0, 1020}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Lp48Fields f{};
        for (int s = 0; s < 4; ++s) {
            f.pitchGainIndex[s] = 6; // 0.0
            f.codeVectorField[s] = c.field;
            f.codeGainIndex[s] = c.gainIndex;
        }
        auto codec = NewCodec();
        i16 out[240];
        codec->DecompressFrame(out, FrameOf(f).words);
        // The last 60 history samples are compared as the fourth subframe's excitation. A window
        // starting at 1022 reaches the codebook's final sample, 1081.
        const float* excitation = codec->State().decHistory + Lp48State::kHistoryLength - 60;
        for (int n = 0; n < 60; ++n)
            ASSERT_EQ(excitation[n], t.codeVectorGain[c.gainIndex] * t.codebook[c.start + n]) << n;
    }
}

// The interpolation filters of both halves reproduce a slow sine at every
// fractional delay they serve.
TEST(Lp48Decoder, FractionalDelayInterpolation)
{
    const float fractions[5] = {0.25f, 1 / 3.0f, 0.5f, 2 / 3.0f, 0.75f};
    // Both tap counts are tried. The window takes 12 × taps + 1 points, and the table holds one
    // row of taps for each of the five fractions.
    for (int taps : {8, 40}) {
        std::vector<float> window(12 * taps + 1);
        std::vector<float> table(5 * taps);
        lp48::BuildInterpolationTable(taps, window.data(), table.data());
        for (int f = 0; f < 5; ++f) {
            SCOPED_TRACE(testing::Message() << taps << " taps, fraction " << f);
            EXPECT_EQ(lp48::FractionIndex(fractions[f]), f);
            // x[k] = sin(w k); the taps at places k0 - taps/2 + t estimate
            // x at k0 - fraction.
            const double w = 2 * 3.14159265358979 * 300.0 / 8000.0;
            const int k0 = 100;
            double estimate = 0.0;
            for (int t = 0; t < taps; ++t)
                estimate += table[f * taps + t] * std::sin(w * (k0 - taps / 2 + t));
            // The 8-tap filter gets a looser tolerance than the 40-tap one, since fewer taps
            // approximate the delay less closely.
            EXPECT_NEAR(estimate, std::sin(w * (k0 - fractions[f])), taps == 40 ? 0.01 : 0.03);
        }
    }
    // A fraction outside the five served ones maps to -1, not to a row.
    EXPECT_EQ(lp48::FractionIndex(0.1f), -1);
}

} // namespace
