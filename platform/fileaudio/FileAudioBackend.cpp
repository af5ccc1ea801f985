// PELMARET_AUDIO=file: the WAVE file PELMARET_AUDIO_IN is the microphone and
// the WAVE file PELMARET_AUDIO_OUT receives what is played. Without the
// variable the device is absent. Both run at the pace of a sound card: the
// microphone gives its samples as the sample clock records them, and what is
// played goes into the file as the clock plays it, so that a recording and
// a playback last as long as their sound; PELMARET_AUDIO_PACE=0 reads and
// writes at once instead. The device's mixer (FileMixer) scales what is
// played by its volume.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/AudioBackend.h"
#include "platform/fileaudio/FileMixer.h"
#include "platform/fileaudio/WavFile.h"

namespace pel {

namespace {

std::string EnvPath(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class FileCapture : public CaptureSource {
public:
    explicit FileCapture(std::unique_ptr<WavReader> reader) : reader_(std::move(reader)) {}
    bool Begin() override { return true; }
    void End() override {}
    long Read(void* data, size_t max) override { return reader_->Read(data, max); }

private:
    std::unique_ptr<WavReader> reader_;
};

// A file that records like a card: the bytes come out as the sample clock
// records them, from the (re)start of the capture on; a capture stopped and
// started again goes on in the file where it stopped. Every call comes from
// the stream's pump thread.
class PacedFileCapture : public CaptureSource {
public:
    static constexpr u64 kWaitMs = 20;

    PacedFileCapture(std::unique_ptr<WavReader> reader, const WAVEFORMATEX& f)
        : reader_(std::move(reader)),
          bytesPerSecond_(std::max<u64>(1, f.nAvgBytesPerSec)),
          frame_(std::max<u64>(1, f.nBlockAlign)) {}

    bool Begin() override {
        start_ = std::chrono::steady_clock::now();
        startBytes_ = taken_;
        return true;
    }
    void End() override {}

    long Read(void* data, size_t max) override {
        u64 due = Due();
        if (due < taken_ + frame_) {
            // Waits for the next frame, at most a short while.
            const u64 missing = taken_ + frame_ - due;
            const u64 us = std::min<u64>(kWaitMs * 1000, missing * 1000000 / bytesPerSecond_ + 1);
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            due = Due();
            if (due < taken_ + frame_)
                return 0;
        }
        u64 n = std::min<u64>(due - taken_, max);
        n -= n % frame_;
        if (n == 0)
            return 0;
        const long got = reader_->Read(data, static_cast<size_t>(n));
        if (got > 0)
            taken_ += static_cast<u64>(got);
        return got;
    }

private:
    // The bytes the clock has recorded since the capture began, in frames.
    u64 Due() const {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
        const u64 due = startBytes_ + static_cast<u64>(us.count()) * bytesPerSecond_ / 1000000;
        return due - due % frame_;
    }

    std::unique_ptr<WavReader> reader_;
    u64 bytesPerSecond_;
    u64 frame_;
    u64 taken_ = 0;  // bytes read from the file
    std::chrono::steady_clock::time_point start_{};
    u64 startBytes_ = 0;  // taken_ when the clock started
};

class FilePlayback : public PlaybackSink {
public:
    explicit FilePlayback(std::unique_ptr<WavWriter> writer) : writer_(std::move(writer)) {}
    bool Write(const void* data, size_t bytes, const std::atomic<bool>&) override {
        return writer_->Append(data, bytes);
    }
    size_t Pending() override { return 0; }
    void Drop() override {}

private:
    std::unique_ptr<WavWriter> writer_;
};

// A file that plays like a card: what is written waits in a buffer of
// kLeadMs and reaches the file as the sample clock plays it, so the file
// grows at the real rate and a reset drops what was not yet heard. The
// clock starts with the first bytes after the buffer ran empty. Every call
// comes from the stream's pump thread.
class PacedFilePlayback : public PlaybackSink {
public:
    static constexpr u64 kLeadMs = 60;
    static constexpr u64 kStepMs = 5;

    PacedFilePlayback(std::unique_ptr<WavWriter> writer, const WAVEFORMATEX& f)
        : writer_(std::move(writer)),
          bytesPerSecond_(std::max<u64>(1, f.nAvgBytesPerSec)),
          frame_(std::max<u64>(1, f.nBlockAlign)) {
        lead_ = std::max<u64>(frame_, bytesPerSecond_ * kLeadMs / 1000 / frame_ * frame_);
    }

    bool Write(const void* data, size_t bytes, const std::atomic<bool>& cancel) override {
        const u8* p = static_cast<const u8*>(data);
        while (bytes > 0) {
            if (!WriteHeard())
                return false;
            u64 room = lead_ - std::min<u64>(lead_, buffer_.size());
            room -= room % frame_;
            if (room == 0) {
                if (cancel)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));  // the card plays meanwhile
                continue;
            }
            if (buffer_.empty()) {
                start_ = std::chrono::steady_clock::now();
                startBytes_ = written_;
            }
            const size_t n = static_cast<size_t>(std::min<u64>(room, bytes));
            buffer_.insert(buffer_.end(), p, p + n);
            p += n;
            bytes -= n;
        }
        return true;
    }

    size_t Pending() override {
        WriteHeard();
        return buffer_.size();
    }

    void Drop() override { buffer_.clear(); }

private:
    // Moves what the clock has played from the buffer into the file.
    bool WriteHeard() {
        if (buffer_.empty())
            return true;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
        u64 heard = startBytes_ + static_cast<u64>(us.count()) * bytesPerSecond_ / 1000000;
        heard -= heard % frame_;
        const u64 n = std::min<u64>(heard - std::min(heard, written_), buffer_.size());
        if (n == 0)
            return true;
        const bool ok = writer_->Append(buffer_.data(), static_cast<size_t>(n));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
        written_ += n;
        return ok;
    }

    std::unique_ptr<WavWriter> writer_;
    u64 bytesPerSecond_;
    u64 frame_;
    u64 lead_ = 0;
    std::vector<u8> buffer_;  // written, not yet heard
    u64 written_ = 0;         // bytes that reached the file
    std::chrono::steady_clock::time_point start_{};
    u64 startBytes_ = 0;      // written_ when the clock started
};

// What is played, scaled by the mixer's volume before it goes on.
class MixedPlayback : public PlaybackSink {
public:
    MixedPlayback(std::unique_ptr<PlaybackSink> sink, std::shared_ptr<const FileMixer> mixer, WORD channels)
        : sink_(std::move(sink)), mixer_(std::move(mixer)), channels_(channels) {}

    bool Write(const void* data, size_t bytes, const std::atomic<bool>& cancel) override {
        scaled_.resize(bytes / sizeof(i16));
        std::memcpy(scaled_.data(), data, scaled_.size() * sizeof(i16));
        mixer_->Scale(scaled_.data(), scaled_.size(), channels_);
        return sink_->Write(scaled_.data(), scaled_.size() * sizeof(i16), cancel);
    }
    size_t Pending() override { return sink_->Pending(); }
    void Drop() override { sink_->Drop(); }

private:
    std::unique_ptr<PlaybackSink> sink_;
    std::shared_ptr<const FileMixer> mixer_;
    WORD channels_;
    std::vector<i16> scaled_;
};

bool Paced() {
    const char* v = std::getenv("PELMARET_AUDIO_PACE");
    return !(v && std::strcmp(v, "0") == 0);
}

class FileBackend : public AudioBackend {
public:
    UINT WaveInCount() override { return EnvPath("PELMARET_AUDIO_IN").empty() ? 0 : 1; }
    UINT WaveOutCount() override { return EnvPath("PELMARET_AUDIO_OUT").empty() ? 0 : 1; }
    UINT MixerCount() override { return 1; }

    MMRESULT OpenWaveIn(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveInStream>& out) override {
        auto reader = std::make_unique<WavReader>();
        if (!reader->Open(EnvPath("PELMARET_AUDIO_IN")))
            return MMSYSERR_NODRIVER;
        const WAVEFORMATEX& have = reader->Format();
        if (have.nSamplesPerSec != f.nSamplesPerSec || have.nChannels != f.nChannels ||
            have.wBitsPerSample != f.wBitsPerSample)
            return WAVERR_BADFORMAT;
        std::unique_ptr<CaptureSource> source;
        if (Paced())
            source = std::make_unique<PacedFileCapture>(std::move(reader), f);
        else
            source = std::make_unique<FileCapture>(std::move(reader));
        out = std::make_shared<WaveInStream>(f, cb, std::move(source));
        return MMSYSERR_NOERROR;
    }

    MMRESULT OpenWaveOut(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveOutStream>& out) override {
        std::string path = EnvPath("PELMARET_AUDIO_OUT");
        // The first playback of the process starts the file anew; later ones
        // in the same format add to it.
        bool append;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            append = !written_.insert(path).second;
        }
        auto writer = std::make_unique<WavWriter>();
        if (!writer->Open(path, f, append))
            return MMSYSERR_NODRIVER;
        std::unique_ptr<PlaybackSink> sink;
        if (Paced())
            sink = std::make_unique<PacedFilePlayback>(std::move(writer), f);
        else
            sink = std::make_unique<FilePlayback>(std::move(writer));
        sink = std::make_unique<MixedPlayback>(std::move(sink), mixer_, f.nChannels);
        out = std::make_shared<WaveOutStream>(f, cb, std::move(sink));
        return MMSYSERR_NOERROR;
    }

    MMRESULT OpenMixer(std::shared_ptr<MixerModel>& out) override {
        out = mixer_;
        return MMSYSERR_NOERROR;
    }

private:
    std::mutex mutex_;
    std::set<std::string> written_;
    std::shared_ptr<FileMixer> mixer_ = std::make_shared<FileMixer>();
};

}  // namespace

std::unique_ptr<AudioBackend> MakeFileAudioBackend() { return std::make_unique<FileBackend>(); }

}  // namespace pel
