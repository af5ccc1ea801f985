// Mp3Decoder: turns MPEG audio Layer III frames into interleaved 16-bit stereo
// PCM at the frame's sampling frequency (mono frames in both channels). Our
// frame reader finds and checks each frame; the whole frame is then fed into
// one long-lived libmpg123 feed, in order, so that Layer III's bit reservoir
// and the synthesis state run on from frame to frame. A stored frame decoded
// out of order is preceded by up to four earlier frames whose output is
// dropped. Layer I and II frames are refused before they are fed.
//
// The decoder keeps the state of one stream and has no lock: calls must not
// overlap.
#pragma once

#include "audio/Mp3FrameReader.h"

struct mpg123_handle_struct;

// One raw frame as an MP3 sound block stores it: header and body in stream
// order, in whole words.
struct Mp3StoredFrame {
    const u32* words;
    u32 wordCount;
};

class Mp3Decoder {
public:
    // Bytes of PCM one frame gives at most (1152 sample pairs).
    static constexpr i32 kMaxFrameBytes = 4608;
    // Earlier frames fed before a frame decoded out of order.
    static constexpr u32 kMaxPreroll = 4;

    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Starts a new stream: a new reader over stream reads its first frame,
    // which the next DecodeFrame decodes. False when there is no first frame.
    bool OpenStream(InterfDataStream* stream);
    // Decodes the next frame of the opened stream into out (room for
    // kMaxFrameBytes); with rawCopy, the frame's raw copy and body size come
    // back too (the copy owned by the caller). Returns the PCM bytes written,
    // 0 when no frame was read or it gave no sound. With out null the frame is
    // fed for the frames after it but nothing is written.
    i32 DecodeFrame(InterfDataStream* stream, i16* out, u32** rawCopy, u16* rawSize);
    // Decodes one stored frame after whatever frame was fed last; a result of
    // 99 bytes or fewer is tried once more from a fresh feed.
    i32 DecodeFromMemory(const u32* words, u32 wordCount, i16* out);
    // Decodes one stored frame whose earlier frames (oldest first) are given;
    // none when it is the first of its stream. When the last of them is the
    // frame fed last, the frame follows on at once; otherwise the feed
    // restarts and up to four of them are fed first, their sound dropped.
    // A result of 99 bytes or fewer is tried once more from a fresh feed.
    i32 DecodeFromMemory(const Mp3StoredFrame* earlier, u32 earlierCount, const u32* words, u32 wordCount,
                         i16* out);

    // Whether the libmpg123 handle exists (false only when the library failed).
    bool Ready() const { return handle_ != nullptr; }

private:
    i32 DecodeStored(const u32* words, u32 wordCount, i16* out);
    i32 DecodeStoredWithRetry(const Mp3StoredFrame* earlier, u32 earlierCount, const u32* words, u32 wordCount,
                              i16* out);
    void Preroll(const Mp3StoredFrame* earlier, u32 earlierCount);
    // Checks the reader's current frame and feeds it; the PCM goes to out.
    i32 FeedCurrentFrame(const Mp3FrameReader& reader, i16* out);
    void RestartFeed();
    void RememberFed(const u32* words, const Mp3FrameReader& reader);
    bool IsLastFed(const Mp3StoredFrame& frame) const;

    Mp3FrameReader* reader_ = nullptr;
    bool framePending_ = false;
    Mp3FrameReader memoryReader_{nullptr};
    mpg123_handle_struct* handle_ = nullptr;

    // The frame fed last: the stored words it came from (null for a frame of
    // a stream not yet handed out) and its bytes.
    const u32* lastFedWords_ = nullptr;
    u32 lastFedSize_ = 0;
    u8 lastFed_[4 + kMp3MaxBodySize] = {};
};
