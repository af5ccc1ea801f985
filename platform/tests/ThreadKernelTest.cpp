// Threads, events, waits, critical sections and interlocked arithmetic.
// Suites are named Thread* so that the ThreadSanitizer build selects them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "win/kernel.h"

namespace {

// Shared state between a test and a thread running RunBody. runs counts bodies that got past the
// optional wait, seenId holds the id the thread saw for itself, and result is handed back as the
// thread's exit code.
struct Body {
    std::atomic<int> runs{0};
    std::atomic<DWORD> seenId{0};
    HANDLE release = nullptr;  // waited on before returning, when set
    DWORD result = 0;
};

// Stores the thread id before anything else, then blocks on release when it is set, and only then
// bumps runs. So runs stays 0 while the thread is suspended, held on release or never started. The
// return value becomes the exit code that GetExitCodeThread reports.
DWORD RunBody(LPVOID p) {
    auto* b = static_cast<Body*>(p);
    b->seenId = GetCurrentThreadId();
    if (b->release)
        WaitForSingleObject(b->release, INFINITE);
    b->runs++;
    return b->result;
}

TEST(ThreadKernel, SuspendedThreadRunsOnlyAfterResumeAndKeepsItsExitCode) {
    Body body;
    body.result = 42;
    DWORD id = 0;
    // Created suspended, so the body must not run until ResumeThread; the id out-parameter is
    // filled in anyway.
    HANDLE t = CreateThread(nullptr, 0, &RunBody, &body, CREATE_SUSPENDED, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());

    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(t, &code));
    // A thread that has not ended reports STILL_ACTIVE, and the 20 ms wait must time out because
    // the suspended thread cannot finish.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(t, 20), WAIT_TIMEOUT);
    EXPECT_EQ(body.runs.load(), 0);

    // ResumeThread returns the previous suspend count: 1 for a thread created suspended, and 0
    // once it is running or has ended.
    EXPECT_EQ(ResumeThread(t), 1u);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ResumeThread(t), 0u);
    EXPECT_EQ(body.runs.load(), 1);
    // Shows that the id CreateThread gave back is the one GetCurrentThreadId returns inside the
    // thread.
    EXPECT_EQ(body.seenId.load(), id);
    ASSERT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    // A thread stays signalled once ended.
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(t));
}

TEST(ThreadKernel, HandleClosedBeforeTheBodyEndsLeavesTheBodyRunning) {
    Body body;
    // The body blocks on this auto-reset event, which is set only after the handle is closed, so
    // the close certainly happens while the body is still running.
    body.release = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Manual-reset, so the signal stays set for the wait below whether the thread finishes before
    // or after that wait starts.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Lives on this test's stack; waiting on done before returning keeps it alive for as long as
    // the thread reads it.
    struct Pair {
        Body* body;
        HANDLE done;
    } pair{&body, done};
    HANDLE t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* pr = static_cast<Pair*>(p);
            DWORD r = RunBody(pr->body);
            // Signals completion separately, because the thread handle is already closed and
            // cannot be waited on.
            SetEvent(pr->done);
            return r;
        },
        &pair, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(CloseHandle(t));
    SetEvent(body.release);
    EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(body.runs.load(), 1);
    CloseHandle(done);
    CloseHandle(body.release);
}

// The threads of this process, as the kernel lists them.
size_t ProcessThreads() {
    // On Linux, /proc/self/task has one entry per thread of the process, so counting the entries
    // counts the threads.
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

TEST(ThreadKernel, ClosingANeverResumedThreadDropsItsBody) {
    // A first thread makes a sanitizer start its own helper thread, so that
    // the count below changes only by the thread under test.
    std::thread([] {}).join();
    // Taken after the warm-up thread, so any sanitizer helper is already included in the baseline.
    const size_t before = ProcessThreads();
    Body body;
    HANDLE t = CreateThread(nullptr, 0, &RunBody, &body, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(t, nullptr);
    // A suspended thread already exists in the kernel's list, so the count rises by one before it
    // is ever resumed.
    EXPECT_EQ(ProcessThreads(), before + 1);
    EXPECT_TRUE(CloseHandle(t));
    // Once the thread itself has gone, its body can no longer run: only
    // then is it certain that it never did.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every millisecond for up to 20 seconds until the count is back at the baseline, which
    // means the abandoned thread has exited.
    while (ProcessThreads() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ProcessThreads(), before) << "the abandoned thread never ended";
    // Zero runs after the thread has gone confirms that closing the handle of a never-resumed
    // thread ended it without running RunBody.
    EXPECT_EQ(body.runs.load(), 0);
}

// Each level, time-critical included, must be accepted and read back unchanged. A thread that has
// ended still accepts a priority, while a handle that is not a thread fails with
// ERROR_INVALID_HANDLE.
TEST(ThreadKernel, PriorityNeverFailsTheCallerButABadHandleFails) {
    Body body;
    HANDLE t = CreateThread(nullptr, 0, &RunBody, &body, CREATE_SUSPENDED, nullptr);
    for (int level : {THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_NORMAL,
                      THREAD_PRIORITY_LOWEST}) {
        EXPECT_TRUE(SetThreadPriority(t, level)) << level;
        EXPECT_EQ(GetThreadPriority(t), level);
    }
    // Resumes and waits so that the thread has ended before the after-the-end check.
    ResumeThread(t);
    WaitForSingleObject(t, INFINITE);
    EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_TIME_CRITICAL));  // after the end too
    CloseHandle(t);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Cleared first, so that ERROR_INVALID_HANDLE afterwards can only have come from this call.
    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}

TEST(ThreadKernel, WrongOrMissingHandlesFailClearly) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD code = 0;
    struct Case {
        const char* what;
        bool ok;
    };
    // The error is cleared once, and all cases run inside the initializer in order. The final
    // GetLastError check therefore shows only that at least one failing call set an error.
    SetLastError(0);
    std::vector<Case> cases = {
        {"wait on null", WaitForSingleObject(nullptr, 0) == WAIT_FAILED},
        {"wait on invalid", WaitForSingleObject(INVALID_HANDLE_VALUE, 0) == WAIT_FAILED},
        {"resume an event", ResumeThread(event) == 0xFFFFFFFFu},
        {"exit code of an event", GetExitCodeThread(event, &code) == FALSE},
        {"set null", SetEvent(nullptr) == FALSE},
        {"reset null", ResetEvent(nullptr) == FALSE},
        {"close null", CloseHandle(nullptr) == FALSE},
        {"named event", CreateEventA(nullptr, FALSE, FALSE, "x") == nullptr},
        {"no start routine", CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr) == nullptr},
    };
    // Each flag was computed while the vector was built; this loop only reports which cases
    // failed.
    for (const Case& c : cases)
        EXPECT_TRUE(c.ok) << c.what;
    EXPECT_NE(GetLastError(), 0u);
    CloseHandle(event);
}

TEST(ThreadEvents, AutoAndManualResetFollowTheirRules) {
    struct Case {
        BOOL manual;
        BOOL initial;
        // Results of: wait(0), wait(0), then after SetEvent: wait(0), wait(0),
        // then after SetEvent+ResetEvent: wait(0).
        DWORD expected[5];
    };
    // The four combinations of manual and initial. An auto-reset event is consumed by one
    // successful wait; a manual one stays signalled until ResetEvent. For example, {FALSE, TRUE}:
    // the first wait takes the initial signal and the second times out; after SetEvent one wait
    // succeeds and the next times out; after Set and Reset the wait times out.
    const Case cases[] = {
        {FALSE, FALSE, {WAIT_TIMEOUT, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_TIMEOUT}},
        {FALSE, TRUE, {WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_TIMEOUT}},
        {TRUE, FALSE, {WAIT_TIMEOUT, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT}},
        {TRUE, TRUE, {WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT}},
    };
    for (const Case& c : cases) {
        HANDLE e = CreateEventA(nullptr, c.manual, c.initial, nullptr);
        ASSERT_NE(e, nullptr);
        DWORD got[5];
        got[0] = WaitForSingleObject(e, 0);
        got[1] = WaitForSingleObject(e, 0);
        SetEvent(e);
        got[2] = WaitForSingleObject(e, 0);
        got[3] = WaitForSingleObject(e, 0);
        // Set then Reset leaves every kind unsignalled, so step 4 times out in all four cases.
        SetEvent(e);
        ResetEvent(e);
        got[4] = WaitForSingleObject(e, 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], c.expected[i]) << "manual " << c.manual << " initial " << c.initial << " step " << i;
        CloseHandle(e);
    }
}

TEST(ThreadEvents, TimedWaitTimesOutAfterItsTime) {
    HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 40), WAIT_TIMEOUT);
    // Checks only a lower bound: the wait must have lasted at least 40 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    CloseHandle(e);
}

TEST(ThreadEvents, AutoResetEventReleasesOneWaiterPerSet) {
    HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Auto-reset as well, so each waiter that gets through adds exactly one signal for the test to
    // take.
    HANDLE passed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    struct Shared {
        HANDLE go, passed;
        std::atomic<int> count{0};
    } shared{go, passed};
    auto waiter = [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        WaitForSingleObject(s->go, INFINITE);
        s->count++;
        SetEvent(s->passed);
        return 0;
    };
    // Both threads block on the same auto-reset go event; each SetEvent should let exactly one of
    // them through.
    HANDLE a = CreateThread(nullptr, 0, waiter, &shared, 0, nullptr);
    HANDLE b = CreateThread(nullptr, 0, waiter, &shared, 0, nullptr);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(passed, INFINITE), WAIT_OBJECT_0);
    // The event was consumed by the first waiter; the second still waits.
    EXPECT_EQ(WaitForSingleObject(passed, 50), WAIT_TIMEOUT);
    EXPECT_EQ(shared.count.load(), 1);
    // The second set releases the remaining waiter, and only then can both threads end.
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(a, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(b, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(shared.count.load(), 2);
    for (HANDLE h : {a, b, go, passed})
        CloseHandle(h);
}

TEST(ThreadSync, CriticalSectionIsReentrantAndExcludesOtherThreads) {
    struct Shared {
        CRITICAL_SECTION cs;
        long counter = 0;  // plain on purpose: only the lock protects it
    } shared;
    InitializeCriticalSection(&shared.cs);
    auto worker = [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        // Each worker enters twice and leaves twice, so the owner re-entering must not deadlock.
        // Four workers × 5000 increments = 20000 if the lock excludes the others.
        for (int i = 0; i < 5000; ++i) {
            EnterCriticalSection(&s->cs);
            EnterCriticalSection(&s->cs);
            ++s->counter;
            LeaveCriticalSection(&s->cs);
            LeaveCriticalSection(&s->cs);
        }
        return 0;
    };
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(CreateThread(nullptr, 0, worker, &shared, 0, nullptr));
    for (HANDLE t : threads) {
        EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
        CloseHandle(t);
    }
    EXPECT_EQ(shared.counter, 20000);
    // Held by this thread: another thread cannot take it.
    EnterCriticalSection(&shared.cs);
    // Starts TRUE, so the check below passes only if the other thread's TryEnterCriticalSection
    // really returned FALSE.
    std::atomic<BOOL> other{TRUE};
    struct Try {
        Shared* s;
        std::atomic<BOOL>* result;
    } tryArgs{&shared, &other};
    HANDLE t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* a = static_cast<Try*>(p);
            *a->result = TryEnterCriticalSection(&a->s->cs);
            return 0;
        },
        &tryArgs, 0, nullptr);
    // The thread is joined before other is read, so its store is complete.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    EXPECT_FALSE(other.load());
    // The owner may re-enter with TryEnterCriticalSection, which makes two holds; that is why
    // there are two Leave calls before the delete.
    EXPECT_TRUE(TryEnterCriticalSection(&shared.cs));
    LeaveCriticalSection(&shared.cs);
    LeaveCriticalSection(&shared.cs);
    DeleteCriticalSection(&shared.cs);
}

TEST(ThreadSync, InterlockedOperationsAreAtomicAndReturnTheirDocumentedValues) {
    LONG v = 5;
    // Increment and Decrement return the new value; ExchangeAdd and Exchange return the old one.
    // Traced: 5 → 6 → 5, add 10 returns 5 and leaves 15, exchange with -3 returns 15.
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 10), 5);
    EXPECT_EQ(v, 15);
    EXPECT_EQ(InterlockedExchange(&v, -3), 15);
    EXPECT_EQ(v, -3);

    // Static so the capture-free worker can reach it. It is reset explicitly because a static
    // keeps its value if the test runs more than once in one process.
    static LONG shared = 0;
    shared = 0;
    auto worker = [](LPVOID) -> DWORD {
        // Each iteration adds 1, then 2, then subtracts 1, a net +2; 4 threads × 10000 × 2 =
        // 80000.
        for (int i = 0; i < 10000; ++i) {
            InterlockedIncrement(&shared);
            InterlockedExchangeAdd(&shared, 2);
            InterlockedDecrement(&shared);
        }
        return 0;
    };
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(CreateThread(nullptr, 0, worker, nullptr, 0, nullptr));
    for (HANDLE t : threads) {
        WaitForSingleObject(t, INFINITE);
        CloseHandle(t);
    }
    EXPECT_EQ(shared, 4 * 10000 * 2);
}

}  // namespace
