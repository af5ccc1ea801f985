// The command controllers and the radio groups, each combined into a small
// owner that logs the operations it is asked to run, with widgets whose
// indicators count their notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandControllers.h"
#include "app/RadioControllers.h"
#include "widgets/IChangeAckn.h"

namespace {

// A bound widget: both indicators, counting notifications.
struct Widget : Ind_DisEn, Ind_OffOn {
    // Each notification from either indicator adds one. The tests compare this count with the
    // number of switches they expect.
    void Changed() override { ++notified; }
    int notified = 0;
};

// Owner combines eight controllers in one object, and each operation only appends a tag to log.
// The controllers share the object, so name lookup is ambiguous, and the tests cast to the
// controller they mean before calling Append, Kick or Enable.
struct Owner : ContrFileSave,
               ContrTableCombineSubtable,
               ContrTableSplitCell,
               ContrRecSt,
               ContrFileNew,
               ContrBold,
               ContrButtonOK,
               ContrButtonCancel {
    void FileSave() override { log.push_back("save"); }
    void TableCombineSubtable() override { log.push_back("combine"); }
    void TableSplitCell() override { log.push_back("split"); }
    void RecordOrStop() override { log.push_back("record"); }
    void FileNew() override { log.push_back("new"); }
    // The tag carries boldWidget.on as it stands while the operation runs. "bold on 1" therefore
    // shows that the bound indicator had already switched before BoldOn was called.
    void BoldOn() override { log.push_back("bold on " + std::to_string(boldWidget.on)); }
    void BoldOff() override { log.push_back("bold off " + std::to_string(boldWidget.on)); }
    void OnOK() override { log.push_back("ok"); }
    void OnCancel() override { log.push_back("cancel"); }
    std::vector<std::string> log;
    Widget boldWidget;
};

// Save and record are guarded: while disabled, their kick runs nothing. Combine and split run even
// while disabled. New, OK and Cancel have no device at all. Every command runs once after its
// device is enabled.
TEST(CommandControllers, AKickRunsTheCommandUnlessItIsGuardedAndDisabled) {
    Owner o;
    Widget save, combine;
    // Only save and combine have widgets bound, so only their indicators can show what Enable did.
    static_cast<ContrFileSave&>(o).Append(&save);
    static_cast<ContrTableCombineSubtable&>(o).Append(&combine);
    // kick and device point at the same controller through two of its bases. A null device marks a
    // command with no enable state, so the case skips both the start check and Enable.
    struct Case {
        const char* name;
        IDev_Kick* kick;
        Dev_DisEn_andIndsList* device;  // null: a plain command
        const char* ran;
        bool guarded;
    } cases[] = {
        {"save", static_cast<ContrFileSave*>(&o), static_cast<ContrFileSave*>(&o), "save", true},
        {"record", static_cast<ContrRecSt*>(&o), static_cast<ContrRecSt*>(&o), "record", true},
        {"combine", static_cast<ContrTableCombineSubtable*>(&o), static_cast<ContrTableCombineSubtable*>(&o),
         "combine", false},
        {"split", static_cast<ContrTableSplitCell*>(&o), static_cast<ContrTableSplitCell*>(&o), "split", false},
        {"new", static_cast<ContrFileNew*>(&o), nullptr, "new", false},
        {"ok", static_cast<ContrButtonOK*>(&o), nullptr, "ok", false},
        {"cancel", static_cast<ContrButtonCancel*>(&o), nullptr, "cancel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every device starts disabled.
        if (c.device) {
            EXPECT_EQ(c.device->state, 0);
        }
        o.log.clear();
        c.kick->Kick();
        // A guarded command must log nothing on its first kick. Any other command logs its tag
        // both times.
        EXPECT_EQ(o.log, c.guarded ? std::vector<std::string>{} : std::vector<std::string>{c.ran});
        if (c.device)
            c.device->Enable();
        o.log.clear();
        c.kick->Kick();
        // Cleared before each kick, the log holds only this kick's entry.
        EXPECT_EQ(o.log, std::vector<std::string>{c.ran});
    }
    // Enabling switched the bound widgets' indicators.
    EXPECT_EQ(save.disabled, 0);
    // The combine widget was switched even though combine's kick ignores the disabled state.
    EXPECT_EQ(combine.disabled, 0);
}

TEST(CommandControllers, BoldKickedTwiceSwitchesItsIndicatorsThenRunsOnThenOff) {
    Owner o;
    Widget second;
    ContrBold& bold = o;
    // Both widgets are switched on each kick, so each one ends up notified twice.
    bold.Append(&o.boldWidget);
    bold.Append(&second);
    bold.Kick();
    EXPECT_TRUE(bold.IsOn());
    EXPECT_EQ(second.on, 1);
    bold.Kick();
    EXPECT_TRUE(bold.IsOff());
    EXPECT_EQ(second.on, 0);
    // The indicators are switched before the command runs.
    EXPECT_EQ(o.log, (std::vector<std::string>{"bold on 1", "bold off 0"}));
    EXPECT_EQ(o.boldWidget.notified, 2);
    EXPECT_EQ(second.notified, 2);
    // Switched from outside (the style display sets the state alone).
    bold.SetOn();
    o.log.clear();
    bold.Kick();
    EXPECT_EQ(o.log, std::vector<std::string>{"bold off 0"});
}

// Paragraph logs GetSelected from inside the notification, so each entry is the selection at the
// moment the change is reported.
struct Paragraph : ContrAlign4 {
    void OnAlignmentChanged() override { log.push_back(GetSelected()); }
    std::vector<i32> log;
};

struct Acknowledger : IChangeAckn {
    void Acknowledge() override { ++count; }
    int count = 0;
};

// The on states of the members, one character each.
std::string States(ContrAlign4& g) {
    // One character per member, in member order: "0010" means only member 2 is on.
    std::string s;
    for (i32 i = 0; i < 4; ++i)
        s += g.Member(i)->IsOn() ? '1' : '0';
    return s;
}

TEST(RadioControllers, AKickReportsAChangeEvenOnTheMemberThatIsOnSelectShowsWithout) {
    Paragraph g;
    Widget centreWidget;
    // Only the centre member has a widget, which lets its notification count be checked after the
    // steps.
    g.Member(1)->Append(&centreWidget);
    EXPECT_EQ(States(g), "0000");
    EXPECT_EQ(g.GetSelected(), 0);
    // changes is the log so far, growing step by step. changed is the group's flag after the step.
    // Select on its own leaves both untouched: "select right" gives "0010" with an empty log, and
    // index 4 is ignored.
    struct Step {
        const char* name;
        void (*act)(Paragraph&);
        const char* states;
        i32 selected;
        std::vector<i32> changes;  // the alignments reported so far
        bool changed;
    } steps[] = {
        {"select right", [](Paragraph& p) { p.Select(2); }, "0010", 2, {}, false},
        {"select out of range", [](Paragraph& p) { p.Select(4); }, "0010", 2, {}, false},
        {"kick centre", [](Paragraph& p) { p.Member(1)->Kick(); }, "0100", 1, {1}, true},
        {"kick centre again", [](Paragraph& p) { p.Member(1)->Kick(); }, "0100", 1, {1, 1}, true},
        {"kick justify", [](Paragraph& p) { p.Member(3)->Kick(); }, "0001", 3, {1, 1, 3}, true},
        {"clear all", [](Paragraph& p) { p.ClearAll(); }, "0000", 0, {1, 1, 3}, true},
        {"switch left on", [](Paragraph& p) { p.Member(0)->SwitchOn(); }, "1000", 0, {1, 1, 3}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Kicking the centre a second time leaves the states at "0100" but still appends a second
        // 1. ClearAll leaves no member on, yet GetSelected reads 0. SwitchOn of member 0 turns it
        // on without adding a report.
        s.act(g);
        EXPECT_EQ(States(g), s.states);
        EXPECT_EQ(g.GetSelected(), s.selected);
        EXPECT_EQ(g.log, s.changes);
        EXPECT_EQ(g.changed, s.changed);
    }
    EXPECT_EQ(centreWidget.on, 0);
    // The centre widget was switched on by the first centre kick and off by the justify kick.
    // Notifications may come with any further change to the member.
    EXPECT_GE(centreWidget.notified, 3);

    // The dialog's group acknowledges each kick to the dialog.
    Acknowledger ack;
    // This group is built with its acknowledger. Select(3) adds no acknowledgement, while each of
    // the two kicks adds one, whatever the member's prior state.
    ContrAlign4BttnsGroup dialog(&ack);
    dialog.Select(3);
    EXPECT_EQ(ack.count, 0);
    dialog.Member(3)->Kick();
    dialog.Member(0)->Kick();
    EXPECT_EQ(ack.count, 2);
    EXPECT_EQ(dialog.GetSelected(), 0);
    EXPECT_TRUE(dialog.Member(0)->IsOn());
}

TEST(RadioControllers, TheTableAlignmentHasThreeMembers) {
    ContrAlign3 g;
    struct Case {
        i32 select;
        i32 selected;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        g.Select(c.select);
        EXPECT_EQ(g.GetSelected(), c.selected);
    }
    EXPECT_TRUE(g.Member(0)->IsOn());
    g.Member(2)->Kick();
    EXPECT_EQ(g.GetSelected(), 2);
    EXPECT_TRUE(g.Member(0)->IsOff());
    // After ClearAll, GetSelected reads 0 while member 2 is off, so a selection of 0 does not mean
    // member 0 is on.
    g.ClearAll();
    EXPECT_EQ(g.GetSelected(), 0);
    EXPECT_TRUE(g.Member(2)->IsOff());
}

TEST(RadioControllers, AVerticalAlignmentComingOnSwitchesTheOthersOff) {
    ContrVertInCellAlign g;
    Widget top, middle;
    g.Top().Append(&top);
    g.Middle().Append(&middle);
    // Builds a three-character string from the top, middle and bottom states, each '1' if on.
    auto states = [&] {
        return std::string{g.Top().IsOn() ? '1' : '0', g.Middle().IsOn() ? '1' : '0', g.Bottom().IsOn() ? '1' : '0'};
    };
    struct Step {
        const char* name;
        void (*act)(ContrVertInCellAlign&);
        const char* states;
    } steps[] = {
        {"top on", [](ContrVertInCellAlign& v) { v.Top().SwitchOn(); }, "100"},
        {"kick middle", [](ContrVertInCellAlign& v) { v.Middle().Kick(); }, "010"},
        {"kick middle again", [](ContrVertInCellAlign& v) { v.Middle().Kick(); }, "010"},
        {"kick bottom", [](ContrVertInCellAlign& v) { v.Bottom().Kick(); }, "001"},
        {"kick top", [](ContrVertInCellAlign& v) { v.Top().Kick(); }, "100"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(g);
        EXPECT_EQ(states(), s.states);
    }
    EXPECT_EQ(top.on, 1);
    EXPECT_EQ(middle.on, 0);
    // Top on, middle on, middle off, middle off again is not notified:
    // kicking middle again changed nothing.
    EXPECT_EQ(middle.notified, 2);
}

}  // namespace
