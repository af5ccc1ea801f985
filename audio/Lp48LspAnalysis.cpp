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
