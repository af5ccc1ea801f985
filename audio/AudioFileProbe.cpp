/*
 * Probes an audio stream before import. Probe slides a 4-byte window one byte at a time until it
 * meets a RIFF header, an ID3v2 tag, a WAVE format chunk or an MPEG Layer III frame header. ID3v2
 * tags are skipped, and RIFF WAVE headers are stepped over. ProbeWave reads the format chunk and
 * walks the chunks to the data. ProbeMpeg checks that frames chain and reads the ID3v1 tag. Both
 * set kind, format and dataPosition, and leave the stream there; probed becomes 1 only when the
 * branch succeeds.
 */
#include "audio/AudioFileProbe.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "audio/Id3Genres.h"
#include "audio/Mp3FrameHeader.h"
#include "foundation/DebugDump.h"

namespace {

// The copy is made with new[] and terminated, so unterminated fixed-size fields work too; the
// owner frees it with delete[].
char* CopyText(const char* text, size_t length) {
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// Reads an n-byte little-endian value; false at the end of the stream.
bool ReadLe(IStreamRead& stream, u32 bytes, u32* value) {
    // The buffer is zeroed, so a 2-byte read leaves the upper bytes 0. For example, the bytes 0x44
    // 0xAC give 44100.
    u8 b[4] = {};
    if (!stream.ReadRecord(b, i32(bytes)))
        return false;
    *value = u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
    return true;
}

bool Is(const u8* window, const char* id) { return std::memcmp(window, id, 4) == 0; }

// A text field of an ID3v1 tag: up to its first zero byte or its end.
size_t FieldLength(const u8* field, size_t size) {
    // If the field has no zero byte, the whole field is used; a 30-byte title without one gives
    // 30.
    const void* zero = std::memchr(field, 0, size);
    return zero ? size_t(static_cast<const u8*>(zero) - field) : size;
}

constexpr u32 kWaveFormatSize = 16;
constexpr u32 kId3v1Size = 128;

}  // namespace

// Returns the body size plus the 4 header bytes. Headers that are not Layer III, or frames larger
// than kMp3MaxBodySize, give -1.
i32 Mp3LayerIIIFrameSize(const u8* header, i32* channels, i32* frequency) {
    Mp3FrameHeader f;
    Mp3HeaderValues v;
    if (!DecodeMp3Header(Mp3HeaderValue(header), &f, &v) || f.layer != 3)
        return -1;
    const i32 size = f.bodySize + 4;
    if (size > kMp3MaxBodySize)
        return -1;
    if (channels)
        *channels = f.channels;
    if (frequency)
        *frequency = v.frequency;
    return size;
}

AudioFileInfo::AudioFileInfo(IStreamRead& stream) { Probe(stream); }

AudioFileInfo::~AudioFileInfo() {
    for (u32 i = 0; i < tagCount_; ++i) {
        delete[] tags[i].name;
        delete[] tags[i].value;
    }
    delete[] tags;
    delete format;
}

// Duplicates are found by a linear scan. The array grows by two slots: the new tag and a null pair
// that keeps the end marker. Old entries are copied pointer by pointer, so their texts are moved,
// not duplicated.
bool AudioFileInfo::AddTag(const char* name, const char* value) {
    for (u32 i = 0; i < tagCount_; ++i)
        if (strcasecmp(tags[i].name, name) == 0)
            return false;
    AudioTag* grown = new AudioTag[tagCount_ + 2];
    for (u32 i = 0; i < tagCount_; ++i)
        grown[i] = tags[i];
    grown[tagCount_] = {CopyText(name, std::strlen(name)), CopyText(value, std::strlen(value))};
    grown[tagCount_ + 1] = {nullptr, nullptr};
    delete[] tags;
    tags = grown;
    ++tagCount_;
    return true;
}

bool AudioFileInfo::DumpTags() {
    if (tagCount_ == 0)
        return false;
    for (u32 i = 0; i < tagCount_; ++i)
        TraceLine("%s %s\n", tags[i].name, tags[i].value);
    return true;
}

// filled == 0 means the window must be refilled with 4 fresh bytes; otherwise the window drops its
// first byte and reads one more. Any failed read or seek ends the probe with kind unchanged.
void AudioFileInfo::Probe(IStreamRead& stream) {
    u8 window[4];
    u32 filled = 0;
    for (;;) {
        if (filled == 0) {
            if (!stream.ReadRecord(window, 4))
                return;
            filled = 4;
        } else {
            std::memmove(window, window + 1, 3);
            if (!stream.ReadRecord(window + 3, 1))
                return;
        }

        // After "RIFF", the size field is skipped and the type is read. For WAVE, the window
        // refills from the next chunk's id.
        if (Is(window, "RIFF")) {
            u8 type[4];
            if (!stream.SeekBy(4) || !stream.ReadRecord(type, 4))
                return;
            if (Is(type, "WAVE")) {
                filled = 0;
                continue;
            }
            // Scan on from the size field, the window holding the type.
            if (!stream.SeekBy(-8))
                return;
            std::memcpy(window, type, 4);
            continue;
        }
        // ID3v2 needs a major version above 1. The 2 version and flag bytes are skipped, and the
        // size uses 7 bits per byte: 00 00 02 01 gives 2 << 7 | 1 = 257 bytes skipped.
        if (window[0] == 'I' && window[1] == 'D' && window[2] == '3' && window[3] > 1) {
            u8 size[4];
            if (!stream.SeekBy(2) || !stream.ReadRecord(size, 4))
                return;
            const u32 skip = (u32(size[0]) << 21) | (u32(size[1]) << 14) | (u32(size[2]) << 7) | u32(size[3]);
            if (!stream.SeekBy(i32(skip)))
                return;
            filled = 0;
            continue;
        }
        if (Is(window, "fmt ")) {
            kind = kRiffWave;
            if (ProbeWave(stream))
                probed = 1;
            return;
        }
        // The window has just been read, so the frame header starts 4 bytes before the stream's
        // position.
        if (Mp3LayerIIIFrameSize(window, nullptr, nullptr) > 0) {
            kind = kMpegAudio;
            if (ProbeMpeg(stream, window, stream.Tell() - 4))
                probed = 1;
            return;
        }
    }
}

// Five successive frames must chain: each header's size skips its body and leads to the next
// header. Any mismatch or short read gives false, with format already set.
bool AudioFileInfo::ProbeMpeg(IStreamRead& stream, const u8* header, u64 headerOffset) {
    i32 frameChannels = 0;
    i32 size = Mp3LayerIIIFrameSize(header, &frameChannels, &frequency);
    dataPosition = headerOffset;
    // The decoder always writes stereo.
    channels = 2;
    delete format;
    // The arguments are, in order: tag, 2 channels, the first frame's frequency, 0 average bytes,
    // block alignment 4, 16 bits and no extra bytes.
    format = new WaveFormatRecord(WAVE_FORMAT_MPEGLAYER3, 2, u32(frequency), 0, 4, 16, 0);

    u8 window[4];
    std::memcpy(window, header, 4);
    for (int i = 0; i < 5; ++i) {
        size = Mp3LayerIIIFrameSize(window, nullptr, nullptr);
        if (size < 0 || !stream.SeekBy(size - 4) || !stream.ReadRecord(window, 4))
            return false;
    }
    ReadId3v1(stream);
    return stream.SeekTo(dataPosition);
}

void AudioFileInfo::ReadId3v1(IStreamRead& stream) {
    // Reads an ID3v1 tag from the last 128 bytes if they begin with "TAG". AddTag copies each
    // value, so the temporary copy is freed at once.
    const u64 end = stream.SeekEnd();
    u8 tag[kId3v1Size];
    if (end < kId3v1Size || !stream.SeekTo(end - kId3v1Size) || !stream.ReadRecord(tag, kId3v1Size) ||
        std::memcmp(tag, "TAG", 3) != 0)
        return;
    struct Field {
        const char* name;
        u32 offset, size;
    } const fields[] = {
        {"Title", 3, 30}, {"Artist", 33, 30}, {"Album", 63, 30}, {"Year", 93, 4}, {"Comment", 97, 30},
    };
    for (const Field& f : fields) {
        char* value = CopyText(reinterpret_cast<const char*>(tag + f.offset), FieldLength(tag + f.offset, f.size));
        AddTag(f.name, value);
        delete[] value;
    }
    const u8* comment = tag + 97;
    // A zero comment byte 28 followed by a nonzero byte 29 marks the ID3v1.1 track number.
    if (comment[28] == 0 && comment[29] != 0) {
        char track[8];
        std::snprintf(track, sizeof track, "%d", comment[29]);
        AddTag("Track", track);
    }
    // The genre is byte 127, named through Id3GenreName.
    AddTag("Genre", Id3GenreName(tag[127]));
}

// Reads the chunk size and the 16 fixed little-endian fields of the format chunk; a chunk shorter
// than 16 bytes is refused.
bool AudioFileInfo::ProbeWave(IStreamRead& stream) {
    u32 chunkSize = 0, tag = 0, channelCount = 0, rate = 0, avgBytes = 0, blockAlign = 0, bits = 0;
    if (!ReadLe(stream, 4, &chunkSize) || chunkSize < kWaveFormatSize)
        return false;
    if (!ReadLe(stream, 2, &tag) || !ReadLe(stream, 2, &channelCount) || !ReadLe(stream, 4, &rate) ||
        !ReadLe(stream, 4, &avgBytes) || !ReadLe(stream, 2, &blockAlign) || !ReadLe(stream, 2, &bits))
        return false;
    // No sound has 0 channels or 0 samples per second; a bit depth derived
    // from such a format would divide by zero.
    if (channelCount == 0 || rate == 0)
        return false;
    // A missing bit depth is derived from the byte rate: 176400 × 8 / 44100 / 2 = 16. It is 16
    // when the byte rate is 0, and capped at 0xFFFF.
    if (bits == 0) {
        const u64 derived = avgBytes ? u64(avgBytes) * 8 / rate / channelCount : 16;
        bits = derived > 0xFFFF ? 0xFFFF : u32(derived);
    }

    // Whatever follows the fixed 16 bytes must fit SeekBy's signed 32 bits.
    u32 remaining = chunkSize - kWaveFormatSize;
    if (remaining > 0x7FFFFFFFu)
        return false;
    u32 extra = 0;
    // The extra size is read only when at least 2 bytes remain, and it is clamped to what the
    // chunk holds. A chunk of 18 leaves 0 after the size is read, so extra becomes 0.
    if (remaining >= 2) {
        if (!ReadLe(stream, 2, &extra))
            return false;
        remaining -= 2;
        if (extra > remaining)
            extra = remaining;
    }
    delete format;
    format = new WaveFormatRecord(u16(tag), u16(channelCount), rate, avgBytes, u16(blockAlign), u16(bits),
                                  u16(extra));
    if (extra && !stream.ReadRecord(format->ExtraBytes(), i32(extra)))
        return false;
    remaining -= extra;
    // Chunks are padded to an even size, the format chunk too.
    remaining += chunkSize & 1;
    if (remaining && !stream.SeekBy(i32(remaining)))
        return false;

    // Chunks are skipped, pad byte included, until "data". The stream then stands just after the
    // data chunk's header, which is the data position. A zero or oversized chunk size ends the
    // walk as well.
    for (;;) {
        u8 id[4];
        u32 size = 0;
        if (!stream.ReadRecord(id, 4) || !ReadLe(stream, 4, &size))
            break;
        if (Is(id, "data") || size == 0 || size > 0x7FFFFFFFu)
            break;
        const u32 padded = size + (size & 1);
        if (padded > 0x7FFFFFFFu || !stream.SeekBy(i32(padded)))
            break;
    }
    // A walk that ran past the end leaves the data position at the end.
    const u64 walked = stream.Tell();
    const u64 end = stream.SeekEnd();
    dataPosition = walked < end ? walked : end;
    return stream.SeekTo(dataPosition);
}
