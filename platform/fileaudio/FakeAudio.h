// The fake sound device that tests drive. PELMARET_AUDIO=fake selects it; the
// functions below reach the fake in use (Reset installs a fresh one).
//
// Capture: the test delivers captured bytes into the buffers the program
// queued. Playback: the test finishes played buffers. Every multimedia call
// goes into one log with its details and result, and any call can be made to
// fail. The mixer is absent until the test builds one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/MixerModel.h"
#include "win/mmsystem.h"

namespace pel::fake {

struct Call {
    std::string name;    // the call, or the test's own note
    std::string detail;  // opens: "rate channels bits"; buffer calls: the length in bytes
    MMRESULT result;
};

// Installs a fresh fake: one wave-in and one wave-out device, no mixer, an
// empty log, no failures.
void Reset();
void SetDeviceCounts(UINT waveIn, UINT waveOut);
// The named call fails with `result` the next `times` times it is made.
void FailNext(const std::string& call, MMRESULT result, int times = 1);

std::vector<Call> Calls();
size_t CountCalls(const std::string& name);
// Waits until the named call has been made `count` times (at most 10 s);
// false when it was not.
bool WaitForCalls(const std::string& name, size_t count);
// Adds an event of the test to the log, so that its order against the
// device calls can be checked (nothing while another backend is in use).
void Note(const std::string& text);

// ---- capture (the wave-in device opened last)
bool CaptureOpen();
size_t CaptureQueued();
// Fills up to k queued buffers completely, in order, and completes them; the
// generator writes each buffer's bytes. Nothing is taken while the device is
// not started. Returns the number of buffers completed.
size_t DeliverBuffers(size_t k, const std::function<void(u8* data, size_t bytes)>& fill);
// Stores bytes into the queued buffers without completing a partly filled
// one (waveInStop then returns it). Returns the bytes taken.
size_t DeliverBytes(const void* data, size_t bytes);

// ---- playback (the wave-out device opened last)
bool PlaybackOpen();
size_t PlaybackQueued();
// Marks up to k queued buffers as played, in order; returns how many.
size_t FinishPlayed(size_t k);
// The most buffers that were queued at the device at once.
size_t MaxOutstanding();
// The bytes of every buffer written, in order, as they were when written.
std::vector<i16> WrittenSamples();

// ---- mixer
// Gives the fake one mixer device and returns its model to be built.
MixerModel& SetUpMixer();
std::vector<DWORD> MixerValues(DWORD controlId);
void SetMixerValues(DWORD controlId, const std::vector<DWORD>& values);

}  // namespace pel::fake
