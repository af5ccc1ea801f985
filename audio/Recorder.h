// The recorder: captures speech from the wave-in device in 240-sample
// buffers on a thread of its own and hands them to the document view's
// recording sink, dropping the input while the speaker pauses.
#pragma once

#include <atomic>

#include "audio/DeviceWithPotentControl.h"
#include "audio/PauseDetector.h"
#include "foundation/CriticalSection.h"
#include "foundation/ThreadRun.h"
#include "win/mmsystem.h"

class ISoundFlowRec;
class WaveFormatRecord;

// Set at program start and cleared by the first buffer that passes the
// pause detector, which is dropped: only the very first buffer recorded
// after program start is lost.
extern std::atomic<bool> recorderFirstBuffer;

// The ring of 8 buffers of 240 samples queued at the device.
class RecBuffer : public CriticalSection {
public:
    static constexpr u32 kBufferCount = 8;
    static constexpr u32 kSamplesPerBuffer = 240;
    static constexpr u32 kBytesPerBuffer = 480;
    // The state of a buffer queued to the device.
    static constexpr u16 kQueued = 2;

    RecBuffer();

    u32 bufferCount = kBufferCount;
    u32 samplesPerBuffer = kSamplesPerBuffer;
    u32 bytesPerBuffer = kBytesPerBuffer;
    i16 buffers[kBufferCount][kSamplesPerBuffer];
    WAVEHDR headers[kBufferCount];
    u16 states[kBufferCount];
    // The next buffer expected back from the device, in ring order.
    u32 current = 0;
};

// The wave-in device with its buffer ring.
class WaveInDevice : public RecBuffer {
public:
    // Opens the device for the format, resets the detector and queues the
    // ring; failures show their boxes (this is the creating thread).
    WaveInDevice(const WaveFormatRecord* format, IPauseDetector* detector);
    // Resets and closes the device.
    virtual ~WaveInDevice();
    virtual bool IsStopRequested() const = 0;

    // waveInStart; true when it succeeded. The result becomes the last result.
    bool Start();
    // waveInStop; the result becomes the last result; true when 0.
    bool Stop();
    // One step of the thread body: waits for the device and hands every
    // buffer that came back, in ring order, to the sink. False once a stop
    // is requested.
    bool Collect(ISoundFlowRec* sink);
    // The last MMRESULT of the device; 2 until it is opened.
    u32 LastResult() const { return lastResult.load(); }

    u32 numDevices = 0;
    IPauseDetector* detector;
    std::atomic<u32> lastResult{MMSYSERR_BADDEVICEID};
    HWAVEIN handle = nullptr;
    HANDLE event = nullptr;

private:
    void Queue(u32 k);
    void SkipUnqueued();
    void Hand(u32 k, ISoundFlowRec* sink);
};

class ThreadWaveInDevice : public ThreadRun, public WaveInDevice, public DeviceWithPotentControl {
public:
    static constexpr u32 kKind = 24;

    // Opens the device, links the potentiometer, begins the sink's fragment
    // and engages the recording route. The thread stays suspended until the
    // controller resumes it.
    ThreadWaveInDevice(ISoundFlowRec* sink, const WaveFormatRecord* format, PotentiometerLink* volume,
                       IPauseDetector* detector);
    // Stops the thread and the device, restores the route, ends the sink's
    // fragment, unlinks the potentiometer, then closes the device.
    ~ThreadWaveInDevice() override;

    void SetVolume(u32 level) override;
    bool IsStopRequested() const override { return StopRequested(); }
    // The device's start and stop (the thread is stopped by destruction).
    using WaveInDevice::Start;
    using WaveInDevice::Stop;

    ISoundFlowRec* sink;

protected:
    void Prepare() override {}
    void Run() override;
    void Wake() override;
};

// A new recorder owned by the caller, or null when there is no wave-in
// device (after "No sound card installed !", caption "Recorder"). The
// controller resumes its thread and starts it.
ThreadWaveInDevice* CreateRecorder(ISoundFlowRec* sink, const WaveFormatRecord* format, PotentiometerLink* volume,
                                   IPauseDetector* detector);
