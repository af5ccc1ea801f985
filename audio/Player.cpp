/*
 * Drives the wave-out device from a thread that waits on one auto-reset event, set by the
 * constructor and by the device whenever it finishes a buffer. Each wake releases finished buffers
 * in ring order and reports them to the feeder, then fills free buffers from the feeder and queues
 * them. Three indices walk the same ring in order: fillIndex (next to fill), queueIndex (next to
 * queue) and releaseIndex (next to release), with each buffer's kFilled and kQueued bits in
 * states. Opening and queuing run under the object's lock, which the destructor also takes to set
 * stopRequested; after that the thread only releases what the device returns and then ends.
 */
#include "audio/Player.h"

#include <cstdio>

#include "audio/MixerRoute.h"
#include "audio/SoundMessages.h"
#include "audio/WaveFormatRecord.h"
#include "foundation/Requirement.h"
#include "win/user.h"
#include "audio/SoundFlowInterfaces.h"

namespace {

// The device sets WHDR_DONE from another thread, so the flag is read with acquire order before the
// buffer is reused.
bool IsDone(WAVEHDR& h) { return std::atomic_ref<DWORD>(h.dwFlags).load(std::memory_order_acquire) & WHDR_DONE; }

// The index before another in the ring: Before(0) is 15.
u32 Before(u32 index) { return (index + PlayBuffer::kBufferCount - 1) % PlayBuffer::kBufferCount; }

}  // namespace

// Zeroes the arrays, so every buffer starts free, with dwFlags 0 and no format.
PlayBuffer::PlayBuffer() : buffers{}, formats{}, headers{}, states{}, counts{} {}

ThreadWaveOutDevice::ThreadWaveOutDevice(IFeederPlayShow* source, PotentiometerLink* volume,
                                         const PlaybackEndNotice* notice)
    : ThreadRun(kKind), DeviceWithPotentControl(volume), feeder(source) {
    if (notice)
        endNotice = *notice;
    // Auto-reset, so each SetEvent, from here or from the device, wakes the thread once;
    // startedEvent is manual-reset and stays set.
    wakeEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    startedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetThreadPriority(thread.handle, THREAD_PRIORITY_TIME_CRITICAL);
    if (playingRoute) {
        playingRoute->SaveState();
        playingRoute->StoreLevel(volume ? static_cast<u32>(volume->value) : 0);
        playingRoute->Engage();
    }
    thread.Resume();
    // The first wake, which makes Run fill the ring, open the device and queue the first buffers.
    SetEvent(wakeEvent);
}

ThreadWaveOutDevice::~ThreadWaveOutDevice() {
    HWAVEOUT device;
    {
        // Under the lock the thread takes to open and queue: after this no
        // buffer is queued and the device is not opened again.
        std::lock_guard<CriticalSection> lock(*this);
        stopRequested = 1;
        device = handle;
    }
    if (device) {
        // Reset hands every queued buffer back as done, which wakes the thread to release them.
        waveOutRestart(device);
        waveOutReset(device);
    }
    // The thread ends before the feeder is stopped: no report of a played
    // buffer comes after the stop.
    WakeAndWait();
    feeder->Stop();
    if (playingRoute)
        playingRoute->RestoreState();
    // Closed only after the thread has ended, so the thread never uses a closed handle.
    if (handle)
        waveOutClose(handle);
    CloseHandle(wakeEvent);
    CloseHandle(startedEvent);
    UnlinkPotentiometer();
}

void ThreadWaveOutDevice::SetVolume(u32 level) {
    if (playingRoute)
        playingRoute->SetVolume(level);
}

void ThreadWaveOutDevice::Run() {
    WaitForSingleObject(wakeEvent, INFINITE);
    bool more = RefillDoneBuffers();
    // Set whatever the first wake gave, so WaitStarted returns at once also when the device
    // failed.
    SetEvent(startedEvent);
    while (more) {
        WaitForSingleObject(wakeEvent, INFINITE);
        more = RefillDoneBuffers();
    }
}

bool ThreadWaveOutDevice::WaitStarted() {
    WaitForSingleObject(startedEvent, ThreadRun::kStopTimeoutMs);
    // After a timeout the result is true unless the device had already failed.
    return !failed;
}

void ThreadWaveOutDevice::PostEnd(LPARAM why) {
    // Without a window nothing is posted and the flag stays clear; exchange lets only the first
    // call post.
    if (!endNotice.window || endPosted_.exchange(true))
        return;
    PostMessageA(endNotice.window, endNotice.message, endNotice.tag, why);
}

void ThreadWaveOutDevice::Wake() { SetEvent(wakeEvent); }

bool ThreadWaveOutDevice::RefillDoneBuffers() {
    // Stops at the first buffer not yet done, even if a later one is.
    while (IsDone(headers[releaseIndex])) {
        MMRESULT r = waveOutUnprepareHeader(handle, &headers[releaseIndex], sizeof(WAVEHDR));
        lastResult = r;
        Requirement(r == MMSYSERR_NOERROR, " TWOD2 ");
        if (!StopRequested())
            feeder->Advance(counts[releaseIndex]);
        // Cleared flags keep IsDone false until the buffer is queued again; state 0 lets Refill
        // reuse it.
        headers[releaseIndex].dwFlags = 0;
        states[releaseIndex] = 0;
        releaseIndex = (releaseIndex + 1) % kBufferCount;
    }
    if (StopRequested())
        return (states[Before(queueIndex)] & kQueued) != 0;
    // A failed device stalls the thread: it still wakes but neither fills nor queues until the
    // destructor stops it.
    if (failed)
        return true;
    Refill();
    if (feederEnded && !failed) {
        bool idle = true;
        for (u32 k = 0; k < kBufferCount; ++k)
            idle = idle && states[k] == 0;
        // Everything up to the end of the sound has been played.
        if (idle)
            PostEnd(PlaybackEndNotice::kPlayedOut);
    }
    return true;
}

bool ThreadWaveOutDevice::Refill() {
    // Each round fills at most the buffer at fillIndex, then queues every filled buffer in order
    // from queueIndex; it ends when the feeder gives nothing, the ring is full, or queuing fails
    // or must wait.
    for (;;) {
        bool filled = false;
        bool empty = false;
        if (!(states[fillIndex] & kFilled)) {
            if (StopRequested())
                return false;  // the feeder has been stopped
            const WaveFormatRecord* format = nullptr;
            u32 count = 0;
            if (!feeder->Fill(&format, &count, buffers[fillIndex], kSamplesPerBuffer))
                feederEnded = true;
            if (count > kSamplesPerBuffer || !format)
                count = 0;  // a feeder that broke its contract gives nothing
            WAVEHDR& h = headers[fillIndex];
            h.dwFlags = 0;
            if (count == 0) {
                // Nothing for now; the buffers already filled are still
                // queued below, so that the sound after a change of format
                // plays even when the feeder has no more.
                states[fillIndex] = 0;
                empty = true;
            } else {
                h.lpData = reinterpret_cast<LPSTR>(buffers[fillIndex]);
                // Bytes, two per value: 4000 values make 8000.
                h.dwBufferLength = count * 2;
                h.dwBytesRecorded = 0;
                h.dwLoops = 0;
                h.lpNext = nullptr;
                formats[fillIndex] = format;
                counts[fillIndex] = count;
                states[fillIndex] |= kFilled;
                fillIndex = (fillIndex + 1) % kBufferCount;
                filled = true;
            }
        }
        while ((states[queueIndex] & kFilled) && !(states[queueIndex] & kQueued)) {
            // Formats are compared by pointer, so equal records at two addresses count as a
            // change; the first buffer always opens the device, since openFormat starts null.
            if (formats[queueIndex] != openFormat) {
                // A later wake retries once the buffer before has been released.
                if (states[Before(queueIndex)] & kQueued)
                    return !empty;  // the device plays out the old format first
                if (!Open(formats[queueIndex]))
                    return false;
            }
            if (!Queue(queueIndex))
                return false;
            queueIndex = (queueIndex + 1) % kBufferCount;
        }
        if (empty)
            return false;
        // The buffer at fillIndex is still in use: the ring is full.
        if (!filled)
            return true;
    }
}

void ThreadWaveOutDevice::Fail(const char* caption, MMRESULT r) {
    // Shown on the GUI thread, where the controller can also stop playback.
    failed = true;
    PostEnd(PlaybackEndNotice::kDeviceFailed);
    if (r == MMSYSERR_ALLOCATED) {
        PostSoundBox(caption,
                     "Another application is playing audio.\nPlease, stop playing with this other application and "
                     "then try Pelmaret again.");
        return;
    }
    char text[164] = "";
    waveOutGetErrorTextA(r, text, sizeof text);
    PostSoundBox(caption, text);
}

bool ThreadWaveOutDevice::Queue(u32 k) {
    // Taken with the destructor's lock, so once stopRequested is set no header is prepared or
    // written.
    std::lock_guard<CriticalSection> lock(*this);
    if (StopRequested())
        return false;
    MMRESULT r = waveOutPrepareHeader(handle, &headers[k], sizeof(WAVEHDR));
    lastResult = r;
    if (r != MMSYSERR_NOERROR) {
        Fail("Player_m4", r);
        return false;
    }
    r = waveOutWrite(handle, &headers[k], sizeof(WAVEHDR));
    lastResult = r;
    if (r != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(handle, &headers[k], sizeof(WAVEHDR));
        Fail("Player_m4. ", r);
        return false;
    }
    // Marked only after the write succeeded, so the release loop never waits on a buffer the
    // device never got.
    states[k] |= kQueued;
    return true;
}

bool ThreadWaveOutDevice::Open(const WaveFormatRecord* format) {
    std::lock_guard<CriticalSection> lock(*this);
    if (StopRequested())
        return false;
    if (handle) {
        // Reached only when the buffer before is not queued, so the old handle plays nothing more.
        waveOutReset(handle);
        waveOutClose(handle);
        handle = nullptr;
    }
    // Device 0 with CALLBACK_EVENT: the device sets wakeEvent whenever a buffer finishes, which is
    // what wakes Run.
    MMRESULT r = waveOutOpen(&handle, 0, format->Format(), reinterpret_cast<DWORD_PTR>(wakeEvent), 0, CALLBACK_EVENT);
    lastResult = r;
    if (r != MMSYSERR_NOERROR) {
        // openFormat keeps its old value, and failed stops any further refill.
        handle = nullptr;
        Fail("Player_m4", r);
        return false;
    }
    openFormat = format;
    return true;
}

ThreadWaveOutDevice* CreatePlayer(IFeederPlayShow* feeder, PotentiometerLink* volume,
                                  const PlaybackEndNotice* notice) {
    if (waveOutGetNumDevs() == 0) {
        ShowSoundBox("Player", "No sound card installed !");
        return nullptr;
    }
    // The feeder starts before the thread exists; one that refuses leaves no player.
    if (!feeder->Start())
        return nullptr;
    return new ThreadWaveOutDevice(feeder, volume, notice);
}
