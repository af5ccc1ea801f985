/*
 * Decodes MPEG layer-3 frames to 16-bit stereo samples with mpg123 in feed mode, one frame per
 * call. Frames come either from a stream through reader_ (OpenStream, then DecodeFrame) or from
 * stored word arrays, which DecodeFromMemory wraps in a DataStreamForCAF for memoryReader_. After
 * each feed the decoder remembers the fed bytes and their array, so a stored frame that follows
 * the last one fed continues the same feed; otherwise the feed restarts and up to kMaxPreroll
 * earlier frames are decoded silently first, since a layer-3 frame can use bytes of the frames
 * before it. A result of kSmallResult bytes or fewer is retried once from a fresh feed.
 */
#include "audio/Mp3Decoder.h"

#include <mpg123.h>

#include <cstdio>
#include <cstring>

#include "audio/DataStreamForCAF.h"

namespace {

// A stored frame is at most 4 + 1280 bytes, padded to whole words.
constexpr u32 kMaxStoredWords = (4 + kMp3MaxBodySize + 3) / 4;
// A result of this many bytes or fewer is no frame's sound.
constexpr i32 kSmallResult = 99;

mpg123_handle* NewHandle() {
    // mpg123_init runs once, on the first call; if it failed, every handle is null and decoding
    // returns 0.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised)
        return nullptr;
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        return nullptr;
    // All formats are cleared, then only signed 16-bit stereo at each supported frequency is
    // allowed, so output is always in that layout.
    const long flags = MPG123_NO_READAHEAD | MPG123_FORCE_STEREO | MPG123_IGNORE_INFOFRAME | MPG123_QUIET;
    bool ok = mpg123_param(h, MPG123_FLAGS, flags, 0.0) == MPG123_OK && mpg123_format_none(h) == MPG123_OK;
    for (i32 i = 0; i < kMp3FrequencyCount; ++i)
        ok = ok && mpg123_format(h, Mp3FrequencyOfIndex(i), MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
    ok = ok && mpg123_open_feed(h) == MPG123_OK;
    if (!ok) {
        mpg123_delete(h);
        return nullptr;
    }
    return h;
}

}  // namespace

Mp3Decoder::Mp3Decoder() : handle_(NewHandle()) {}

Mp3Decoder::~Mp3Decoder() {
    delete reader_;
    if (handle_)
        mpg123_delete(handle_);
}

// Reopening the feed drops bytes the library still holds; if that fails the handle is replaced and
// may become null. Forgetting the last fed frame makes the next stored decode preroll.
void Mp3Decoder::RestartFeed() {
    if (handle_ && mpg123_open_feed(handle_) != MPG123_OK) {
        mpg123_delete(handle_);
        handle_ = NewHandle();
    }
    lastFedWords_ = nullptr;
    lastFedSize_ = 0;
}

bool Mp3Decoder::OpenStream(InterfDataStream* stream) {
    delete reader_;
    reader_ = new Mp3FrameReader(stream);
    RestartFeed();
    // The first frame is read ahead to report whether the stream has one; framePending_ tells
    // DecodeFrame to use it without reading again.
    framePending_ = reader_->ReadFrame(nullptr, nullptr);
    return framePending_;
}

i32 Mp3Decoder::DecodeFrame(InterfDataStream* stream, i16* out, u32** rawCopy, u16* rawSize) {
    if (!reader_)
        return 0;
    // A different stream drops the frame read ahead from the old one.
    if (reader_->Stream() != stream) {
        reader_->SetStream(stream);
        framePending_ = false;
    }
    if (framePending_) {
        framePending_ = false;
        if (rawCopy)
            reader_->MakeRawCopy(rawCopy, rawSize);
    } else if (!reader_->ReadFrame(rawCopy, rawSize)) {
        return 0;
    }
    const i32 bytes = FeedCurrentFrame(*reader_, out);
    // Without a raw copy lastFedWords_ becomes null, so no stored frame counts as continuing this
    // feed.
    RememberFed(rawCopy ? *rawCopy : nullptr, *reader_);
    return bytes;
}

i32 Mp3Decoder::FeedCurrentFrame(const Mp3FrameReader& reader, i16* out) {
    const Mp3FrameHeader& f = reader.Frame();
    if (f.layer != 3) {
        if (f.layer == 1)
            std::fputs("mp3lib: layer-1 audio not supported!\n", stdout);
        else if (f.layer == 2)
            std::fputs("mp3lib: layer-2 audio not supported!\n", stdout);
        return 0;
    }
    if (!handle_)
        return 0;
    if (mpg123_feed(handle_, reader.HeaderBytes(), 4) != MPG123_OK ||
        mpg123_feed(handle_, reader.Body(), size_t(reader.BodySize())) != MPG123_OK)
        return 0;

    i32 written = 0;
    int rc = MPG123_OK;
    // One frame gives a new format at most once and its sound once; the
    // bound only guards against a library that never asks for more.
    for (int round = 0; round < 8; ++round) {
        off_t num = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        rc = mpg123_decode_frame(handle_, &num, &audio, &bytes);
        if (rc == MPG123_NEW_FORMAT)
            continue;
        if (rc != MPG123_OK)
            break;
        // One frame was fed, so one frame comes out; a second result would
        // only be the rest of a damaged frame.
        if (written == 0 && audio && bytes) {
            // Output is capped at kMaxFrameBytes.
            const size_t n = bytes > size_t(kMaxFrameBytes) ? size_t(kMaxFrameBytes) : bytes;
            if (out)
                std::memcpy(out, audio, n);
            written = i32(n);
        }
    }
    // Where the library failed, or kept bytes of what we fed (it judged the
    // frame otherwise than our reader did), the next frame starts afresh.
    long fill = 0;
    // NEED_MORE with nothing buffered is the clean end of a frame; any other outcome restarts the
    // feed.
    if (rc != MPG123_NEED_MORE ||
        (mpg123_getstate(handle_, MPG123_BUFFERFILL, &fill, nullptr) == MPG123_OK && fill > 0))
        RestartFeed();
    // With out null nothing is reported even when sound was decoded, as prerolling needs only the
    // decoder state.
    return out ? written : 0;
}

void Mp3Decoder::RememberFed(const u32* words, const Mp3FrameReader& reader) {
    lastFedWords_ = words;
    lastFedSize_ = u32(4 + reader.BodySize());
    std::memcpy(lastFed_, reader.HeaderBytes(), 4);
    std::memcpy(lastFed_ + 4, reader.Body(), size_t(reader.BodySize()));
}

bool Mp3Decoder::IsLastFed(const Mp3StoredFrame& frame) const {
    // The same array and the same leading bytes must match; the size check keeps memcmp within the
    // stored words.
    return frame.words && frame.words == lastFedWords_ && frame.wordCount * 4 >= lastFedSize_ &&
           std::memcmp(frame.words, lastFed_, lastFedSize_) == 0;
}

i32 Mp3Decoder::DecodeStored(const u32* words, u32 wordCount, i16* out) {
    if (!words)
        return 0;
    // With a 1280-byte body the cap is (4 + 1280 + 3) / 4 = 321 words.
    if (wordCount > kMaxStoredWords)
        wordCount = kMaxStoredWords;
    DataStreamForCAF stream(words, wordCount * 4);
    memoryReader_.SetStream(&stream);
    if (!memoryReader_.ReadFrame(nullptr, nullptr)) {
        // The reader is detached before the local stream goes out of scope, so it never keeps a
        // pointer to it.
        memoryReader_.SetStream(nullptr);
        return 0;
    }
    const i32 bytes = FeedCurrentFrame(memoryReader_, out);
    RememberFed(words, memoryReader_);
    memoryReader_.SetStream(nullptr);
    return bytes;
}

i32 Mp3Decoder::DecodeFromMemory(const u32* words, u32 wordCount, i16* out) {
    return DecodeStoredWithRetry(nullptr, 0, words, wordCount, out);
}

i32 Mp3Decoder::DecodeFromMemory(const Mp3StoredFrame* earlier, u32 earlierCount, const u32* words,
                                 u32 wordCount, i16* out) {
    // A feed continues only when the last earlier frame is exactly the one fed last; otherwise it
    // restarts with a preroll.
    if (earlierCount == 0 || !IsLastFed(earlier[earlierCount - 1])) {
        RestartFeed();
        Preroll(earlier, earlierCount);
    }
    return DecodeStoredWithRetry(earlier, earlierCount, words, wordCount, out);
}

void Mp3Decoder::Preroll(const Mp3StoredFrame* earlier, u32 earlierCount) {
    // Only the last kMaxPreroll earlier frames are decoded, or all of them when there are fewer.
    const u32 first = earlierCount > kMaxPreroll ? earlierCount - kMaxPreroll : 0;
    for (u32 i = first; i < earlierCount; ++i)
        DecodeStored(earlier[i].words, earlier[i].wordCount, nullptr);
}

i32 Mp3Decoder::DecodeStoredWithRetry(const Mp3StoredFrame* earlier, u32 earlierCount, const u32* words,
                                      u32 wordCount, i16* out) {
    const i32 bytes = DecodeStored(words, wordCount, out);
    // Results of 99 bytes or fewer count as failed; the second attempt's result is returned
    // whatever it is.
    if (bytes > kSmallResult)
        return bytes;
    // Nothing usable: once more from a fresh feed.
    RestartFeed();
    Preroll(earlier, earlierCount);
    return DecodeStored(words, wordCount, out);
}
