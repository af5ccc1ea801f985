/*
 * Runs each hand-off on a detached thread and brings its failure back to the window that should
 * show it. One process-wide state, guarded by one mutex, counts the hand-offs under way and queues
 * failures tagged by owner. A worker queues its failure and posts WM_SHOW_HANDOFF_FAILURE, the
 * window's procedure drains its own entries, and AwaitHandOffs waits for the count to reach zero.
 */
#include "app/HandOffs.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/MainWindowHandle.h"
#include "graphics/MessageBoxes.h"
#include "win/user.h"

namespace {

// What the threads share with the window. It is never freed: a thread may
// still wait for its program while the process ends.
struct HandOffState {
    std::mutex lock;
    std::condition_variable idle;
    int underWay = 0;
    // Failures in arrival order; each window's own entries keep that order.
    std::deque<std::pair<HWND, MessageText>> failures;
};

HandOffState& State() {
    static HandOffState* state = new HandOffState;
    return *state;
}

void Tell(HWND owner, const MessageText& failure) {
    HandOffState& s = State();
    {
        std::lock_guard<std::mutex> g(s.lock);
        s.failures.emplace_back(owner, failure);
    }
    // With no owner, or a failed post, nothing would drain the queue, so this owner's entries are
    // dropped and the text goes to standard error.
    if (owner && PostMessageA(owner, WM_SHOW_HANDOFF_FAILURE, 0, 0))
        return;
    ForgetHandOffFailures(owner);
    std::fprintf(stderr, "pelmaret: %s\n", failure.Utf8().c_str());
}

}  // namespace

void HandOffInBackground(HWND owner, std::function<MessageText()> handOff) {
    // A box without an owner given is the main window's, as every box is.
    if (!owner)
        owner = mainWindowHandle;
    HandOffState& s = State();
    {
        std::lock_guard<std::mutex> g(s.lock);
        // Counted before the thread starts, so a wait right after this call already sees it.
        ++s.underWay;
    }
    std::thread([owner, handOff = std::move(handOff)] {
        const MessageText failure = handOff();
        if (!failure.IsEmpty())
            Tell(owner, failure);
        HandOffState& state = State();
        {
            std::lock_guard<std::mutex> g(state.lock);
            --state.underWay;
        }
        state.idle.notify_all();
    }).detach();
}

void ShowHandOffFailures(HWND owner) {
    HandOffState& s = State();
    for (;;) {
        MessageText failure;
        {
            std::lock_guard<std::mutex> g(s.lock);
            auto it = s.failures.begin();
            while (it != s.failures.end() && it->first != owner)
                ++it;
            if (it == s.failures.end())
                return;
            // The lock is let go before the box shows: a modal box runs a message loop, and
            // failures queued meanwhile are taken on the next turn.
            failure = std::move(it->second);
            s.failures.erase(it);
        }
        ShowMessageOwned(owner, failure);
    }
}

void ForgetHandOffFailures(HWND owner) {
    HandOffState& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    for (auto it = s.failures.begin(); it != s.failures.end();)
        it = it->first == owner ? s.failures.erase(it) : it + 1;
}

bool AwaitHandOffs(DWORD milliseconds) {
    HandOffState& s = State();
    std::unique_lock<std::mutex> g(s.lock);
    return s.idle.wait_for(g, std::chrono::milliseconds(milliseconds), [&s] { return s.underWay == 0; });
}
