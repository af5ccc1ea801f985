/*
 * Runs a derived class's body on a thread created suspended and ends it through shared state.
 * Resume publishes state and resumed. Entry runs Prepare, then Run, and stores -1 in state before
 * it sets the ended event. Stop, WakeAndWait and the destructor read that state to decide whether
 * to wake the body and wait.
 */
#include "foundation/ThreadRun.h"

#include "foundation/Requirement.h"

Thread::Thread(LPTHREAD_START_ROUTINE procedure, void* argument)
    : handle(CreateThread(nullptr, 0, procedure, argument, CREATE_SUSPENDED, &threadId)) {}

Thread::~Thread() { CloseHandle(handle); }

void Thread::Resume() {
    // Running from before the body can start, so that a body that returns
    // at once leaves -1 behind and not the resume count.
    state.store(1);
    resumed.store(true);
    DWORD before = ResumeThread(handle);
    if (before == 0xFFFFFFFFu) {
        state.store(-1);
        resumed.store(false);
    } else {
        i32 expected = 1;
        // Only replaces the 1 stored above; when the body has already finished and stored -1, the
        // exchange fails and -1 stays.
        state.compare_exchange_strong(expected, static_cast<i32>(before));
    }
}

DWORD Thread::Wait() { return WaitForSingleObject(handle, 20000); }

ThreadRun::ThreadRun(u32 k)
    : kind(k), endedEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)), thread(&ThreadRun::Entry, this) {}

ThreadRun::~ThreadRun() {
    Requirement(thread.state.load() == -1, "TRd");
    if (thread.resumed.load())
        WaitForSingleObject(thread.handle, INFINITE);
    CloseHandle(endedEvent);
}

DWORD ThreadRun::Entry(LPVOID p) {
    auto* self = static_cast<ThreadRun*>(p);
    self->Prepare();
    self->Run();
    const DWORD code = self->kind;
    self->thread.state.store(-1);
    SetEvent(self->endedEvent);
    return code;
}

void ThreadRun::Stop() {
    if (thread.state.load() == -1)
        return;
    stopRequested.store(1);
    Wake();
    WaitForEnd();
}

void ThreadRun::WakeAndWait() {
    if (thread.state.load() == -1)
        return;
    Wake();
    WaitForEnd();
}

void ThreadRun::WaitForEnd() {
    if (WaitForSingleObject(endedEvent, kStopTimeoutMs) == WAIT_OBJECT_0)
        return;
    ReportRequirementFailure("TRd");
    WaitForSingleObject(thread.handle, INFINITE);
}

ThreadPlayTerminator::ThreadPlayTerminator(HANDLE* eventPointer, Target* target)
    : ThreadRun(22), eventPointer_(eventPointer), target_(target) {}

// Stopping here, while the derived part still exists, keeps Wake and Run's use of eventPointer_
// and target_ valid; the base destructor only checks and waits.
ThreadPlayTerminator::~ThreadPlayTerminator() { Stop(); }

void ThreadPlayTerminator::Run() {
    for (;;) {
        WaitForSingleObject(*eventPointer_, INFINITE);
        if (StopRequested())
            return;
        target_->OnSignal();
    }
}

void ThreadPlayTerminator::Wake() { SetEvent(*eventPointer_); }
