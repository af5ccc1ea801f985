// Fakes for the popup tests: the controller's two-stage command interface,
// its crucial-activity answer, the caret and level meters it switches, and
// a keyboard distributor; all log into one shared event log.
#pragma once

#include <future>
#include <string>
#include <vector>

#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "widgets/IActivated.h"
#include "widgets/ICrutialActivity.h"
#include "widgets/IDeviceCIn2Stages.h"
#include "widgets/Keyboard.h"

using PopupLog = std::vector<std::string>;

// Whether another thread could take the document lock now, i.e. whether
// this thread does not hold it.
inline bool DocumentLockFree() {
    if (!documentLock)
        return true;
    return std::async(std::launch::async, [] {
               if (!documentLock->TryEnter())
                   return false;
               documentLock->Leave();
               return true;
           }).get();
}

class FakeDevice : public IDeviceCIn2Stages {
public:
    explicit FakeDevice(PopupLog* log) : log(log) {}
    void StageMenuCommand(u32 code) override {
        pending = code;
        log->push_back("stage " + std::to_string(code));
    }
    void RunPendingMenuCommand() override {
        u32 code = pending;
        pending = 0;
        log->push_back("run " + std::to_string(code) + (DocumentLockFree() ? " unlocked" : " locked"));
        if (onRun)
            onRun(code);
    }
    PopupLog* log;
    u32 pending = 0;
    std::function<void(u32)> onRun;
};

class FakeActivity : public ICrutialActivity {
public:
    bool IsCrucialActivity() override { return on; }
    bool on = false;
};

class FakeActivated : public ISignalIndicator {
public:
    FakeActivated(PopupLog* log, std::string name) : log(log), name(std::move(name)) {}
    void Deactivate() override { log->push_back(name + " off"); }
    void Activate() override { log->push_back(name + " on"); }
    void ShowLevel(i8) override {}
    void SetLevel(i8) override {}
    PopupLog* log;
    std::string name;
};

// Installs the process-wide caret, meters, controller answer and document
// lock for one test and withdraws them at its end.
class PopupGlobals {
public:
    explicit PopupGlobals(PopupLog* log) : caret(log, "caret"), record(log, "record"), play(log, "play") {
        globalCaretActivity = &caret;
        recordLevelIndicator = &record;
        playLevelIndicator = &play;
        globalCrutialActivity = &activity;
        if (!documentLock) {
            documentLock = &lock;
            ownsLock = true;
        }
    }
    ~PopupGlobals() {
        globalCaretActivity = nullptr;
        recordLevelIndicator = nullptr;
        playLevelIndicator = nullptr;
        globalCrutialActivity = nullptr;
        if (ownsLock)
            documentLock = nullptr;
    }
    PopupGlobals(const PopupGlobals&) = delete;
    PopupGlobals& operator=(const PopupGlobals&) = delete;

    FakeActivated caret, record, play;
    FakeActivity activity;
    CriticalSection lock;
    bool ownsLock = false;
};

// The controller as the default keyboard target.
class FakeController : public IKBMessTarget {
public:
    explicit FakeController(PopupLog* log) : log(log) {}
    void HandleKey(const WinMsg& msg) override { log->push_back("controller key " + std::to_string(msg.wParam)); }
    void OnFocusGained() override { log->push_back("controller gains"); }
    void OnFocusLost() override { log->push_back("controller loses"); }
    PopupLog* log;
};

class FakeDistributor : public IKBDistributor {
public:
    explicit FakeDistributor(PopupLog* log) : log(log), controller(log), holder(&controller) {}
    void SetFocus(IKBMessTarget* t) override {
        log->push_back("SetFocus");
        holder.SetFocus(t);
    }
    void ReleaseFocus(IKBMessTarget* t) override {
        log->push_back("ReleaseFocus");
        holder.ReleaseFocus(t);
    }
    PopupLog* log;
    FakeController controller;
    KBFocusHolder holder;
};

