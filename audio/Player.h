// The player: sends the document's sound to the wave-out device through a
// ring of 16 buffers of 4000 values, on a time-critical thread of its own,
// pulling the samples from the view's playback feeder and reporting every
// finished buffer. At a change of wave format the device plays out what it
// holds and is opened again with the new format.
#pragma once

#include <atomic>

#include "audio/DeviceWithPotentControl.h"
#include "foundation/CriticalSection.h"
#include "foundation/ThreadRun.h"
#include "win/mmsystem.h"

class IFeederPlayShow;
class WaveFormatRecord;

// How a player tells the GUI thread that playback ended by itself: the
// message is posted to the window once, with the tag as wParam and as
// lParam kPlayedOut (everything the feeder gave up to the end of its sound
// has been played) or kDeviceFailed (the device failed; a box says why).
struct PlaybackEndNotice {
    static constexpr LPARAM kPlayedOut = 0;
    static constexpr LPARAM kDeviceFailed = 1;

    HWND window = nullptr;
    UINT message = 0;
    WPARAM tag = 0;
};

class PlayBuffer : public CriticalSection {
public:
    static constexpr u32 kBufferCount = 16;
    static constexpr u32 kSamplesPerBuffer = 4000;
    static constexpr u32 kBytesPerBuffer = 8000;
    // Buffer states; both may be set.
    static constexpr u16 kFilled = 1;
    static constexpr u16 kQueued = 2;

    PlayBuffer();
    virtual ~PlayBuffer() = default;
    virtual bool Open(const WaveFormatRecord* format) = 0;
    virtual HWAVEOUT GetHandle() const = 0;

    // The last MMRESULT; 0 at construction. Written by the player thread,
    // read by the controller.
    u32 LastResult() const { return lastResult.load(); }
    // Set once the device failed: the player stalls (shows no further box)
    // until the controller destroys it.
    bool Failed() const { return failed.load(); }

    const WaveFormatRecord* openFormat = nullptr;
    u32 bufferCount = kBufferCount;
    u32 samplesPerBuffer = kSamplesPerBuffer;
    u32 bytesPerBuffer = kBytesPerBuffer;
    i16 buffers[kBufferCount][kSamplesPerBuffer];
    const WaveFormatRecord* formats[kBufferCount];
    WAVEHDR headers[kBufferCount];
    u16 states[kBufferCount];
    // 16-bit values held by each buffer (a stereo pair counts 2).
    u32 counts[kBufferCount];
    u32 fillIndex = 0;
    u32 queueIndex = 0;
    u32 releaseIndex = 0;
    std::atomic<u32> lastResult{MMSYSERR_NOERROR};
    std::atomic<bool> failed{false};
};

class ThreadWaveOutDevice : public PlayBuffer, public ThreadRun, public DeviceWithPotentControl {
public:
    static constexpr u32 kKind = 25;

    // Links the potentiometer, engages the playing route and starts the
    // thread, which opens the device and fills the ring at its first wake.
    // With a notice, the end of playback by itself is posted (once).
    ThreadWaveOutDevice(IFeederPlayShow* feeder, PotentiometerLink* volume, const PlaybackEndNotice* notice = nullptr);
    // Stops the thread without reporting the buffers the reset returns,
    // stops the feeder, restores the route and closes the device.
    ~ThreadWaveOutDevice() override;

    bool Open(const WaveFormatRecord* format) override;
    HWAVEOUT GetHandle() const override { return handle; }
    void SetVolume(u32 level) override;

    // One wake of the thread: releases and reports the finished buffers,
    // then refills. False once the thread is to end.
    bool RefillDoneBuffers();
    // Fills free buffers from the feeder and queues them; false when the
    // feeder had nothing or the device failed.
    bool Refill();
    // Waits (at most 10 s) until the thread's first wake has opened the
    // device and queued the first buffers; false when the device failed.
    bool WaitStarted();

    HWAVEOUT handle = nullptr;
    IFeederPlayShow* feeder;
    HANDLE wakeEvent = nullptr;
    // Set by the thread after its first wake.
    HANDLE startedEvent = nullptr;
    PlaybackEndNotice endNotice;
    // The feeder has reached the end of its sound.
    bool feederEnded = false;

protected:
    void Prepare() override {}
    void Run() override;
    void Wake() override;

private:
    bool Queue(u32 k);
    void Fail(const char* caption, MMRESULT r);
    // Posts the end notice, once.
    void PostEnd(LPARAM why);

    std::atomic<bool> endPosted_{false};
};

// A new player owned by the caller; null with the "Player" box when there is
// no wave-out device, and null without a message when the feeder has
// nothing to play.
ThreadWaveOutDevice* CreatePlayer(IFeederPlayShow* feeder, PotentiometerLink* volume,
                                  const PlaybackEndNotice* notice = nullptr);
