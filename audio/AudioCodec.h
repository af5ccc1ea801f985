// Interfaces of a frame-based audio codec. Sample and word counts are signed
// 16-bit values.
#pragma once

#include "win/types.h"

class IAudioCodecInfo {
public:
    // Words needed for n samples; n must be a multiple of the frame length.
    virtual i16 CompressedSize(i16 samples) = 0;
    virtual i16 FrameSamplesIn() = 0;
    virtual i16 FrameSamplesOut() = 0;
    virtual i16 FrameWords() = 0;

protected:
    ~IAudioCodecInfo() = default;
};

class IAudioCompr {
public:
    // Codes n samples (a multiple of the frame length) frame by frame.
    virtual void Compress(u16* words, const i16* samples, i16 n) = 0;
    // Codes one frame.
    virtual void CompressFrame(u16* words, const i16* samples) = 0;

protected:
    ~IAudioCompr() = default;
};

class IAudioDecompr {
public:
    // Decodes n words (a multiple of the frame size in words) frame by frame.
    virtual void Decompress(i16* samples, const u16* words, i16 n) = 0;
    // Decodes one frame.
    virtual void DecompressFrame(i16* samples, const u16* words) = 0;
    // Decodes one frame into the codec's own buffer and tells where it is and
    // how many samples it holds; the buffer is the same on every call.
    virtual void DecompressFrameOwnBuffer(const i16** samples, u16* count, const u16* words) = 0;

protected:
    ~IAudioDecompr() = default;
};

class IAudioCodec : public IAudioCodecInfo, public IAudioCompr, public IAudioDecompr {
protected:
    ~IAudioCodec() = default;
};
