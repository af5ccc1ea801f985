// lp48: the speech codec on files. Raw sound is signed 16-bit little-endian
// mono at 8000 Hz; coded files are whole 18-byte frames.
//
//   lp48 encode in.raw out.lp48
//   lp48 decode [--raw-synthesis] in.lp48 out.raw
//   lp48 dump in.lp48
//
// A last partial frame of samples is coded with zeros after it. Output is
// written to a temporary file beside the target and renamed over it only when
// everything succeeded, so a failure leaves an existing file as it was.
#include "audio/Codec_LP48_9sh.h"
#include "audio/Lp48FrameText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: lp48 encode in.raw out.lp48\n"
                 "       lp48 decode [--raw-synthesis] in.lp48 out.raw\n"
                 "       lp48 dump in.lp48\n");
    return 2;
}

bool ReadFile(const char* path, std::vector<u8>& data)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "lp48: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    u8 buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        std::fprintf(stderr, "lp48: cannot read %s\n", path);
    return ok;
}

bool WriteFile(const char* path, const std::vector<u8>& data)
{
    const std::string temp = std::string(path) + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "lp48: cannot create %s: %s\n", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path) != 0) {
        std::fprintf(stderr, "lp48: cannot write %s: %s\n", path, std::strerror(errno));
        ok = false;
    } else if (!ok) {
        std::fprintf(stderr, "lp48: cannot write %s\n", temp.c_str());
    }
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

bool ReadFrames(const char* path, std::vector<Lp48Frame>& frames)
{
    std::vector<u8> data;
    if (!ReadFile(path, data))
        return false;
    if (data.size() % Lp48Frame::kBytes != 0) {
        std::fprintf(stderr, "lp48: %s holds %zu bytes, not a whole number of %d-byte frames\n", path, data.size(),
                     Lp48Frame::kBytes);
        return false;
    }
    for (size_t at = 0; at < data.size(); at += Lp48Frame::kBytes)
        frames.push_back(Lp48Frame::FromBytes(&data[at]));
    return true;
}

int Encode(const char* in, const char* out)
{
    std::vector<u8> data;
    if (!ReadFile(in, data))
        return 1;
    if (data.size() % 2 != 0) {
        std::fprintf(stderr, "lp48: %s holds an odd number of bytes, not 16-bit samples\n", in);
        return 1;
    }
    const size_t samples = data.size() / 2;
    const size_t frames = (samples + Lp48Frame::kSamples - 1) / Lp48Frame::kSamples;
    auto codec = std::make_unique<Codec_LP48_9sh>();
    std::vector<u8> coded;
    coded.reserve(frames * Lp48Frame::kBytes);
    for (size_t k = 0; k < frames; ++k) {
        i16 pcm[Lp48Frame::kSamples] = {};
        for (int n = 0; n < Lp48Frame::kSamples; ++n) {
            const size_t i = k * Lp48Frame::kSamples + n;
            if (i < samples)
                pcm[n] = static_cast<i16>(data[2 * i] | (data[2 * i + 1] << 8));
        }
        Lp48Frame frame;
        codec->CompressFrame(frame.words, pcm);
        u8 bytes[Lp48Frame::kBytes];
        frame.ToBytes(bytes);
        coded.insert(coded.end(), bytes, bytes + Lp48Frame::kBytes);
    }
    return WriteFile(out, coded) ? 0 : 1;
}

int Decode(const char* in, const char* out, bool rawSynthesis)
{
    std::vector<Lp48Frame> frames;
    if (!ReadFrames(in, frames))
        return 1;
    auto codec = std::make_unique<Codec_LP48_9sh>();
    codec->State().rawSynthesis = rawSynthesis;
    std::vector<u8> pcm;
    pcm.reserve(frames.size() * Lp48Frame::kSamples * 2);
    for (const Lp48Frame& frame : frames) {
        i16 samples[Lp48Frame::kSamples];
        codec->DecompressFrame(samples, frame.words);
        for (i16 s : samples) {
            pcm.push_back(static_cast<u8>(static_cast<u16>(s) & 0xFF));
            pcm.push_back(static_cast<u8>(static_cast<u16>(s) >> 8));
        }
    }
    return WriteFile(out, pcm) ? 0 : 1;
}

int Dump(const char* in)
{
    std::vector<Lp48Frame> frames;
    if (!ReadFrames(in, frames))
        return 1;
    for (size_t k = 0; k < frames.size(); ++k) {
        std::printf("frame %zu:", k);
        for (u16 w : frames[k].words)
            std::printf(" %04X", w);
        std::printf("\n%s", DescribeFrame(frames[k]).c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "encode") == 0)
        return Encode(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0)
        return Decode(argv[2], argv[3], false);
    if (argc == 5 && std::strcmp(argv[1], "decode") == 0 && std::strcmp(argv[2], "--raw-synthesis") == 0)
        return Decode(argv[3], argv[4], true);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
        return Dump(argv[2]);
    return Usage();
}
