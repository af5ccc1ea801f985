// A block of recorded speech: one 18-byte frame of the CELP codec, 240 samples
// (30 ms) of 8000 Hz 16-bit mono sound, with its wave envelope. Record 0x10:
// the type byte, the envelope, the nine frame words.
#pragma once

#include "document/BlQKSound.h"

class BlQK_LP48 : public BlQKSound {
public:
    static constexpr i32 kSamples = 240;
    static constexpr u32 kFrameWords = 9;

    u16 frame[kFrameWords] = {};

    // Format index 0, no points; the caller fills the frame.
    explicit BlQK_LP48(ISizeAccount* owner);
    // From a recorded buffer, compressed with the recording codec. A buffer
    // of fewer than 240 samples is padded with silence.
    BlQK_LP48(const i16* samples, i32 n, ISizeAccount* owner);
    // Record 0x10 after its type byte; a failed read clears the good flag.
    BlQK_LP48(IRdStream& s, ISizeAccount* owner);

    // Record 0x10 after its type byte; null when it is short or damaged.
    static BlQK_LP48* ReadRecord(IRdStream& s, ISizeAccount* owner);
    // The older format's 18 frame bytes alone.
    static BlQK_LP48* ReadFrameOnly(IRdStream& s, ISizeAccount* owner);
    // The body reader's reader of type 0x10: ReadRecord without an owner
    // (the content the block is inserted into becomes its owner).
    static BlQK* ReadPayload(IRdStream& s);

    BlQK* Clone() const override;
    const u16* FrameForEnvelope() const override { return frame; }
    u32 GetTypeCode() const override { return BlQKType::kLp48; }
    u32 GetStoredSize() const override { return envelope.StoredSize() + 19; }
    bool Write(IWrStream* s) override;
    void PaintWave(u32 from, u32 to, const POINT* origin, i32 above, i32 height, i32 unused, const CharStyle* style,
                   const StyleParagr* paragraphStyle, GrCont* gc) override;
    bool ApplyDisplayStyle(const CharStyle* style) override;
    i32 GetDurationNumerator() const override { return 3; }
    u32 GetDurationDenominator() const override { return 100; }

    i32 GetSampleCount() override { return kSamples; }
    bool DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) override;
    bool Decode(const WaveFormatRecord** format, i16* buffer, u16* count) override;
    i32 GetMaxSamples() override { return kSamples; }

private:
    BlQK_LP48(const BlQK_LP48& source);
    bool ReadFrame(IRdStream& s);
};
