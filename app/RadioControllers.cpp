/*
 * Carries out the radio members' behaviour: a member coming on clears its group first, every kick
 * is reported, and a vertical cell alignment member coming on turns the other two off.
 */
#include "app/RadioControllers.h"

#include "widgets/IChangeAckn.h"

void ContrRadioButton::Kick() {
    if (IsOff())
        SwitchOn();
    if (group)
        group->Changed();
}

void ContrRadioButton::SwitchOn() {
    // This comes before SetOn because ClearAll turns this member off too.
    if (group)
        group->ClearAll();
    SetOn();
}

void ContrAlign4::Changed() {
    changed = true;
    OnAlignmentChanged();
}

void ContrAlign4BttnsGroup::OnAlignmentChanged() {
    if (acknowledger)
        acknowledger->Acknowledge();
}

namespace {

void OffWhenOn(ContrVertInCellMember& m) {
    if (m.IsOn())
        m.SwitchOff();
}

}  // namespace

void ContrVertInCellAlign::TopSwitchedOn() {
    OffWhenOn(Middle());
    OffWhenOn(Bottom());
}

void ContrVertInCellAlign::MiddleSwitchedOn() {
    OffWhenOn(Top());
    OffWhenOn(Bottom());
}

void ContrVertInCellAlign::BottomSwitchedOn() {
    OffWhenOn(Top());
    OffWhenOn(Middle());
}
