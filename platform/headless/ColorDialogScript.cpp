/*
 * Holds one function-local static ScriptedAnswers queue of colour answers and logged requests. The
 * test-side push, log and clear functions share it with AskColorHeadless. For each request,
 * AskColorHeadless takes the next entry and reports Cancelled when that entry is empty (a queued
 * cancel) and Chosen otherwise. A chosen answer carries the colour and, optionally, new custom
 * colours.
 */
#include "platform/headless/ColorDialogScript.h"

#include "platform/core/ColorDialogBackend.h"
#include "platform/headless/ScriptedAnswers.h"

namespace pel::headless {
namespace {

ScriptedAnswers<ColorDialogRecord, ColorChoice>& TheScript() {
    static ScriptedAnswers<ColorDialogRecord, ColorChoice> script;
    return script;
}

}  // namespace

// std::nullopt for the custom colours means the answer leaves the caller's custom colours
// unchanged.
void PushColorDialogAnswer(COLORREF color) { TheScript().Push(ColorChoice{color, std::nullopt}); }
void PushColorDialogAnswer(COLORREF color, const CustomColors& customColors) {
    TheScript().Push(ColorChoice{color, customColors});
}
// A queued empty entry is how a cancel is told apart from an answer.
void PushColorDialogCancel() { TheScript().Push(std::nullopt); }
const std::vector<ColorDialogRecord>& ColorDialogLog() { return TheScript().Log(); }
void ClearColorDialogs() { TheScript().Clear(); }

}  // namespace pel::headless

namespace pel {

ChooserOutcome AskColorHeadless(const headless::ColorDialogRecord& request, ColorChoice* choice) {
    std::optional<ColorChoice> answer = headless::TheScript().Take(request);
    if (!answer)
        return ChooserOutcome::Cancelled;
    *choice = *answer;
    // *choice is written only on Chosen; a cancel leaves it untouched.
    return ChooserOutcome::Chosen;
}

}  // namespace pel
