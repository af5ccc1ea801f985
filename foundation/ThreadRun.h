// Worker threads. A ThreadRun owns a thread created suspended, a kind number
// that is also the thread's exit code, a stop flag and an event that the
// thread sets as its last act. Stopping is: set the flag, wake the body, wait
// at most 10 seconds for the ended event.
#pragma once

#include <atomic>

#include "win/kernel.h"

// A platform thread created suspended.
class Thread {
public:
    Thread(LPTHREAD_START_ROUTINE procedure, void* argument);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Marks the thread running, then resumes it; state := what ResumeThread
    // returned (1 for a thread created suspended).
    void Resume();
    // Waits at most 20 seconds for the thread to end.
    DWORD Wait();

    HANDLE handle;
    DWORD threadId = 0;
    // -1 while the thread is not running.
    std::atomic<i32> state{-1};
    // Set by Resume: the body may have run and must end before the thread's
    // owner goes away.
    std::atomic<bool> resumed{false};
};

class ThreadRun {
public:
    static constexpr DWORD kStopTimeoutMs = 10000;

    explicit ThreadRun(u32 kind);
    // Reports "TRd" when the body still runs, then waits for it to end: the
    // object is never freed under a running body.
    virtual ~ThreadRun();
    ThreadRun(const ThreadRun&) = delete;
    ThreadRun& operator=(const ThreadRun&) = delete;

    // Only while running: sets the stop flag, wakes the body and waits at
    // most 10 seconds for it to end. When it has not ended by then, "TRd" is
    // reported and the wait goes on until the body has returned.
    void Stop();
    // As Stop without the flag, for a body that ends by a condition of its own.
    void WakeAndWait();

    bool StopRequested() const { return stopRequested.load(); }
    u32 Kind() const { return kind; }

    const u32 kind;
    std::atomic<u8> stopRequested{0};
    HANDLE endedEvent;
    Thread thread;

protected:
    virtual void Prepare() = 0;  // runs first on the new thread
    virtual void Run() = 0;      // the body; returns when the thread is to end
    virtual void Wake() = 0;     // makes a waiting body look at its flags

private:
    static DWORD Entry(LPVOID self);
    void WaitForEnd();
};

// Calls its target's one operation each time the event it watches is set;
// kind 22.
class ThreadPlayTerminator : public ThreadRun {
public:
    class Target {
    public:
        virtual void OnSignal() = 0;

    protected:
        ~Target() = default;
    };

    // The event handle is owned elsewhere and read through the pointer.
    ThreadPlayTerminator(HANDLE* eventPointer, Target* target);
    ~ThreadPlayTerminator() override;

protected:
    void Prepare() override {}
    void Run() override;
    void Wake() override;

private:
    HANDLE* eventPointer_;
    Target* target_;
};
