// Groups of mutually exclusive toggle commands: the four paragraph
// alignments (left, centre, right, justify), the three table alignments
// (left, centre, right) and the three vertical alignments of cell content
// (top, middle, bottom). Each member is a command controller bound to its
// buttons and menu items like any other; the group keeps one member on (or
// none), tells its owner of a kick where the owner needs it, and offers
// Select (show a value) and GetSelected (read it).
#pragma once

#include <array>
#include <cstddef>

#include "widgets/CommandDevices.h"

class IChangeAckn;

// What a radio member tells its group.
class IFeedbackRadioButtons {
public:
    // Every member off.
    virtual void ClearAll() = 0;
    // A member was kicked.
    virtual void Changed() = 0;

protected:
    ~IFeedbackRadioButtons() = default;
};

class ContrRadioButton : public IDev_Kick, public IDev_OffOn, public Dev_OffOn_andIndsList {
public:
    // A member that is off comes on; in every case the group hears Changed,
    // so kicking the member that is already on still reports a change.
    void Kick() override;
    // State 0, every indicator off and notified; the group hears nothing.
    void SwitchOff() override { SetOff(); }
    // The group's ClearAll, then state 1, every indicator on and notified.
    void SwitchOn() override;

    // Set by the group when it is built.
    IFeedbackRadioButtons* group = nullptr;
};

class ContrAlignLeft : public ContrRadioButton {};
class ContrAlignCenter : public ContrRadioButton {};
class ContrAlignRight : public ContrRadioButton {};
class ContrAlignJustify : public ContrRadioButton {};

// A group of radio members, member i being the i-th of Members (each a
// distinct base). The group is each member's IFeedbackRadioButtons.
template <class... Members>
class ContrRadioGroup : public IFeedbackRadioButtons, public Members... {
public:
    ContrRadioGroup() {
        for (ContrRadioButton* m : All())
            m->group = this;
    }
    ContrRadioGroup(const ContrRadioGroup&) = delete;
    ContrRadioGroup& operator=(const ContrRadioGroup&) = delete;

    // Every member off, without notifying the group.
    void ClearAll() override {
        for (ContrRadioButton* m : All())
            m->SetOff();
    }
    // ClearAll, then member index on, without Changed; another index does
    // nothing.
    void Select(i32 index) {
        ContrRadioButton* m = Member(index);
        if (!m)
            return;
        ClearAll();
        m->SetOn();
    }
    // The index of the first member on after member 0; 0 when none is (so
    // member 0 on and none on read alike).
    i32 GetSelected() const {
        const ContrRadioButton* const all[] = {static_cast<const Members*>(this)...};
        for (size_t i = 1; i < sizeof...(Members); ++i)
            if (all[i]->IsOn())
                return i32(i);
        return 0;
    }
    ContrRadioButton* Member(i32 index) {
        const auto all = All();
        return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : nullptr;
    }

private:
    std::array<ContrRadioButton*, sizeof...(Members)> All() { return {static_cast<Members*>(this)...}; }
};

// The table alignment: members 0 left, 1 centre, 2 right; GetSelected reads
// 1 centre, 2 right, else 0 (left, or none on).
class ContrAlign3 : public ContrRadioGroup<ContrAlignLeft, ContrAlignCenter, ContrAlignRight> {
public:
    void Changed() override {}
};

// The paragraph alignment: members 0 left, 1 centre, 2 right, 3 justify,
// the alignment values of the paragraph style; GetSelected reads 1 centre,
// 2 right, 3 justify, else 0 (left, or none on). Select leaves the changed
// flag alone.
class ContrAlign4 : public ContrRadioGroup<ContrAlignLeft, ContrAlignCenter, ContrAlignRight, ContrAlignJustify> {
public:
    virtual ~ContrAlign4() = default;

    // The changed flag is set, then the owner's OnAlignmentChanged runs.
    void Changed() override;

    // Set by every kick of a member, never cleared by the group.
    bool changed = false;

protected:
    virtual void OnAlignmentChanged() = 0;
};

// The paragraph dialog's alignment: a kick acknowledges the change to the
// dialog, which repaints its preview.
class ContrAlign4BttnsGroup : public ContrAlign4 {
public:
    explicit ContrAlign4BttnsGroup(IChangeAckn* acknowledger) : acknowledger(acknowledger) {}

    IChangeAckn* acknowledger;

protected:
    void OnAlignmentChanged() override;
};

// A vertical alignment member: a kick switches it on (one that is on stays
// on), and switching on tells the group through OnSwitchedOn.
class ContrVertInCellMember : public IDev_Kick, public IDev_OffOn, public Dev_OffOn_andIndsList {
public:
    void Kick() override {
        if (IsOff())
            SwitchOn();
    }
    void SwitchOn() override {
        SetOn();
        OnSwitchedOn();
    }
    void SwitchOff() override { SetOff(); }

protected:
    virtual void OnSwitchedOn() = 0;
};

class ContrVertInCellAlignTop : public ContrVertInCellMember {
public:
    virtual void TopSwitchedOn() = 0;

protected:
    void OnSwitchedOn() final { TopSwitchedOn(); }
};

class ContrVertInCellAlignMiddle : public ContrVertInCellMember {
public:
    virtual void MiddleSwitchedOn() = 0;

protected:
    void OnSwitchedOn() final { MiddleSwitchedOn(); }
};

class ContrVertInCellAlignBottom : public ContrVertInCellMember {
public:
    virtual void BottomSwitchedOn() = 0;

protected:
    void OnSwitchedOn() final { BottomSwitchedOn(); }
};

// The vertical alignment of cell content: a member coming on switches off
// each of the other two that is on. Nobody is told; the table dialog reads
// the three on states when it closes.
class ContrVertInCellAlign : public ContrVertInCellAlignTop,
                             public ContrVertInCellAlignMiddle,
                             public ContrVertInCellAlignBottom {
public:
    ContrVertInCellAlign() = default;
    ContrVertInCellAlign(const ContrVertInCellAlign&) = delete;
    ContrVertInCellAlign& operator=(const ContrVertInCellAlign&) = delete;

    void TopSwitchedOn() override;
    void MiddleSwitchedOn() override;
    void BottomSwitchedOn() override;

    ContrVertInCellAlignTop& Top() { return *this; }
    ContrVertInCellAlignMiddle& Middle() { return *this; }
    ContrVertInCellAlignBottom& Bottom() { return *this; }
};
