/*
 * Keeps the process-wide audio backend, which is made lazily from PELMARET_AUDIO under a mutex and
 * can be swapped for tests. It also logs calls and checks wave formats.
 */
#include "platform/core/AudioBackend.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace pel {

namespace {

std::mutex backendMutex;
std::unique_ptr<AudioBackend> backend;

}  // namespace

std::unique_ptr<AudioBackend> MakeAudioBackendFromEnvironment() {
    const char* kind = std::getenv("PELMARET_AUDIO");
    if (kind && std::strcmp(kind, "fake") == 0)
        return MakeFakeAudioBackend();
    if (kind && std::strcmp(kind, "file") == 0)
        return MakeFileAudioBackend();
    return MakeAlsaBackend();
}

AudioBackend& Audio() {
    std::lock_guard<std::mutex> lock(backendMutex);
    // Made on first use; later calls return the same object until it is replaced.
    if (!backend)
        backend = MakeAudioBackendFromEnvironment();
    return *backend;
}

std::unique_ptr<AudioBackend> ReplaceAudioBackend(std::unique_ptr<AudioBackend> next) {
    std::lock_guard<std::mutex> lock(backendMutex);
    // The old backend goes back to the caller instead of being destroyed here.
    std::swap(backend, next);
    return next;
}

MMRESULT LoggedCall(const char* call, const std::string& detail, MMRESULT result) {
    AudioBackend& b = Audio();
    if (b.Logging())
        b.Record(call, detail, result);
    return result;
}

bool IsPlayableFormat(const WAVEFORMATEX* f) {
    // A stereo format needs nBlockAlign 4 and a mono one needs 2.
    return f && f->wFormatTag == WAVE_FORMAT_PCM && f->wBitsPerSample == 16 && (f->nChannels == 1 || f->nChannels == 2) &&
           f->nSamplesPerSec >= 1000 && f->nSamplesPerSec <= 192000 && f->nBlockAlign == f->nChannels * 2;
}

}  // namespace pel
