// The controller's transport: playback and recording, the Play and Record
// indicators, Undo and Redo off while sound runs, and the end of playback
// by itself.
#include "app/ControllerA.h"
#include "app/PlaybackEndWindow.h"
#include "audio/Player.h"
#include "audio/Recorder.h"
#include "audio/WaveFormatRecord.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"
#include "widgets/IActivated.h"

i32 ControllerA::StopTransport() {
    // Stopping waits for the audio threads, which take the lock to draw.
    Requirement(!(documentLock && documentLock->HeldByCurrentThread()), "CAStTr");
    // A playback waiting for the document is stopped before it starts.
    playbackWaiting = false;
    switch (transportState) {
    case kRecording:
        StopRecording();
        return kRecording;
    case kPlaying:
        StopPlayback();
        return kPlaying;
    default:
        return kIdle;
    }
}

void ControllerA::ResumeTransport(i32 state) {
    if (state == kRecording)
        StartRecording();
    else if (state == kPlaying)
        StartPlayback();
}

void ControllerA::PlayOrStop() {
    if (transportState == kPlaying)
        StopPlayback();
    else if (transportState == kRecording)
        StopRecording();
    else
        StartPlayback();
}

void ControllerA::RecordOrStop() {
    if (transportState == kRecording)
        StopRecording();
    else if (transportState == kPlaying)
        StopPlayback();
    else
        StartRecording();
}

void ControllerA::Stop() { StopTransport(); }

void ControllerA::SetVolumeControls(PotentiometerLink* recordingLevelControl, PotentiometerLink* volumeControl) {
    recordingLevel = recordingLevelControl;
    volume = volumeControl;
}

void ControllerA::StartPlayback() { BeginPlayback(false); }

void ControllerA::PlaySoundIfAny() { BeginPlayback(true); }

void ControllerA::BeginPlayback(bool onlyWithSound) {
    StopTransport();
    if (!model || transportState != kIdle)
        return;
    // Playing walks the whole layout: while the document is still read or
    // laid out in pieces, it starts once they are done.
    if (WorkPending()) {
        playbackWaiting = true;
        waitingPlaybackNeedsSound = onlyWithSound;
        LayoutPiecesPending();
        return;
    }
    // Asked before the device is: without sound there is nothing to say
    // about a missing sound card.
    if (onlyWithSound && !model->SoundToPlay())
        return;
    delete player;
    player = nullptr;
    PlaybackEndNotice notice;
    notice.window = notices ? notices->Handle() : nullptr;
    notice.message = PlaybackEndWindow::kPlaybackEnded;
    notice.tag = ++playerSerial;
    // No player: no wave-out device (the factory says so) or nothing to play.
    ThreadWaveOutDevice* p = CreatePlayer(model, volume, &notice);
    if (!p)
        return;
    if (!p->WaitStarted()) {
        // The device failed to open; its box is on the way.
        delete p;
        return;
    }
    player = p;
    transportState = kPlaying;
    DisableUndoRedo();
    PlayingDevice()->SetOn();
    if (playLevelIndicator)
        playLevelIndicator->Activate();
}

void ControllerA::StopPlayback() {
    if (transportState != kPlaying)
        return;
    if (playLevelIndicator)
        playLevelIndicator->Deactivate();
    ThreadWaveOutDevice* p = player;
    player = nullptr;
    delete p;
    transportState = kIdle;
    PlayingDevice()->SetOff();
    RestoreUndoRedo();
}

void ControllerA::OnPlaybackEnded(WPARAM tag) {
    if (tag != playerSerial || transportState != kPlaying)
        return;
    StopPlayback();
}

void ControllerA::StartRecording() {
    StopTransport();
    if (!model || transportState != kIdle)
        return;
    // A selection goes first, as an undoable step of its own.
    if (model->SelectionExists())
        Delete();
    delete recorder;
    recorder = nullptr;
    // No recorder: no wave-in device.
    ThreadWaveInDevice* r = CreateRecorder(model, EnsureDefaultWaveFormat(), recordingLevel, &pauseDetector);
    if (!r)
        return;
    if (r->LastResult() != MMSYSERR_NOERROR) {
        // The device failed to open (it has said so); the empty recording
        // ends with it.
        delete r;
        return;
    }
    r->thread.Resume();
    if (!r->Start()) {
        delete r;
        return;
    }
    recorder = r;
    transportState = kRecording;
    RecordingDevice()->SetOn();
    DisableUndoRedo();
    if (recordLevelIndicator)
        recordLevelIndicator->Activate();
}

void ControllerA::StopRecording() {
    if (transportState != kRecording || endingRecording)
        return;
    endingRecording = true;
    if (recordLevelIndicator)
        recordLevelIndicator->Deactivate();
    ThreadWaveInDevice* r = recorder;
    if (r)
        r->Stop();
    // Its destruction ends the recording sink, which takes the recording
    // into the document as one command while the state is still recording.
    delete r;
    recorder = nullptr;
    transportState = kIdle;
    endingRecording = false;
    RecordingDevice()->SetOff();
    SaveDevice()->Enable();
    RestoreUndoRedo();
}

void ControllerA::DisableUndoRedo() {
    if (UndoDevice()->IsEnabled()) {
        UndoDevice()->Disable();
        undoWasEnabled = 1;
    }
    if (RedoDevice()->IsEnabled()) {
        RedoDevice()->Disable();
        redoWasEnabled = 1;
    }
}

void ControllerA::RestoreUndoRedo() {
    if (undoWasEnabled) {
        UndoDevice()->Enable();
        undoWasEnabled = 0;
    }
    // A command kept in between (a recording) has emptied the redo branch.
    if (redoWasEnabled && undoStack.CanRedo())
        RedoDevice()->Enable();
    redoWasEnabled = 0;
}
