// A recording sink and a playback feeder for the sound device tests: both
// log what they are called with and let the test wait for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fileaudio/FakeAudio.h"
#include "audio/SoundFlowInterfaces.h"
#include "win/kernel.h"

// Records begin, chunk and end; a closed gate holds the first chunk until
// the test opens it.
class RecordingSink : public ISoundFlowRec {
public:
    void Begin() override { Log("begin"); }
    void Chunk(const i16* samples, u32 count) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            inChunk_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return gateOpen_; });
            chunks_.emplace_back(samples, samples + count);
            events_.push_back("chunk");
            inChunk_ = false;
        }
        changed_.notify_all();
    }
    void End() override {
        pel::fake::Note("sink end");
        Log("end");
    }

    void CloseGate() { SetGate(false); }
    void OpenGate() { SetGate(true); }
    bool WaitInChunk() { return Wait([&] { return inChunk_; }); }
    bool WaitChunks(size_t n) { return Wait([&] { return chunks_.size() >= n; }); }
    std::vector<std::vector<i16>> Chunks() {
        std::lock_guard<std::mutex> lock(mutex_);
        return chunks_;
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

private:
    void Log(const char* e) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(e);
    }
    void SetGate(bool open) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            gateOpen_ = open;
        }
        changed_.notify_all();
    }
    template <typename Pred>
    bool Wait(Pred pred) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), pred);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool gateOpen_ = true;
    bool inChunk_ = false;
    std::vector<std::vector<i16>> chunks_;
    std::vector<std::string> events_;
};

// Hands out a scripted list of fills; each fill is one format and a count
// of values numbered on from the previous fill's.
class ScriptedFeeder : public IFeederPlayShow {
public:
    struct Part {
        const WaveFormatRecord* format;
        u32 count;
    };
    explicit ScriptedFeeder(std::vector<Part> fills, bool hasSound = true)
        : fills_(std::move(fills)), hasSound_(hasSound) {}

    bool Start() override { return hasSound_; }
    bool Fill(const WaveFormatRecord** format, u32* count, i16* buffer, u32 maximum) override {
        std::lock_guard<std::mutex> lock(mutex_);
        *format = nullptr;
        *count = 0;
        if (next_ >= fills_.size())
            return false;
        const Part& f = fills_[next_++];
        u32 n = std::min(f.count, maximum);
        for (u32 i = 0; i < n; ++i)
            buffer[i] = static_cast<i16>(value_++);
        *format = f.format;
        *count = n;
        return true;
    }
    void Advance(u32 samples) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            advanced_.push_back(samples);
        }
        changed_.notify_all();
    }
    void Stop() override {
        pel::fake::Note("feeder stop");
        if (player)
            GetExitCodeThread(player, &playerExitCodeAtStop);
    }

    std::vector<u32> Advanced() {
        std::lock_guard<std::mutex> lock(mutex_);
        return advanced_;
    }
    bool WaitAdvanced(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return advanced_.size() >= n; });
    }

    // The player's thread, when set: its exit code when the feeder is
    // stopped (still running: STILL_ACTIVE).
    HANDLE player = nullptr;
    DWORD playerExitCodeAtStop = 0;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Part> fills_;
    bool hasSound_;
    size_t next_ = 0;
    u32 value_ = 0;
    std::vector<u32> advanced_;
};

// Where in the fake's log the first entry named `name` at or after `from` is;
// the log's size when there is none.
inline size_t LogIndex(const std::vector<pel::fake::Call>& log, const std::string& name, size_t from = 0) {
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].name == name)
            return i;
    return log.size();
}
inline size_t LastLogIndex(const std::vector<pel::fake::Call>& log, const std::string& name) {
    for (size_t i = log.size(); i-- > 0;)
        if (log[i].name == name)
            return i;
    return log.size();
}
