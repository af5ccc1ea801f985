#include "platform/headless/FileDialogScript.h"

#include <deque>
#include <mutex>
#include <optional>

#include "platform/core/FileDialogBackend.h"

namespace pel::headless {
namespace {

struct Script {
    std::mutex lock;
    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogRecord> log;
};

Script& TheScript() {
    static Script script;
    return script;
}

}  // namespace

void PushFileDialogAnswer(const std::string& path) {
    std::lock_guard<std::mutex> g(TheScript().lock);
    TheScript().answers.emplace_back(path);
}

void PushFileDialogCancel() {
    std::lock_guard<std::mutex> g(TheScript().lock);
    TheScript().answers.emplace_back(std::nullopt);
}

const std::vector<FileDialogRecord>& FileDialogLog() { return TheScript().log; }

void ClearFileDialogs() {
    std::lock_guard<std::mutex> g(TheScript().lock);
    TheScript().answers.clear();
    TheScript().log.clear();
}

}  // namespace pel::headless

namespace pel {

FileDialogOutcome AskFileHeadless(const headless::FileDialogRecord& request, std::string* path) {
    headless::Script& s = headless::TheScript();
    std::lock_guard<std::mutex> g(s.lock);
    s.log.push_back(request);
    if (s.answers.empty()) return FileDialogOutcome::Cancelled;
    std::optional<std::string> answer = s.answers.front();
    s.answers.pop_front();
    if (!answer) return FileDialogOutcome::Cancelled;
    *path = *answer;
    return FileDialogOutcome::Chosen;
}

}  // namespace pel
