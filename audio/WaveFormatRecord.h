// WaveFormatRecord: the owner of one WAVEFORMATEX on the heap, and its fixed
// 18-byte stored form. A format is identified by its first 16 bytes (every
// field but cbSize); extra bytes are never compared, copied or written.
#pragma once

#include "foundation/ByteStreams.h"
#include "win/mmsystem.h"

class WaveFormatRecord {
public:
    static constexpr u32 kStoredSize = 18;
    static constexpr u32 kIdentitySize = 16;

    // A record from fields, with room for cbSize extra bytes (zeroed) that the
    // caller may fill through ExtraBytes().
    WaveFormatRecord(u16 formatTag, u16 channels, u32 samplesPerSec, u32 avgBytesPerSec,
                     u16 blockAlign, u16 bitsPerSample, u16 cbSize);
    // A record with room for extraBytes further bytes; every field is 0.
    explicit WaveFormatRecord(u16 extraBytes);
    // Copies the first 16 bytes; the copy has cbSize 0 and no extra bytes.
    WaveFormatRecord(const WaveFormatRecord& other);
    WaveFormatRecord& operator=(const WaveFormatRecord& other);
    ~WaveFormatRecord();

    WAVEFORMATEX* Format() { return reinterpret_cast<WAVEFORMATEX*>(block_); }
    const WAVEFORMATEX* Format() const { return reinterpret_cast<const WAVEFORMATEX*>(block_); }
    u8* ExtraBytes() { return block_ + kStoredSize; }
    // Bytes held: 18 plus the room for extra bytes given at construction.
    u32 BlockSize() const { return blockSize_; }

    bool Equals(const WaveFormatRecord& other) const;
    // Format tag PCM and bytes per second from rate, channels and whole bytes
    // per sample; the other fields stay.
    void MakePcm();
    u32 StoredSize() const { return kStoredSize; }
    // Sets cbSize to 0 and writes the 18 bytes in one call.
    bool Write(IWrStream& stream);
    // Reads 18 bytes and passes over cbSize further bytes; the record comes
    // back with cbSize 0, owned by the caller. Null when the stream ends early.
    static WaveFormatRecord* Read(IRdStream& stream);

private:
    u8* block_;
    u32 blockSize_;
};

// The default wave format of the system: PCM, 1 channel, 8000 samples per
// second, 16 bits. Null before start-up creates it.
extern WaveFormatRecord* defaultWaveFormat;
// Creates the default wave format once and returns it.
WaveFormatRecord* EnsureDefaultWaveFormat();
