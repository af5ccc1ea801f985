#include "platform/headless/FileDialogScript.h"

#include "platform/core/FileDialogBackend.h"
#include "platform/headless/ScriptedAnswers.h"

namespace pel::headless {
namespace {

ScriptedAnswers<FileDialogRecord, std::string>& TheScript() {
    static ScriptedAnswers<FileDialogRecord, std::string> script;
    return script;
}

}  // namespace

void PushFileDialogAnswer(const std::string& path) { TheScript().Push(path); }
void PushFileDialogCancel() { TheScript().Push(std::nullopt); }
const std::vector<FileDialogRecord>& FileDialogLog() { return TheScript().Log(); }
void ClearFileDialogs() { TheScript().Clear(); }

}  // namespace pel::headless

namespace pel {

ChooserOutcome AskFileHeadless(const headless::FileDialogRecord& request, std::string* path) {
    std::optional<std::string> answer = headless::TheScript().Take(request);
    if (!answer)
        return ChooserOutcome::Cancelled;
    *path = *answer;
    return ChooserOutcome::Chosen;
}

}  // namespace pel
