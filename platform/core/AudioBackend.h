// The sound backend behind the multimedia calls: real ALSA devices, WAV files,
// or the fake device that tests drive. Chosen once from PELMARET_AUDIO
// ("fake", "file", anything else ALSA); tests may install their own.
#pragma once

#include <memory>
#include <string>

#include "platform/core/MixerModel.h"
#include "platform/core/WaveStreams.h"

namespace pel {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual UINT WaveInCount() = 0;
    virtual UINT WaveOutCount() = 0;
    virtual UINT MixerCount() = 0;

    // Open the device for a format the layer has already checked.
    virtual MMRESULT OpenWaveIn(const WAVEFORMATEX& format, const WaveCallback& callback,
                                std::shared_ptr<WaveInStream>& out) = 0;
    virtual MMRESULT OpenWaveOut(const WAVEFORMATEX& format, const WaveCallback& callback,
                                 std::shared_ptr<WaveOutStream>& out) = 0;
    virtual MMRESULT OpenMixer(std::shared_ptr<MixerModel>& out) = 0;

    // A result that the named call is to fail with instead of running
    // (injected by tests); MMSYSERR_NOERROR to run it.
    virtual MMRESULT Injected(const char* call) { (void)call; return MMSYSERR_NOERROR; }
    // Every multimedia call with its details and result, for backends that keep a log.
    virtual bool Logging() const { return false; }
    virtual void Record(const char* call, const std::string& detail, MMRESULT result) {
        (void)call;
        (void)detail;
        (void)result;
    }
};

// The backend in use, chosen at the first call.
AudioBackend& Audio();
// Installs another backend and returns the one in use (tests). Devices that
// are open keep working with their own backend.
std::unique_ptr<AudioBackend> ReplaceAudioBackend(std::unique_ptr<AudioBackend> backend);
// The backend that PELMARET_AUDIO names.
std::unique_ptr<AudioBackend> MakeAudioBackendFromEnvironment();

// Builders of the three backends (each in its own folder).
std::unique_ptr<AudioBackend> MakeAlsaBackend();
std::unique_ptr<AudioBackend> MakeFileAudioBackend();
std::unique_ptr<AudioBackend> MakeFakeAudioBackend();

// Puts a multimedia call with its details and result into the backend's log,
// when it keeps one; returns the result.
MMRESULT LoggedCall(const char* call, const std::string& detail, MMRESULT result);

// Checks a wave format: PCM, 16 bits, 1 or 2 channels, 1000 .. 192000 Hz,
// block align matching.
bool IsPlayableFormat(const WAVEFORMATEX* format);

}  // namespace pel
