// The real sound card through ALSA: "default" PCMs and the "default" mixer.
// A machine without a card has no devices.
#include "platform/alsa/AlsaMixer.h"
#include "platform/alsa/AlsaPcm.h"
#include "platform/core/AudioBackend.h"

namespace pel {

namespace {

class AlsaBackend : public AudioBackend {
public:
    UINT WaveInCount() override { return AlsaPcmPresent(true) ? 1 : 0; }
    UINT WaveOutCount() override { return AlsaPcmPresent(false) ? 1 : 0; }
    UINT MixerCount() override { return AlsaMixerPresent() ? 1 : 0; }

    MMRESULT OpenWaveIn(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveInStream>& out) override {
        std::unique_ptr<CaptureSource> source;
        MMRESULT r = OpenAlsaCapture(f, source);
        if (r == MMSYSERR_NOERROR)
            out = std::make_shared<WaveInStream>(f, cb, std::move(source));
        return r;
    }
    MMRESULT OpenWaveOut(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveOutStream>& out) override {
        std::unique_ptr<PlaybackSink> sink;
        MMRESULT r = OpenAlsaPlayback(f, sink);
        if (r == MMSYSERR_NOERROR)
            out = std::make_shared<WaveOutStream>(f, cb, std::move(sink));
        return r;
    }
    MMRESULT OpenMixer(std::shared_ptr<MixerModel>& out) override { return OpenAlsaMixer(out); }
};

}  // namespace

std::unique_ptr<AudioBackend> MakeAlsaBackend() { return std::make_unique<AlsaBackend>(); }

}  // namespace pel
