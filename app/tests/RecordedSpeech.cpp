/*
 * Reads the committed raw speech as little-endian 16-bit samples, builds and parses RIFF WAVE byte
 * strings, and runs samples through one fresh Codec_LP48_9sh coder and decoder, frame by frame. It
 * also checks a process's open descriptors under /proc for a file and polls that check until a
 * deadline.
 */
#include "RecordedSpeech.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "audio/Codec_LP48_9sh.h"
#include "foundation/testsupport/TempDir.h"

std::vector<i16> Speech() {
    const std::string bytes = ReadWholeFile("../../audio/tests/data/speech_low.raw");
    // Two bytes per sample, so an odd trailing byte is dropped.
    std::vector<i16> pcm(bytes.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = i16(u8(bytes[2 * i]) | (u8(bytes[2 * i + 1]) << 8));
    return pcm;
}

std::string WaveFile(const std::vector<i16>& pcm) {
    std::string b;
    auto u16le = [&](u32 v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); };
    auto u32le = [&](u32 v) { u16le(v & 0xFFFF); u16le(v >> 16); };
    const u32 data = u32(pcm.size() * 2);
    b += "RIFF";
    // The RIFF size is 36 header bytes after it plus the data: 240 samples give 480 data bytes and
    // 516 here.
    u32le(36 + data);
    b += "WAVEfmt ";
    u32le(16);
    u16le(1);      // PCM
    u16le(1);      // mono
    u32le(8000);   // samples per second
    u32le(16000);  // bytes per second
    u16le(2);      // block align
    u16le(16);     // bits per sample
    b += "data";
    u32le(data);
    for (i16 s : pcm)
        u16le(u16(s));
    return b;
}

std::vector<i16> WaveSamples(const std::string& path) {
    const std::string b = ReadWholeFile(path);
    std::vector<i16> pcm;
    // Skips "RIFF", its size and "WAVE" to reach the first chunk.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const u32 size = u32(u8(b[at + 4])) | u32(u8(b[at + 5])) << 8 | u32(u8(b[at + 6])) << 16 |
                         u32(u8(b[at + 7])) << 24;
        if (b.compare(at, 4, "data") == 0) {
            // A data size past the file's end is clipped, so a cut-short file yields only the
            // whole samples it holds.
            const size_t end = std::min(b.size(), at + 8 + size_t(size));
            for (size_t i = at + 8; i + 1 < end; i += 2)
                pcm.push_back(i16(u8(b[i]) | (u8(b[i + 1]) << 8)));
            break;
        }
        // Odd-sized chunks carry a pad byte: a size of 5 advances 14 bytes.
        at += 8 + size + (size & 1);
    }
    return pcm;
}

std::vector<i16> RoundTrip(const std::vector<i16>& pcm, std::vector<std::vector<u16>>* frames) {
    Codec_LP48_9sh coder, decoder;
    std::vector<i16> out(pcm.size());
    // Samples after the last whole frame stay zero in out and add no entry to frames: 500 samples
    // give two frames and 20 zeros.
    for (size_t f = 0; f + kSpeechFrame <= pcm.size(); f += kSpeechFrame) {
        std::vector<u16> words(size_t(coder.FrameWords()));
        coder.CompressFrame(words.data(), pcm.data() + f);
        decoder.DecompressFrame(out.data() + f, words.data());
        frames->push_back(words);
    }
    return out;
}

bool Holds(pid_t pid, const std::string& path) {
    const std::filesystem::path file = std::filesystem::canonical(path);
    std::error_code ec;
    // With the error code, a process that is gone leaves the loop empty and yields false;
    // canonical throws if the file is missing.
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (std::filesystem::read_symlink(e.path(), ec) == file)
            return true;
    return false;
}

bool AwaitLetGo(pid_t pid, const std::string& path, std::chrono::steady_clock::time_point end) {
    while (std::chrono::steady_clock::now() < end) {
        if (!Holds(pid, path))
            return true;
        // Polls every 20 ms.
        usleep(20 * 1000);
    }
    return false;
}
