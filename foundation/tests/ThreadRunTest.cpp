// Worker threads: starting, stopping, exit codes and the stop time-out.
// Suites are named Thread* so that the ThreadSanitizer build selects them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "foundation/Requirement.h"
#include "foundation/ThreadRun.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// How a test body behaves once it is woken.
enum class Behaviour {
    EndsWhenStopped,  // waits on its wake event and returns when the stop flag is set
    EndsAtOnce,       // returns as soon as it runs
    IgnoresStop,      // waits for a release event that only the test sets
    EndsWhenWoken,    // returns at its first wake, whatever the stop flag says
};

class TestWorker : public ThreadRun {
public:
    TestWorker(u32 kind, Behaviour b, HANDLE release = nullptr)
        : ThreadRun(kind), behaviour_(b), release_(release), wake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~TestWorker() override {
        Stop();
        CloseHandle(wake_);
    }

    std::atomic<int> prepared{0};
    std::atomic<int> wakes{0};

protected:
    void Prepare() override { prepared++; }
    void Run() override {
        switch (behaviour_) {
        case Behaviour::EndsAtOnce: return;
        case Behaviour::IgnoresStop: WaitForSingleObject(release_, INFINITE); return;
        case Behaviour::EndsWhenWoken: WaitForSingleObject(wake_, INFINITE); return;
        case Behaviour::EndsWhenStopped:
            for (;;) {
                WaitForSingleObject(wake_, INFINITE);
                if (StopRequested())
                    return;
            }
        }
    }
    void Wake() override {
        wakes++;
        SetEvent(wake_);
    }

private:
    Behaviour behaviour_;
    HANDLE release_;
    HANDLE wake_;
};

DWORD ExitCodeAfterEnd(const ThreadRun& t) {
    WaitForSingleObject(t.thread.handle, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(t.thread.handle, &code);
    return code;
}

TEST(ThreadRun, StopEndsAWaitingBodyQuicklyAndTheExitCodeIsTheKind) {
    for (u32 kind : {11u, 24u, 25u}) {
        RequirementRecorder recorder;
        TestWorker w(kind, Behaviour::EndsWhenStopped);
        EXPECT_EQ(w.thread.state.load(), -1);
        w.thread.Resume();
        EXPECT_NE(w.thread.state.load(), -1);
        w.Stop();
        // It ended before Stop's time-out: nothing was reported.
        EXPECT_EQ(w.thread.state.load(), -1);
        EXPECT_EQ(w.stopRequested.load(), 1);
        EXPECT_EQ(w.prepared.load(), 1);
        EXPECT_EQ(ExitCodeAfterEnd(w), kind);
        EXPECT_TRUE(recorder.None());
    }
}

TEST(ThreadRun, BodyThatReturnsAtOnceEndsWithItsKindAndLeavesStopNothingToDo) {
    RequirementRecorder recorder;
    // Many short runs, each ended before Stop. (Whether Resume could leave
    // the resume count behind as the state of a body that ends before
    // Resume returns is not shown here: that window is too narrow to hit.)
    for (int i = 0; i < 50; ++i) {
        TestWorker w(22, Behaviour::EndsAtOnce);
        w.thread.Resume();
        ASSERT_EQ(WaitForSingleObject(w.endedEvent, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(ExitCodeAfterEnd(w), 22u);
        ASSERT_EQ(w.thread.state.load(), -1) << "run " << i;
        w.Stop();
        EXPECT_EQ(w.wakes.load(), 0);
        EXPECT_EQ(w.stopRequested.load(), 0);
    }
    EXPECT_TRUE(recorder.None());
}

TEST(ThreadRun, NeverResumedWorkerIsNotRunning) {
    RequirementRecorder recorder;
    {
        TestWorker w(25, Behaviour::EndsWhenStopped);
        w.Stop();
        w.WakeAndWait();
        EXPECT_EQ(w.wakes.load(), 0);
        EXPECT_EQ(w.prepared.load(), 0);
    }
    EXPECT_TRUE(recorder.None());
}

TEST(ThreadRun, WakeAndWaitLeavesTheStopFlagAlone) {
    // The body ends on the wake itself, so it is certainly still running
    // when WakeAndWait looks at it.
    TestWorker w(25, Behaviour::EndsWhenWoken);
    w.thread.Resume();
    w.WakeAndWait();
    EXPECT_EQ(w.thread.state.load(), -1);
    EXPECT_EQ(w.wakes.load(), 1);
    EXPECT_EQ(w.stopRequested.load(), 0);
}

// The body that ignores the stop flag is released by the "TRd" report.
HANDLE releaseOnReport = nullptr;
std::atomic<int> reportsSeen{0};
std::chrono::steady_clock::time_point reportedAt;
void ReleaseOnReport(const char* code) {
    if (std::string(code) == "TRd") {
        reportedAt = std::chrono::steady_clock::now();
        reportsSeen++;
        SetEvent(releaseOnReport);
    }
}

TEST(ThreadRunStopTimeout, BodyIgnoringTheFlagMakesStopReportAfterTenSecondsAndNeverFreesItRunning) {
    releaseOnReport = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    reportsSeen = 0;
    SetRequirementObserver(&ReleaseOnReport);
    {
        TestWorker w(24, Behaviour::IgnoresStop, releaseOnReport);
        w.thread.Resume();
        auto start = std::chrono::steady_clock::now();
        w.Stop();
        EXPECT_EQ(reportsSeen.load(), 1);
        // The report comes when the ten seconds are over: not before, and
        // not at a later time-out (the bound above leaves a loaded machine
        // seconds to wake the waiting thread).
        EXPECT_GE(reportedAt - start, std::chrono::milliseconds(9500));
        EXPECT_LT(reportedAt - start, std::chrono::milliseconds(15000));
        // Stop came back only once the body had ended.
        EXPECT_EQ(w.thread.state.load(), -1);
        EXPECT_EQ(ExitCodeAfterEnd(w), 24u);
    }
    EXPECT_EQ(reportsSeen.load(), 1);
    SetRequirementObserver(nullptr);
    CloseHandle(releaseOnReport);
}

TEST(ThreadRun, PlayTerminatorCallsItsTargetOncePerSignalAndStops) {
    struct Target : ThreadPlayTerminator::Target {
        HANDLE ack = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        std::atomic<int> calls{0};
        void OnSignal() override {
            calls++;
            SetEvent(ack);
        }
    } target;
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    RequirementRecorder recorder;
    {
        ThreadPlayTerminator t(&event, &target);
        EXPECT_EQ(t.Kind(), 22u);
        t.thread.Resume();
        for (int i = 1; i <= 3; ++i) {
            SetEvent(event);
            ASSERT_EQ(WaitForSingleObject(target.ack, 5000), WAIT_OBJECT_0);
            EXPECT_EQ(target.calls.load(), i);
        }
    }
    EXPECT_EQ(target.calls.load(), 3);
    EXPECT_TRUE(recorder.None());
    CloseHandle(event);
    CloseHandle(target.ack);
}

}  // namespace
