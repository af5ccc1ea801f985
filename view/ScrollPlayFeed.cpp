// The view model as the player's feeder: it hands the player the sound of
// the document from the caret on and passes the played counts to the caret
// mover.
#include "document/ElementPainting.h"
#include "view/PlayFeeder.h"
#include "view/Scroll.h"
#include "widgets/IActivated.h"

PlayFeeder* Scroll::Feeder() {
    if (!feeder)
        feeder = std::make_unique<PlayFeeder>(&caret);
    return feeder.get();
}

bool Scroll::StartPlayFeed() {
    if (!laidOut || !lines.first)
        return false;
    ClearSelection();
    if (!Feeder()->StartPlayFeed())
        return false;
    pendingStyle = 0;
    return true;
}

bool Scroll::SoundToPlay() const { return laidOut && lines.first && PlayFeeder::SoundAfter(caret); }

bool Scroll::FillPlayBuffer(const WaveFormatRecord** format, u32* count, i16* out, u32 max) {
    if (!feeder) {
        *format = nullptr;
        *count = 0;
        return false;
    }
    return feeder->FillPlayBuffer(format, count, out, max);
}

void Scroll::AdvanceShownPosition(u32 n) {
    if (feeder)
        feeder->AddPlayedSamples(n);
}

void Scroll::StopPlayFeed() {
    // The caret first stands where the sound stopped: the meter's 0, the
    // selection and the tool bar's style follow it.
    if (feeder)
        feeder->CatchUpMover();
    if (playLevelIndicator)
        playLevelIndicator->SetLevel(0);
    DocumentLockScope lock;
    selection.selection.Reset(caret.position);
    // The caret mover carried the caret on without telling the tool bar: it
    // shows the style where the playing stopped, not where it started.
    UpdateStyleIndicator();
}
