// The script of one kind of common dialog in the headless backend: the
// answers a test queued, taken in order, and a log of every request. Any
// thread may queue; the dialogs run on the GUI thread.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace pel::headless {

template <class Request, class Answer>
class ScriptedAnswers {
public:
    // nullopt: the dialog is cancelled.
    void Push(std::optional<Answer> answer) {
        std::lock_guard<std::mutex> g(lock_);
        answers_.push_back(std::move(answer));
    }
    // Logs the request and takes the next answer; a dialog with nothing
    // queued is cancelled.
    std::optional<Answer> Take(const Request& request) {
        std::lock_guard<std::mutex> g(lock_);
        log_.push_back(request);
        if (answers_.empty())
            return std::nullopt;
        std::optional<Answer> a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    const std::vector<Request>& Log() const { return log_; }
    void Clear() {
        std::lock_guard<std::mutex> g(lock_);
        answers_.clear();
        log_.clear();
    }

private:
    std::mutex lock_;
    std::deque<std::optional<Answer>> answers_;
    std::vector<Request> log_;
};

}  // namespace pel::headless
