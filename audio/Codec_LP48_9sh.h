// The 4.8 kbit/s CELP speech codec: 240 samples at 8000 Hz, 16-bit mono, to
// nine 16-bit words and back. One instance keeps one running state: it is
// used by one thread at a time, and an instance that compresses should not
// also decompress.
#pragma once

#include "audio/AudioCodec.h"
#include "audio/Lp48State.h"

class Codec_LP48_9sh : public IAudioCodec {
public:
    Codec_LP48_9sh() = default;
    virtual ~Codec_LP48_9sh() = default;
    Codec_LP48_9sh(const Codec_LP48_9sh&) = delete;
    Codec_LP48_9sh& operator=(const Codec_LP48_9sh&) = delete;

    i16 CompressedSize(i16 samples) override;
    i16 FrameSamplesIn() override;
    i16 FrameSamplesOut() override;
    i16 FrameWords() override;

    void Compress(u16* words, const i16* samples, i16 n) override;
    void CompressFrame(u16* words, const i16* samples) override;

    void Decompress(i16* samples, const u16* words, i16 n) override;
    void DecompressFrame(i16* samples, const u16* words) override;
    void DecompressFrameOwnBuffer(const i16** samples, u16* count, const u16* words) override;

    // The running state, open to the measuring tool and to tests.
    Lp48State& State() { return state; }

private:
    Lp48State state;
    i16 ownBuffer[Lp48Frame::kSamples] = {};
};
