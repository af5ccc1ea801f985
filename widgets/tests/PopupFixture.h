// A widget window with what every popup test needs around it: the look,
// the controller's crucial-activity answer and switches, a fake two-stage
// command device, one event log they all write, and a recorder of failed
// requirements.
#pragma once

#include <memory>

#include "graphics/LookSet.h"
#include "widgets/tests/PopupFakes.h"
#include "widgets/tests/WidgetFixture.h"

class PopupWindowTest : public WidgetWindowTest {
protected:
    void SetUp() override {
        WidgetWindowTest::SetUp();
        look = std::make_unique<LookSet>();
        globals = std::make_unique<PopupGlobals>(&log);
        device = std::make_unique<FakeDevice>(&log);
    }
    // A test's own TearDown releases its widgets first, then calls this.
    void TearDown() override {
        device.reset();
        globals.reset();
        look.reset();
        WidgetWindowTest::TearDown();
    }

    RequirementRecorder requirements;
    PopupLog log;
    std::unique_ptr<LookSet> look;
    std::unique_ptr<PopupGlobals> globals;
    std::unique_ptr<FakeDevice> device;
};
