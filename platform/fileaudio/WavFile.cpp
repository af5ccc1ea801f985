/*
 * Reads and writes RIFF WAVE files of PCM audio through stdio. WavReader::Open walks the chunks
 * after the 12-byte RIFF header and checks each one against the file size. It keeps the first 16
 * bytes of a PCM fmt chunk and stops at the first data chunk that follows, leaving the stream on
 * the samples. Read then hands the samples out in whole frames and closes the file once they run
 * out. WavWriter writes a fixed 44-byte header followed by the data and rewrites the header after
 * every Append, so the sizes on disk match what has been written. When asked to append, it uses a
 * WavReader to check the existing file's format and layout first.
 */
#include "platform/fileaudio/WavFile.h"

#include <algorithm>
#include <cstring>

#include "platform/core/LittleEndian.h"

namespace pel {

namespace {

// Little-endian: 0x11223344 is stored as the bytes 44 33 22 11.
void Put32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<u8>(v >> (8 * i));
}
void Put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

// On success the stream is rewound, so the caller reads from byte 0; a failed seek gives -1.
long FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(f);
    std::rewind(f);
    return size;
}

// The 44 bytes are the 12-byte RIFF header, the 24-byte fmt chunk with a 16-byte body, and the
// 8-byte data chunk header.
const size_t kHeaderBytes = 44;

}  // namespace

WavReader::~WavReader() {
    if (file_)
        std::fclose(file_);
}

bool WavReader::Open(const std::string& path) {
    // Any earlier file is closed first, so a reader can be opened again.
    if (file_)
        std::fclose(file_);
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    long size = FileSize(file_);
    u8 head[12];
    // The size < 12 test also covers the -1 returned by a failed FileSize.
    if (size < 12 || std::fread(head, 1, 12, file_) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    bool haveFormat = false;
    long pos = 12;
    // Each chunk needs its whole 8-byte header inside the file.
    while (pos + 8 <= size) {
        u8 chunk[8];
        if (std::fseek(file_, pos, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file_) != 8)
            break;
        u32 length = Le32(chunk + 4);
        long body = pos + 8;
        // The comparison is done in 64 bits so that a huge length cannot wrap; size - body is
        // never negative because pos + 8 <= size.
        if (static_cast<u64>(length) > static_cast<u64>(size - body))
            break;  // a chunk that runs past the end of the file
        // An fmt chunk shorter than 16 bytes is skipped. Bytes past the first 16 are ignored and
        // are stepped over by the position update.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            u8 f[16];
            if (std::fread(f, 1, 16, file_) != 16)
                break;
            format_.wFormatTag = Le16(f);
            format_.nChannels = Le16(f + 2);
            format_.nSamplesPerSec = Le32(f + 4);
            format_.nAvgBytesPerSec = Le32(f + 8);
            format_.nBlockAlign = Le16(f + 12);
            format_.wBitsPerSample = Le16(f + 14);
            format_.cbSize = 0;
            // A later fmt chunk replaces an earlier one. A data chunk met while haveFormat is
            // false, such as one before any fmt chunk or after a non-PCM one, is skipped like any
            // other chunk.
            haveFormat = format_.wFormatTag == WAVE_FORMAT_PCM && format_.nBlockAlign > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // A trailing partial frame is dropped: a length of 1001 with nBlockAlign 4 gives 1000.
            dataBytes_ = length / format_.nBlockAlign * format_.nBlockAlign;
            left_ = dataBytes_;
            // Only the 8-byte chunk header has been read, so the stream is at the chunk's body.
            return true;  // positioned at the data
        }
        // Chunks are padded to an even length: a 15-byte chunk at pos 12 puts the next chunk at 12
        // + 8 + 15 + 1 = 36.
        pos = body + static_cast<long>(length) + (length & 1);
    }
    std::fclose(file_);
    file_ = nullptr;
    return false;
}

long WavReader::Read(void* to, size_t max) {
    if (file_ && left_ > 0) {
        const size_t frame = format_.nBlockAlign;
        // The request is rounded down to whole frames: max 1000, left 4000 and frame 6 give 996.
        const size_t want = std::min<size_t>(max, left_) / frame * frame;
        if (want == 0)
            return -1;  // no room for a whole frame
        const size_t got = std::fread(to, 1, want, file_) / frame * frame;
        if (got > 0) {
            left_ -= static_cast<u32>(got);
            return static_cast<long>(got);
        }
        // A read that yields no whole frame is taken as the end of the data.
        left_ = 0;
    }
    // Everything has been taken: the file is let go.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    return -1;
}

WavWriter::~WavWriter() {
    if (file_)
        std::fclose(file_);
}

bool WavWriter::Open(const std::string& path, const WAVEFORMATEX& format, bool append) {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    // cbSize is cleared so that the 16-byte comparison and the header describe only plain PCM
    // fields.
    format_ = format;
    format_.cbSize = 0;
    dataBytes_ = 0;
    if (append) {
        WavReader existing;
        // The first 16 bytes of the two format structures are compared; the reader closes its own
        // handle when it goes out of scope at the end of this block.
        if (existing.Open(path) && std::memcmp(&existing.Format(), &format_, 16) == 0) {
            dataBytes_ = existing.DataBytes();
            file_ = std::fopen(path.c_str(), "r+b");
            // Only a plain file written by us (header of 44 bytes, data last)
            // is appended to; anything else is started anew.
            if (file_ && FileSize(file_) == static_cast<long>(kHeaderBytes + dataBytes_))
                return std::fseek(file_, 0, SEEK_END) == 0;
            // A mismatch in size or layout falls through and recreates the file from nothing.
            if (file_)
                std::fclose(file_);
            file_ = nullptr;
            dataBytes_ = 0;
        }
    }
    // "wb" truncates any existing file, and the header is written at once with dataBytes_ 0.
    file_ = std::fopen(path.c_str(), "wb");
    return file_ && WriteHeader();
}

bool WavWriter::WriteHeader() {
    u8 h[kHeaderBytes];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own field: 4 for "WAVE", 24 for the fmt chunk and
    // 8 for the data header, plus the data; 1000 data bytes give 1036.
    Put32(h + 4, 36 + dataBytes_);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, format_.wFormatTag);
    Put16(h + 22, format_.nChannels);
    Put32(h + 24, format_.nSamplesPerSec);
    Put32(h + 28, format_.nAvgBytesPerSec);
    Put16(h + 32, format_.nBlockAlign);
    Put16(h + 34, format_.wBitsPerSample);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes_);
    // The header is rewritten at offset 0 and the stream then goes back to the end, so the next
    // Append continues the data; the flush keeps the file on disk consistent after each call.
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, file_) == sizeof h &&
           std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
}

bool WavWriter::Append(const void* data, size_t bytes) {
    // The limit keeps 36 + dataBytes_ + bytes within 32 bits, so the RIFF size field cannot wrap.
    if (!file_ || bytes > 0xFFFFFFFFu - 36 - dataBytes_)
        return false;
    if (std::fwrite(data, 1, bytes, file_) != bytes)
        return false;
    // dataBytes_ grows only after a full write, and the header is then rewritten to match it.
    dataBytes_ += static_cast<u32>(bytes);
    return WriteHeader();
}

}  // namespace pel
