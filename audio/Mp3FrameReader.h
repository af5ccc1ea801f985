// Mp3FrameReader: finds MPEG audio frames in a byte stream, checks their
// headers, reads each body into one of two alternating buffers (512 bytes in,
// so that the bytes before it can hold Layer III reservoir data), hands out raw
// copies of frames and offers a bit reader over the current frame.
#pragma once

#include "audio/Mp3FrameHeader.h"
#include "foundation/ByteStreams.h"

class Mp3FrameReader {
public:
    static constexpr i32 kReservoirSize = 512;
    static constexpr i32 kBufferSize = kReservoirSize + kMp3MaxBodySize;

    explicit Mp3FrameReader(InterfDataStream* stream);
    Mp3FrameReader(const Mp3FrameReader&) = delete;
    Mp3FrameReader& operator=(const Mp3FrameReader&) = delete;

    // Replaces the stream; the buffers and the reservoir stay. A header read
    // ahead from the old stream is dropped.
    void SetStream(InterfDataStream* stream);
    InterfDataStream* Stream() const { return stream_; }

    // Reads the next frame. Where the stream is out of step the reader slides
    // byte by byte to a header and trusts that frame only when the header
    // after it is valid too; that header is kept for the next call, so no
    // frame is lost. With rawCopy, a new array (owned by the caller) receives
    // the frame's header and body in stream order, the bytes after the body in
    // its last word zeroed, and rawSize the body size.
    bool ReadFrame(u32** rawCopy, u16* rawSize);
    // A raw copy of the frame read last, as ReadFrame makes it.
    void MakeRawCopy(u32** rawCopy, u16* rawSize) const;

    // The frame read last.
    const Mp3FrameHeader& Frame() const { return frame_; }
    const Mp3HeaderValues& Values() const { return values_; }
    const u8* HeaderBytes() const { return header_; }
    u32 Header() const { return Mp3HeaderValue(header_); }
    const u8* Body() const { return current_ + kReservoirSize; }
    i32 BodySize() const { return frame_.bodySize; }

    // Points the bit reader backstep bytes (0..512) before the main data of
    // the current frame and copies the last backstep bytes of the previous
    // frame's body there.
    void SetPointer(i32 backstep);
    // The next n bits, most significant first (n up to 16, 9 and 1). When
    // fewer than n bits are left the result is 0 and the position stays; the
    // count of bits left goes negative.
    u32 GetBits(i16 n);
    u32 GetBitsFast(i16 n);
    u32 Get1Bit();
    i32 BitsLeft() const { return bitsLeft_; }
    // Bits consumed from the start of the current buffer (tests).
    i32 BitPosition() const { return i32(bytePtr_ - current_) * 8 + bitIndex_; }

private:
    bool ReadBody(const u8* header, const Mp3FrameHeader& frame, const Mp3HeaderValues& values);
    bool Resynchronise(u8* window, u32** rawCopy, u16* rawSize);
    bool Decode(const u8* window, Mp3FrameHeader* frame, Mp3HeaderValues* values) const;

    InterfDataStream* stream_;
    Mp3HeaderValues values_{};
    i32 previousBodySize_ = 0;
    u8 header_[4] = {};
    Mp3FrameHeader frame_{};
    // Three bytes of slack after each buffer: the bit reader's window may
    // reach past the last body byte.
    u8 buffers_[2][kBufferSize + 3] = {};
    u8* current_;
    u8* previous_;
    i32 nextBuffer_ = 0;
    u8 pending_[4] = {};
    bool hasPending_ = false;

    const u8* bytePtr_;
    i32 bitIndex_ = 0;
    i32 bitsLeft_ = 0;
};
