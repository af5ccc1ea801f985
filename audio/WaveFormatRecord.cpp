/*
 * Keeps a WAVEFORMATEX in a zero-filled heap block and converts it to and from an 18-byte
 * little-endian stored form. The first 16 bytes are the format's identity: equality, copying and
 * assignment touch only those bytes, and cbSize is forced to 0 whenever bytes are copied, written
 * or read back. Extra bytes exist only in records built with room for them.
 */
#include "audio/WaveFormatRecord.h"

#include <cstring>

WaveFormatRecord* defaultWaveFormat = nullptr;

namespace {

// Stored fields go low byte first, whatever the host byte order.
void PutU16(u8* p, u16 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
}
void PutU32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = u8(v >> (8 * i));
}
u16 GetU16(const u8* p) { return u16(p[0] | (p[1] << 8)); }
u32 GetU32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

}  // namespace

WaveFormatRecord::WaveFormatRecord(u16 formatTag, u16 channels, u32 samplesPerSec, u32 avgBytesPerSec,
                                   u16 blockAlign, u16 bitsPerSample, u16 cbSize)
    : WaveFormatRecord(cbSize) {
    WAVEFORMATEX* f = Format();
    f->wFormatTag = formatTag;
    f->nChannels = channels;
    f->nSamplesPerSec = samplesPerSec;
    f->nAvgBytesPerSec = avgBytesPerSec;
    f->nBlockAlign = blockAlign;
    f->wBitsPerSample = bitsPerSample;
    f->cbSize = cbSize;
}

WaveFormatRecord::WaveFormatRecord(u16 extraBytes)
    : block_(new u8[kStoredSize + extraBytes]()), blockSize_(kStoredSize + extraBytes) {}

WaveFormatRecord::WaveFormatRecord(const WaveFormatRecord& other) : WaveFormatRecord(u16(0)) {
    // Only the 16 identity bytes are copied; cbSize stays 0 from the zero-filled block.
    std::memcpy(block_, other.block_, kIdentitySize);
}

WaveFormatRecord& WaveFormatRecord::operator=(const WaveFormatRecord& other) {
    if (this != &other) {
        // The target keeps its own block size; cbSize is reset because no extra bytes come across.
        std::memcpy(block_, other.block_, kIdentitySize);
        Format()->cbSize = 0;
    }
    return *this;
}

WaveFormatRecord::~WaveFormatRecord() { delete[] block_; }

bool WaveFormatRecord::Equals(const WaveFormatRecord& other) const {
    return std::memcmp(block_, other.block_, kIdentitySize) == 0;
}

void WaveFormatRecord::MakePcm() {
    WAVEFORMATEX* f = Format();
    f->wFormatTag = WAVE_FORMAT_PCM;
    // Example: 8000 Hz, 1 channel, 16 bits gives 8000 * 1 * 2 = 16000. Bits round down to whole
    // bytes, so 12 bits counts as 1 byte.
    f->nAvgBytesPerSec = u32(f->nSamplesPerSec * f->nChannels * u32(f->wBitsPerSample / 8));
}

bool WaveFormatRecord::Write(IWrStream& stream) {
    WAVEFORMATEX* f = Format();
    // The record's own cbSize is cleared too, matching the 0 stored at offset 16.
    f->cbSize = 0;
    u8 bytes[kStoredSize];
    PutU16(bytes + 0, f->wFormatTag);
    PutU16(bytes + 2, f->nChannels);
    PutU32(bytes + 4, f->nSamplesPerSec);
    PutU32(bytes + 8, f->nAvgBytesPerSec);
    PutU16(bytes + 12, f->nBlockAlign);
    PutU16(bytes + 14, f->wBitsPerSample);
    PutU16(bytes + 16, 0);
    return stream.Write(bytes, kStoredSize);
}

WaveFormatRecord* WaveFormatRecord::Read(IRdStream& stream) {
    u8 bytes[kStoredSize];
    if (!stream.Read(bytes, kStoredSize))
        return nullptr;
    u16 extra = GetU16(bytes + 16);
    // Extra bytes are passed over, not kept, so a record that is read back never carries them.
    if (extra != 0 && !stream.Skip(extra))
        return nullptr;
    return new WaveFormatRecord(GetU16(bytes + 0), GetU16(bytes + 2), GetU32(bytes + 4), GetU32(bytes + 8),
                                GetU16(bytes + 12), GetU16(bytes + 14), 0);
}

WaveFormatRecord* EnsureDefaultWaveFormat() {
    if (!defaultWaveFormat)
        defaultWaveFormat = new WaveFormatRecord(WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0);
    return defaultWaveFormat;
}
