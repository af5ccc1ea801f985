// Reading and writing RIFF WAVE files of PCM audio.
#pragma once

#include <cstdio>
#include <string>

#include "win/mmsystem.h"

namespace pel {

// Reads the PCM data of a WAVE file. Every size in the file is checked
// against the bytes present; a damaged file fails to open.
class WavReader {
public:
    WavReader() = default;
    ~WavReader();
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    // False when the file is missing, not a WAVE file, damaged, or not PCM.
    bool Open(const std::string& path);
    const WAVEFORMATEX& Format() const { return format_; }
    u32 DataBytes() const { return dataBytes_; }
    // Copies up to `max` bytes of data (whole frames); -1 at the end, when
    // the file is closed: a reader that has given all its data holds no file.
    long Read(void* to, size_t max);

private:
    std::FILE* file_ = nullptr;
    WAVEFORMATEX format_{};
    u32 dataBytes_ = 0;
    u32 left_ = 0;
};

// Writes a WAVE file whose header always describes the data written so far.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates the file anew, or, with `append`, adds to an existing file of
    // the same format (a file of another format is started anew).
    bool Open(const std::string& path, const WAVEFORMATEX& format, bool append);
    bool Append(const void* data, size_t bytes);
    u32 DataBytes() const { return dataBytes_; }

private:
    bool WriteHeader();

    std::FILE* file_ = nullptr;
    WAVEFORMATEX format_{};
    u32 dataBytes_ = 0;
};

}  // namespace pel
