// Things switched off while a menu or list popup is open during playback or
// recording, and switched on again when it closes: the caret and the level
// meters of the tool bar's volume sliders. Each process-wide pointer may be
// null (no caret or tool bar yet); every caller skips a null one.
#pragma once

#include "win/types.h"

class IActivated {
public:
    virtual void Deactivate() = 0;
    virtual void Activate() = 0;

protected:
    ~IActivated() = default;
};

// A level meter: ShowLevel draws a smoothed level (0 to 127), SetLevel
// draws the level at once.
class ISignalIndicator : public IActivated {
public:
    virtual void ShowLevel(i8 level) = 0;
    virtual void SetLevel(i8 level) = 0;

protected:
    ~ISignalIndicator() = default;
};

// The caret as IActivated, set by the document view model.
extern IActivated* globalCaretActivity;
// The play and record level meters, set by the tool bar.
extern ISignalIndicator* playLevelIndicator;
extern ISignalIndicator* recordLevelIndicator;

// Deactivate, respectively Activate, on the caret, the record meter and the
// play meter, in this order, skipping the ones not set.
void DeactivateForPopup();
void ActivateAfterPopup();
