// Records the sound message boxes shown while it lives, with whether each
// was shown at once or posted to the GUI thread.
#pragma once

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

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<Box>& Boxes() {
        static std::vector<Box> b;
        return b;
    }
    static void ShowNow(const char* caption, const char* text) {
        std::lock_guard<std::mutex> lock(Mutex());
        Boxes().push_back({caption, text, false});
    }
    static void Post(const char* caption, const char* text) {
        std::lock_guard<std::mutex> lock(Mutex());
        Boxes().push_back({caption, text, true});
    }
};
