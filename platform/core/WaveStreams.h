// The device-independent half of wave-in and wave-out: the queue of WAVEHDR
// buffers of one open device, completed strictly in order with WHDR_DONE and
// a report through the device's callback. Backends feed captured bytes in
// (CaptureSource) and take bytes to play out (PlaybackSink); a device without
// a source or sink is driven from outside (the fake device of the tests).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/WaveCallback.h"
#include "win/mmsystem.h"

namespace pel {

// Captured audio from a real or file device.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // Begins or resumes capturing.
    virtual bool Begin() = 0;
    // Stops capturing and drops what was not read.
    virtual void End() = 0;
    // Waits for captured bytes and copies up to `max` of them (whole frames).
    // Returns the count, 0 when nothing came before `Interrupt` or the wait's
    // short time limit, or -1 once the source has nothing more to give.
    virtual long Read(void* data, size_t max) = 0;
};

// A place that plays audio.
class PlaybackSink {
public:
    virtual ~PlaybackSink() = default;
    // Plays the bytes (whole frames); may wait for room. False when the sink
    // failed and cannot go on; a `cancel` flag that becomes true ends the wait.
    virtual bool Write(const void* data, size_t bytes, const std::atomic<bool>& cancel) = 0;
    // Bytes written but not yet heard (0 for sinks that play at once).
    virtual size_t Pending() = 0;
    // Discards everything not yet heard.
    virtual void Drop() = 0;
};

// What every open wave device keeps: its format, callback and buffer queue.
class WaveStream {
public:
    WaveStream(const WAVEFORMATEX& format, const WaveCallback& callback) : format_(format), callback_(callback) {}
    virtual ~WaveStream() = default;
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    const WAVEFORMATEX& Format() const { return format_; }
    // The handle the callback reports with, known once the device is open.
    void NameDevice(HANDLE device) { callback_.NameDevice(device); }
    void Notify(UINT msg) const { callback_.Notify(msg, 0); }
    // Buffers queued and not yet done.
    size_t Queued() const;

    static MMRESULT Prepare(WAVEHDR* hdr, UINT size);
    static MMRESULT Unprepare(WAVEHDR* hdr, UINT size);

protected:
    // Marks the first `count` queued buffers done and reports each.
    // The lock is held by the caller; reports go out after it is released.
    void CompleteFrontLocked(size_t count, std::vector<WAVEHDR*>& done);
    void Report(UINT msg, const std::vector<WAVEHDR*>& done) const;
    // Ends the pump thread and waits for it; called by the derived class's
    // destructor, while the derived members the pump uses still live.
    void EndPump();
    // Called under the lock as the pump is told to end: breaks any wait of
    // the pump that the stream's wake does not reach.
    virtual void EndingPumpLocked() {}
    // Closes a stream without queued buffers and reports `closed`.
    MMRESULT CloseReporting(UINT closed);

    WAVEFORMATEX format_;
    WaveCallback callback_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<WAVEHDR*> queue_;
    bool closing_ = false;
    std::thread pump_;
};

class WaveInStream : public WaveStream {
public:
    // Without a source the stream is fed through Deliver by its owner.
    WaveInStream(const WAVEFORMATEX& format, const WaveCallback& callback, std::unique_ptr<CaptureSource> source);
    ~WaveInStream() override;

    MMRESULT Add(WAVEHDR* hdr, UINT size);
    MMRESULT Start();
    MMRESULT Stop();
    MMRESULT Reset();
    MMRESULT Close();  // WAVERR_STILLPLAYING while buffers are queued
    bool Started() const;

    // Stores captured bytes into the queued buffers in order, completing each
    // as it fills. Only while started; returns the bytes taken.
    size_t Deliver(const void* data, size_t bytes);
    // Room left in the buffer at the head of the queue (0 with none queued).
    size_t NextBufferRoom() const;

private:
    void Pump();

    std::unique_ptr<CaptureSource> source_;
    bool started_ = false;
};

class WaveOutStream : public WaveStream {
public:
    // Without a sink the stream's buffers are finished by its owner
    // (FinishFront).
    WaveOutStream(const WAVEFORMATEX& format, const WaveCallback& callback, std::unique_ptr<PlaybackSink> sink);
    ~WaveOutStream() override;

    MMRESULT Write(WAVEHDR* hdr, UINT size);
    MMRESULT Pause();
    MMRESULT Restart();
    MMRESULT Reset();
    MMRESULT Close();  // WAVERR_STILLPLAYING while buffers are queued

    // Marks up to `count` of the queued buffers done, in order, as played;
    // returns how many.
    size_t FinishFront(size_t count);

protected:
    // Told of every buffer queued, with the number of buffers then queued.
    virtual void Written(const WAVEHDR& hdr, size_t queued) {
        (void)hdr;
        (void)queued;
    }

private:
    void Pump();
    void EndingPumpLocked() override { cancel_ = true; }

    std::unique_ptr<PlaybackSink> sink_;
    bool paused_ = false;
    size_t sent_ = 0;           // queued buffers already handed to the sink
    u64 bytesSent_ = 0;         // total bytes handed to the sink
    std::deque<u64> endOf_;     // per sent buffer: bytesSent_ after it
    std::atomic<bool> cancel_{false};
    u64 generation_ = 0;        // advanced by Reset, so a write in flight is forgotten
};

}  // namespace pel
