// A block of imported MP3 sound: one MPEG audio Layer III frame as its raw
// words, the samples per channel it decodes to and its wave envelope. Record
// 0x11: type byte, format index, envelope, i16 word count n, 4n raw bytes,
// u16 samples per channel.
#pragma once

#include "document/BlQKSound.h"

class InterfDataStream;

class BlQK_MP3 : public BlQKSound {
public:
    // Earlier frames decoded (their sound dropped) before a frame on its own.
    static constexpr u32 kPreroll = 4;
    // The importer's scratch buffer.
    static constexpr u32 kScratchValues = 20000;

    i16 samplesPerChannel = 0;
    i16 wordCount = 0;
    u32* raw = nullptr;

    // The importer's factory: decodes the next frame of the stream opened on
    // the process's MP3 decoder; null when none decodes to more than 99 bytes.
    // Takes documentLock, then the decoder lock (the new block's envelope
    // needs the former).
    static BlQK_MP3* FromNextFrame(InterfDataStream* stream, u8 formatIndex, ISizeAccount* owner);
    // From a decoded frame: bytes of PCM in samples; raw (rawSize body bytes
    // after the 4 header bytes) is taken over.
    BlQK_MP3(i32 bytes, const i16* samples, u16 rawSize, u32* rawWords, u8 formatIndex, ISizeAccount* owner);
    // Record 0x11 after its type byte; a failed read clears the good flag.
    BlQK_MP3(IRdStream& s, ISizeAccount* owner);
    ~BlQK_MP3() override;

    static BlQK_MP3* ReadRecord(IRdStream& s, ISizeAccount* owner);
    // The body reader's reader of type 0x11: ReadRecord without an owner
    // (the content the block is inserted into becomes its owner).
    static BlQK* ReadPayload(IRdStream& s);

    BlQK* Clone() const override;
    u32 GetTypeCode() const override { return BlQKType::kMp3; }
    u32 GetStoredSize() const override { return 6 + 4 * u32(wordCount) + envelope.StoredSize(); }
    bool Write(IWrStream* s) override;
    bool ApplyDisplayStyle(const CharStyle* style) override;
    i32 GetDurationNumerator() const override { return samplesPerChannel; }
    u32 GetDurationDenominator() const override { return GetSamplesPerSec(); }

    i32 GetSampleCount() override { return GetChannels() * samplesPerChannel; }
    bool DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) override;
    bool Decode(const WaveFormatRecord** format, i16* buffer, u16* count) override;
    i32 GetMaxSamples() override;

private:
    BlQK_MP3(const BlQK_MP3& source);
};
