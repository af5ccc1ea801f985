// The CELP decoder: one frame into 240 samples.
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/Lp48State.h"

#include <cmath>
#include <cstring>

using namespace lp48;

namespace {

constexpr int N = Lp48State::kSubframeLength;

// Checks only the ten decoded LSPs; element 10 is not examined.
bool Ordered(const float* l)
{
    for (int i = 1; i < 10; ++i)
        if (l[i - 1] >= l[i])
            return false;
    return true;
}

// Scales coefficient k by gamma^k; with gamma 0.5, a[2] becomes a[2] * 0.25.
void Expand(const float a[11], float gamma, float out[11])
{
    float g = 1.0f;
    for (int k = 0; k <= 10; ++k) {
        out[k] = a[k] * g;
        g *= gamma;
    }
}

} // namespace

// Per subframe, the excitation is a gained stochastic vector plus a gained adaptive vector. It
// then goes through that subframe's synthesis filter, through the post-filter and high-pass unless
// rawSynthesis is set, and is rounded.
void Lp48State::DecompressFrame(i16 samples[kFrameLength], const u16 words[Lp48Frame::kWords])
{
    const Fs1016Tables& t = Fs1016();
    UnpackBits(words, bits);
    Lp48Fields fields;
    ReadFields(bits, fields);
    DecodeLsp(fields);

    int delayIndex[kSubframes];
    ResolveDelayIndices(fields, delayCodeToIndex, delayIndex);
    for (int s = 0; s < kSubframes; ++s) {
        decPitchDelay[s] = t.pitchDelay[delayIndex[s]];
        decPitchGain[s] = t.pitchGain[fields.pitchGainIndex[s]];
        // Fields are zero-based but code vectors are numbered from 1, so field 0 selects vector 1.
        decCodebookIndex[s] = fields.codeVectorField[s] + 1;
        decCodebookGain[s] = t.codeVectorGain[fields.codeGainIndex[s]];
    }
    decPrevDelayIndex = delayIndex[2];

    for (int s = 0; s < kSubframes; ++s) {
        pitchDelay = decPitchDelay[s];
        pitchGain = decPitchGain[s];
        float* out = decOutput + s * N;
        const i8* code = t.codebook + 2 * (kCodebookSize - decCodebookIndex[s]);
        for (int n = 0; n < N; ++n)
            out[n] = decCodebookGain[s] * code[n];

        // Storing the sum back into the history makes the next subframe's adaptive vector come
        // from the excitation actually used.
        AdaptiveVector(pitchDelay);
        float* v = decHistory + kHistoryLength - N;
        for (int n = 0; n < N; ++n) {
            out[n] += pitchGain * v[n];
            v[n] = out[n];
        }

        // The subframe predictor is kept in decSubframeLpc because PostFilter builds its pole and
        // zero filters from it.
        LspToPredictor(subframeLsp[s], decSubframeLpc);
        SynthesisFilter(decSubframeLpc, out, N, decSynthMem);
        if (!rawSynthesis) {
            PostFilter(out);
            HighPass(out, N, highPassZeroMem, highPassPoleMem);
        }
        for (int n = 0; n < N; ++n)
            samples[s * N + n] = ToSample(out[n]);
        ScrubDecoderMemories();
    }
}

// LSPs of the frame, repaired where they are out of order, and their
// interpolation over the four subframes.
void Lp48State::DecodeLsp(const Lp48Fields& fields)
{
    const Fs1016Tables& t = Fs1016();
    // Levels are in Hz, so dividing by 8000 turns 400 Hz into 0.05; the modulo keeps an index
    // within that LSP's level count.
    for (int i = 0; i < 10; ++i)
        lsp[i] = t.lspLevels[i][fields.lspIndex[i] % t.lspLevelCount[i]] / 8000.0f;
    lsp[10] = 0.5f;
    // A pair out of order falls back to the previous frame's pair, e.g. lsp[3] >= lsp[4] restores
    // both. That can break order with the element before, hence the full check below.
    for (int i = 1; i < 10; ++i) {
        if (lsp[i - 1] >= lsp[i]) {
            lsp[i - 1] = decPrevLsp[i - 1];
            lsp[i] = decPrevLsp[i];
        }
    }
    if (!Ordered(lsp))
        std::memcpy(lsp, decPrevLsp, sizeof(decPrevLsp));
    InterpolateLsp(decPrevLsp, lsp, subframeLsp);
    std::memcpy(decPrevLsp, lsp, sizeof(decPrevLsp));
}

// Shifts the history one subframe on and builds the adaptive code vector of
// the delay in its last 60 places: repeated for whole delays, by 40-tap
// interpolation for fractional ones.
void Lp48State::AdaptiveVector(float delay)
{
    std::memmove(decHistory, decHistory + N, sizeof(float) * (kHistoryLength - N));
    const int m = static_cast<int>(delay);
    const int base = kHistoryLength - N;
    const int f = FractionIndex(delay - m);
    // For a whole delay, or a fraction the table lacks, sample n copies n - m. With m below 60 the
    // copy reads its own output, so delay 20 repeats the last 20 samples.
    if (std::fabs(delay - m) < 0.0001f || f < 0) {
        for (int n = base; n < kHistoryLength; ++n)
            decHistory[n] = decHistory[n - m];
        return;
    }
    if (interp40Pending) {
        BuildInterpolationTable(40, window481, interp40);
        interp40Pending = 0;
    }
    const float* taps = interp40 + 40 * f;
    for (int n = 0; n < N; ++n) {
        const float* src = decHistory + base + n - m - 20;
        float s = 0.0f;
        for (int tap = 0; tap < 40; ++tap)
            s += taps[tap] * src[tap];
        decHistory[base + n] = s;
    }
}

// Pole-zero post-filter with tilt compensation and gain control.
void Lp48State::PostFilter(float* x)
{
    // pIn keeps the smoothed input power after each sample, so the gain stage below can match it
    // sample by sample.
    float pIn[N];
    float p = postInputPower;
    for (int n = 0; n < N; ++n) {
        p = 0.99f * p + 0.01f * x[n] * x[n];
        pIn[n] = p;
    }
    postInputPower = p;

    float zeros[11];
    float poles[11];
    Expand(decSubframeLpc, 0.5f, zeros);
    Expand(decSubframeLpc, 0.8f, poles);
    AnalysisFilter(zeros, x, N, postZeroMem);
    SynthesisFilter(poles, x, N, postPoleMem);

    const float k1 = FirstReflection(poles);
    // Only a positive first reflection coefficient adds tilt correction: mu = -0.5 * k1, so k1 =
    // 0.6 gives x[n] - 0.3 x[n-1].
    const float mu = k1 > 0.0f ? -0.5f * k1 : 0.0f;
    float prev = tiltMem[0];
    for (int n = 0; n < N; ++n) {
        const float in = x[n];
        x[n] = in + mu * prev;
        prev = in;
    }
    tiltMem[1] = tiltMem[0];
    tiltMem[0] = prev;

    p = postOutputPower;
    // Each output sample is scaled by sqrt(input power / output power), e.g. a ratio of 4 doubles
    // it; a zero output power leaves the sample alone.
    for (int n = 0; n < N; ++n) {
        p = 0.99f * p + 0.01f * x[n] * x[n];
        if (p > 0.0f)
            x[n] *= std::sqrt(pIn[n] / p);
    }
    postOutputPower = p;
}

// A damaged frame must not poison every later frame of the session: any
// memory that is no longer finite or has grown absurdly large starts afresh.
void Lp48State::ScrubDecoderMemories()
{
    int scrubbed = ScrubMemories({{decHistory, kHistoryLength},
                                  {decSynthMem, 11},
                                  {postZeroMem, 11},
                                  {postPoleMem, 11},
                                  {tiltMem, 2},
                                  {highPassZeroMem, 3},
                                  {highPassPoleMem, 3}},
                                 kMemoryLimit);
    // Both powers are scrubbed, whichever was out of range.
    const bool inputScrubbed = ScrubMemory(&postInputPower, 1, kPowerLimit);
    const bool outputScrubbed = ScrubMemory(&postOutputPower, 1, kPowerLimit);
    // The pair counts as one scrub, and resetting both keeps the gain ratio from mixing a fresh
    // power with a stale one.
    if (inputScrubbed || outputScrubbed) {
        postInputPower = 0.0f;
        postOutputPower = 0.0f;
        ++scrubbed;
    }
    scrubbedMemories += scrubbed;
}
