// Helpers of the wave device tests: PCM formats and a callback that counts
// the buffers a device returns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "win/mmsystem.h"

inline WAVEFORMATEX Pcm(DWORD rate, WORD channels) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<WORD>(channels * 2);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A CALLBACK_FUNCTION target (instance: the counter) that counts returned buffers.
struct ReturnedBuffers {
    std::mutex m;
    std::condition_variable cv;
    int count = 0;

    static void Proc(HANDLE, UINT msg, DWORD_PTR self, DWORD_PTR, DWORD_PTR) {
        if (msg != WIM_DATA && msg != WOM_DONE)
            return;
        auto* d = reinterpret_cast<ReturnedBuffers*>(self);
        std::lock_guard<std::mutex> lock(d->m);
        ++d->count;
        d->cv.notify_all();
    }
    DWORD_PTR Callback() const { return reinterpret_cast<DWORD_PTR>(&Proc); }
    DWORD_PTR Instance() { return reinterpret_cast<DWORD_PTR>(this); }
    // Waits (at most 10 s) until n buffers came back.
    bool WaitFor(int n) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return count >= n; });
    }
};
