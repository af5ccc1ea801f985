#include "audio/Recorder.h"

#include <cstring>

#include "audio/MixerRoute.h"
#include "audio/SoundMessages.h"
#include "audio/WaveFormatRecord.h"
#include "foundation/Requirement.h"
#include "audio/SoundFlowInterfaces.h"

std::atomic<bool> recorderFirstBuffer{true};

namespace {

bool IsDone(WAVEHDR& h) {
    // The device marks a buffer done from its own thread.
    return std::atomic_ref<DWORD>(h.dwFlags).load(std::memory_order_acquire) & WHDR_DONE;
}

}  // namespace

RecBuffer::RecBuffer() : buffers{}, headers{}, states{} {}

WaveInDevice::WaveInDevice(const WaveFormatRecord* format, IPauseDetector* pauseDetector) : detector(pauseDetector) {
    numDevices = waveInGetNumDevs();
    lastResult = MMSYSERR_BADDEVICEID;
    event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (numDevices == 0) {
        ShowSoundBox("Recorder", "No sound card installed !");
        return;
    }
    detector->Reset();
    MMRESULT r = waveInOpen(&handle, WAVE_MAPPER, format->Format(), reinterpret_cast<DWORD_PTR>(event), 0,
                            CALLBACK_EVENT);
    lastResult = r;
    if (r == MMSYSERR_NOERROR) {
        for (u32 n = 0; n < kBufferCount; ++n) {
            Queue(current);
            current = (current + 1) % kBufferCount;
        }
        return;
    }
    handle = nullptr;
    if (r == MMSYSERR_ALLOCATED)
        ShowSoundBox("Recorder_m1",
                     "Another application is recording audio.\nPlease, stop recording with this other application "
                     "and then try to record with Pelmaret again.");
    else
        ShowSoundBox("Recorder_m2",
                     "Another application is working with sound.\nPlease, quit this other application and then try "
                     "to record with Pelmaret again");
}

WaveInDevice::~WaveInDevice() {
    if (handle) {
        waveInReset(handle);
        for (u32 n = 0; n < kBufferCount && IsDone(headers[current]); ++n) {
            Requirement(waveInUnprepareHeader(handle, &headers[current], sizeof(WAVEHDR)) == MMSYSERR_NOERROR,
                        "error WI6 ");
            headers[current].dwFlags = 0;
            states[current] = 0;
            current = (current + 1) % kBufferCount;
        }
        waveInClose(handle);
    }
    if (event)
        CloseHandle(event);
}

void WaveInDevice::Queue(u32 k) {
    Requirement(states[k] != kQueued, "error WI8 ");
    WAVEHDR& h = headers[k];
    h.lpData = reinterpret_cast<LPSTR>(buffers[k]);
    h.dwBufferLength = kBytesPerBuffer;
    h.dwBytesRecorded = 0;
    h.dwFlags = 0;
    h.dwLoops = 0;
    h.lpNext = nullptr;
    MMRESULT r = waveInPrepareHeader(handle, &h, sizeof h);
    lastResult = r;
    Requirement(r == MMSYSERR_NOERROR, "error WI4 ");
    r = waveInAddBuffer(handle, &h, sizeof h);
    lastResult = r;
    Requirement(r == MMSYSERR_NOERROR, "error WI5 ");
    // Only a buffer the device took counts as queued: the ring passes over
    // the others (see Collect) instead of waiting for them for ever.
    if (r == MMSYSERR_NOERROR)
        states[k] = kQueued;
    else if (h.dwFlags & WHDR_PREPARED)
        waveInUnprepareHeader(handle, &h, sizeof h);
}

void WaveInDevice::SkipUnqueued() {
    // A buffer that failed to go to the device is tried again (not once a
    // stop is requested); either way it now comes after every buffer the
    // device holds, so the ring moves on.
    for (u32 n = 0; n < kBufferCount && states[current] != kQueued; ++n) {
        if (!IsStopRequested()) {
            headers[current].dwFlags = 0;
            Queue(current);
        }
        current = (current + 1) % kBufferCount;
    }
}

bool WaveInDevice::Start() {
    MMRESULT r = waveInStart(handle);
    lastResult = r;
    return r == MMSYSERR_NOERROR;
}

bool WaveInDevice::Stop() {
    MMRESULT r = waveInStop(handle);
    lastResult = r;
    return r == MMSYSERR_NOERROR;
}

void WaveInDevice::Hand(u32 k, ISoundFlowRec* sink) {
    WAVEHDR& h = headers[k];
    // The buffer that waveInStop returns early holds fewer bytes: what lies
    // past them is old audio and goes to the sink as silence.
    if (h.dwBytesRecorded < kBytesPerBuffer)
        std::memset(reinterpret_cast<u8*>(buffers[k]) + h.dwBytesRecorded, 0, kBytesPerBuffer - h.dwBytesRecorded);
    detector->Feed(buffers[k], kSamplesPerBuffer);
    if (detector->PauseDetected())
        return;
    if (recorderFirstBuffer.exchange(false))
        return;
    sink->Chunk(buffers[k], kSamplesPerBuffer);
}

bool WaveInDevice::Collect(ISoundFlowRec* sink) {
    // Once a stop is requested nothing more is waited for: what the device
    // has given back is handed over and the thread ends.
    if (!IsStopRequested())
        WaitForSingleObject(event, INFINITE);
    SkipUnqueued();
    // Every buffer the device has given back reaches the sink, a stop
    // requested before or during the hand-over too: it holds the last sound
    // recorded. After the stop request a buffer no longer goes back to the
    // device, so the hand-over ends within the ring.
    while (IsDone(headers[current])) {
        MMRESULT r = waveInUnprepareHeader(handle, &headers[current], sizeof(WAVEHDR));
        lastResult = r;
        Requirement(r == MMSYSERR_NOERROR, "error WI2 ");
        Hand(current, sink);
        headers[current].dwFlags = 0;
        states[current] = 0;
        if (!IsStopRequested())
            Queue(current);
        current = (current + 1) % kBufferCount;
        SkipUnqueued();
    }
    return !IsStopRequested();
}

ThreadWaveInDevice::ThreadWaveInDevice(ISoundFlowRec* flow, const WaveFormatRecord* format, PotentiometerLink* volume,
                                       IPauseDetector* pauseDetector)
    : ThreadRun(kKind), WaveInDevice(format, pauseDetector), DeviceWithPotentControl(volume), sink(flow) {
    sink->Begin();
    if (recordingRoute) {
        recordingRoute->SaveState();
        recordingRoute->StoreLevel(volume ? static_cast<u32>(volume->value) : 0);
        recordingRoute->Engage();
    }
}

ThreadWaveInDevice::~ThreadWaveInDevice() {
    ThreadRun::Stop();
    WaveInDevice::Stop();
    if (recordingRoute)
        recordingRoute->RestoreState();
    sink->End();
    UnlinkPotentiometer();
}

void ThreadWaveInDevice::SetVolume(u32 level) {
    if (recordingRoute)
        recordingRoute->SetVolume(level);
}

void ThreadWaveInDevice::Run() {
    while (Collect(sink)) {
    }
}

void ThreadWaveInDevice::Wake() { SetEvent(event); }

ThreadWaveInDevice* CreateRecorder(ISoundFlowRec* sink, const WaveFormatRecord* format, PotentiometerLink* volume,
                                   IPauseDetector* detector) {
    // As the player does, the recorder says why nothing is recorded.
    if (waveInGetNumDevs() == 0) {
        ShowSoundBox("Recorder", "No sound card installed !");
        return nullptr;
    }
    return new ThreadWaveInDevice(sink, format, volume, detector);
}
