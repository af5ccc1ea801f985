// Linear prediction of the encoder's frame and its line spectral
// frequencies: windowed autocorrelation, LPC to LSP conversion and the ordered
// scalar quantiser.
#include "audio/Fs1016Tables.h"
#include "audio/Lp48Dsp.h"
#include "audio/Lp48State.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace lp48;

namespace {

constexpr float kBandwidthExpansion = 0.994127f;

// P(f) or Q(f) of the LSP search: cos(11 pi f) + sum c_j cos((9 - 2j) pi f),
// or the same with sines.
// The multiples cos(n w) and sin(n w) come from one cosine and one sine by
// the Chebyshev recurrence x(n+1) = 2 cos(w) x(n) - x(n-1).
double LspPolynomial(const double c[5], double f, bool sine)
{
    const double w = std::numbers::pi * f;
    const double c1 = std::cos(w);
    double m[12];
    m[0] = sine ? 0.0 : 1.0;
    m[1] = sine ? std::sin(w) : c1;
    for (int n = 2; n <= 11; ++n)
        m[n] = 2.0 * c1 * m[n - 1] - m[n - 2];
    double v = m[11];
    for (int j = 0; j < 5; ++j)
        v += c[j] * m[9 - 2 * j];
    return v;
}

// A sign change of P or Q between lo and hi, with the polynomial's values at
// both ends.
struct LspBracket {
    double lo, hi, vLo, vHi;

    // Where the chord through the two ends crosses zero.
    double FalsePosition() const { return lo + (hi - lo) / (vLo - vHi) * vLo; }

    // Narrows the bracket at most `steps` times, each time to the midpoint
    // (bisect) or the false-position point, and stops once the value there
    // is within tolerance.
    void Narrow(const double c[5], bool sine, int steps, bool bisect, double tolerance)
    {
        for (int step = 0; step < steps; ++step) {
            const double x = bisect ? 0.5 * (lo + hi) : FalsePosition();
            const double v = LspPolynomial(c, x, sine);
            if (vLo * v > 0.0) {
                lo = x;
                vLo = v;
            } else {
                hi = x;
                vHi = v;
            }
            if (std::fabs(v) <= tolerance)
                break;
        }
    }
};

} // namespace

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
            LspBracket b{fLo, fHi, pLo, pHi};
            b.Narrow(p, false, 4, false, 1e-6);
            if (b.vLo * (b.vLo - b.vHi) == 0.0) {
                for (int i = 0; i < 10; ++i)
                    lsp[i] = (i + 1) * 0.04545f;
                lsp[10] = 0.5f;
                return;
            }
            lsp[2 * found] = static_cast<float>(b.FalsePosition());
            ++found;
        }
        fLo = fHi;
        pLo = pHi;
    }

    lsp[10] = 0.5f;
    for (int m = 1; m <= 5; ++m) {
        const double lo = lsp[2 * m - 2];
        const double hi = lsp[2 * m];
        LspBracket b{lo, hi, LspPolynomial(q, lo, true), LspPolynomial(q, hi, true)};
        b.Narrow(q, true, 15, true, 1e-6 * b.vLo);
        const double spread = b.vLo * (b.vLo - b.vHi);
        if (spread == 0.0 || !std::isfinite(spread)) {
            std::memcpy(lsp, convPrevLsp, sizeof(convPrevLsp));
            lsp[10] = 0.5f;
            return;
        }
        lsp[2 * m - 1] = static_cast<float>(b.FalsePosition());
    }
    std::memcpy(convPrevLsp, lsp, sizeof(convPrevLsp));
}

// Ten scalar quantisers, kept in ascending order as far as the neighbouring
// levels allow.
void QuantiseLspIndices(const float lsp[10], int idx[10])
{
    const Fs1016Tables& t = Fs1016();
    auto level = [&t](int i, int j) { return static_cast<float>(t.lspLevels[i][j]); };
    float f[10];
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
}

void Lp48State::QuantiseLsp()
{
    const Fs1016Tables& t = Fs1016();
    int idx[10];
    QuantiseLspIndices(lsp, idx);
    for (int i = 0; i < 10; ++i) {
        lspIndex[i] = idx[i];
        lsp[i] = t.lspLevels[i][idx[i]] / 8000.0f;
    }
}
