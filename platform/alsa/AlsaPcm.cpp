/*
 * Opens ALSA's "default" PCM for capture or playback and wraps the handle in a CaptureSource or a
 * PlaybackSink. OpenDevice and OpenPcm do the opening and setup, and each wrapper owns its handle
 * until it is destroyed. Both wrappers use non-blocking access, so they wait in 20 ms steps when
 * the device is not ready. They also recover from overruns and underruns instead of failing.
 * QuietAlsa runs before each open so that alsa-lib's own error printing stays off.
 */
#include "platform/alsa/AlsaPcm.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <mutex>

namespace pel {

namespace {

// The handler that QuietAlsa installs; it discards every library message.
void Silent(const char*, int, const char*, int, const char*, ...) {}

const char* kDevice = "default";

// A busy device maps to MMSYSERR_ALLOCATED and an out-of-memory error to MMSYSERR_NOMEM; any other
// error means no driver.
MMRESULT FromOpenError(int err) {
    if (err == -EBUSY || err == -EAGAIN)
        return MMSYSERR_ALLOCATED;
    if (err == -ENOMEM)
        return MMSYSERR_NOMEM;
    return MMSYSERR_NODRIVER;
}

// Opens and sets up the PCM; latency in microseconds.
MMRESULT OpenPcm(snd_pcm_t** pcm, snd_pcm_stream_t stream, const WAVEFORMATEX& f, unsigned latency) {
    QuietAlsa();
    int err = snd_pcm_open(pcm, kDevice, stream, SND_PCM_NONBLOCK);
    if (err < 0)
        return FromOpenError(err);
    // The sample format is always S16_LE with interleaved access. The 1 lets ALSA resample, and
    // latency sets the buffer time in microseconds.
    err = snd_pcm_set_params(*pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, f.nChannels,
                             f.nSamplesPerSec, 1, latency);
    if (err < 0) {
        // On failure the handle is closed and nulled, so the caller never receives a half-set-up
        // PCM.
        snd_pcm_close(*pcm);
        *pcm = nullptr;
        return WAVERR_BADFORMAT;
    }
    return MMSYSERR_NOERROR;
}

class AlsaCapture : public CaptureSource {
public:
    AlsaCapture(snd_pcm_t* pcm, size_t frameBytes) : pcm_(pcm), frameBytes_(frameBytes) {}
    ~AlsaCapture() override { snd_pcm_close(pcm_); }

    bool Begin() override {
        // Dropping first discards anything left from an earlier recording before the device is
        // prepared and started again.
        snd_pcm_drop(pcm_);
        return snd_pcm_prepare(pcm_) == 0 && snd_pcm_start(pcm_) == 0;
    }
    void End() override { snd_pcm_drop(pcm_); }

    long Read(void* data, size_t max) override {
        // Only whole frames are read. With stereo 16-bit (4 bytes per frame) and max 1002, 250
        // frames are read and 2 bytes stay unused.
        snd_pcm_uframes_t frames = max / frameBytes_;
        if (frames == 0)
            return 0;
        snd_pcm_sframes_t n = snd_pcm_readi(pcm_, data, frames);
        if (n == -EAGAIN) {
            // Waits up to 20 ms for data and reports 0 bytes, so the caller can poll again.
            snd_pcm_wait(pcm_, 20);
            return 0;
        }
        if (n == -EPIPE || n == -ESTRPIPE) {
            // An overrun: what was lost is lost; carry on recording.
            if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0 || snd_pcm_start(pcm_) < 0)
                return -1;
            return 0;
        }
        if (n < 0)
            return -1;
        // Converts frames back to bytes; 250 frames of 4 bytes give 1000.
        return static_cast<long>(n * frameBytes_);
    }

private:
    snd_pcm_t* pcm_;
    size_t frameBytes_;
};

class AlsaPlayback : public PlaybackSink {
public:
    AlsaPlayback(snd_pcm_t* pcm, size_t frameBytes) : pcm_(pcm), frameBytes_(frameBytes) {}
    ~AlsaPlayback() override {
        // Dropping discards any queued frames before the handle is closed.
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }

    bool Write(const void* data, size_t bytes, const std::atomic<bool>& cancel) override {
        const char* p = static_cast<const char*>(data);
        snd_pcm_uframes_t left = bytes / frameBytes_;
        // The cancel flag is checked between writes, and Write still returns true when it stops
        // for a cancel.
        while (left > 0 && !cancel) {
            // A write may take fewer frames than offered; the pointer and count then move on by
            // what was taken.
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
            if (n == -EAGAIN) {
                snd_pcm_wait(pcm_, 20);
                continue;
            }
            if (n == -EPIPE || n == -ESTRPIPE) {
                // An underrun: start again from here.
                if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0)
                    return false;
                continue;
            }
            if (n < 0)
                return false;
            left -= static_cast<snd_pcm_uframes_t>(n);
            p += static_cast<size_t>(n) * frameBytes_;
            // Short sounds never fill the device's buffer: start at once.
            if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED)
                snd_pcm_start(pcm_);
        }
        return true;
    }

    // The delay is in frames still waiting for the device; with 4-byte frames, 500 frames give
    // 2000 bytes.
    size_t Pending() override {
        if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING)
            return 0;  // not running: everything written has been played (or dropped)
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0)
            return 0;
        return static_cast<size_t>(delay) * frameBytes_;
    }

    void Drop() override {
        // Prepare after drop so that the next Write can queue frames again.
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }

private:
    snd_pcm_t* pcm_;
    size_t frameBytes_;
};

// Opens the default PCM in one direction and, once it is open, the end
// that moves the device's bytes.
template <class Device, class End>
MMRESULT OpenDevice(snd_pcm_stream_t direction, unsigned latency, const WAVEFORMATEX& f, std::unique_ptr<End>& out) {
    snd_pcm_t* pcm = nullptr;
    MMRESULT r = OpenPcm(&pcm, direction, f, latency);
    if (r == MMSYSERR_NOERROR)
        out = std::make_unique<Device>(pcm, f.nBlockAlign);
    return r;
}

}  // namespace

void QuietAlsa() {
    // call_once installs the handler once even when several threads open devices.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(Silent); });
}

bool AlsaPcmPresent(bool capture) {
    QuietAlsa();
    snd_pcm_t* pcm = nullptr;
    int err = snd_pcm_open(&pcm, kDevice, capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                           SND_PCM_NONBLOCK);
    if (err == 0) {
        snd_pcm_close(pcm);
        return true;
    }
    // A device held by another program still counts as present.
    return err == -EBUSY || err == -EAGAIN;
}

MMRESULT OpenAlsaCapture(const WAVEFORMATEX& f, std::unique_ptr<CaptureSource>& out) {
    // Capture asks for a 100 ms buffer, and playback below asks for 200 ms.
    return OpenDevice<AlsaCapture>(SND_PCM_STREAM_CAPTURE, 100000, f, out);
}

MMRESULT OpenAlsaPlayback(const WAVEFORMATEX& f, std::unique_ptr<PlaybackSink>& out) {
    return OpenDevice<AlsaPlayback>(SND_PCM_STREAM_PLAYBACK, 200000, f, out);
}

}  // namespace pel
