#include "audio/Fs1016Tables.h"

#include "audio/Fs1016TableData.h"
#include "foundation/Requirement.h"

#include <cmath>
#include <cstdlib>

namespace {

// Delay ranges of the pitch delay table: first delay and step in twelfths
// of a sample, and the number of entries.
struct DelayRun {
    int first12;
    int step12;
    int count;
};
constexpr DelayRun kDelayRuns[] = {
    {20 * 12, 4, 18},   // 20 .. 25 2/3 in thirds
    {26 * 12, 3, 32},   // 26 .. 33 3/4 in quarters
    {34 * 12, 4, 138},  // 34 .. 79 2/3 in thirds
    {80 * 12, 12, 68},  // 80 .. 147 in whole samples
};

bool Shaped(const EmbeddedTable& t, int count)
{
    return t.count == count;
}

// Nearest table delay to d12 / k (all in twelfths); ties between two table
// delays go to the upper one when preferUpper is set.
int NearestDelayIndex(int d12, int k, bool preferUpper)
{
    int best = 0;
    int bestDist = std::abs(d12 - k * PitchDelayTwelfths(0));
    for (int i = 1; i < Fs1016Tables::kDelayCount; ++i) {
        const int dist = std::abs(d12 - k * PitchDelayTwelfths(i));
        if (dist < bestDist || (dist == bestDist && preferUpper)) {
            best = i;
            bestDist = dist;
        }
    }
    return best;
}

void BuildSubmultiples(Fs1016Tables& t)
{
    for (int j = 0; j < Fs1016Tables::kDelayCount; ++j) {
        const int d12 = PitchDelayTwelfths(j);
        t.submultipleCount[j] = 0;
        for (int k = 2; k <= 4; ++k) {
            if (d12 < 20 * 12 * k)
                break;
            // A delay exactly halfway between two table delays: the upper one
            // for d/4 and for d/2 of indices 71..191, the lower one otherwise.
            const bool preferUpper = k == 4 || (k == 2 && j >= 71 && j <= 191);
            t.submultiple[j][t.submultipleCount[j]++] = static_cast<u8>(NearestDelayIndex(d12, k, preferUpper));
        }
    }
}

Fs1016Tables BuildTables()
{
    Fs1016Tables t{};
    t.loaded = true;

    const EmbeddedTable& lsp = kEmbeddedLspLevels;
    if (lsp.rows == Fs1016Tables::kLspCount) {
        int at = 0;
        for (int i = 0; i < Fs1016Tables::kLspCount; ++i) {
            const int n = lsp.rowLengths[i];
            if (n < 1 || n > Fs1016Tables::kMaxLspLevels) {
                t.loaded = false;
                break;
            }
            t.lspLevelCount[i] = n;
            for (int j = 0; j < n; ++j)
                t.lspLevels[i][j] = static_cast<i16>(lsp.values[at++]);
        }
    } else {
        t.loaded = false;
    }

    for (int i = 0; i < Fs1016Tables::kDelayCount; ++i)
        t.pitchDelay[i] = static_cast<float>(PitchDelayTwelfths(i) / 12.0);

    if (Shaped(kEmbeddedPitchDelayCodes, Fs1016Tables::kDelayCount)) {
        for (int i = 0; i < Fs1016Tables::kDelayCount; ++i)
            t.delayCode[i] = static_cast<u8>(kEmbeddedPitchDelayCodes.values[i]);
    } else {
        t.loaded = false;
    }
    if (Shaped(kEmbeddedPitchGain, Fs1016Tables::kGainLevels) && Shaped(kEmbeddedCodeVectorGain, Fs1016Tables::kGainLevels)) {
        for (int i = 0; i < Fs1016Tables::kGainLevels; ++i) {
            t.pitchGain[i] = static_cast<float>(kEmbeddedPitchGain.values[i]);
            t.codeVectorGain[i] = static_cast<float>(kEmbeddedCodeVectorGain.values[i]);
        }
    } else {
        t.loaded = false;
    }
    if (Shaped(kEmbeddedStochasticCodebook, Fs1016Tables::kCodebookLength)) {
        for (int i = 0; i < Fs1016Tables::kCodebookLength; ++i)
            t.codebook[i] = static_cast<i8>(kEmbeddedStochasticCodebook.values[i]);
    } else {
        t.loaded = false;
    }

    BuildSubmultiples(t);
    Requirement(t.loaded, "FTbT1 ");
    return t;
}

} // namespace

int PitchDelayTwelfths(int index)
{
    for (const DelayRun& r : kDelayRuns) {
        if (index < r.count)
            return r.first12 + index * r.step12;
        index -= r.count;
    }
    return kDelayRuns[3].first12 + (kDelayRuns[3].count - 1) * kDelayRuns[3].step12;
}

bool IsIntegerDelay(float delay)
{
    return std::fabs(delay - std::trunc(delay)) < 0.0001f;
}

const Fs1016Tables& Fs1016()
{
    static const Fs1016Tables tables = BuildTables();
    return tables;
}
