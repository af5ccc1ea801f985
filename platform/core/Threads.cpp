// Threads over pthreads. A thread is created at once and waits on its
// suspend count before it runs its start routine; the object behind the
// handle lives until the handle is closed and the body has ended.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/Waitable.h"
#include "win/kernel.h"

namespace {

// Ids start at 1 so that 0 can mean a thread has none yet; created threads and other threads draw
// from this one counter.
std::atomic<DWORD> nextThreadId{1};
// Zero until the thread needs an id: Trampoline sets it for created threads, GetCurrentThreadId on
// first call for any other thread.
thread_local DWORD currentThreadId = 0;

DWORD NewThreadId() { return nextThreadId.fetch_add(1); }

// The waitable object behind a thread handle: signalled once the body has ended, keeping the exit
// code for GetExitCodeThread.
class ThreadObject final : public pel::Waitable {
public:
    ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD suspendCount)
        : start_(start), parameter_(parameter), id_(NewThreadId()), suspendCount_(suspendCount) {}

    bool Launch(std::size_t stackSize) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // Detached because nothing joins the thread: waits go through the Waitable state, and the
        // object's lifetime goes through refs_.
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        // 0 keeps the default stack size; a smaller request is raised to PTHREAD_STACK_MIN.
        if (stackSize)
            pthread_attr_setstacksize(&attr, std::max<std::size_t>(stackSize, PTHREAD_STACK_MIN));
        // On failure no thread holds the object, so CreateThread may delete it outright.
        int rc = pthread_create(&thread_, &attr, &ThreadObject::Trampoline, this);
        pthread_attr_destroy(&attr);
        return rc == 0;
    }

    DWORD Id() const { return id_; }

    // Returns the count before the call, as ResumeThread does; a count already at 0 stays 0, and
    // only the step from 1 to 0 wakes the waiting body. Example: created suspended (1), the first
    // Resume returns 1 and the body starts; a second returns 0.
    DWORD Resume() {
        std::lock_guard<std::mutex> lock(mutex_);
        DWORD before = suspendCount_;
        if (suspendCount_ > 0 && --suspendCount_ == 0)
            changed_.notify_all();
        return before;
    }

    DWORD ExitCode() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_ ? exitCode_ : STILL_ACTIVE;
    }

    int Priority() {
        std::lock_guard<std::mutex> lock(mutex_);
        return priority_;
    }

    void SetPriority(int priority) {
        std::lock_guard<std::mutex> lock(mutex_);
        priority_ = priority;
        // The pthread is valid until the body has ended (the thread sets
        // ended_ under this mutex as its last act on the object).
        if (!ended_)
            ApplyPriority(thread_, priority);
    }

    // Called by CloseHandle. A thread still suspended is abandoned: no
    // handle is left to resume it, so it ends without running its body.
    void CloseHandleRef() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (suspendCount_ > 0) {
                abandoned_ = true;
                changed_.notify_all();
            }
        }
        Release();
    }

    static void ApplyPriority(pthread_t thread, int priority) {
        sched_param param{};
        if (priority >= THREAD_PRIORITY_HIGHEST) {
            int top = sched_get_priority_max(SCHED_FIFO);
            // TIME_CRITICAL takes the top FIFO priority, HIGHEST half of it.
            param.sched_priority = priority >= THREAD_PRIORITY_TIME_CRITICAL ? top : top / 2;
            // Refused without the right to real-time scheduling: the thread
            // then keeps its normal priority.
            if (pthread_setschedparam(thread, SCHED_FIFO, &param) == 0)
                return;
        }
        // Every priority below HIGHEST, and a refused real-time one, falls back to ordinary
        // time-sharing, so these levels differ only in what Priority reports.
        param.sched_priority = 0;
        pthread_setschedparam(thread, SCHED_OTHER, &param);
    }

private:
    bool IsSignalledLocked() const override { return ended_; }

    static void* Trampoline(void* argument) {
        auto* self = static_cast<ThreadObject*>(argument);
        currentThreadId = self->id_;
        bool run;
        {
            std::unique_lock<std::mutex> lock(self->mutex_);
            // Waits until resumed or abandoned; a thread created running passes at once because
            // its count starts at 0.
            self->changed_.wait(lock, [self] { return self->suspendCount_ == 0 || self->abandoned_; });
            run = !self->abandoned_;
        }
        // An abandoned thread never calls its start routine and ends with code 0.
        DWORD code = run ? self->start_(self->parameter_) : 0;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->exitCode_ = code;
            self->ended_ = true;
            self->changed_.notify_all();
        }
        // Drops the body's reference; the object lives on while the handle is still open.
        self->Release();
        return nullptr;
    }

    void Release() {
        // Whichever of the two releases comes last deletes the object.
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    const LPTHREAD_START_ROUTINE start_;
    const LPVOID parameter_;
    const DWORD id_;
    pthread_t thread_{};
    // One reference for the handle, one for the running body.
    std::atomic<int> refs_{2};
    // 1 when created with CREATE_SUSPENDED, else 0.
    DWORD suspendCount_;
    bool abandoned_ = false;
    bool ended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
    int priority_ = THREAD_PRIORITY_NORMAL;
};

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* t = new ThreadObject(start, parameter, (flags & CREATE_SUSPENDED) ? 1 : 0);
    if (!t->Launch(stackSize)) {
        // Launch failed, so no body holds a reference and the object can be deleted directly.
        delete t;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = t->Id();
    return pel::HandleFrom(t);
}

DWORD ResumeThread(HANDLE thread) {
    ThreadObject* t = pel::HandleAs<ThreadObject>(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        // 0xFFFFFFFF is ResumeThread's failure value.
        return 0xFFFFFFFFu;
    }
    return t->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    ThreadObject* t = pel::HandleAs<ThreadObject>(thread);
    if (!t || !exitCode) {
        // A stale handle is reported before a missing out pointer.
        SetLastError(t ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = t->ExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    ThreadObject* t = pel::HandleAs<ThreadObject>(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    t->SetPriority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    ThreadObject* t = pel::HandleAs<ThreadObject>(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return t->Priority();
}

DWORD GetCurrentThreadId() {
    // A thread not started by CreateThread gets its id on its first call here.
    if (currentThreadId == 0)
        currentThreadId = NewThreadId();
    return currentThreadId;
}

void Sleep(DWORD milliseconds) {
    // A zero wait gives up the rest of the time slice instead of sleeping.
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
