/*
 * Keeps the queue of caller buffers behind each open wave device and moves audio between those
 * buffers and the backend on a pump thread, started when the stream has a source or sink. Callers
 * queue buffers under the stream mutex and wake the pump; the pump copies captured audio into
 * wave-in buffers or hands wave-out buffers to the sink. Finished buffers are marked done under
 * the lock and reported through the callback only after it is released. Close is refused while
 * buffers remain queued, and EndPump stops the thread before a stream goes away.
 */
#include "platform/core/WaveStreams.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace pel {

namespace {

// A header is usable when the given size covers WAVEHDR and it points at a buffer of nonzero
// length.
bool ValidHeader(const WAVEHDR* hdr, UINT size) {
    return hdr && size >= sizeof(WAVEHDR) && hdr->lpData && hdr->dwBufferLength > 0;
}

// Whether a buffer may join a device's queue.
MMRESULT Queueable(const WAVEHDR* hdr, UINT size) {
    if (!ValidHeader(hdr, size))
        return MMSYSERR_INVALPARAM;
    // Preparation is checked before queueing, and a header already queued cannot be queued a
    // second time.
    if (!(hdr->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    if (hdr->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    return MMSYSERR_NOERROR;
}

void MarkDone(WAVEHDR* hdr) {
    // The data and byte count are written before the flag that publishes them.
    std::atomic_ref<DWORD> flags(hdr->dwFlags);
    // Clearing WHDR_INQUEUE and setting WHDR_DONE happen in one store, so a caller polling the
    // flags never sees the header in neither state.
    flags.store((flags.load(std::memory_order_relaxed) & ~WHDR_INQUEUE) | WHDR_DONE, std::memory_order_release);
}

}  // namespace

size_t WaveStream::Queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

MMRESULT WaveStream::Prepare(WAVEHDR* hdr, UINT size) {
    if (!ValidHeader(hdr, size))
        return MMSYSERR_INVALPARAM;
    // Only the flag is set; the buffer is not copied, so its memory is written or read in place
    // while the header is queued.
    hdr->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Unprepare(WAVEHDR* hdr, UINT size) {
    if (!hdr || size < sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    if (hdr->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    hdr->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

void WaveStream::CompleteFrontLocked(size_t count, std::vector<WAVEHDR*>& done) {
    for (size_t i = 0; i < count && !queue_.empty(); ++i) {
        WAVEHDR* h = queue_.front();
        queue_.pop_front();
        MarkDone(h);
        done.push_back(h);
    }
}

// Runs without the mutex held, so a callback that calls back into the stream, adding the buffer
// again for instance, does not deadlock on it.
void WaveStream::Report(UINT msg, const std::vector<WAVEHDR*>& done) const {
    for (WAVEHDR* h : done)
        callback_.Notify(msg, reinterpret_cast<DWORD_PTR>(h));
}

void WaveStream::EndPump() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // closing_ is set under the lock so the pump's wait predicate sees it; the join happens
        // outside the lock because the pump needs the mutex to leave its loop.
        closing_ = true;
        EndingPumpLocked();
    }
    wake_.notify_all();
    if (pump_.joinable())
        pump_.join();
}

MMRESULT WaveStream::CloseReporting(UINT closed) {
    // Buffers must first be returned by a reset; the pump is then stopped before the close
    // message, so it cannot report after that message.
    if (Queued() > 0)
        return WAVERR_STILLPLAYING;
    EndPump();
    callback_.Notify(closed, 0);
    return MMSYSERR_NOERROR;
}

// ---------------------------------------------------------------- wave-in

WaveInStream::WaveInStream(const WAVEFORMATEX& format, const WaveCallback& callback,
                           std::unique_ptr<CaptureSource> source)
    : WaveStream(format, callback), source_(std::move(source)) {
    // Without a capture source no pump runs, and queued buffers wait for Stop or Reset.
    if (source_)
        pump_ = std::thread([this] { Pump(); });
}

WaveInStream::~WaveInStream() { EndPump(); }

MMRESULT WaveInStream::Add(WAVEHDR* hdr, UINT size) {
    if (MMRESULT r = Queueable(hdr, size); r != MMSYSERR_NOERROR)
        return r;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Each buffer starts empty because Deliver appends at dwBytesRecorded; a WHDR_DONE left
        // from an earlier round is cleared as it rejoins the queue.
        hdr->dwBytesRecorded = 0;
        hdr->dwFlags = (hdr->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        queue_.push_back(hdr);
    }
    wake_.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInStream::Start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = true;
    }
    wake_.notify_all();
    return MMSYSERR_NOERROR;
}

bool WaveInStream::Started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

MMRESULT WaveInStream::Stop() {
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = false;
        // A partly filled front buffer is returned at once with what it holds; an empty one, and
        // any behind it, stay queued for the next start.
        if (!queue_.empty() && queue_.front()->dwBytesRecorded > 0)
            CompleteFrontLocked(1, done);
    }
    wake_.notify_all();
    Report(WIM_DATA, done);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInStream::Reset() {
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = false;
        CompleteFrontLocked(queue_.size(), done);
    }
    wake_.notify_all();
    Report(WIM_DATA, done);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveInStream::Close() { return CloseReporting(WIM_CLOSE); }

size_t WaveInStream::Deliver(const void* data, size_t bytes) {
    const u8* from = static_cast<const u8*>(data);
    size_t taken = 0;
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Fills buffers in queue order, spilling into the next when one is full: 6000 bytes into
        // 4096-byte buffers fill the first and put 1904 in the second. Bytes arriving while
        // stopped or with nothing queued are not taken, and the return value counts only what was.
        while (started_ && taken < bytes && !queue_.empty()) {
            WAVEHDR* h = queue_.front();
            size_t room = h->dwBufferLength - h->dwBytesRecorded;
            size_t n = std::min(room, bytes - taken);
            std::memcpy(h->lpData + h->dwBytesRecorded, from + taken, n);
            h->dwBytesRecorded += static_cast<DWORD>(n);
            taken += n;
            if (h->dwBytesRecorded == h->dwBufferLength)
                CompleteFrontLocked(1, done);
        }
    }
    Report(WIM_DATA, done);
    return taken;
}

size_t WaveInStream::NextBufferRoom() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() ? 0 : queue_.front()->dwBufferLength - queue_.front()->dwBytesRecorded;
}

void WaveInStream::Pump() {
    // A block-align of zero counts as one byte per frame, so the frame arithmetic below never
    // divides by zero.
    const size_t frame = std::max<size_t>(1, format_.nBlockAlign);
    // The chunk is the largest whole number of frames within 4096 bytes but at least one frame:
    // nBlockAlign 6 gives 4092 bytes, nBlockAlign 5000 gives 5000.
    std::vector<u8> chunk(std::max<size_t>(frame, 4096 / frame * frame));
    bool running = false;
    bool exhausted = false;
    for (;;) {
        size_t want = 0;
        bool begin = false, end = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] {
                // Wakes on close, on a start or stop not yet acted on, or when a buffer awaits
                // data and the source is not exhausted.
                return closing_ || started_ != running || (started_ && !exhausted && !queue_.empty());
            });
            if (closing_)
                break;
            begin = started_ && !running;
            end = !started_ && running;
            if (started_ && !queue_.empty()) {
                const WAVEHDR* h = queue_.front();
                // Asks for whole frames up to the front buffer's room, at least one frame and at
                // most a chunk.
                want = (h->dwBufferLength - h->dwBytesRecorded) / frame * frame;
                want = std::min(std::max(want, frame), chunk.size());
            }
        }
        if (begin) {
            running = source_->Begin();
            exhausted = !running;
            if (!running) {
                // A source that cannot start gives nothing until the next start.
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return closing_ || !started_; });
                continue;
            }
        }
        // Stopping ends the source and clears exhausted, so the next start tries the source
        // afresh.
        if (end) {
            source_->End();
            running = false;
            exhausted = false;
            continue;
        }
        if (want == 0 || exhausted)
            continue;
        // A read of zero tries again on the next turn; a negative result marks the source
        // exhausted until the next stop.
        long n = source_->Read(chunk.data(), want);
        if (n > 0)
            Deliver(chunk.data(), static_cast<size_t>(n));
        else if (n < 0)
            exhausted = true;
    }
    if (running)
        source_->End();
}

// ---------------------------------------------------------------- wave-out

WaveOutStream::WaveOutStream(const WAVEFORMATEX& format, const WaveCallback& callback,
                             std::unique_ptr<PlaybackSink> sink)
    : WaveStream(format, callback), sink_(std::move(sink)) {
    if (sink_)
        pump_ = std::thread([this] { Pump(); });
}

WaveOutStream::~WaveOutStream() { EndPump(); }

MMRESULT WaveOutStream::Write(WAVEHDR* hdr, UINT size) {
    if (MMRESULT r = Queueable(hdr, size); r != MMSYSERR_NOERROR)
        return r;
    size_t queued;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hdr->dwFlags = (hdr->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        queue_.push_back(hdr);
        queued = queue_.size();
    }
    Written(*hdr, queued);
    wake_.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutStream::Pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = true;
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutStream::Restart() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused_ = false;
    }
    wake_.notify_all();
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutStream::Reset() {
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Every queued buffer, sent or not, is returned; the new generation_ makes the pump drop
        // what the sink holds, and cancel_ stays raised until it has.
        CompleteFrontLocked(queue_.size(), done);
        sent_ = 0;
        endOf_.clear();
        ++generation_;
        cancel_ = true;
        paused_ = false;
    }
    wake_.notify_all();
    Report(WOM_DONE, done);
    return MMSYSERR_NOERROR;
}

MMRESULT WaveOutStream::Close() { return CloseReporting(WOM_CLOSE); }

// Completes at most count front buffers, whether the pump has sent them or not, and returns how
// many it reported.
size_t WaveOutStream::FinishFront(size_t count) {
    std::vector<WAVEHDR*> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CompleteFrontLocked(std::min(count, queue_.size()), done);
    }
    Report(WOM_DONE, done);
    return done.size();
}

void WaveOutStream::Pump() {
    std::vector<u8> copy;
    u64 droppedAt = 0;  // generation the sink was last emptied for
    for (;;) {
        std::vector<WAVEHDR*> done;
        bool write = false;
        u64 generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                if (closing_)
                    return;
                if (droppedAt != generation_) {
                    // A reset: forget what the sink still holds.
                    sink_->Drop();
                    droppedAt = generation_;
                    bytesSent_ = 0;
                    cancel_ = false;
                }
                // heard is how many bytes of this generation the sink has played, bytes handed
                // over minus those it still holds: with 8000 sent and 3000 pending it is 5000, so
                // a buffer whose end mark is 4000 completes.
                size_t pending = sent_ > 0 ? sink_->Pending() : 0;
                u64 heard = bytesSent_ - std::min<u64>(bytesSent_, pending);
                size_t n = 0;
                while (n < sent_ && endOf_[n] <= heard)
                    ++n;
                if (n > 0) {
                    CompleteFrontLocked(n, done);
                    endOf_.erase(endOf_.begin(), endOf_.begin() + static_cast<std::ptrdiff_t>(n));
                    sent_ -= n;
                }
                // One buffer per turn goes to the sink, the first not yet sent; its data are
                // copied so the sink write runs without the lock.
                if (!paused_ && sent_ < queue_.size()) {
                    const WAVEHDR* h = queue_[sent_];
                    copy.assign(h->lpData, h->lpData + h->dwBufferLength);
                    generation = generation_;
                    write = true;
                    break;
                }
                if (!done.empty())
                    break;
                if (sent_ > 0) {
                    // Wait for the sink to play out, a few milliseconds at a time.
                    u64 bytesPerMs = std::max<u64>(1, format_.nAvgBytesPerSec / 1000);
                    // Sleeps about as long as the pending bytes take to play, clamped to 1 to 10
                    // ms: at 176400 bytes per second, 1764 pending bytes give 10 ms.
                    u64 ms = std::clamp<u64>(pending / bytesPerMs, 1, 10);
                    wake_.wait_for(lock, std::chrono::milliseconds(ms));
                } else {
                    wake_.wait(lock);
                }
            }
        }
        Report(WOM_DONE, done);
        if (!write)
            continue;
        bool ok = sink_->Write(copy.data(), copy.size(), cancel_);
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation != generation_)
            continue;  // reset while writing: the buffer is already done
        // A sink that failed counts the buffer as heard, so that nothing waits for it.
        if (ok)
            bytesSent_ += copy.size();
        // Each sent buffer's end mark is the running byte total after it, which the completion
        // loop compares with heard.
        endOf_.push_back(bytesSent_);
        ++sent_;
    }
}

}  // namespace pel
