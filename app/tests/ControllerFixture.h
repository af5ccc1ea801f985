// The controller over a document shown in the editor's headless main
// window: a controller of the test's own over the workbench's document file,
// view model, document view and root frame, on the fake sound device (or the
// file device) with lent volume controls; the status bar records what it is
// shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestDocumentFile.h"
#include "app/ControllerA.h"
#include "TestShell.h"
#include "audio/CodecSet.h"
#include "audio/PotentiometerLink.h"
#include "document/IStatusBarServices.h"
#include "editing/ICommand.h"
#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"

class RecordingStatusBar : public IStatusBarServices {
public:
    void SetSizeAndTime(u32 sizeBytes, u32 seconds) override {
        size = sizeBytes;
        this->seconds = seconds;
        ++shown;
    }
    void SetSizeAndTimeThrottled(u32 sizeBytes, u32 seconds) override { SetSizeAndTime(sizeBytes, seconds); }
    void ClearFigures() override {}
    void SetFileName(const StringA&) override {}
    void Paint() override {}

    u32 size = 0;
    u32 seconds = 0;
    int shown = 0;
};

// A command that changes nothing and notes whether documentLock was held
// while it ran.
class LockNotingCommand : public ICommand {
public:
    struct Notes {
        std::vector<std::string> runs;
    };
    LockNotingCommand(Notes* notes, bool accept) : notes(notes), accept(accept) {}
    bool Do(ICommandContext*) override {
        notes->runs.push_back(std::string("do ") + (documentLock->HeldByCurrentThread() ? "locked" : "unlocked"));
        return accept;
    }
    void Undo(ICommandContext*) override {
        notes->runs.push_back(std::string("undo ") + (documentLock->HeldByCurrentThread() ? "locked" : "unlocked"));
    }

    Notes* notes;
    bool accept;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the document, shows it in the main window and builds the
    // controller (the given one, or a plain ControllerA) over it.
    void Show(const TestDocumentContent& content = TestDocumentContent());
    template <class C = ControllerA>
    C& Build() {
        auto* c = new C(Parts());
        controller.reset(c);
        controller->SetVolumeControls(&recordLevel, &volume);
        return *c;
    }
    ControllerParts Parts();
    // The default document shown afresh under a new controller, its device
    // states reset and the modal and requirement logs cleared.
    ControllerA& Reopen();
    // [a, b) selected as a drag selects it, the caret hidden meanwhile.
    void SelectRange(u32 a, u32 b);
    WorkBench& Doc() { return main->Bench(); }
    Scroll& Model() { return Doc().model; }
    HWND Window() { return main->Handle(); }
    // The first sound block of the document, and the caret put on it.
    BlQK* FirstSoundBlock();
    void CaretToFirstSound();
    // A client point at the left end of the first sound block's line (the
    // block starts its paragraph).
    POINT AtFirstSound();
    // Dispatches posted messages until the controller is idle (at most 10 s).
    bool PumpUntilIdle();
    // Sends a mouse message to the main window at a client point.
    void Mouse(UINT message, WPARAM keys, i32 x, i32 y);
    // A point on the n-th screen line of the document, in client coordinates.
    POINT OnLine(int n, i32 x);

    CriticalSection lock;
    CodecSet codecs;
    TempDir dir;
    RecordingStatusBar status;
    PotentiometerValue recordLevel;
    PotentiometerValue volume;
    std::unique_ptr<TestShell> main;
    std::unique_ptr<ControllerA> controller;
    RequirementRecorder requirements;
};

// A ControllerTest of the document's file, whose file dialogs start and
// end without scripted answers.
class ControllerFileDialogTest : public ControllerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    FileQK& File();
    // The file's name as the document holds it.
    std::string Name();
    // One command kept in the history: the document differs from its file.
    void Modify(ControllerA& c);
    // The texts of the message boxes shown so far, dialogs left out.
    std::vector<std::string> Messages();

    LockNotingCommand::Notes notes;
};
