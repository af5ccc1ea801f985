// PELMARET_AUDIO=file: the WAVE file PELMARET_AUDIO_IN is the microphone and
// the WAVE file PELMARET_AUDIO_OUT receives what is played. Without the
// variable the device is absent.
#include <cstdlib>
#include <mutex>
#include <set>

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
        out = std::make_shared<WaveOutStream>(f, cb, std::make_unique<FilePlayback>(std::move(writer)));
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
