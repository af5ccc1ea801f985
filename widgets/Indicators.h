// One-value indicators embedded in widgets. Whoever writes an indicator's
// value calls its Changed; the widget, which derives from every indicator it
// shows and answers all their Changed with one routine, then recomputes its
// picture and repaints when that changed. Only 0 and 1 are ever stored.
#pragma once

#include "win/types.h"

// 1: the pointer is outside the widget; 0: over it. Written by the widget's
// own enter and leave handling.
class Ind_OutIn {
public:
    virtual void Changed() = 0;
    u8 outside = 1;

protected:
    ~Ind_OutIn() = default;
};

// 1: the left button went down on the widget and was neither released nor
// dragged out.
class Ind_Pressed {
public:
    virtual void Changed() = 0;
    u8 pressed = 0;

protected:
    ~Ind_Pressed() = default;
};

// 1: the widget's command is disabled. Written by Dev_DisEn_andIndsList.
class Ind_DisEn {
public:
    virtual void Changed() = 0;
    i32 disabled = 0;

protected:
    ~Ind_DisEn() = default;
};

// 1: the widget's command toggle is on. Written by Dev_OffOn_andIndsList.
class Ind_OffOn {
public:
    virtual void Changed() = 0;
    u8 on = 0;

protected:
    ~Ind_OffOn() = default;
};
