/*
 * Global hooks for the caret, the play and record level meters and the crucial activity, each
 * possibly null. Helpers deactivate and reactivate the hooks around a popup and ask whether a
 * crucial activity runs.
 */
#include "widgets/IActivated.h"
#include "widgets/ICrutialActivity.h"

IActivated* globalCaretActivity = nullptr;
ISignalIndicator* playLevelIndicator = nullptr;
ISignalIndicator* recordLevelIndicator = nullptr;
ICrutialActivity* globalCrutialActivity = nullptr;

void DeactivateForPopup() {
    if (globalCaretActivity)
        globalCaretActivity->Deactivate();
    if (recordLevelIndicator)
        recordLevelIndicator->Deactivate();
    if (playLevelIndicator)
        playLevelIndicator->Deactivate();
}

void ActivateAfterPopup() {
    if (globalCaretActivity)
        globalCaretActivity->Activate();
    if (recordLevelIndicator)
        recordLevelIndicator->Activate();
    if (playLevelIndicator)
        playLevelIndicator->Activate();
}

// With no hook set, no crucial activity counts as running.
bool CrucialActivityRuns() { return globalCrutialActivity && globalCrutialActivity->IsCrucialActivity(); }
