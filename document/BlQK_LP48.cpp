/*
 * Builds, stores and decodes speech blocks, each holding one codec frame of nine 16-bit words.
 * Recorded samples are padded to 240 and compressed by the process's recording codec. In stored
 * records the frame follows the envelope as little-endian words. Decode runs the playback decoder
 * under the sound decoder lock. DecodeWithEnvelope rebuilds the envelope from the decoded samples
 * only after that lock is released. Without a codec set, recording leaves the frame zeroed and
 * playback yields silence.
 */
#include "document/BlQK_LP48.h"

#include <algorithm>
#include <cstring>

#include "audio/CodecSet.h"
#include "audio/WaveFormatRecord.h"
#include "document/CharStyle.h"
#include "document/ElementReaders.h"
#include "document/SoundDecoderLock.h"
#include "foundation/Requirement.h"

namespace {

// A recorded buffer as the codec reads it: always 240 samples, the missing
// ones silent.
struct PaddedSamples {
    // Zero-filled, so samples past n stay silent. At most 240 samples are copied, and a null
    // pointer or a non-positive n leaves the whole buffer silent.
    i16 values[BlQK_LP48::kSamples] = {};
    PaddedSamples(const i16* samples, i32 n) {
        if (samples != nullptr && n > 0)
            std::memcpy(values, samples, sizeof(i16) * std::min(n, BlQK_LP48::kSamples));
    }
};

// A full buffer is used as it is. A short one uses the padded copy, which lives only until the end
// of the full expression that made it.
const i16* Padded(const i16* samples, i32 n, PaddedSamples&& storage) {
    return n >= BlQK_LP48::kSamples ? samples : storage.values;
}

}  // namespace

BlQK_LP48::BlQK_LP48(ISizeAccount* owner) : BlQKSound(0, owner) {}

BlQK_LP48::BlQK_LP48(const i16* samples, i32 n, ISizeAccount* owner)
    : BlQKSound(0, owner, kSamples, Padded(samples, n, PaddedSamples(samples, n))) {
    Requirement(n == kSamples, "BLP48_00");
    PaddedSamples padded(samples, n);
    // The base took its samples from a temporary copy that no longer exists, so a second padded
    // copy feeds the compressor.
    const i16* values = n >= kSamples ? samples : padded.values;
    // Without a codec set, the frame stays all zero.
    if (codecSet != nullptr) codecSet->RecordCompr()->CompressFrame(frame, values);
}

BlQK_LP48::BlQK_LP48(IRdStream& s, ISizeAccount* owner) : BlQKSound(0, s, owner) {
    // Clearing good marks the stream as failed, so the caller can drop this block.
    if (!ReadFrame(s)) s.good = 0;
}

BlQK_LP48::BlQK_LP48(const BlQK_LP48& source) : BlQKSound(source) {
    index = 0;
    std::memcpy(frame, source.frame, sizeof frame);
}

bool BlQK_LP48::ReadFrame(IRdStream& s) {
    u8 bytes[2 * kFrameWords];
    if (!s.Read(bytes, sizeof bytes)) return false;
    // Each word is two bytes, low byte first: bytes 0x34 0x12 give 0x1234.
    for (u32 i = 0; i < kFrameWords; ++i) frame[i] = static_cast<u16>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return true;
}

BlQK_LP48* BlQK_LP48::ReadRecord(IRdStream& s, ISizeAccount* owner) {
    return ReadOrNull<BlQK_LP48>(s, owner);
}

// The older format has no envelope, so the block is made with none and only the 18 frame bytes are
// read. A short read deletes the block and returns null.
BlQK_LP48* BlQK_LP48::ReadFrameOnly(IRdStream& s, ISizeAccount* owner) {
    BlQK_LP48* b = new BlQK_LP48(owner);
    if (!b->ReadFrame(s)) {
        delete b;
        return nullptr;
    }
    return b;
}

BlQK* BlQK_LP48::ReadPayload(IRdStream& s) { return ReadRecord(s, nullptr); }


BlQK* BlQK_LP48::Clone() const { return new BlQK_LP48(*this); }

bool BlQK_LP48::Write(IWrStream* s) {
    // The layout mirrors ReadFrame: 1 type byte plus 18 frame bytes makes the 19 in GetStoredSize,
    // and the envelope adds its own stored size.
    if (!WriteTypeByte(s) || !envelope.Write(*s)) return false;
    u8 bytes[2 * kFrameWords];
    for (u32 i = 0; i < kFrameWords; ++i) {
        bytes[2 * i] = static_cast<u8>(frame[i]);
        bytes[2 * i + 1] = static_cast<u8>(frame[i] >> 8);
    }
    return s->Write(bytes, sizeof bytes);
}

void BlQK_LP48::PaintWave(u32 from, u32 to, const POINT* origin, i32 above, i32 height, i32, const CharStyle* style,
                          const StyleParagr*, GrCont* gc) {
    if (ApplyDisplayStyle(style) && from != to) PaintEnvelope(origin, above, height, true, style, gc);
}

// PaintWave draws nothing when the style's level is zero or the range is empty.
bool BlQK_LP48::ApplyDisplayStyle(const CharStyle* style) { return envelope.ApplyLevelFromStyle(style) != 0; }

bool BlQK_LP48::Decode(const WaveFormatRecord** format, i16* buffer, u16* count) {
    *format = EnsureDefaultWaveFormat();
    {
        // Decoding goes through the shared codec set, so it is serialised under this lock.
        CriticalSectionGuard decoder(SoundDecoderLock());
        if (codecSet != nullptr)
            codecSet->PlaybackDecompr()->DecompressFrame(buffer, frame);
        else
            std::memset(buffer, 0, sizeof(i16) * kSamples);
    }
    *count = kSamples;
    return true;
}

bool BlQK_LP48::DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) {
    // The decoder lock is left before the envelope takes the document lock.
    Decode(format, buffer, count);
    // The envelope is rebuilt from all 240 decoded samples, using the default format's channel
    // count and sample width.
    envelope.RebuildFromSamples(kSamples, buffer, (*format)->Format()->nChannels, (*format)->Format()->wBitsPerSample);
    return true;
}
