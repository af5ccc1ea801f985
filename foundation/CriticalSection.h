// A re-entrant lock: the thread that holds it may enter again.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

class CriticalSection {
public:
    void Enter() {
        mutex_.lock();
        Took();
    }
    void Leave() {
        if (--depth_ == 0)
            owner_.store(std::thread::id());
        mutex_.unlock();
    }
    bool TryEnter() {
        if (!mutex_.try_lock())
            return false;
        Took();
        return true;
    }
    // Whether the calling thread holds the lock (for checks of code that
    // must not run under it).
    bool HeldByCurrentThread() const { return owner_.load() == std::this_thread::get_id(); }

    // BasicLockable, so that std::lock_guard and std::unique_lock work.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    void Took() {
        if (depth_++ == 0)
            owner_.store(std::this_thread::get_id());
    }

    std::recursive_mutex mutex_;
    // Written only by the holder.
    int depth_ = 0;
    std::atomic<std::thread::id> owner_{};
};

// Holds a critical section for the lifetime of the guard.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSection& cs) : cs_(cs) { cs_.Enter(); }
    ~CriticalSectionGuard() { cs_.Leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection& cs_;
};
