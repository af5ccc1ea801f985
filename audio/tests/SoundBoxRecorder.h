// Records the sound message boxes shown while it lives, with whether each
// was shown at once or posted to the GUI thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "audio/SoundMessages.h"

class SoundBoxRecorder {
public:
    struct Box {
        std::string caption;
        std::string text;
        bool posted;
    };

    SoundBoxRecorder() {
        std::lock_guard<std::mutex> lock(Mutex());
        Boxes().clear();
        SetSoundBoxHandlers(&ShowNow, &Post);
    }
    ~SoundBoxRecorder() { SetSoundBoxHandlers(nullptr, nullptr); }
    SoundBoxRecorder(const SoundBoxRecorder&) = delete;
    SoundBoxRecorder& operator=(const SoundBoxRecorder&) = delete;

    std::vector<Box> Shown() const {
        std::lock_guard<std::mutex> lock(Mutex());
        return Boxes();
    }
    // Waits (at most 10 s) until n boxes were shown; false when they were not.
    bool WaitFor(size_t n) const {
        std::unique_lock<std::mutex> lock(Mutex());
        return Changed().wait_for(lock, std::chrono::seconds(10), [&] { return Boxes().size() >= n; });
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Box>& Boxes() {
        static std::vector<Box> b;
        return b;
    }
    static std::condition_variable& Changed() {
        static std::condition_variable c;
        return c;
    }
    static void Add(const char* caption, const char* text, bool posted) {
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Boxes().push_back({caption, text, posted});
        }
        Changed().notify_all();
    }
    static void ShowNow(const char* caption, const char* text) { Add(caption, text, false); }
    static void Post(const char* caption, const char* text) { Add(caption, text, true); }
};
