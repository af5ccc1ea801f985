/*
 * These tests cover devices that push an enabled/disabled or off/on state to a list of indicators,
 * a link that passes Kick to an optional target, and global switches that turn the caret and level
 * meters off and on around a popup. The Widget type carries both indicator bases and counts its
 * Changed calls. Each case therefore checks how many notifications an operation sent and which
 * state every indicator ended with. The enable device notifies only indicators whose state
 * changes, while the on/off device notifies all of them on each set. Appending binds an indicator
 * to the device's current state at once. The global pointers are set inside the test and reset to
 * null at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/CommandDevices.h"
#include "widgets/IActivated.h"
#include "widgets/ICrutialActivity.h"

namespace {

// A widget showing both command indicators, counting its notifications.
struct Widget : Ind_DisEn, Ind_OffOn {
    // The state is set directly, not through a device, so it can differ from the state of the
    // device it is later bound to.
    Widget(i32 d = 0, u8 o = 0) {
        disabled = d;
        on = o;
    }
    void Changed() override { ++notified; }
    int notified = 0;
};

int Total(const std::vector<Widget>& ws) {
    int n = 0;
    for (const Widget& w : ws)
        n += w.notified;
    return n;
}

TEST(CommandDevices, EnableDeviceNotifiesOnlyChangesOnOffDeviceNotifiesAll) {
    std::vector<Widget> ws{Widget(0), Widget(1), Widget(0)};
    Dev_DisEn_andIndsList en;
    Dev_OffOn_andIndsList onoff;
    EXPECT_EQ(en.state, 0);
    EXPECT_TRUE(onoff.IsOff());
    // With nothing bound, Enable only changes the device's own state, to 1.
    en.Enable();  // empty list: the state only
    EXPECT_EQ(en.state, 1);
    // Each indicator takes the device's state as it is bound: only the
    // disabled one changes, and only it is notified.
    for (Widget& w : ws) {
        en.Append(&w);
        onoff.Append(&w);
    }
    // Binding widget 1 (disabled = 1) to the enabled device clears its flag and notifies it. The
    // off device matches every widget's on = 0 and notifies none.
    EXPECT_EQ(Total(ws), 1);
    EXPECT_EQ(ws[1].notified, 1);
    EXPECT_EQ(ws[1].disabled, 0);
    struct Case {
        const char* name;
        void (*op)(Dev_DisEn_andIndsList&, Dev_OffOn_andIndsList&);
        int notifications;
        std::vector<i32> disabled;
        std::vector<u8> on;
    };
    const Case cases[] = {
        {"disable notifies all three", [](auto& e, auto&) { e.Disable(); }, 3, {1, 1, 1}, {0, 0, 0}},
        {"disable again notifies nobody", [](auto& e, auto&) { e.Disable(); }, 0, {1, 1, 1}, {0, 0, 0}},
        {"enable notifies all three", [](auto& e, auto&) { e.Enable(); }, 3, {0, 0, 0}, {0, 0, 0}},
        {"on notifies all", [](auto&, auto& o) { o.SetOn(); }, 3, {0, 0, 0}, {1, 1, 1}},
        {"on again notifies all again", [](auto&, auto& o) { o.SetOn(); }, 3, {0, 0, 0}, {1, 1, 1}},
        {"off notifies all", [](auto&, auto& o) { o.SetOff(); }, 3, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = Total(ws);
        c.op(en, onoff);
        EXPECT_EQ(Total(ws) - before, c.notifications);
        for (size_t i = 0; i < ws.size(); ++i) {
            EXPECT_EQ(ws[i].disabled, c.disabled[i]) << i;
            EXPECT_EQ(ws[i].on, c.on[i]) << i;
        }
    }
    EXPECT_EQ(en.state, 1);
    EXPECT_TRUE(onoff.IsOff());
    onoff.SetOn();
    EXPECT_TRUE(onoff.IsOn());
    EXPECT_EQ(onoff.state, 1);
}

TEST(CommandDevices, LateAndDoubleAppendsAndTheKickLink) {
    Dev_DisEn_andIndsList en;
    Dev_OffOn_andIndsList onoff;
    en.Enable();
    onoff.SetOn();
    // Appended after the switch: each takes the devices' states at once,
    // notified once for each device whose state changed it.
    Widget late(1, 0), inStep(0, 1);
    en.Append(&late);
    onoff.Append(&late);
    en.Append(&inStep);
    onoff.Append(&inStep);
    EXPECT_EQ(late.disabled, 0);
    EXPECT_EQ(late.on, 1);
    EXPECT_EQ(late.notified, 2);
    EXPECT_EQ(inStep.notified, 0);
    // A disabled device binds an indicator disabled.
    Dev_DisEn_andIndsList off;
    Widget greyed;
    // A device never enabled has state 0, and binding under it sets disabled = 1 with one
    // notification.
    off.Append(&greyed);
    EXPECT_EQ(greyed.disabled, 1);
    EXPECT_EQ(greyed.notified, 1);
    Widget twice;
    onoff.Append(&twice);
    // The second append changes nothing and sends no notification. SetOff then notifies "twice"
    // twice, which shows it is listed twice.
    onoff.Append(&twice);
    EXPECT_EQ(twice.notified, 1);
    onoff.SetOff();
    EXPECT_EQ(twice.notified, 3);
    EXPECT_EQ(late.notified, 3);

    struct Command : IDev_Kick {
        void Kick() override { ++kicks; }
        int kicks = 0;
    } command;
    DevContr_Kick link;
    // Kick without a target does nothing. Once a target is set, each Kick reaches it.
    link.Kick();  // no target: nothing
    link.SetTarget(&command);
    link.Kick();
    EXPECT_EQ(command.kicks, 1);
}

}  // namespace

namespace {

struct Meter : ISignalIndicator {
    Meter(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void Deactivate() override { log->push_back(name + " off"); }
    void Activate() override { log->push_back(name + " on"); }
    void ShowLevel(i8) override {}
    void SetLevel(i8) override {}
    std::vector<std::string>* log;
    std::string name;
};

TEST(PopupSwitches, CaretAndMetersAreSwitchedInOrderAndNullOnesSkipped) {
    std::vector<std::string> log;
    Meter caret(&log, "caret"), play(&log, "play"), record(&log, "record");
    // Null switches are skipped. The record meter is set between the two calls, so it appears only
    // in the "on" half. The order is caret, record, play.
    DeactivateForPopup();  // nothing set: nothing happens
    EXPECT_FALSE(CrucialActivityRuns());
    globalCaretActivity = &caret;
    playLevelIndicator = &play;
    DeactivateForPopup();
    recordLevelIndicator = &record;
    ActivateAfterPopup();
    EXPECT_EQ(log, (std::vector<std::string>{"caret off", "play off", "caret on", "record on", "play on"}));
    struct Controller : ICrutialActivity {
        bool IsCrucialActivity() override { return running; }
        bool running = false;
    } controller;
    globalCrutialActivity = &controller;
    // With a controller set, CrucialActivityRuns follows its answer.
    EXPECT_FALSE(CrucialActivityRuns());
    controller.running = true;
    EXPECT_TRUE(CrucialActivityRuns());
    // The globals are reset so later tests start with none set.
    globalCaretActivity = nullptr;
    playLevelIndicator = recordLevelIndicator = nullptr;
    globalCrutialActivity = nullptr;
}

}  // namespace
