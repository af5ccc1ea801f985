/*
 * Keeps one function-local static ScriptedAnswers queue of file dialog answers, shared by the
 * test-side push, log and clear functions and by AskFileHeadless. Each queued entry is empty for a
 * cancel, or holds either a path or a failure flag. AskFileHeadless takes one entry per request
 * and maps it to Cancelled, Failed or Chosen. Only Chosen writes the path back to the caller.
 */
#include "platform/headless/FileDialogScript.h"

#include "platform/core/FileDialogBackend.h"
#include "platform/headless/ScriptedAnswers.h"

namespace pel::headless {
namespace {

// A path chosen, or the chooser's failure.
struct FileDialogAnswer {
    std::string path;
    // Set for a chooser failure, which is a different outcome from a cancel, the empty entry.
    bool fails = false;
};

ScriptedAnswers<FileDialogRecord, FileDialogAnswer>& TheScript() {
    static ScriptedAnswers<FileDialogRecord, FileDialogAnswer> script;
    return script;
}

}  // namespace

void PushFileDialogAnswer(const std::string& path) { TheScript().Push(FileDialogAnswer{path, false}); }
void PushFileDialogCancel() { TheScript().Push(std::nullopt); }
// The path is empty because a failed answer never hands out a path.
void PushFileDialogFailure() { TheScript().Push(FileDialogAnswer{"", true}); }
const std::vector<FileDialogRecord>& FileDialogLog() { return TheScript().Log(); }
void ClearFileDialogs() { TheScript().Clear(); }

}  // namespace pel::headless

namespace pel {

ChooserOutcome AskFileHeadless(const headless::FileDialogRecord& request, std::string* path) {
    std::optional<headless::FileDialogAnswer> answer = headless::TheScript().Take(request);
    if (!answer)
        return ChooserOutcome::Cancelled;
    // Failure is checked before the copy, so *path keeps its old value on both failure and cancel.
    if (answer->fails)
        return ChooserOutcome::Failed;
    *path = answer->path;
    return ChooserOutcome::Chosen;
}

}  // namespace pel
