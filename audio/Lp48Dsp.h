// Signal-processing building blocks shared by the speech encoder and decoder. Filter
// memories keep their newest value in element 0.
#pragma once

#include <initializer_list>

#include "win/types.h"

namespace lp48 {

constexpr int kOrder = 10;

// First five samples of the impulse response of the encoder's fixed
// weighting filter, used by both of its searches.
inline constexpr float kWeightingResponse[5] = {1.0f, 0.88f, 0.5952f, 0.32512f, 0.143401f};

// LSPs of the four subframes: the previous frame's and this frame's mixed
// 7/8 + 1/8, 5/8 + 3/8, 3/8 + 5/8, 1/8 + 7/8.
void InterpolateLsp(const float prev[kOrder], const float cur[kOrder], float out[4][kOrder]);

// Input high-pass (and the decoder's output high-pass): zero section
// 0.902 - 1.804 z^-1 + 0.902 z^-2, then poles 1.7927426, -0.81583983.
void HighPass(float* x, int n, float zeroMem[3], float poleMem[3]);

// y[n] = x[n] - sum a_k y[n-k], in place; mem holds past outputs.
void SynthesisFilter(const float a[kOrder + 1], float* x, int n, float mem[kOrder + 1]);
// y[n] = sum a_k x[n-k] with a_0 = 1, in place; mem holds past inputs.
void AnalysisFilter(const float a[kOrder + 1], float* x, int n, float mem[kOrder + 1]);
// The encoder's fixed weighting: y[n] = x[n] + 0.88 y[n-1] - 0.1792 y[n-2]
// - 0.04096 y[n-3], in place.
void WeightingFilter(float* x, int n, float mem[kOrder + 1]);

// Predictor A(z) = 1 + sum a_k z^-k from ten ascending line spectral
// frequencies (fractions of the sampling rate).
void LspToPredictor(const float lsp[kOrder], float a[kOrder + 1]);

// Levinson-Durbin recursion from the autocorrelation r[0..10] into a[0..10]
// (a[0] = 1). The recursion stops at the first order whose prediction error
// is not positive (a constant or a pure tone reach an exact predictor early);
// the coefficients found so far are kept and the rest are 0. Returns the
// order reached.
int LevinsonDurbin(const double r[kOrder + 1], float a[kOrder + 1]);

// First reflection coefficient of a[0..10] by the step-down recursion, signed
// so that 1 - 0.9 z^-1 gives 0.9; 0 when the recursion is not stable.
float FirstReflection(const float a[kOrder + 1]);

// The five fractional delays (1/4, 1/3, 1/2, 2/3, 3/4): index of the fraction
// within 0.01 of phi, or -1.
int FractionIndex(float phi);

// Windowed-sinc interpolation table of the given number of taps for each of
// the five fractions, table[f * taps + t]; window gets 12 * taps + 1 Hamming
// samples.
void BuildInterpolationTable(int taps, float* window, float* table);

// Rounds half away from zero and clamps to the 16-bit range; a value that is
// not a number gives 0.
i16 ToSample(float x);

// Clears a memory whose values are not finite or beyond limit; returns true
// when it did.
bool ScrubMemory(float* values, int n, float limit);

// One memory of the coder's state: its values and how many there are.
struct MemorySpan {
    float* values;
    int n;
};

// ScrubMemory on each memory in turn; returns how many it cleared.
int ScrubMemories(std::initializer_list<MemorySpan> memories, float limit);

// The largest magnitude a filter memory or excitation history reaches in any
// sensible use is far below this.
constexpr float kMemoryLimit = 1.0e6f;
constexpr float kPowerLimit = 1.0e12f;

} // namespace lp48
