// The real sound card through ALSA: "default" PCMs and the "default" mixer.
// A machine without a card has no devices.
#include "platform/alsa/AlsaMixer.h"
#include "platform/alsa/AlsaPcm.h"
#include "platform/core/AudioBackend.h"

namespace pel {

namespace {

// Opens the device's ALSA end with `open` and, once it is open, the stream
// that queues the caller's buffers over it.
template <class Stream, class End>
MMRESULT OpenStream(MMRESULT (*open)(const WAVEFORMATEX&, std::unique_ptr<End>&), const WAVEFORMATEX& f,
                    const WaveCallback& cb, std::shared_ptr<Stream>& out) {
    std::unique_ptr<End> end;
    MMRESULT r = open(f, end);
    if (r == MMSYSERR_NOERROR)
        out = std::make_shared<Stream>(f, cb, std::move(end));
    return r;
}

class AlsaBackend : public AudioBackend {
public:
    UINT WaveInCount() override { return AlsaPcmPresent(true) ? 1 : 0; }
    UINT WaveOutCount() override { return AlsaPcmPresent(false) ? 1 : 0; }
    UINT MixerCount() override { return AlsaMixerPresent() ? 1 : 0; }

    MMRESULT OpenWaveIn(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveInStream>& out) override {
        return OpenStream(OpenAlsaCapture, f, cb, out);
    }
    MMRESULT OpenWaveOut(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveOutStream>& out) override {
        return OpenStream(OpenAlsaPlayback, f, cb, out);
    }
    MMRESULT OpenMixer(std::shared_ptr<MixerModel>& out) override { return OpenAlsaMixer(out); }
};

}  // namespace

std::unique_ptr<AudioBackend> MakeAlsaBackend() { return std::make_unique<AlsaBackend>(); }

}  // namespace pel
