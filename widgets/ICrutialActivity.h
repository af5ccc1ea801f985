// The controller's answer to whether playback or recording runs, which the
// popups ask before they switch the caret and the level meters off.
#pragma once

class ICrutialActivity {
public:
    // True while playing or recording.
    virtual bool IsCrucialActivity() = 0;

protected:
    ~ICrutialActivity() = default;
};

// The controller as ICrutialActivity; null until the controller exists.
extern ICrutialActivity* globalCrutialActivity;

// Whether the controller exists and reports playback or recording.
bool CrucialActivityRuns();
