// The committed speech recording, the WAVE files a file microphone reads and
// a file speaker writes, and what the speech codec makes of the speech: for
// tests that record from PELMARET_AUDIO_IN and read back what was kept.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "win/types.h"

// Samples of one CELP frame.
constexpr size_t kSpeechFrame = 240;

// The committed speech: 8000 Hz 16-bit samples (the tests run in their
// module's tests folder); empty when the file is missing.
std::vector<i16> Speech();
// A RIFF WAVE file of 8000 Hz 16-bit mono samples, written field by field.
std::string WaveFile(const std::vector<i16>& pcm);
// The samples of a WAVE file's data chunk (as far as they are present).
std::vector<i16> WaveSamples(const std::string& path);
// The speech as the codec brings it back: every frame coded and decoded in
// order, each side with a state of its own from the start; the coded
// frames' words in frames.
std::vector<i16> RoundTrip(const std::vector<i16>& pcm, std::vector<std::vector<u16>>* frames);

// Whether the process has the file open.
bool Holds(pid_t pid, const std::string& path);
// Waits until the process has let the file go (the microphone's reader
// closes its file once the recording has taken all of it); false when it
// did not by the deadline.
bool AwaitLetGo(pid_t pid, const std::string& path, std::chrono::steady_clock::time_point end);
