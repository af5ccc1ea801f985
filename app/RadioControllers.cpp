#include "app/RadioControllers.h"

#include "widgets/IChangeAckn.h"

void ContrRadioButton::Kick() {
    if (IsOff())
        SwitchOn();
    if (group)
        group->Changed();
}

void ContrRadioButton::SwitchOn() {
    if (group)
        group->ClearAll();
    SetOn();
}

namespace {

// The member on first among those given, as its index; 0 when none is.
template <size_t N>
i32 FirstOn(const Dev_OffOn_andIndsList* const (&members)[N], i32 start) {
    for (size_t i = start; i < N; ++i)
        if (members[i]->IsOn())
            return i32(i);
    return 0;
}

}  // namespace

ContrAlign3::ContrAlign3() {
    for (i32 i = 0; i < 3; ++i)
        Member(i)->group = this;
}

ContrRadioButton* ContrAlign3::Member(i32 index) {
    switch (index) {
    case 0:
        return static_cast<ContrAlignLeft*>(this);
    case 1:
        return static_cast<ContrAlignCenter*>(this);
    case 2:
        return static_cast<ContrAlignRight*>(this);
    default:
        return nullptr;
    }
}

void ContrAlign3::ClearAll() {
    for (i32 i = 0; i < 3; ++i)
        Member(i)->SetOff();
}

void ContrAlign3::Select(i32 index) {
    ContrRadioButton* m = Member(index);
    if (!m)
        return;
    ClearAll();
    m->SetOn();
}

i32 ContrAlign3::GetSelected() const {
    const Dev_OffOn_andIndsList* const members[] = {static_cast<const ContrAlignLeft*>(this),
                                                    static_cast<const ContrAlignCenter*>(this),
                                                    static_cast<const ContrAlignRight*>(this)};
    return FirstOn(members, 1);
}

ContrAlign4::ContrAlign4() {
    for (i32 i = 0; i < 4; ++i)
        Member(i)->group = this;
}

ContrRadioButton* ContrAlign4::Member(i32 index) {
    switch (index) {
    case 0:
        return static_cast<ContrAlignLeft*>(this);
    case 1:
        return static_cast<ContrAlignCenter*>(this);
    case 2:
        return static_cast<ContrAlignRight*>(this);
    case 3:
        return static_cast<ContrAlignJustify*>(this);
    default:
        return nullptr;
    }
}

void ContrAlign4::ClearAll() {
    for (i32 i = 0; i < 4; ++i)
        Member(i)->SetOff();
}

void ContrAlign4::Changed() {
    changed = true;
    OnAlignmentChanged();
}

void ContrAlign4::Select(i32 index) {
    ContrRadioButton* m = Member(index);
    if (!m)
        return;
    ClearAll();
    m->SetOn();
}

i32 ContrAlign4::GetSelected() const {
    const Dev_OffOn_andIndsList* const members[] = {
        static_cast<const ContrAlignLeft*>(this), static_cast<const ContrAlignCenter*>(this),
        static_cast<const ContrAlignRight*>(this), static_cast<const ContrAlignJustify*>(this)};
    return FirstOn(members, 1);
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
