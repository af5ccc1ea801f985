/*
 * Implements the codec interfaces by cutting runs into whole Lp48Frame frames and handing each
 * frame to the one state object, for compression and decompression alike.
 */
#include "audio/Codec_LP48_9sh.h"

#include "foundation/Requirement.h"

i16 Codec_LP48_9sh::CompressedSize(i16 samples)
{
    // Each whole frame of samples gives kWords words; a negative count gives 0.
    Requirement(samples % Lp48Frame::kSamples == 0, "Cdce1 ");
    if (samples < 0)
        return 0;
    return static_cast<i16>(samples / Lp48Frame::kSamples * Lp48Frame::kWords);
}

i16 Codec_LP48_9sh::FrameSamplesIn()
{
    return Lp48Frame::kSamples;
}

i16 Codec_LP48_9sh::FrameSamplesOut()
{
    return Lp48Frame::kSamples;
}

i16 Codec_LP48_9sh::FrameWords()
{
    return Lp48Frame::kWords;
}

void Codec_LP48_9sh::Compress(u16* words, const i16* samples, i16 n)
{
    Requirement(n >= 0 && n % Lp48Frame::kSamples == 0, "CdcC1 ");
    // The loop stops after the last whole frame, advancing the output by one frame's words each
    // time.
    for (int done = 0; done + Lp48Frame::kSamples <= n; done += Lp48Frame::kSamples) {
        state.CompressFrame(words, samples + done);
        words += Lp48Frame::kWords;
    }
}

void Codec_LP48_9sh::CompressFrame(u16* words, const i16* samples)
{
    state.CompressFrame(words, samples);
}

void Codec_LP48_9sh::Decompress(i16* samples, const u16* words, i16 n)
{
    Requirement(n >= 0 && n % Lp48Frame::kWords == 0, "CdcD1 ");
    for (int done = 0; done + Lp48Frame::kWords <= n; done += Lp48Frame::kWords) {
        state.DecompressFrame(samples, words + done);
        samples += Lp48Frame::kSamples;
    }
}

void Codec_LP48_9sh::DecompressFrame(i16* samples, const u16* words)
{
    state.DecompressFrame(samples, words);
}

void Codec_LP48_9sh::DecompressFrameOwnBuffer(const i16** samples, u16* count, const u16* words)
{
    // ownBuffer is reused on every call, so each result overwrites the previous one.
    state.DecompressFrame(ownBuffer, words);
    *samples = ownBuffer;
    *count = static_cast<u16>(FrameSamplesOut());
}
