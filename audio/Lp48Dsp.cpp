/*
 * Numeric pieces of the CELP coder: high-pass, LPC and weighting filters, LSP-to-predictor and
 * autocorrelation-to-predictor conversion, fractional-delay tables, and sample rounding and memory
 * scrubbing. The LPC filters run through InBlocks, which places each block after a copy of its
 * memory so the taps read past values by negative index. All state lives in caller-owned arrays.
 */
#include "audio/Lp48Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lp48 {

// Direct form I: the zero section's output feeds the pole section, whose newest memory value is
// the filtered sample.
void HighPass(float* x, int n, float zeroMem[3], float poleMem[3])
{
    for (int i = 0; i < n; ++i) {
        zeroMem[2] = zeroMem[1];
        zeroMem[1] = zeroMem[0];
        zeroMem[0] = x[i];
        const float z = 0.902f * zeroMem[0] - 1.804f * zeroMem[1] + 0.902f * zeroMem[2];
        poleMem[2] = poleMem[1];
        poleMem[1] = poleMem[0];
        poleMem[0] = z + 1.7927426f * poleMem[1] - 0.81583983f * poleMem[2];
        x[i] = poleMem[0];
    }
}

namespace {

// The filters below work on a block laid out after its memory, oldest first,
// so that no memory is shifted per sample.
constexpr int kBlock = 64;

// Runs block(line, from, count) over x[from, from + count) for each block of
// n values. Before each block line[-1 - j] holds mem[j]; after it, the last
// kOrder + 1 values of the line are the memory again.
template <class Block>
void InBlocks(int n, float mem[kOrder + 1], Block block)
{
    // The first kOrder + 1 places hold the memory, oldest first; line is the block itself.
    float buf[kOrder + 1 + kBlock];
    float* line = buf + kOrder + 1;
    for (int from = 0; from < n; from += kBlock) {
        const int count = std::min(kBlock, n - from);
        for (int j = 0; j <= kOrder; ++j)
            line[-1 - j] = mem[j];
        block(line, from, count);
        // With count below kOrder + 1 the new memory reaches back into the old copy: with count 5,
        // mem[7] becomes line[-3], the old mem[2].
        for (int j = 0; j <= kOrder; ++j)
            mem[j] = line[count - 1 - j];
    }
}

} // namespace

void SynthesisFilter(const float a[kOrder + 1], float* x, int n, float mem[kOrder + 1])
{
    // For i < k, out[i - k] reads the memory prefix, so past outputs continue the recursion.
    InBlocks(n, mem, [&](float* out, int from, int count) {
        for (int i = 0; i < count; ++i) {
            float y = x[from + i];
            for (int k = kOrder; k >= 1; --k)
                y -= a[k] * out[i - k];
            out[i] = y;
            x[from + i] = y;
        }
    });
}

void AnalysisFilter(const float a[kOrder + 1], float* x, int n, float mem[kOrder + 1])
{
    InBlocks(n, mem, [&](float* in, int from, int count) {
        for (int i = 0; i < count; ++i)
            in[i] = x[from + i];
        for (int i = 0; i < count; ++i) {
            float y = 0.0f;
            for (int k = 0; k <= kOrder; ++k)
                y += a[k] * in[i - k];
            x[from + i] = y;
        }
    });
}

void WeightingFilter(float* x, int n, float mem[kOrder + 1])
{
    // Only mem[0..2] are used; the array is sized like the other filter memories.
    for (int i = 0; i < n; ++i) {
        const float y = x[i] + 0.88f * mem[0] - 0.1792f * mem[1] - 0.04096f * mem[2];
        mem[2] = mem[1];
        mem[1] = mem[0];
        mem[0] = y;
        x[i] = y;
    }
}

void InterpolateLsp(const float prev[kOrder], const float cur[kOrder], float out[4][kOrder])
{
    constexpr float kPrevWeight[4] = {7.0f / 8, 5.0f / 8, 3.0f / 8, 1.0f / 8};
    constexpr float kCurWeight[4] = {1.0f / 8, 3.0f / 8, 5.0f / 8, 7.0f / 8};
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < kOrder; ++i)
            out[s][i] = kPrevWeight[s] * prev[i] + kCurWeight[s] * cur[i];
}

namespace {

// Multiplies poly (degree deg) by 1 - 2cos(2 pi f) z^-1 + z^-2.
void MultiplyPair(double* poly, int deg, double f)
{
    const double c = -2.0 * std::cos(2.0 * std::numbers::pi * f);
    // Running k downward lets poly[k - 1] and poly[k - 2] still hold old values; poly needs room
    // for degree deg + 2.
    for (int k = deg + 2; k >= 0; --k) {
        double v = poly[k];
        if (k >= 1)
            v += c * poly[k - 1];
        if (k >= 2)
            v += poly[k - 2];
        poly[k] = v;
    }
}

} // namespace

void LspToPredictor(const float lsp[kOrder], float a[kOrder + 1])
{
    // Even-indexed LSPs go to the 1 + z^-1 product, odd ones to 1 - z^-1. Both reach degree 11,
    // and their z^-11 terms, 1 and -1, cancel in the average.
    double f1[kOrder + 2] = {1.0, 1.0};  // 1 + z^-1
    double f2[kOrder + 2] = {1.0, -1.0}; // 1 - z^-1
    int deg = 1;
    for (int m = 0; m < kOrder / 2; ++m) {
        MultiplyPair(f1, deg, lsp[2 * m]);
        MultiplyPair(f2, deg, lsp[2 * m + 1]);
        deg += 2;
    }
    for (int k = 0; k <= kOrder; ++k)
        a[k] = static_cast<float>((f1[k] + f2[k]) * 0.5);
    a[0] = 1.0f;
}

int LevinsonDurbin(const double r[kOrder + 1], float a[kOrder + 1])
{
    double c[kOrder + 1] = {1.0};
    double e = r[0];
    // An error this far below the signal energy is rounding noise around an
    // exact zero: dividing by it would give meaningless coefficients.
    const double floor = r[0] * 1e-12;
    int order = 0;
    for (int m = 1; m <= kOrder; ++m) {
        // With r[0] zero the floor is zero and the loop stops at once, leaving a = 1, 0, ..., 0; a
        // NaN error stops it too.
        if (!(e > floor) || !std::isfinite(e))
            break;
        double alpha = r[m];
        for (int i = 1; i < m; ++i)
            alpha += c[i] * r[m - i];
        const double k = -alpha / e;
        double prev[kOrder + 1];
        for (int i = 1; i < m; ++i)
            prev[i] = c[i];
        // prev keeps the old coefficients, since c[i] and c[m - i] are both read.
        for (int i = 1; i < m; ++i)
            c[i] = prev[i] + k * prev[m - i];
        c[m] = k;
        // Since alpha = -k * e, this equals e * (1 - k^2).
        e += k * alpha;
        order = m;
    }
    a[0] = 1.0f;
    for (int i = 1; i <= kOrder; ++i)
        a[i] = i <= order ? static_cast<float>(c[i]) : 0.0f;
    return order;
}

float FirstReflection(const float a[kOrder + 1])
{
    double b[kOrder + 1];
    for (int i = 0; i <= kOrder; ++i)
        b[i] = a[i];
    for (int m = kOrder; m >= 2; --m) {
        const double k = b[m];
        const double den = 1.0 - k * k;
        // A coefficient of magnitude near 1 or above makes the step-down unstable.
        if (!(den > 1e-9))
            return 0.0f;
        double next[kOrder + 1];
        for (int i = 1; i < m; ++i)
            next[i] = (b[i] - k * b[m - i]) / den;
        for (int i = 1; i < m; ++i)
            b[i] = next[i];
    }
    const double k1 = -b[1];
    return std::isfinite(k1) ? static_cast<float>(k1) : 0.0f;
}

namespace {
constexpr float kFractions[5] = {0.25f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 0.75f};
constexpr int kFractionTwelfths[5] = {3, 4, 6, 8, 9};
} // namespace

int FractionIndex(float phi)
{
    // Table delays such as 25 2/3 leave phi near 0.6667, which matches index 3 within the
    // tolerance.
    for (int f = 0; f < 5; ++f)
        if (std::fabs(phi - kFractions[f]) < 0.01f)
            return f;
    return -1;
}

void BuildInterpolationTable(int taps, float* window, float* table)
{
    // The window has 12 * taps + 1 points at twelfth-sample spacing, so 40 taps need 481 points.
    const int w = 12 * taps;
    for (int i = 0; i <= w; ++i)
        window[i] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * i / w));
    const int half = taps / 2;
    for (int t = 0; t < taps; ++t) {
        for (int f = 0; f < 5; ++f) {
            const double x = kFractions[f] - half + t;
            const double sinc = x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            // Tap t of fraction f takes the window at kFractionTwelfths[f] + 12t; with 40 taps the
            // largest index is 9 + 468 = 477.
            table[f * taps + t] = static_cast<float>(sinc * window[kFractionTwelfths[f] + 12 * t]);
        }
    }
}

i16 ToSample(float x)
{
    // Clamping before rounding also maps infinities to the range ends.
    if (std::isnan(x))
        return 0;
    if (x > 32767.0f)
        return 32767;
    if (x < -32768.0f)
        return -32768;
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
    const float r = x > 0.0f ? std::trunc(x + 0.5f) : std::trunc(x - 0.5f);
    if (r > 32767.0f)
        return 32767;
    if (r < -32768.0f)
        return -32768;
    return static_cast<i16>(r);
}

bool ScrubMemory(float* values, int n, float limit)
{
    for (int i = 0; i < n; ++i) {
        // The negated test also catches NaN, whose comparisons are false; one bad value clears the
        // whole memory.
        if (!(std::fabs(values[i]) <= limit)) {
            for (int j = 0; j < n; ++j)
                values[j] = 0.0f;
            return true;
        }
    }
    return false;
}

int ScrubMemories(std::initializer_list<MemorySpan> memories, float limit)
{
    int cleared = 0;
    for (const MemorySpan& m : memories)
        cleared += ScrubMemory(m.values, m.n, limit);
    return cleared;
}

} // namespace lp48
