// Groups of mutually exclusive toggle commands: the four paragraph
// alignments (left, centre, right, justify), the three table alignments
// (left, centre, right) and the three vertical alignments of cell content
// (top, middle, bottom). Each member is a command controller bound to its
// buttons and menu items like any other; the group keeps one member on (or
// none), tells its owner of a kick where the owner needs it, and offers
// Select (show a value) and GetSelected (read it).
#pragma once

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

// The table alignment: members 0 left, 1 centre, 2 right.
class ContrAlign3 : public IFeedbackRadioButtons, public ContrAlignLeft, public ContrAlignCenter, public ContrAlignRight {
public:
    ContrAlign3();
    ContrAlign3(const ContrAlign3&) = delete;
    ContrAlign3& operator=(const ContrAlign3&) = delete;

    void ClearAll() override;
    void Changed() override {}
    // ClearAll, then member index on, without Changed; another index does
    // nothing.
    void Select(i32 index);
    // 1 centre, 2 right, else 0 (left, or none on).
    i32 GetSelected() const;
    ContrRadioButton* Member(i32 index);
};

// The paragraph alignment: members 0 left, 1 centre, 2 right, 3 justify,
// the alignment values of the paragraph style.
class ContrAlign4 : public IFeedbackRadioButtons,
                    public ContrAlignLeft,
                    public ContrAlignCenter,
                    public ContrAlignRight,
                    public ContrAlignJustify {
public:
    ContrAlign4();
    ContrAlign4(const ContrAlign4&) = delete;
    ContrAlign4& operator=(const ContrAlign4&) = delete;
    virtual ~ContrAlign4() = default;

    void ClearAll() override;
    // The changed flag is set, then the owner's OnAlignmentChanged runs.
    void Changed() override;
    // ClearAll, then member index on, without Changed and without touching
    // the changed flag; another index does nothing.
    void Select(i32 index);
    // 1 centre, 2 right, 3 justify, else 0 (left, or none on).
    i32 GetSelected() const;
    ContrRadioButton* Member(i32 index);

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
