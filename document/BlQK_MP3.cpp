/*
 * Creates MP3 sound blocks from an import stream or a stored record, writes them back, and decodes
 * each frame for playback. FromNextFrame decodes one frame into a shared scratch buffer and keeps
 * the frame's raw words; later playback decodes again from those words. Decode passes up to four
 * MP3 blocks that directly precede this one in the chain as preroll, so the decoder can rebuild
 * its state before the frame itself. The lock order is documentLock before the decoder lock.
 * DecodeWithEnvelope leaves the decoder lock before the envelope is rebuilt.
 */
#include "document/BlQK_MP3.h"

#include <cstdlib>
#include <cstring>

#include "audio/CodecSet.h"
#include "audio/WaveFormatRecord.h"
#include "document/ElementPainting.h"
#include "document/ElementReaders.h"
#include "document/SoundDecoderLock.h"
#include "foundation/CountedLength.h"
#include "foundation/Requirement.h"

namespace {

// One scratch buffer serves every import. It is used only while FromNextFrame holds the decoder
// lock.
i16* Scratch() {
    static i16 scratch[BlQK_MP3::kScratchValues];
    return scratch;
}

}  // namespace

BlQK_MP3* BlQK_MP3::FromNextFrame(InterfDataStream* stream, u8 formatIndex, ISizeAccount* owner) {
    if (codecSet == nullptr) return nullptr;
    // The new block's envelope takes documentLock, so it is taken first.
    DocumentLockScope document;
    CriticalSectionGuard decoder(SoundDecoderLock());
    i16* scratch = Scratch();
    // Cleared on every call, so a short decode leaves zeros after its samples.
    std::memset(scratch, 0, sizeof(i16) * kScratchValues);
    u32* rawCopy = nullptr;
    u16 rawSize = 0;
    const i32 bytes = codecSet->Mp3Decoder()->DecodeFrame(stream, scratch, &rawCopy, &rawSize);
    // A decode of 99 bytes or fewer, including a failure, yields no block. The raw copy the
    // decoder may have allocated is freed here, because no block takes it.
    if (bytes <= 99) {
        delete[] rawCopy;
        return nullptr;
    }
    // The new block takes ownership of rawCopy.
    return new BlQK_MP3(bytes, scratch, rawSize, rawCopy, formatIndex, owner);
}

// bytes counts PCM bytes. For example, 4608 bytes give 2304 values and 1152 samples per channel.
// wordCount rounds rawSize plus the 4 header bytes up to whole words: a rawSize of 413 gives (413
// + 7) / 4 = 105.
BlQK_MP3::BlQK_MP3(i32 bytes, const i16* samples, u16 rawSize, u32* rawWords, u8 formatIndex, ISizeAccount* owner)
    : BlQKSound(formatIndex, owner, bytes / 2, samples),
      samplesPerChannel(static_cast<i16>(bytes / 4)),
      wordCount(static_cast<i16>((rawSize + 7) / 4)),
      raw(rawWords) {
    partCode_ = "BEMP3_11";
}

BlQK_MP3::BlQK_MP3(IRdStream& s, ISizeAccount* owner) : BlQKSound(WaveFormatData::kNoFormat, owner) {
    partCode_ = "BEMP3_11";
    // The read order is the format index, the envelope, the word count, the words, and the samples
    // per channel. Each failure clears good and stops.
    WaveFormatData::Read(s);
    if (!s.good) return;
    if (!envelope.envelope.Read(s)) {
        s.good = 0;
        return;
    }
    u8 b[2];
    if (!s.Read(b, 2)) {
        s.good = 0;
        return;
    }
    const i16 n = static_cast<i16>(b[0] | (b[1] << 8));
    // The count is a signed little-endian 16-bit value, so any count with the top bit set is
    // rejected. At most 32767 words are read.
    if (n < 0) {
        s.good = 0;
        return;
    }
    // The words are taken as they arrive, so a damaged count fails like a
    // short read before the block allocates for it.
    u8* bytes = static_cast<u8*>(ReadIntoNewBuffer(s, u64(n) * 4, 0));
    // A zero count may give a null buffer, which is not an error.
    if (n != 0 && bytes == nullptr) {
        s.good = 0;
        return;
    }
    // One zeroed word is allocated beyond the count, as the copy constructor also does, so raw is
    // set even for an empty frame.
    raw = new u32[n + 1]();
    for (i32 i = 0; i < n; ++i) {
        const u8* w = bytes + 4 * i;
        raw[i] = u32(w[0]) | u32(w[1]) << 8 | u32(w[2]) << 16 | u32(w[3]) << 24;
    }
    std::free(bytes);
    wordCount = n;
    if (!s.Read(b, 2)) {
        s.good = 0;
        return;
    }
    samplesPerChannel = static_cast<i16>(b[0] | (b[1] << 8));
}

BlQK_MP3::BlQK_MP3(const BlQK_MP3& source)
    : BlQKSound(source), samplesPerChannel(source.samplesPerChannel), wordCount(source.wordCount) {
    // The copy gets its own buffer, so each block frees only its own words in the destructor.
    raw = new u32[wordCount + 1]();
    if (wordCount > 0) std::memcpy(raw, source.raw, sizeof(u32) * wordCount);
}

BlQK_MP3::~BlQK_MP3() { delete[] raw; }

BlQK_MP3* BlQK_MP3::ReadRecord(IRdStream& s, ISizeAccount* owner) {
    return ReadOrNull<BlQK_MP3>(s, owner);
}

BlQK* BlQK_MP3::ReadPayload(IRdStream& s) { return ReadRecord(s, nullptr); }


BlQK* BlQK_MP3::Clone() const { return new BlQK_MP3(*this); }

bool BlQK_MP3::Write(IWrStream* s) {
    if (!WriteTypeByte(s) || !WaveFormatData::Write(*s) || !envelope.Write(*s)) return false;
    // The count and each word are written low byte first, matching the reader. GetStoredSize's 6
    // counts the type byte, the format index, and the two 2-byte fields.
    const u8 n[2] = {static_cast<u8>(wordCount), static_cast<u8>(u16(wordCount) >> 8)};
    if (!s->Write(n, 2)) return false;
    for (i32 i = 0; i < wordCount; ++i) {
        const u8 w[4] = {static_cast<u8>(raw[i]), static_cast<u8>(raw[i] >> 8), static_cast<u8>(raw[i] >> 16),
                         static_cast<u8>(raw[i] >> 24)};
        if (!s->Write(w, 4)) return false;
    }
    const u8 spc[2] = {static_cast<u8>(samplesPerChannel), static_cast<u8>(u16(samplesPerChannel) >> 8)};
    return s->Write(spc, 2);
}

// The wave is shown only while the envelope has points.
bool BlQK_MP3::ApplyDisplayStyle(const CharStyle*) { return envelope.HasPoints(); }

// A bound on the samples the buffer must take, chosen by rate: 11025 gives 1000, 22050 gives 2000,
// and 44100 gives 4000.
i32 BlQK_MP3::GetMaxSamples() {
    const u16 rate = GetSamplesPerSec();
    if (rate <= 12000) return 1000;
    if (rate <= 24000) return 2000;
    return 4000;
}

bool BlQK_MP3::Decode(const WaveFormatRecord** format, i16* buffer, u16* count) {
    *format = Format();
    *count = 0;
    // The frames before this one in the chain, oldest first, so that the bit
    // reservoir is filled when the frame is decoded on its own.
    Mp3StoredFrame earlier[kPreroll];
    u32 n = 0;
    // Counts back only over unbroken MP3 blocks, stopping at the first other element or after
    // four.
    for (BlQK* e = prev; e != nullptr && n < kPreroll && e->GetTypeCode() == BlQKType::kMp3; e = e->prev) ++n;
    BlQK* e = prev;
    // Filled from the newest backward into the highest slots, so earlier[0] is the oldest. With
    // three MP3 blocks before this one, prev goes into slot 2 and prev->prev->prev into slot 0.
    for (u32 i = n; i > 0; --i, e = e->prev) {
        const BlQK_MP3* b = static_cast<const BlQK_MP3*>(e);
        earlier[i - 1] = {b->raw, u32(b->wordCount)};
    }
    i32 bytes = 0;
    {
        CriticalSectionGuard decoder(SoundDecoderLock());
        // Without a codec set, bytes stays 0, so count is 0 and the call still returns true.
        if (codecSet != nullptr)
            bytes = codecSet->Mp3Decoder()->DecodeFromMemory(earlier, n, raw, u32(wordCount), buffer);
    }
    *count = static_cast<u16>(bytes / 2);
    return true;
}

bool BlQK_MP3::DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) {
    // The decoder lock is left before the envelope takes the document lock.
    Decode(format, buffer, count);
    // The envelope uses the sample count that Decode actually produced, so an empty decode
    // rebuilds it from zero samples.
    envelope.RebuildFromSamples(*count, buffer, (*format)->Format()->nChannels, (*format)->Format()->wBitsPerSample);
    return true;
}
