// The CELP analysis-by-synthesis encoder: 240 samples into one frame.
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/Lp48State.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace lp48;

namespace {

constexpr int N = Lp48State::kSubframeLength;
constexpr const float* kH = kWeightingResponse;

// Energies of the 512 code vectors through the first four taps of the
// weighting response; index c - 1.
struct CodeVectorEnergies {
    float e[Lp48State::kCodebookSize];
    float inverse[Lp48State::kCodebookSize]; // 1 / e, 0 for an empty vector
    CodeVectorEnergies()
    {
        const Fs1016Tables& t = Fs1016();
        for (int c = 1; c <= Lp48State::kCodebookSize; ++c) {
            const i8* v = t.codebook + 2 * (512 - c);
            double sum = 0.0;
            for (int n = 0; n < N; ++n) {
                double y = 0.0;
                for (int k = 0; k < 4 && k <= n; ++k)
                    y += kH[k] * v[n - k];
                sum += y * y;
            }
            e[c - 1] = static_cast<float>(sum);
            inverse[c - 1] = sum > 0.0 ? static_cast<float>(1.0 / sum) : 0.0f;
        }
    }
};

const CodeVectorEnergies& Energies()
{
    static const CodeVectorEnergies energies;
    return energies;
}

} // namespace

float CodeVectorEnergy(int c)
{
    return c >= 1 && c <= Lp48State::kCodebookSize ? Energies().e[c - 1] : 0.0f;
}

// Binary search over the midpoints of the code vector gain table.
int QuantiseCodeVectorGain(float g0)
{
    const Fs1016Tables& t = Fs1016();
    auto mid = [&t](int i) { return 0.5f * (t.codeVectorGain[i] + t.codeVectorGain[i + 1]); };
    int i = 15;
    for (int step = 8; step >= 1; step /= 2)
        i += g0 <= mid(i) ? -step : step;
    if (g0 > mid(i))
        ++i;
    return i;
}

void Lp48State::CompressFrame(u16 words[Lp48Frame::kWords], const i16 samples[kFrameLength])
{
    for (int i = 0; i < kFrameLength; ++i)
        curInput[i] = samples[i];
    scrubbedMemories += ScrubMemories({{highPassZeroMem, 3}, {highPassPoleMem, 3}}, kMemoryLimit);
    HighPass(curInput, kFrameLength, highPassZeroMem, highPassPoleMem);
    std::memcpy(codedFrame, prevInput + kFrameLength / 2, sizeof(float) * kFrameLength / 2);
    std::memcpy(codedFrame + kFrameLength / 2, curInput, sizeof(float) * kFrameLength / 2);

    AnalyseFrame();
    LpcToLsp();
    QuantiseLsp();

    Lp48Fields fields{};
    for (int i = 0; i < 10; ++i)
        fields.lspIndex[i] = lspIndex[i];
    InterpolateLsp(encPrevLsp, lsp, subframeLsp);
    std::memcpy(encPrevLsp, lsp, sizeof(encPrevLsp));

    for (int s = 0; s < kSubframes; ++s) {
        LspToPredictor(subframeLsp[s], encSubframeLpc);
        CodeSubframe(s, fields);
    }
    WriteFields(fields, bits);
    PackBits(bits, words);
    std::memcpy(prevInput, curInput, sizeof(prevInput));
}

// s - synthesis(w) through A(z) and the weighting filter, with the memories
// given; the result replaces w.
void Lp48State::WeightedError(const float* input, float* w, float* synthMem, float* zeroMem, float* weightMem)
{
    SynthesisFilter(encSubframeLpc, w, N, synthMem);
    for (int n = 0; n < N; ++n)
        w[n] = input[n] - w[n];
    AnalysisFilter(encSubframeLpc, w, N, zeroMem);
    WeightingFilter(w, N, weightMem);
}

void Lp48State::RestoreWorkingMemories()
{
    std::memcpy(encSynthMem, encSynthMemSaved, sizeof(encSynthMem));
    std::memcpy(encZeroMem, encZeroMemSaved, sizeof(encZeroMem));
    std::memcpy(encWeightMem, encWeightMemSaved, sizeof(encWeightMem));
}

void Lp48State::CodeSubframe(int s, Lp48Fields& fields)
{
    const Fs1016Tables& t = Fs1016();
    const float* input = codedFrame + s * N;

    // Target of the pitch search: the weighted error left by the filters'
    // ringing alone.
    std::fill(work, work + N, 0.0f);
    WeightedError(input, work, encSynthMem, encZeroMem, encWeightMem);
    RestoreWorkingMemories();
    PitchSearch(s, work);

    // The adaptive code vector of the chosen delay enters the history.
    std::memmove(encHistory, encHistory + N, sizeof(float) * (kHistoryLength - N));
    float* v = encHistory + kHistoryLength - N;
    if (IsIntegerDelay(pitchDelay)) {
        const int m = static_cast<int>(pitchDelay);
        for (int n = kHistoryLength - N; n < kHistoryLength; ++n)
            encHistory[n] = encHistory[n - m];
    } else {
        std::memcpy(v, fracPitchVector, sizeof(float) * N);
    }
    for (int n = 0; n < N; ++n) {
        v[n] *= pitchGain;
        work[n] = v[n];
    }
    WeightedError(input, work, encSynthMem, encZeroMem, encWeightMem);

    int codeVector = 1;
    float gain = t.codeVectorGain[16];
    codebookGainIndex = 16;
    if (stochasticSearch)
        CodebookSearch(work, codeVector, gain);
    const i8* code = t.codebook + 2 * (kCodebookSize - codeVector);
    for (int n = 0; n < N; ++n) {
        frameExcitation[s * N + n] = gain * code[n];
        v[n] += gain * code[n];
        work[n] = v[n];
    }

    // Commit the memories with the excitation actually sent.
    WeightedError(input, work, encSynthMemSaved, encZeroMemSaved, encWeightMemSaved);
    ScrubEncoderMemories();
    RestoreWorkingMemories();

    fields.delayField[s] = s % 2 == 0 ? t.delayCode[pitchDelayIndex] : pitchDelayIndex - deltaBase;
    fields.pitchGainIndex[s] = pitchGainIndex;
    fields.codeVectorField[s] = codeVector - 1;
    fields.codeGainIndex[s] = codebookGainIndex;
}

void Lp48State::ScrubEncoderMemories()
{
    int scrubbed = ScrubMemories({{encHistory, kHistoryLength},
                                  {encSynthMemSaved, 11},
                                  {encZeroMemSaved, 11},
                                  {encWeightMemSaved, 11},
                                  {prevInput, kFrameLength},
                                  {curInput, kFrameLength}},
                                 kMemoryLimit);
    for (int i = 0; i < 10; ++i) {
        if (!std::isfinite(encPrevLsp[i]) || !std::isfinite(convPrevLsp[i]) || !std::isfinite(lsp[i])) {
            for (int j = 0; j < 10; ++j)
                encPrevLsp[j] = convPrevLsp[j] = lsp[j] = (j + 1) * 0.04545f;
            ++scrubbed;
            break;
        }
    }
    scrubbedMemories += scrubbed;
}

void Lp48State::CodebookSearch(const float* target, int& codeVector, float& gain)
{
    const Fs1016Tables& t = Fs1016();
    const CodeVectorEnergies& energies = Energies();

    // Correlating the backward-filtered target with a code vector equals
    // correlating the target with the filtered code vector.
    float yb[N];
    for (int n = 0; n < N; ++n) {
        float s = 0.0f;
        for (int k = 0; k <= std::min(4, N - 1 - n); ++k)
            s += kH[k] * target[n + k];
        yb[n] = s;
    }

    // rho(c) for all 512 vectors at once: every non-zero codebook sample adds
    // its signed share to each vector whose window holds it. Vector c starts
    // at 2 * j with j = 512 - c, so a sample at p meets target sample
    // p - 2 * j; splitting the target by parity and reversing it makes that a
    // contiguous run over j.
    float reversed[2][N / 2];
    for (int q = 0; q < 2; ++q)
        for (int i = 0; i < N / 2; ++i)
            reversed[q][i] = yb[2 * (N / 2 - 1 - i) + q];
    float rho[kCodebookSize] = {};
    const SparseCodebookIndex& sc = sparseCodebook;
    for (int k = 0; k < sc.count; ++k) {
        const int p = sc.positions[k];
        const int q = p & 1;
        const int half = (p - q) / 2;
        const int jFrom = std::max(0, half - (N / 2 - 1));
        const int jTo = std::min(kCodebookSize - 1, half);
        const float sign = sc.signs[k];
        // Index of reversed[q] for j = 0; it may be negative, but j starts
        // where the index is not, so no pointer is formed outside the array.
        const int r0 = N / 2 - 1 - half;
        for (int j = jFrom; j <= jTo; ++j)
            rho[j] += sign * reversed[q][r0 + j];
    }

    int best = 1;
    float bestRho = 0.0f;
    float bestValue = -1.0f;
    for (int c = 1; c <= kCodebookSize; ++c) {
        const float r = rho[kCodebookSize - c];
        const float value = r * r * energies.inverse[c - 1];
        if (value > bestValue) {
            bestValue = value;
            best = c;
            bestRho = r;
        }
    }
    const float e = energies.e[best - 1];
    const float g0 = e > 0.0f ? bestRho / e : 0.0f;
    codeVector = best;
    codebookGainIndex = QuantiseCodeVectorGain(g0);
    gain = t.codeVectorGain[codebookGainIndex];
}
