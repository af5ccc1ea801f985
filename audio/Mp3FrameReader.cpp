/*
 * Reads MPEG audio frames from a stream into two buffers that take turns, each with 512 bytes in
 * front of the body so that earlier data can be copied there. ReadFrame tries the next four bytes
 * as a header and, when they fail, Resynchronise slides forward one byte at a time and accepts a
 * candidate only once the header after it also decodes; that header is kept in pending_ for the
 * next call. SetPointer places the bit reader before the current frame's main data, and GetBits,
 * GetBitsFast and Get1Bit then take bits most significant first while bitsLeft_ counts down.
 */
#include "audio/Mp3FrameReader.h"

#include <cstring>

// nextBuffer_ starts at 0, so the first ReadBody moves current_ to buffers_[0] and previous_ to
// buffers_[1].
Mp3FrameReader::Mp3FrameReader(InterfDataStream* stream)
    : stream_(stream), current_(buffers_[1]), previous_(buffers_[0]), bytePtr_(buffers_[1] + kReservoirSize) {}

void Mp3FrameReader::SetStream(InterfDataStream* stream) {
    stream_ = stream;
    hasPending_ = false;
}

bool Mp3FrameReader::Decode(const u8* window, Mp3FrameHeader* frame, Mp3HeaderValues* values) const {
    return DecodeMp3Header(Mp3HeaderValue(window), frame, values);
}

bool Mp3FrameReader::ReadFrame(u32** rawCopy, u16* rawSize) {
    // Runs before the buffers switch: the frame read last gets the 512 bytes ending at its main
    // data copied from the older frame, so that once it becomes previous_ the bytes in front of
    // its body continue the stream for the next SetPointer.
    SetPointer(kReservoirSize);
    // The body size of the frame read last, which ReadBody is about to make previous_; the
    // SetPointer call above still used the older value.
    previousBodySize_ = frame_.bodySize;

    if (!stream_)
        return false;
    u8 window[4];
    // A header confirmed by Resynchronise is used without reading the stream.
    if (hasPending_) {
        std::memcpy(window, pending_, 4);
        hasPending_ = false;
    } else if (stream_->ReadAvailable(window, 4) != 4) {
        return false;
    }
    Mp3FrameHeader frame;
    Mp3HeaderValues values;
    if (Decode(window, &frame, &values)) {
        if (!ReadBody(window, frame, values))
            return false;
        if (rawCopy)
            MakeRawCopy(rawCopy, rawSize);
        return true;
    }
    return Resynchronise(window, rawCopy, rawSize);
}

bool Mp3FrameReader::Resynchronise(u8* window, u32** rawCopy, u16* rawSize) {
    Mp3FrameHeader frame;
    Mp3HeaderValues values;
    for (;;) {
        do {
            // Drops the oldest byte and appends one; reaching the end of the stream ends the
            // search with false.
            std::memmove(window, window + 1, 3);
            if (stream_->ReadAvailable(window + 3, 1) != 1)
                return false;
        } while (!Decode(window, &frame, &values));

        // Each candidate's body is read, and the buffers switch, before the header after it is
        // checked.
        if (!ReadBody(window, frame, values))
            return false;
        u8 next[4];
        if (stream_->ReadAvailable(next, 4) != 4)
            return false;
        Mp3FrameHeader nextFrame;
        Mp3HeaderValues nextValues;
        if (Decode(next, &nextFrame, &nextValues)) {
            std::memcpy(pending_, next, 4);
            hasPending_ = true;
            if (rawCopy)
                MakeRawCopy(rawCopy, rawSize);
            return true;
        }
        // Not confirmed: slide on from the header that failed.
        std::memcpy(window, next, 4);
    }
}

bool Mp3FrameReader::ReadBody(const u8* header, const Mp3FrameHeader& frame, const Mp3HeaderValues& values) {
    // The two buffers alternate, so previous_ always holds the frame read just before.
    previous_ = current_;
    current_ = buffers_[nextBuffer_];
    nextBuffer_ ^= 1;
    std::memcpy(header_, header, 4);
    frame_ = frame;
    values_ = values;
    u8* body = current_ + kReservoirSize;
    if (i32(stream_->ReadAvailable(body, u32(frame.bodySize))) != frame.bodySize) {
        // Nothing of a partial body counts as a frame.
        frame_.bodySize = 0;
        // A short body leaves nothing readable: bitsLeft_ 0 makes every bit read return 0, and
        // BodySize() reports 0.
        bytePtr_ = body;
        bitIndex_ = 0;
        bitsLeft_ = 0;
        return false;
    }
    bytePtr_ = body;
    bitIndex_ = 0;
    bitsLeft_ = frame.bodySize * 8;
    return true;
}

void Mp3FrameReader::MakeRawCopy(u32** rawCopy, u16* rawSize) const {
    // Four header bytes plus the body, rounded up to whole words: a 413-byte body needs (413 + 7)
    // / 4 = 105 words, whose last 3 bytes the value-initialising new[] zeroes; release the copy
    // with delete[].
    const u32 words = u32(frame_.bodySize + 7) / 4;
    u32* raw = new u32[words]();
    u8* bytes = reinterpret_cast<u8*>(raw);
    std::memcpy(bytes, header_, 4);
    std::memcpy(bytes + 4, current_ + kReservoirSize, size_t(frame_.bodySize));
    *rawCopy = raw;
    if (rawSize)
        *rawSize = u16(frame_.bodySize);
}

void Mp3FrameReader::SetPointer(i32 backstep) {
    if (backstep < 0)
        backstep = 0;
    if (backstep > kReservoirSize)
        backstep = kReservoirSize;
    u8* mainData = current_ + kReservoirSize + values_.sideInfoSize;
    u8* dest = mainData - backstep;
    if (backstep != 0) {
        // The previous body's last backstep bytes; where the body was shorter,
        // the bytes before it in its buffer (its own reservoir copy).
        const u8* src = previous_ + kReservoirSize + previousBodySize_ - backstep;
        // Example: with a 200-byte previous body and backstep 300, the copy starts 100 bytes
        // before that body, in the reservoir bytes copied there earlier.
        std::memmove(dest, src, size_t(backstep));
    }
    bytePtr_ = dest;
    bitIndex_ = 0;
    // The copied bytes become readable as part of the current frame.
    bitsLeft_ += backstep * 8;
}

u32 Mp3FrameReader::GetBits(i16 n) {
    if (n <= 0 || n > 16)
        return 0;
    bitsLeft_ -= n;
    if (bitsLeft_ < 0)
        return 0;
    // With bitIndex_ at most 7 and n at most 16, the 23 bits needed fit in a 24-bit window, which
    // may read up to two bytes past the last wanted bit; e.g. bitIndex_ 5 and n 12 advance two
    // bytes and leave bitIndex_ at 1.
    u32 window = (u32(bytePtr_[0]) << 16) | (u32(bytePtr_[1]) << 8) | u32(bytePtr_[2]);
    window = (window << bitIndex_) & 0xFFFFFFu;
    const u32 result = window >> (24 - n);
    bitIndex_ += n;
    bytePtr_ += bitIndex_ >> 3;
    bitIndex_ &= 7;
    return result;
}

u32 Mp3FrameReader::GetBitsFast(i16 n) {
    if (n <= 0 || n > 9)
        return 0;
    bitsLeft_ -= n;
    if (bitsLeft_ < 0)
        return 0;
    // n at most 9 plus bitIndex_ at most 7 fit in this 16-bit window.
    u32 window = (u32(bytePtr_[0]) << 8) | u32(bytePtr_[1]);
    window = (window << bitIndex_) & 0xFFFFu;
    const u32 result = window >> (16 - n);
    bitIndex_ += n;
    bytePtr_ += bitIndex_ >> 3;
    bitIndex_ &= 7;
    return result;
}

u32 Mp3FrameReader::Get1Bit() {
    bitsLeft_ -= 1;
    if (bitsLeft_ < 0)
        return 0;
    const u32 result = (u32(bytePtr_[0]) >> (7 - bitIndex_)) & 1u;
    if (++bitIndex_ == 8) {
        bitIndex_ = 0;
        ++bytePtr_;
    }
    return result;
}
