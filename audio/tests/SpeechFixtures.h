// Helpers shared by the codec tests: the committed speech fixtures and
// whole-stream coding.
#pragma once

#include "audio/Codec_LP48_9sh.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

inline std::string TestDataPath(const std::string& name)
{
    const char* dir = std::getenv("PELMARET_TEST_DATA");
    return std::string(dir ? dir : "data") + "/" + name;
}

// Signed 16-bit little-endian samples; empty when the file cannot be read.
inline std::vector<i16> LoadRawSpeech(const std::string& name)
{
    std::vector<i16> pcm;
    FILE* f = std::fopen(TestDataPath(name).c_str(), "rb");
    if (!f)
        return pcm;
    unsigned char b[2];
    while (std::fread(b, 1, 2, f) == 2)
        pcm.push_back(static_cast<i16>(b[0] | (b[1] << 8)));
    std::fclose(f);
    return pcm;
}

inline std::unique_ptr<Codec_LP48_9sh> NewCodec()
{
    return std::make_unique<Codec_LP48_9sh>();
}

// Codes whole frames of pcm with the given codec, one frame after another.
inline std::vector<Lp48Frame> EncodeAll(Codec_LP48_9sh& codec, const std::vector<i16>& pcm)
{
    std::vector<Lp48Frame> frames(pcm.size() / Lp48Frame::kSamples);
    for (size_t k = 0; k < frames.size(); ++k)
        codec.CompressFrame(frames[k].words, &pcm[k * Lp48Frame::kSamples]);
    return frames;
}

inline std::vector<i16> DecodeAll(Codec_LP48_9sh& codec, const std::vector<Lp48Frame>& frames)
{
    std::vector<i16> pcm(frames.size() * Lp48Frame::kSamples);
    for (size_t k = 0; k < frames.size(); ++k)
        codec.DecompressFrame(&pcm[k * Lp48Frame::kSamples], frames[k].words);
    return pcm;
}
