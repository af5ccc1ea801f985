// PELMARET_AUDIO=file: the WAVE file PELMARET_AUDIO_IN is the microphone and
// the WAVE file PELMARET_AUDIO_OUT receives what is played. Without the
// variable the device is absent. What is played goes into the file at the
// pace of a sound card, so that a playback lasts as long as its sound;
// PELMARET_AUDIO_PACE=0 writes it at once instead.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/AudioBackend.h"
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

bool Paced() {
    const char* v = std::getenv("PELMARET_AUDIO_PACE");
    return !(v && std::strcmp(v, "0") == 0);
}

class FileBackend : public AudioBackend {
public:
    UINT WaveInCount() override { return EnvPath("PELMARET_AUDIO_IN").empty() ? 0 : 1; }
    UINT WaveOutCount() override { return EnvPath("PELMARET_AUDIO_OUT").empty() ? 0 : 1; }
    UINT MixerCount() override { return 0; }

    MMRESULT OpenWaveIn(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveInStream>& out) override {
        auto reader = std::make_unique<WavReader>();
        if (!reader->Open(EnvPath("PELMARET_AUDIO_IN")))
            return MMSYSERR_NODRIVER;
        const WAVEFORMATEX& have = reader->Format();
        if (have.nSamplesPerSec != f.nSamplesPerSec || have.nChannels != f.nChannels ||
            have.wBitsPerSample != f.wBitsPerSample)
            return WAVERR_BADFORMAT;
        out = std::make_shared<WaveInStream>(f, cb, std::make_unique<FileCapture>(std::move(reader)));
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
        out = std::make_shared<WaveOutStream>(f, cb, std::move(sink));
        return MMSYSERR_NOERROR;
    }

    MMRESULT OpenMixer(std::shared_ptr<MixerModel>&) override { return MMSYSERR_NODRIVER; }

private:
    std::mutex mutex_;
    std::set<std::string> written_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeFileAudioBackend() { return std::make_unique<FileBackend>(); }

}  // namespace pel
