// The command side of buttons and menu items: the interface a widget fires,
// the link inside the widget that fires it, and the enabled and on states of
// a command together with the indicators of every widget bound to it, so
// that one call switches the tool-bar button, the menu item and any dialog
// button of the same command at once. Widgets never switch a device
// themselves: a toggle fires its command, and the command switches its list.
#pragma once

#include "foundation/ListpT.h"
#include "widgets/Indicators.h"

// Runs a command.
class IDev_Kick {
public:
    virtual void Kick() = 0;

protected:
    ~IDev_Kick() = default;
};

// A toggle command (bold, italic, underline, an alignment) switched on or
// off from outside, beside its IDev_Kick and Dev_OffOn_andIndsList.
class IDev_OffOn {
public:
    virtual void SwitchOn() = 0;
    virtual void SwitchOff() = 0;

protected:
    ~IDev_OffOn() = default;
};

// The command link inside a widget; not wired until SetTarget.
class DevContr_Kick {
public:
    virtual ~DevContr_Kick() = default;
    virtual void SetTarget(IDev_Kick* t) { target = t; }
    // The target's Kick; nothing without a target.
    virtual void Kick() {
        if (target)
            target->Kick();
    }

    IDev_Kick* target = nullptr;
};

// A command's enabled state (1 enabled, 0 disabled; a new device is
// disabled) and the disabled indicators bound to it, in the order they were
// appended. The list never owns the indicators: whoever wires widgets to
// commands gives both the same lifetime.
class Dev_DisEn_andIndsList : public ListpT<Ind_DisEn> {
public:
    ~Dev_DisEn_andIndsList() override = default;
    // Binds the indicator, which takes the command's state at once (and is
    // notified when that changed it): a button bound after its command was
    // disabled shows it disabled, as the menu item reading the state does.
    void Append(Ind_DisEn* ind);
    // State 0; every indicator still at 0 is set to 1 and notified.
    void Disable();
    // State 1; every indicator not at 0 is set to 0 and notified.
    void Enable();
    bool IsEnabled() const { return state != 0; }

    i32 state = 0;
};

// A command's on state (1 on, 0 off; a new device is off) and the on
// indicators bound to it. Unlike the enable device it notifies every
// indicator at every switch, changed or not.
class Dev_OffOn_andIndsList : public ListpT<Ind_OffOn> {
public:
    ~Dev_OffOn_andIndsList() override = default;
    // Binds the indicator, which takes the command's state at once (and is
    // notified when that changed it).
    void Append(Ind_OffOn* ind);
    virtual bool IsOff() const { return state == 0; }
    virtual bool IsOn() const { return state != 0; }
    void SetOn();
    void SetOff();

    i32 state = 0;
};
