// The encoder's adaptive codebook search: integer delays scored with a
// recursively updated filtered candidate, a check of the delay's
// submultiples, then the fractional neighbours of the choice.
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
constexpr float kSubmultipleRatio = 0.88f;

// Pitch candidates live in a buffer of 10 zeros, the 209 history samples and
// 60 places for the vector being built.
constexpr int kPitchBuffer = 279;
constexpr int kVectorAt = 219;
static_assert(N % 4 == 0);

// Correlation with the target and energy of a filtered candidate; e <= 0
// counts as 1.
void Score(const float* y, const float* target, float& gain, float& score)
{
    // Four independent partial sums keep the additions from waiting on
    // each other.
    double cs[4] = {};
    double es[4] = {};
    for (int n = 0; n < N; n += 4) {
        for (int i = 0; i < 4; ++i) {
            cs[i] += static_cast<double>(y[n + i]) * target[n + i];
            es[i] += static_cast<double>(y[n + i]) * y[n + i];
        }
    }
    const double c = (cs[0] + cs[1]) + (cs[2] + cs[3]);
    double e = (es[0] + es[1]) + (es[2] + es[3]);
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
    const float* taps = interp8 + 8 * (f < 0 ? 0 : f);
    for (int n = 0; n < N; ++n) {
        const float* src = x + kVectorAt + n - m - 4;
        float s = 0.0f;
        for (int t = 0; t < 8; ++t)
            s += taps[t] * src[t];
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
