// The CELP analysis-by-synthesis encoder: 240 samples into one frame.
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/Lp48State.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace lp48;

namespace {


constexpr int N = Lp48State::kSubframeLength;
constexpr float kBandwidthExpansion = 0.994127f;
constexpr float kSubmultipleRatio = 0.88f;
// First five samples of the weighting filter's impulse response.
constexpr float kH[5] = {1.0f, 0.88f, 0.5952f, 0.32512f, 0.143401f};
// LSP interpolation weights (previous, current) of the four subframes.
constexpr float kPrevWeight[4] = {7.0f / 8, 5.0f / 8, 3.0f / 8, 1.0f / 8};
constexpr float kCurWeight[4] = {1.0f / 8, 3.0f / 8, 5.0f / 8, 7.0f / 8};

// Pitch candidates live in a buffer of 10 zeros, the 209 history samples and
// 60 places for the vector being built.
constexpr int kPitchBuffer = 279;
constexpr int kVectorAt = 219;

// Energies of the 512 code vectors through the first four taps of the
// weighting response; index c - 1.
struct CodeVectorEnergies {
    float e[Lp48State::kCodebookSize];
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

namespace {

// P(f) or Q(f) of the LSP search: cos(11 pi f) + sum c_j cos((9 - 2j) pi f),
// or the same with sines.
double LspPolynomial(const double c[5], double f, bool sine)
{
    const double w = std::numbers::pi * f;
    double v = sine ? std::sin(11.0 * w) : std::cos(11.0 * w);
    for (int j = 0; j < 5; ++j)
        v += c[j] * (sine ? std::sin((9 - 2 * j) * w) : std::cos((9 - 2 * j) * w));
    return v;
}

// Correlation with the target and energy of a filtered candidate; e <= 0
// counts as 1.
void Score(const float* y, const float* target, float& gain, float& score)
{
    double c = 0.0;
    double e = 0.0;
    for (int n = 0; n < N; ++n) {
        c += static_cast<double>(y[n]) * target[n];
        e += static_cast<double>(y[n]) * y[n];
    }
    if (e <= 0.0)
        e = 1.0;
    gain = static_cast<float>(c / e);
    score = static_cast<float>(c * c / e);
}

// Response of x to the five-tap weighting response, truncated to N samples.
void Convolve(const float* x, float* y)
{
    for (int n = 0; n < N; ++n) {
        float s = 0.0f;
        for (int k = 0; k <= std::min(n, 4); ++k)
            s += kH[k] * x[n - k];
        y[n] = s;
    }
}

} // namespace

// Nearest pitch gain level; the lower index on equal distance.
int QuantisePitchGain(float g)
{
    const Fs1016Tables& t = Fs1016();
    int best = 0;
    float bestDist = std::fabs(g - t.pitchGain[0]);
    for (int i = 1; i < Fs1016Tables::kGainLevels; ++i) {
        const float d = std::fabs(g - t.pitchGain[i]);
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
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
    ScrubMemory(highPassZeroMem, 3, kMemoryLimit);
    ScrubMemory(highPassPoleMem, 3, kMemoryLimit);
    HighPass(curInput, kFrameLength, highPassZeroMem, highPassPoleMem);
    std::memcpy(codedFrame, prevInput + kFrameLength / 2, sizeof(float) * kFrameLength / 2);
    std::memcpy(codedFrame + kFrameLength / 2, curInput, sizeof(float) * kFrameLength / 2);

    AnalyseFrame();
    LpcToLsp();
    QuantiseLsp();

    Lp48Fields fields{};
    for (int i = 0; i < 10; ++i)
        fields.lspIndex[i] = lspIndex[i];
    for (int s = 0; s < kSubframes; ++s)
        for (int i = 0; i < 10; ++i)
            subframeLsp[s][i] = kPrevWeight[s] * encPrevLsp[i] + kCurWeight[s] * lsp[i];
    std::memcpy(encPrevLsp, lsp, sizeof(encPrevLsp));

    for (int s = 0; s < kSubframes; ++s) {
        LspToPredictor(subframeLsp[s], encSubframeLpc);
        CodeSubframe(s, fields);
    }
    WriteFields(fields, bits);
    PackBits(bits, words);
    std::memcpy(prevInput, curInput, sizeof(prevInput));
}

// Windowed autocorrelation of curInput and the bandwidth-expanded predictor.
void Lp48State::AnalyseFrame()
{
    double x[kFrameLength];
    for (int i = 0; i < kFrameLength; ++i)
        x[i] = static_cast<double>(curInput[i]) * lpcWindow[i];
    double r[kLpcOrder + 1];
    for (int k = 0; k <= kLpcOrder; ++k) {
        double s = 0.0;
        for (int n = k; n < kFrameLength; ++n)
            s += x[n - k] * x[n];
        r[k] = s;
    }
    float a[kLpcOrder + 1];
    LevinsonDurbin(r, a);
    float expand = 1.0f;
    for (int k = 0; k <= kLpcOrder; ++k) {
        encFrameLpc[k] = a[k] * expand;
        expand *= kBandwidthExpansion;
        if (!std::isfinite(encFrameLpc[k]))
            encFrameLpc[k] = 0.0f;
    }
    encFrameLpc[0] = 1.0f;
}

// Zeros of the sum and difference polynomials of the predictor: the odd LSPs
// by a grid scan refined with regula falsi, the even ones by bisection between
// their odd neighbours.
void Lp48State::LpcToLsp()
{
    const float* a = encFrameLpc;
    double p[5];
    double q[5];
    for (int j = 0; j < 5; ++j) {
        p[j] = a[j + 1] + a[10 - j];
        q[j] = a[j + 1] - a[10 - j];
    }

    int found = 0;
    double fLo = 0.0;
    double pLo = 1.0 + p[0] + p[1] + p[2] + p[3] + p[4];
    for (int k = 1; k <= 128 && found < 5; ++k) {
        const double fHi = k / 256.0;
        const double pHi = LspPolynomial(p, fHi, false);
        if (pLo * pHi <= 0.0) {
            double lo = fLo, hi = fHi, vLo = pLo, vHi = pHi;
            for (int step = 0; step < 4; ++step) {
                const double x = lo + (hi - lo) / (vLo - vHi) * vLo;
                const double v = LspPolynomial(p, x, false);
                if (vLo * v > 0.0) {
                    lo = x;
                    vLo = v;
                } else {
                    hi = x;
                    vHi = v;
                }
                if (std::fabs(v) <= 1e-6)
                    break;
            }
            if (vLo * (vLo - vHi) == 0.0) {
                for (int i = 0; i < 10; ++i)
                    lsp[i] = (i + 1) * 0.04545f;
                lsp[10] = 0.5f;
                return;
            }
            lsp[2 * found] = static_cast<float>(lo + (hi - lo) / (vLo - vHi) * vLo);
            ++found;
        }
        fLo = fHi;
        pLo = pHi;
    }

    lsp[10] = 0.5f;
    for (int m = 1; m <= 5; ++m) {
        double lo = lsp[2 * m - 2];
        double hi = lsp[2 * m];
        double vLo = LspPolynomial(q, lo, true);
        double vHi = LspPolynomial(q, hi, true);
        const double q0 = vLo;
        for (int step = 0; step < 15; ++step) {
            const double x = 0.5 * (lo + hi);
            const double v = LspPolynomial(q, x, true);
            if (vLo * v > 0.0) {
                lo = x;
                vLo = v;
            } else {
                hi = x;
                vHi = v;
            }
            if (std::fabs(v) <= 1e-6 * q0)
                break;
        }
        if (vLo * (vLo - vHi) == 0.0 || !std::isfinite(vLo * (vLo - vHi))) {
            std::memcpy(lsp, convPrevLsp, sizeof(convPrevLsp));
            lsp[10] = 0.5f;
            return;
        }
        lsp[2 * m - 1] = static_cast<float>(lo + (hi - lo) / (vLo - vHi) * vLo);
    }
    std::memcpy(convPrevLsp, lsp, sizeof(convPrevLsp));
}

// Ten scalar quantisers, kept in ascending order as far as the neighbouring
// levels allow.
void Lp48State::QuantiseLsp()
{
    const Fs1016Tables& t = Fs1016();
    auto level = [&t](int i, int j) { return static_cast<float>(t.lspLevels[i][j]); };
    float f[10];
    int idx[10];
    for (int i = 0; i < 10; ++i) {
        f[i] = lsp[i] * 8000.0f;
        const int top = t.lspLevelCount[i] - 1;
        idx[i] = 0;
        float bestDist = std::fabs(f[i] - level(i, 0));
        for (int j = 1; j <= top; ++j) {
            const float d = std::fabs(f[i] - level(i, j));
            if (d < bestDist) {
                bestDist = d;
                idx[i] = j;
            }
        }
        if (i == 0 || level(i, idx[i]) > level(i - 1, idx[i - 1]))
            continue;

        const int lowered = std::max(idx[i - 1] - 1, 0);
        const float lowerCost = std::fabs(f[i - 1] - level(i - 1, lowered)) + std::fabs(f[i] - level(i, idx[i]));
        const float raiseCost = std::fabs(f[i - 1] - level(i - 1, idx[i - 1])) + std::fabs(f[i] - level(i, std::min(idx[i] + 1, top)));
        bool raise = true;
        if (lowerCost <= raiseCost) {
            if (i == 1) {
                idx[0] = lowered;
                raise = false;
            } else if (level(i - 2, idx[i - 2]) < level(i - 1, lowered)) {
                idx[i - 1] = lowered;
                raise = false;
            }
        }
        if (raise) {
            do {
                idx[i] = std::min(idx[i] + 1, top);
            } while (idx[i] < top && level(i, idx[i]) < level(i - 1, idx[i - 1]));
        }
    }
    for (int i = 0; i < 10; ++i) {
        lspIndex[i] = idx[i];
        lsp[i] = level(i, idx[i]) / 8000.0f;
    }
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
    ScrubMemory(encHistory, kHistoryLength, kMemoryLimit);
    ScrubMemory(encSynthMemSaved, 11, kMemoryLimit);
    ScrubMemory(encZeroMemSaved, 11, kMemoryLimit);
    ScrubMemory(encWeightMemSaved, 11, kMemoryLimit);
    ScrubMemory(prevInput, kFrameLength, kMemoryLimit);
    ScrubMemory(curInput, kFrameLength, kMemoryLimit);
    for (int i = 0; i < 10; ++i) {
        if (!std::isfinite(encPrevLsp[i]) || !std::isfinite(convPrevLsp[i]) || !std::isfinite(lsp[i])) {
            for (int j = 0; j < 10; ++j)
                encPrevLsp[j] = convPrevLsp[j] = lsp[j] = (j + 1) * 0.04545f;
            break;
        }
    }
}

// The delay of the fractional candidate d, built in x[219..278] from the
// history before it by 8-tap interpolation; x's vector places are left zero.
void Lp48State::InterpolatedPitchVector(float* x, float delay, float* out)
{
    if (interp8Pending) {
        BuildInterpolationTable(8, window97, interp8);
        interp8Pending = 0;
    }
    const int m = static_cast<int>(delay);
    const int f = FractionIndex(delay - m);
    for (int n = 0; n < N; ++n) {
        const float* src = x + kVectorAt + n - m - 4;
        float s = 0.0f;
        for (int t = 0; t < 8; ++t)
            s += interp8[t * 5 + f] * src[t];
        x[kVectorAt + n] = s;
    }
    std::memcpy(out, x + kVectorAt, sizeof(float) * N);
    std::fill(x + kVectorAt, x + kPitchBuffer, 0.0f);
}

void Lp48State::PitchSearch(int s, const float* target)
{
    const Fs1016Tables& t = Fs1016();
    float x[kPitchBuffer] = {};
    std::memcpy(x + 10, encHistory, sizeof(encHistory));

    const bool absolute = s % 2 == 0;
    const int first = absolute ? 0 : DeltaWindowStart(encPrevDelayIndex);
    const int last = absolute ? 255 : first + kDeltaDelayCodes - 1;
    deltaBase = first;

    float score[256] = {};
    float gain[256] = {};
    float y[N];
    float y2[N];
    int prevM = -1;
    for (int i = first; i <= last; ++i) {
        const float d = t.pitchDelay[i];
        if (!IsIntegerDelay(d))
            continue;
        const int m = static_cast<int>(d);
        if (prevM >= 0 && m == prevM + 1) {
            // One sample more delay: the candidate gains a new first sample.
            const float x0 = x[kVectorAt - m];
            for (int n = N - 1; n >= 1; --n)
                y[n] = y[n - 1];
            for (int n = 1; n <= 4; ++n)
                y[n] += kH[n] * x0;
            y[0] = kH[0] * x0;
        } else {
            Convolve(x + kVectorAt - m, y);
        }
        prevM = m;
        const float* yy = y;
        if (m < N) {
            // Delays below the subframe length repeat the candidate.
            for (int n = 0; n < N; ++n) {
                float v = y[n];
                if (n >= m)
                    v += y[n - m];
                if (m < N / 2 && n >= 2 * m)
                    v += y[n - 2 * m];
                y2[n] = v;
            }
            yy = y2;
        }
        Score(yy, target, gain[i], score[i]);
    }

    int choice = first;
    float best = 0.0f;
    for (int i = first; i <= last; ++i) {
        if (score[i] > best) {
            best = score[i];
            choice = i;
        }
    }

    if (absolute) {
        // Prefer a submultiple of the best delay that scores nearly as well,
        // so that a doubled period is not taken for the pitch.
        const int j = choice;
        for (int k = 0; k < t.submultipleCount[j]; ++k) {
            const int m = t.submultiple[j][k];
            int pick = m;
            float pickScore = score[m];
            for (int i = std::max(0, m - 8); i <= std::min(255, m + 8); ++i) {
                if (score[i] > pickScore) {
                    pickScore = score[i];
                    pick = i;
                }
            }
            if (pickScore >= kSubmultipleRatio * best)
                choice = pick;
        }
    }

    // Fine search among the fractional neighbours of the choice.
    const int j = choice;
    int final = j;
    float finalGain = gain[j];
    bool haveVector = false;
    for (int i : {j - 1, j + 1}) {
        if (i < first || i > last)
            continue;
        float si = score[i];
        float gi = gain[i];
        float vec[N];
        const bool fractional = !IsIntegerDelay(t.pitchDelay[i]);
        if (fractional) {
            InterpolatedPitchVector(x, t.pitchDelay[i], vec);
            Convolve(vec, y);
            Score(y, target, gi, si);
        }
        if (si > score[j]) {
            final = i;
            finalGain = gi;
            if (fractional) {
                std::memcpy(fracPitchVector, vec, sizeof(vec));
                haveVector = true;
            } else {
                haveVector = false;
            }
        }
    }
    if (!IsIntegerDelay(t.pitchDelay[final]) && !haveVector)
        InterpolatedPitchVector(x, t.pitchDelay[final], fracPitchVector);

    pitchDelayIndex = final;
    pitchDelay = t.pitchDelay[final];
    encPrevDelayIndex = final;
    pitchGainIndex = QuantisePitchGain(finalGain);
    pitchGain = t.pitchGain[pitchGainIndex];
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

    const SparseCodebookIndex& sc = sparseCodebook;
    int best = 1;
    float bestRho = 0.0f;
    float bestValue = -1.0f;
    for (int c = 1; c <= kCodebookSize; ++c) {
        const int start = 2 * (kCodebookSize - c);
        const int from = sc.nextNonZero[start];
        const int to = sc.nextNonZero[start + N];
        float rho = 0.0f;
        for (int k = from; k < to; ++k)
            rho += sc.signs[k] * yb[sc.positions[k] - start];
        const float e = energies.e[c - 1];
        const float value = e > 0.0f ? rho * rho / e : 0.0f;
        if (value > bestValue) {
            bestValue = value;
            best = c;
            bestRho = rho;
        }
    }
    const float e = energies.e[best - 1];
    const float g0 = e > 0.0f ? bestRho / e : 0.0f;
    codeVector = best;
    codebookGainIndex = QuantiseCodeVectorGain(g0);
    gain = t.codeVectorGain[codebookGainIndex];
}
