/*
 * The fake audio backend that tests drive. FakeBackend answers the multimedia layer's device
 * counts, stream and mixer opens and failure checks, and logs each recorded call; one mutex guards
 * all of it, and a condition variable wakes WaitForCalls. Opened streams are held as weak
 * pointers, so the fake:: helpers reach the last wave-in or wave-out opened without keeping it
 * alive. Nearly every helper goes through Fake(), which installs a fresh fake when another backend
 * is in use. FakeMixer keeps control values under its own mutex, apart from the backend's.
 */
#include "platform/fileaudio/FakeAudio.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "platform/core/AudioBackend.h"

namespace pel {

namespace {

class FakeMixer : public MixerModel {
public:
    std::vector<DWORD> Values(DWORD id) {
        std::lock_guard<std::mutex> lock(mutex_);
        return Stored(id);
    }
    void SetValues(DWORD id, const std::vector<DWORD>& values) {
        std::lock_guard<std::mutex> lock(mutex_);
        values_[id] = values;
    }

protected:
    // Pads with zeros or truncates to the control's value count, so a test that stored two values
    // for a four-value control reads those two followed by two zeros.
    bool ReadValues(const MixerControlEntry& c, std::vector<DWORD>& values) override {
        std::lock_guard<std::mutex> lock(mutex_);
        values = Stored(c.info.dwControlID);
        values.resize(c.ValueCount());
        return true;
    }
    bool WriteValues(const MixerControlEntry& c, const std::vector<DWORD>& values) override {
        std::lock_guard<std::mutex> lock(mutex_);
        values_[c.info.dwControlID] = values;
        return true;
    }

private:
    // The caller must hold mutex_. An id with nothing stored reads as zeros sized to the control's
    // value count, or as an empty vector when Control finds no such control.
    std::vector<DWORD> Stored(DWORD id) {
        const MixerControlEntry* c = Control(id);
        auto it = values_.find(id);
        if (it != values_.end())
            return it->second;
        return std::vector<DWORD>(c ? c->ValueCount() : 0, 0);
    }

    std::mutex mutex_;
    std::map<DWORD, std::vector<DWORD>> values_;
};

class FakeBackend;

class FakeWaveOut : public WaveOutStream {
public:
    FakeWaveOut(const WAVEFORMATEX& f, const WaveCallback& cb, FakeBackend& owner)
        : WaveOutStream(f, cb, nullptr), owner_(owner) {}

protected:
    void Written(const WAVEHDR& hdr, size_t queued) override;

private:
    FakeBackend& owner_;
};

class FakeBackend : public AudioBackend {
public:
    UINT WaveInCount() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return waveIns_;
    }
    UINT WaveOutCount() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return waveOuts_;
    }
    UINT MixerCount() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return mixer_ ? 1 : 0;
    }

    // Each open replaces in_, so the capture helpers only ever see the stream opened last.
    MMRESULT OpenWaveIn(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveInStream>& out) override {
        out = std::make_shared<WaveInStream>(f, cb, nullptr);
        std::lock_guard<std::mutex> lock(mutex_);
        in_ = out;
        return MMSYSERR_NOERROR;
    }
    MMRESULT OpenWaveOut(const WAVEFORMATEX& f, const WaveCallback& cb, std::shared_ptr<WaveOutStream>& out) override {
        auto s = std::make_shared<FakeWaveOut>(f, cb, *this);
        std::lock_guard<std::mutex> lock(mutex_);
        out_ = s;
        out = s;
        return MMSYSERR_NOERROR;
    }
    MMRESULT OpenMixer(std::shared_ptr<MixerModel>& out) override {
        std::lock_guard<std::mutex> lock(mutex_);
        out = mixer_;
        return mixer_ ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
    }

    // Counts down the failure set by FailNext. After FailNext("x", err, 2), the next two calls
    // named "x" return err and later ones return MMSYSERR_NOERROR; the entry stays in the map with
    // a count of zero.
    MMRESULT Injected(const char* call) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = failures_.find(call);
        if (it == failures_.end() || it->second.second <= 0)
            return MMSYSERR_NOERROR;
        --it->second.second;
        return it->second.first;
    }
    bool Logging() const override { return true; }
    // The notify happens after the lock is released, so a thread in WaitForCalls can take the
    // mutex as soon as it wakes.
    void Record(const char* call, const std::string& detail, MMRESULT result) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back({call, detail, result});
            ++counts_[call];
        }
        logged_.notify_all();
    }

    // Keeps the largest queue depth reported and appends the buffer as 16-bit samples; an odd
    // trailing byte is dropped, so a 1001-byte buffer adds 500 samples.
    void Written(const WAVEHDR& hdr, size_t queued) {
        std::lock_guard<std::mutex> lock(mutex_);
        maxOutstanding_ = std::max(maxOutstanding_, queued);
        const i16* s = reinterpret_cast<const i16*>(hdr.lpData);
        written_.insert(written_.end(), s, s + hdr.dwBufferLength / 2);
    }

    std::mutex mutex_;
    std::condition_variable logged_;
    UINT waveIns_ = 1, waveOuts_ = 1;
    std::map<std::string, std::pair<MMRESULT, int>> failures_;
    std::vector<fake::Call> calls_;
    std::map<std::string, size_t> counts_;  // calls_ by name
    std::weak_ptr<WaveInStream> in_;
    std::weak_ptr<WaveOutStream> out_;
    std::shared_ptr<FakeMixer> mixer_;
    size_t maxOutstanding_ = 0;
    std::vector<i16> written_;
};

// Defined here because FakeBackend had only been declared when FakeWaveOut was written.
void FakeWaveOut::Written(const WAVEHDR& hdr, size_t queued) { owner_.Written(hdr, queued); }

// The fake in use; Reset installs one when another backend is in use.
FakeBackend& Fake() {
    // The static_cast after Reset relies on Reset having just installed a FakeBackend as the
    // current backend.
    FakeBackend* f = dynamic_cast<FakeBackend*>(&Audio());
    if (!f) {
        fake::Reset();
        f = static_cast<FakeBackend*>(&Audio());
    }
    return *f;
}

std::shared_ptr<WaveInStream> In() {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    return f.in_.lock();
}

std::shared_ptr<WaveOutStream> Out() {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    return f.out_.lock();
}

}  // namespace

std::unique_ptr<AudioBackend> MakeFakeAudioBackend() { return std::make_unique<FakeBackend>(); }

namespace fake {

void Reset() { ReplaceAudioBackend(MakeFakeAudioBackend()); }

void SetDeviceCounts(UINT waveIn, UINT waveOut) {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    f.waveIns_ = waveIn;
    f.waveOuts_ = waveOut;
}

void FailNext(const std::string& call, MMRESULT result, int times) {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    f.failures_[call] = {result, times};
}

std::vector<Call> Calls() {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    return f.calls_;
}

size_t CountCalls(const std::string& name) {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    auto it = f.counts_.find(name);
    return it == f.counts_.end() ? 0 : it->second;
}

bool WaitForCalls(const std::string& name, size_t count) {
    FakeBackend& f = Fake();
    std::unique_lock<std::mutex> lock(f.mutex_);
    // counts_[name] inserts a zero count for a name never logged. The predicate is checked under
    // the lock on every wakeup, and after the ten seconds wait_for returns its last result.
    return f.logged_.wait_for(lock, std::chrono::seconds(10), [&] { return f.counts_[name] >= count; });
}

// Uses dynamic_cast rather than Fake(), so a note never replaces the backend in use.
void Note(const std::string& text) {
    // Test doubles note their events whatever backend a test uses.
    if (FakeBackend* f = dynamic_cast<FakeBackend*>(&Audio()))
        f->Record(text.c_str(), "", MMSYSERR_NOERROR);
}

bool CaptureOpen() { return In() != nullptr; }

size_t CaptureQueued() {
    auto s = In();
    return s ? s->Queued() : 0;
}

// Stops after k buffers, or when no queued buffer has room, the stream is not started, or Deliver
// takes less than a whole buffer. Each buffer is zeroed first, so a generator that writes nothing
// delivers silence.
size_t DeliverBuffers(size_t k, const std::function<void(u8* data, size_t bytes)>& fill) {
    auto s = In();
    if (!s)
        return 0;
    size_t delivered = 0;
    std::vector<u8> bytes;
    for (; delivered < k; ++delivered) {
        size_t want = s->NextBufferRoom();
        if (want == 0 || !s->Started())
            break;
        bytes.assign(want, 0);
        fill(bytes.data(), bytes.size());
        if (s->Deliver(bytes.data(), bytes.size()) != bytes.size())
            break;
    }
    return delivered;
}

size_t DeliverBytes(const void* data, size_t bytes) {
    auto s = In();
    return s ? s->Deliver(data, bytes) : 0;
}

bool PlaybackOpen() { return Out() != nullptr; }

size_t PlaybackQueued() {
    auto s = Out();
    return s ? s->Queued() : 0;
}

size_t FinishPlayed(size_t k) {
    auto s = Out();
    return s ? s->FinishFront(k) : 0;
}

size_t MaxOutstanding() {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    return f.maxOutstanding_;
}

std::vector<i16> WrittenSamples() {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    return f.written_;
}

// Replaces any mixer set up before. Stream and mixer opens that come later hand out this one.
MixerModel& SetUpMixer() {
    FakeBackend& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex_);
    f.mixer_ = std::make_shared<FakeMixer>();
    f.mixer_->SetName("Fake Mixer");
    return *f.mixer_;
}

// The shared pointer is copied under the backend lock, and the lock is released before the mixer
// is called, so the backend and mixer mutexes are never held together.
std::vector<DWORD> MixerValues(DWORD controlId) {
    FakeBackend& f = Fake();
    std::shared_ptr<FakeMixer> m;
    {
        std::lock_guard<std::mutex> lock(f.mutex_);
        m = f.mixer_;
    }
    return m ? m->Values(controlId) : std::vector<DWORD>();
}

void SetMixerValues(DWORD controlId, const std::vector<DWORD>& values) {
    FakeBackend& f = Fake();
    std::shared_ptr<FakeMixer> m;
    {
        std::lock_guard<std::mutex> lock(f.mutex_);
        m = f.mixer_;
    }
    if (m)
        m->SetValues(controlId, values);
}

}  // namespace fake
}  // namespace pel
