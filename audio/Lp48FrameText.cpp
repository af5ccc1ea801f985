/*
 * Formats a stored frame as text. The frame is unpacked to fields, the delay codes are resolved to
 * delay-table indices, and each field is printed beside the table value it selects.
 */
#include "audio/Lp48FrameText.h"

#include "audio/Fs1016Tables.h"

#include <cstdio>
#include <numeric>

std::string PitchDelayText(int delayIndex)
{
    // A delay in twelfths is split into whole samples and a reduced fraction. For example, 656
    // gives 54 remainder 8, gcd 4, so "54 2/3".
    const int d12 = PitchDelayTwelfths(delayIndex);
    const int whole = d12 / 12;
    const int rest = d12 % 12;
    char text[32];
    if (rest == 0) {
        std::snprintf(text, sizeof text, "%d", whole);
    } else {
        const int g = std::gcd(rest, 12);
        std::snprintf(text, sizeof text, "%d %d/%d", whole, rest / g, 12 / g);
    }
    return text;
}

std::string DescribeFrame(const Lp48Frame& frame)
{
    const Fs1016Tables& t = Fs1016();
    u16 bits[Lp48Frame::kBits];
    UnpackBits(frame.words, bits);
    Lp48Fields f;
    ReadFields(bits, f);
    i32 codeToIndex[256];
    for (int i = 0; i < 256; ++i)
        codeToIndex[t.delayCode[i]] = i;
    int delayIndex[4];
    ResolveDelayIndices(f, codeToIndex, delayIndex);

    std::string out;
    char line[256];
    out += "  lsp_index";
    for (int i = 0; i < 10; ++i) {
        std::snprintf(line, sizeof line, " %d", f.lspIndex[i]);
        out += line;
    }
    out += "\n  lsp_hz";
    for (int i = 0; i < 10; ++i) {
        // The modulo keeps an index read from the stream inside quantiser i's levels.
        std::snprintf(line, sizeof line, " %d", t.lspLevels[i][f.lspIndex[i] % t.lspLevelCount[i]]);
        out += line;
    }
    out += "\n";
    for (int s = 0; s < 4; ++s) {
        std::snprintf(line, sizeof line,
                      "  subframe %d: delay_field=%d delay_index=%d delay=%s pitch_gain_index=%d pitch_gain=%.3f"
                      " code_vector=%d code_gain_index=%d code_gain=%.0f\n",
                      s + 1, f.delayField[s], delayIndex[s], PitchDelayText(delayIndex[s]).c_str(), f.pitchGainIndex[s],
                      t.pitchGain[f.pitchGainIndex[s]], f.codeVectorField[s] + 1, f.codeGainIndex[s],
                      t.codeVectorGain[f.codeGainIndex[s]]);
        out += line;
    }
    // The six reserved positions 138..143 are bits 5..0 of word 8.
    std::snprintf(line, sizeof line, "  reserved=%d\n", (frame.words[8] & 0x3F));
    out += line;
    return out;
}
